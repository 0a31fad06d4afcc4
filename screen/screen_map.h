#pragma once
// The screen map of the main screen: every position, colour, text and number template that anything
// prints there. The redraw, the evaluation pass and the command loop all print from this one table,
// so a position or a template is changed in one place. Positions are (row, column), counted from 1.
// Which value is printed, and when a star text replaces it, is decided by whoever prints.

#include <string_view>

namespace strav::screen_map {

/// Where a text starts.
struct Position {
  int row = 0;
  int column = 0;
};

/// A plain text printed at its position.
struct TextPrint {
  int row = 0;
  int column = 0;
  std::string_view text;
};

/// A number printed into its template. `starText` (same width as the template) is printed instead
/// when the value is too large to show; it is empty for the fields that have no such rule.
struct FieldPrint {
  int row = 0;
  int column = 0;
  std::string_view numberTemplate;
  std::string_view starText = {};
};

/// A run of spaces that clears cells, whatever the colour in force.
struct Blanks {
  int row = 0;
  int column = 0;
  int count = 0;
};

// --- Colours: attribute, and the palette value set at every redraw (red + 256*green + 65536*blue,
// levels 0..63). The text colour keeps the console's default palette value.
inline constexpr int kBackgroundColour = 0;  ///< dark blue: red 0, green 0, blue 40
inline constexpr int kLegendColour = 3;      ///< legend and title: red 0, green 50, blue 40
inline constexpr int kTextColour = 7;        ///< labels, fields, results; in force between commands
inline constexpr int kHighlightColour = 14;  ///< rules, prompts, fringing "on": red 50, green 50
inline constexpr long kBackgroundPalette = 2621440;
inline constexpr long kHighlightPalette = 12850;
inline constexpr long kLegendPalette = 2634240;

// --- Frame
inline constexpr int kTitleRow = 1;
inline constexpr unsigned char kTitleShade = 176;  ///< light shade, in every column of row 1
inline constexpr TextPrint kTitle{1, 35, " S T R A V "};
inline constexpr TextPrint kInputHeading{3, 4, "Input values:"};
inline constexpr TextPrint kResultsHeading{18, 4, "Results:"};
inline constexpr int kRuleRow = 29;
inline constexpr unsigned char kRuleCharacter = 95;  ///< low line, in every column of row 29
inline constexpr TextPrint kLegend{
    30, 1, "    < F1 > info   < F2 > shows keys                   < F7 > exit       QIRVO"};
/// The text window once the frame is drawn; rows 29 and 30 never scroll.
inline constexpr int kTextWindowTop = 1;
inline constexpr int kTextWindowBottom = 28;

// --- The prompt line (printed in kHighlightColour, then the line input)
inline constexpr Position kPromptLine{3, 26};
inline constexpr std::string_view kPromptEr = "Eps. rel. :";
inline constexpr std::string_view kPromptH = "h /mm :";
inline constexpr std::string_view kPromptT = "t / um :";
inline constexpr std::string_view kPromptW1 = "w1 / mm :";
inline constexpr std::string_view kPromptW2 = "w2 / mm :";
inline constexpr std::string_view kPromptL = "l / mm :";
inline constexpr std::string_view kPromptN = "n :";
inline constexpr std::string_view kPromptF = "f / MHz :";
inline constexpr std::string_view kPromptTerminationKind = "c,l, or x ?";
inline constexpr std::string_view kPromptC2 = "C /pF  ";
inline constexpr std::string_view kPromptL2 = "L /nH  ";
inline constexpr std::string_view kPromptX2 = "X /ohm ";
inline constexpr Blanks kFieldEditClear{3, 26, 22};         ///< after every field edit
inline constexpr Blanks kKindPromptClear{3, 26, 11};        ///< once the kind key has been pressed
inline constexpr Blanks kConversionPromptClear{3, 26, 15};  ///< every termination conversion

// --- Input fields: the redraw's template, and the shorter re-display after an edit
inline constexpr FieldPrint kErField{5, 4, "   Er :   ####.## "};
inline constexpr FieldPrint kErRedisplay{5, 15, "###.##"};
inline constexpr FieldPrint kHField{6, 4, "   h  :    ###.## mm  "};
inline constexpr FieldPrint kHRedisplay{6, 15, "###.##"};
inline constexpr FieldPrint kTField{7, 4, "   t  :      #### um    "};
inline constexpr FieldPrint kTRedisplay{7, 18, "###"};
inline constexpr FieldPrint kW1Field{9, 4, "   w1 :   ####.## mm  "};
inline constexpr FieldPrint kW1Redisplay{9, 15, "###.##"};
inline constexpr FieldPrint kFField{9, 30, "   f  : ######.## MHz"};  ///< also after an f edit
inline constexpr FieldPrint kW2Field{10, 4, "   w2 :   ####.## mm  "};
inline constexpr FieldPrint kW2Redisplay{10, 15, "###.##"};
inline constexpr FieldPrint kLField{11, 4,
                                    "   l  :   ####.## mm  "};  ///< also after an edit or step
inline constexpr FieldPrint kNField{11, 30, "   n  :      #### "};
inline constexpr FieldPrint kNRedisplay{11, 43, "####"};

// --- Fringing flag: "on " in kHighlightColour, "off" in kTextColour
inline constexpr Position kFringingFlag{13, 52};
inline constexpr std::string_view kFringingOnText = "on ";
inline constexpr std::string_view kFringingOffText = "off";

// --- Termination at end 2: a marker in column 4 of the entered quantity's row, then its value
inline constexpr int kMarkerColumn = 4;
inline constexpr int kMarkerRowC = 13;
inline constexpr int kMarkerRowL = 14;
inline constexpr int kMarkerRowX = 15;
inline constexpr std::string_view kMarkerText = "*";
inline constexpr std::string_view kNoMarkerText = " ";
inline constexpr FieldPrint kC2Field{13, 7, "C2 :#######.## pF", "C2 :   ******* pF"};
inline constexpr FieldPrint kL2Field{14, 7, "L2 :#######.## nH", "L2 :   ******* nH"};
inline constexpr FieldPrint kX2Field{15, 7, "X2 :#######.## ohm", "X2 :   ******* ohm"};
inline constexpr FieldPrint kCfField{13, 30, "   Cf :   ###.### pF"};

// --- Results at end 1, reactance mode
inline constexpr FieldPrint kReactanceHeading{20, 4, "The left end (1) sees at ######.# MHz :"};
inline constexpr FieldPrint kC1Field{22, 7, "C1 :#######.## pF", "C1 :   ******* pF"};
inline constexpr FieldPrint kL1Field{23, 7, "L1 :#######.## nH", "L1 :   ******* nH"};
inline constexpr FieldPrint kX1Field{24, 7, "X1 :########.# ohm", "X1 :   ******* ohm"};
inline constexpr Blanks kZoClear{26, 7, 23};
inline constexpr FieldPrint kZoField{26, 7, "Zo :########.# ohm"};  ///< only for one section
inline constexpr Blanks kLOverLambdaClear{27, 4, 26};
inline constexpr FieldPrint kLOverLambdaField{27, 4, "   l/lambda :###.####"};  ///< one section
/// Every pass that draws the strip picture clears this first.
inline constexpr Blanks kPictureRowClear{27, 4, 21};

// --- Results at end 1, resonance mode
/// 40 cells, so it covers the whole reactance heading (39 cells) and more.
inline constexpr TextPrint kResonanceHeading{20, 4, "The left end (1) sees j 0 ohm at:       "};
inline constexpr FieldPrint kSearchLine{22, 4, "  fres:#######.## MHz"};
inline constexpr FieldPrint kConvergedLine{22, 4, "*      #######.## MHz"};
/// Printed when the search gives up at its step bound; as wide as the search line it covers.
inline constexpr TextPrint kNoResonanceLine{22, 4, "no resonance found   "};
/// Over the Zo and l/lambda lines, on entering resonance mode.
inline constexpr Blanks kResonanceEntryClears[] = {{26, 7, 23}, {27, 7, 23}};
/// Column 50 of rows 3 to 7, when a search has converged.
inline constexpr Blanks kConvergedClears[] = {
    {3, 50, 24}, {4, 50, 24}, {5, 50, 24}, {6, 50, 24}, {7, 50, 24}};

// --- Mode switches (the command loop's Tab)
inline constexpr Blanks kSearchLineClear{22, 4, 21};  ///< Tab, in either direction
/// Over C1, L1 and X1, on Tab into resonance mode.
inline constexpr Blanks kReactanceResultClears[] = {{22, 4, 21}, {23, 4, 21}, {24, 4, 21}};

}  // namespace strav::screen_map
