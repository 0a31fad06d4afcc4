/*
 * Holds the options and the commands as two constant tables and answers lookups over them. Each
 * option group carries a set of commands, and optionsOf filters the groups by that set to give one
 * command's rows; the parser matches words against those rows and takes kind, unit and range from
 * them. Ranges are either fixed here or named as an input of the line model, to be looked up once
 * the model is known. Parsed options keep pointers to the rows, so the option table is built once
 * and then neither changed nor moved.
 */
#include "cli/option_table.h"

#include <limits>

#include "analysis/parallel_for.h"
#include "analysis/stub_engine.h"

namespace strav {
namespace {

// One bit for each command, so that a group can belong to several: kCalc | kFit marks the stub's
// inputs, which strav line and strav match do not accept. An option outside a command's set is an
// unknown option to the parser, not one that is ignored.
constexpr CommandSet kProgram = commandBit(CommandId::program);
constexpr CommandSet kCalc = commandBit(CommandId::calc);
constexpr CommandSet kLine = commandBit(CommandId::line);
constexpr CommandSet kSynth = commandBit(CommandId::synth);
constexpr CommandSet kMatch = commandBit(CommandId::match);
constexpr CommandSet kFit = commandBit(CommandId::fit);
// Carries --help and --version. A new command has to be added here too, or the parser would refuse
// its --help as an unknown option.
constexpr CommandSet kEvery = kProgram | kCalc | kLine | kSynth | kMatch | kFit;

// The largest single: the values the batch side takes are those a single-precision input can
// hold, whatever the model does with them.
constexpr double kSingleMax = std::numeric_limits<float>::max();

// The text is the key handed to the model's range(), so it must be a name the models know; it is
// not the option's own name, and "w_mm" serves --w1, --w2 and --w alike. The {0, 0} only fills the
// place of a fixed range and means nothing, so such a row needs a command that also takes --model.
RangeRule ofModel(const char* input) {
  return {input, {0, 0}};
}
// Both ends are allowed values: between(1, 1e7) takes 1 as well as 10000000.
RangeRule between(double low, double high) {
  return {nullptr, {low, high, true, true}};
}
// The low end itself is refused and the largest single accepted: above(0) takes any positive
// number a single can hold but not 0, as an impedance of 0 ohm would need.
RangeRule above(double low) {
  return {nullptr, {low, kSingleMax, false, true}};
}
// For flags, texts, files, choices and limits. The parser does not look up a range for these
// kinds, so a real, whole or sweep row must not use it.
constexpr RangeRule kNoRange{};

// The rows are filled by position: id, name, kind, the word for the value, unit, range,
// description, then an optional alias and an optional list of words. A name may appear twice under
// different ids, as --f, --w, --Zo, --z0, --smith, --plot and --state do, but only in groups whose
// command sets do not overlap: findRow returns the first match, so a second row of that name in
// the same command could not be reached. Names must start with "--", because the parser cuts two
// characters off to get the symbol for its messages.
std::vector<OptionGroup> makeTable() {
  using K = ValueKind;
  using O = OptionId;
  // For values that may have either sign, such as a reactance; the limit is only what a single can
  // hold.
  const RangeRule anySingle = between(-kSingleMax, kSingleMax);
  // Defaults named in the descriptions are plain text: the rows hold no default value, and a
  // caller passes its own fallback to the lookups, so the two must be changed together. "Required"
  // is likewise not checked by the parser. Word lists such as "open short" are not checked there
  // either; the value is kept as typed. The top of --seed is 2^53 because numbers are kept as
  // doubles, which hold every whole number up to there exactly. The unit ends the range message,
  // while the value word is what the user sees in its place: "OHM_M" against "ohm m" for --rho.
  return {
      {"the substrate",
       kCalc | kLine | kSynth | kMatch | kFit,
       {
           {O::Er, "--Er", K::real, "N", "", ofModel("Er"),
            "relative permittivity of the substrate (default 4.5)"},
           {O::h, "--h", K::real, "MM", "mm", ofModel("h_mm"), "substrate height (1.6)"},
           {O::t, "--t", K::real, "UM", "um", ofModel("t_um"),
            "metal thickness (30; 0 is a strip of zero thickness)"},
       }},
      {"the frequency",
       kCalc | kLine | kSynth,
       {
           {O::f, "--f", K::real, "MHZ", "MHz", ofModel("f_MHz"), "frequency (144)"},
       }},
      {"the stub (defaults as on a first run)",
       kCalc | kFit,
       {
           {O::w1, "--w1", K::real, "MM", "mm", ofModel("w_mm"), "strip width at end 1 (1)"},
           {O::w2, "--w2", K::real, "MM", "mm", ofModel("w_mm"),
            "strip width at end 2 (3; with --n 1 the width w1, as on the screen)"},
           {O::n, "--n", K::whole, "N", "", ofModel("n"), "number of sections (8)"},
           {O::l, "--l", K::real, "MM", "mm", ofModel("l_mm"), "strip length (10)"},
           {O::C, "--C", K::real, "PF", "pF", anySingle,
            "end 2 terminated by a capacitance (0 pF with --fringing: an open end)"},
           {O::L, "--L", K::real, "NH", "nH", anySingle, "end 2 terminated by an inductance"},
           {O::X, "--X", K::real, "OHM", "ohm", anySingle,
            "end 2 terminated by a reactance (one of --C, --L and --X; without\n"
            "one, C2 = L2 = X2 = 0: end 2 shorted)"},
           {O::fringing, "--fringing", K::none, "", "", kNoRange,
            "add the open-end extension to the strip"},
       }},
      {"resonance mode and the screen's record",
       kCalc,
       {
           {O::resonance, "--resonance", K::none, "", "", kNoRange,
            "enter resonance mode after the pass and search fres"},
           {O::state, "--state", K::none, "", "", kNoRange,
            "print the screen's whole record under its own names (the inputs, the\n"
            "session, the results and the search's memory; with --resonance its walks\n"
            "and trials), as the headless program's --state FILE writes it"},
       }},
      {"the line",
       kLine,
       {
           {O::w, "--w", K::real, "MM", "mm", ofModel("w_mm"), "strip width (1)"},
       }},
      {"the target",
       kSynth,
       {
           {O::Zo, "--Zo", K::real, "OHM", "ohm", above(0),
            "the wanted characteristic impedance (required)"},
           {O::deg, "--deg", K::real, "DEG", "", above(0),
            "also the length of this electrical length at f (l_mm)"},
       }},
      {"the line model",
       kCalc | kLine | kSynth | kMatch | kFit,
       {
           {O::model, "--model", K::choice, "", "", kNoRange, "the line model"},
           {O::tand, "--tand", K::real, "N", "", ofModel("tand"),
            "dielectric loss tangent (default 0; a lossy model only with strav calc)"},
           {O::rho, "--rho", K::real, "OHM_M", "ohm m", ofModel("rho_ohm_m"),
            "conductor resistivity (default 1.72e-8, copper; 0 lossless)"},
           {O::rough, "--rough", K::real, "UM", "um", ofModel("rough_um"),
            "RMS surface roughness of the conductor (default 0)"},
       }},
      {"sweep and export (the options above give the inputs)",
       kCalc,
       {
           {O::sweep, "--sweep", K::sweep, "F1:F2:N", "MHz", ofModel("f_MHz"),
            "the reactance-mode pass at N frequencies from F1 to F2 MHz (both\n"
            "included), the termination converted at each one as an edit of f does;\n"
            "CSV on standard output: f_MHz,X1_ohm,C1_pF,L1_nH (a lossy model adds\n"
            "R1_ohm and says its warnings on standard error; a last column \"fault\"\n"
            "names the fault of a row whose pass faulted; the sweep goes on)"},
           {O::log, "--log", K::none, "", "", kNoRange, "logarithmic steps (equal ratios)"},
           {O::json, "--json", K::none, "", "", kNoRange,
            "with --sweep: one JSON object, the model, the stub and its rows (a list\n"
            "of objects with the same keys)"},
           {O::touchstone, "--touchstone", K::file, "FILE", "", kNoRange,
            "also write the one-port seen at end 1, S11 of R1 + jX1 against Z0, as\n"
            "a Touchstone 1.1 file (# MHZ S RI R 50)"},
           {O::z0, "--z0", K::real, "OHM", "ohm", above(0),
            "the reference impedance of the Touchstone file and the Smith chart\n"
            "(default 50)"},
           {O::plot, "--plot", K::file, "FILE", "", kNoRange,
            "also write an SVG plot of X1 against f, the series resonances (X1\n"
            "rising through 0, interpolated between rows) marked and labelled"},
           {O::ylim, "--ylim", K::limits, "LOW:HIGH", "ohm", kNoRange,
            "with --plot: the reactance axis from LOW to HIGH ohm"},
           {O::smith, "--smith", K::file, "FILE", "", kNoRange,
            "also write S11 of the sweep (against Z0) on a Smith chart, SVG, the\n"
            "ends and the series resonances marked in MHz\n"
            "(the Touchstone file and the plots name the stub and the version)"},
       }},
      {"length solve",
       kCalc,
       {
           {O::solveL, "--solve-l", K::none, "", "", kNoRange,
            "the shortest length l in 0 to 2 free-space wavelengths that reaches\n"
            "one target; prints the model, the stub at l (l_mm), the goal, its\n"
            "target and the value reached there, X1, C1, L1 (and R1 on a lossy\n"
            "model) at l, and the lengths tried; when no length reaches the target:\n"
            "a message, exit status 1"},
           {O::targetX, "--target-X", K::real, "OHM", "ohm", anySingle, "end 1 sees X1 = OHM at f"},
           {O::targetC, "--target-C", K::real, "PF", "pF", anySingle, "end 1 sees C1 = PF at f"},
           {O::targetL, "--target-L", K::real, "NH", "nH", anySingle, "end 1 sees L1 = NH at f"},
           {O::targetFres, "--target-fres", K::real, "MHZ", "MHz", ofModel("f_MHz"),
            "the series resonance at MHZ: the walk at exactly MHZ, the termination\n"
            "converted at MHZ (the load follows f), lies in the search window\n"
            "|X1| <= 0.01 ohm; \"reached\" is the fres that --resonance --f MHZ\n"
            "reports at l (h75), or the resonance with the load following f"},
           {O::jobs, "--jobs", K::whole, "N", "", between(1, kMaxJobs),
            "with --sweep, --solve-l or --tolerance: compute on N threads (default:\n"
            "every core the process may use); the output is the same for any N"},
       }},
      {"the yield under tolerances (a Monte Carlo study of the stub)",
       kCalc,
       {
           {O::tolerance, "--tolerance", K::text, "LIST", "", kNoRange,
            "the tolerance of each input that varies, NAME=AMOUNT separated by\n"
            "commas: Er, h (mm), t (um), w1, w2, l (mm), f (MHz) and the\n"
            "termination's C (pF), L (nH) or X (ohm); AMOUNT absolute in that\n"
            "unit or relative with %: \"w1=0.05,w2=0.05,l=0.1,h=5%,Er=2%,t=5,C=0.1\"\n"
            "(with --n 1, w1 and w2 both name the one width). Prints the study\n"
            "as one JSON object: \"samples\", \"failed\", \"result\", \"mean\", \"sigma\"\n"
            "(N - 1), \"percentiles\" (1, 5, 50, 95, 99: order statistics\n"
            "interpolated at rank (N - 1) P / 100), \"yield\" (the share of all\n"
            "samples inside the window, Wilson's 95 % interval) and \"sensitivity\"\n"
            "(each input's share of the variance to first order: the slope of a\n"
            "least-squares fit of the result on the sampled inputs times the\n"
            "input's sigma, squared, normalised). A sample outside the model's\n"
            "ranges, with a capacitor or inductor below 0, or whose computation\n"
            "fails counts in \"failed\" and outside the window; standard error says\n"
            "why"},
           {O::distribution, "--distribution", K::text, "KIND", "", kNoRange,
            "normal (the default) with the tolerance as 3 sigma, or uniform over\n"
            "+- the tolerance",
            nullptr, "normal uniform"},
           {O::samples, "--samples", K::whole, "N", "", between(1, 1e7),
            "the number of samples (default 10000)"},
           {O::seed, "--seed", K::whole, "S", "", between(0, 0x1p53),
            "the seed of the random numbers (default 1): the same samples in\n"
            "every build and on any number of threads (--jobs)"},
           {O::spec, "--spec", K::text, "NAME=LOW:HIGH", "", kNoRange,
            "the window the result must lie in, both ends included: X1, C1, L1\n"
            "(R1 on a lossy model) in reactance mode, fres (Q) with --resonance;\n"
            "without it the result is X1, or fres with --resonance, and the\n"
            "yield is null"},
           {O::histogram, "--histogram", K::file, "FILE", "", kNoRange,
            "also write the histogram of the results with the window, SVG"},
           {O::surrogate, "--surrogate", K::whole, "N", "", between(1, 1e7),
            "for a slow model (field: every substrate is a new solve): the first\n"
            "N samples are computed and fit a quadratic in the inputs, the next\n"
            "N/2 are computed to measure its error (\"surrogate\": rms and\n"
            "largest), the rest are computed on it"},
       }},
      {"the load and the match",
       kMatch,
       {
           {O::load, "--load", K::text, "R+jX", "", kNoRange,
            "the load in ohm (25-j30, 100+j0, 75), the same at every frequency"},
           {O::loadS1p, "--load-s1p", K::file, "FILE", "", kNoRange,
            "the load as a Touchstone 1.1 one-port (its units, S/Z/Y, MA/DB/RI and R\n"
            "as its option line says), interpolated between its points"},
           {O::matchF, "--f", K::real, "MHZ", "MHz", ofModel("f_MHz"),
            "the design frequency (required; inside the file's band with --load-s1p)"},
           {O::stub, "--stub", K::text, "open|short", "", kNoRange,
            "the stub's far end (open, with its end's extension)", nullptr, "open short"},
           {O::matchZ0, "--z0", K::real, "OHM", "ohm", above(0),
            "the system impedance the match is made to (50)"},
           {O::matchW, "--w", K::real, "MM", "mm", ofModel("w_mm"),
            "the strip width of line and stub (3); or"},
           {O::matchZo, "--Zo", K::real, "OHM", "ohm", above(0), "the strip width of this Zo at f"},
           {O::matchSmith, "--smith", K::file, "FILE", "", kNoRange,
            "also the Smith chart of the match at f (SVG)"},
       }},
      {"the measurement and the fit",
       kFit,
       {
           {O::s1p, "--s1p", K::file, "FILE", "", kNoRange,
            "the measurement, a Touchstone 1.1 one-port, its reference plane at end 1\n"
            "(or --feed-l before it); it must hold a series resonance of the stub"},
           {O::feedL, "--feed-l", K::real, "MM", "mm", between(0, kSingleMax),
            "a feed line of the strip (width w1) from the reference plane to end 1 (0)"},
           {O::fitList, "--fit", K::text, "LIST", "", kNoRange,
            "what to fit, of Er, tand and rough (Er,tand); rough only when the band\n"
            "holds two resonances: one cannot tell tand from roughness"},
           {O::fitPlot, "--plot", K::file, "FILE", "", kNoRange,
            "also the measured and fitted |S11| and phase against f (SVG)"},
       }},
      {"front-ends",
       kProgram,
       {
           {O::window, "--window", K::none, "", "", kNoRange, "the program in a window"},
           {O::terminal, "--terminal", K::none, "", "", kNoRange, "the program in the terminal"},
           {O::headless, "--headless", K::none, "", "", kNoRange,
            "the program with no display, its keys from a key script; when the run\n"
            "ends it writes the outputs asked for"},
           {O::keys, "--keys", K::text, "TEXT", "", kNoRange,
            "with --headless: keys of the script (TEXT and FILE parts in the order given)"},
           {O::keysFile, "--keys-file", K::file, "FILE", "", kNoRange,
            "with --headless: keys of the script from a file"},
           {O::screen, "--screen", K::file, "FILE", "", kNoRange,
            "with --headless: write the text screen (UTF-8) at the end (\"-\": standard\n"
            "output)"},
           {O::png, "--png", K::file, "FILE", "", kNoRange,
            "with --headless: write the page as PNG at the end"},
           {O::stateFile, "--state", K::file, "FILE", "", kNoRange,
            "with --headless: write the record as JSON at the end, as strav calc --state\n"
            "prints it"},
           {O::userFolder, "--user-folder", K::none, "", "", kNoRange,
            "the program (any front-end) in the user's own folder,\n"
            "$XDG_DATA_HOME/strav (~/.local/share/strav), made if missing; the\n"
            "settings file strav1.dat is kept in the working folder"},
       }},
      {"",
       kEvery,
       {
           {O::help, "--help", K::none, "", "", kNoRange, "this text", "-h"},
           {O::version, "--version", K::none, "", "", kNoRange, "the version of strav"},
       }},
  };
}

// The Q given here is that of a series resonance. For a series R, L and C, dX/df at resonance is 4
// pi L, so fres (dX/df) / (2 R) becomes 2 pi fres L / R, the usual Q; without loss R1 is 0 and
// there is no quotient, hence the null. In the first example, 100:6000:60 counts both ends, so its
// 60 points lie (6000 - 100) / 59 = 100 MHz apart. Exit status 1 means a fault of the calculation,
// 2 a mistake on the command line, so that scripts can tell them apart.
constexpr const char* kCalcNotes =
    "which frequency the termination (C or L) is converted at:\n"
    "  the pass, --sweep     at each frequency computed (every model)\n"
    "  --resonance, h75      at --f only, held there for every trial frequency (the screen's "
    "rule)\n"
    "  --resonance, others   at every trial frequency (the load follows f); adds Q =\n"
    "                        fres (dX1/df) / (2 R1) (null when lossless)\n"
    "  --solve-l --target-fres  at the target frequency (every model): the length resonates there\n"
    "Prints one JSON object: \"version\", \"model\", the inputs and the results under the names "
    "of\n"
    "the batch vocabulary (f_MHz, X1_ohm, C1_pF, ...; docs/vocabulary.md); a fault of the\n"
    "calculation prints {\"version\", \"model\", \"fault\"} and exits 1; a mistake on the command\n"
    "line exits 2.\n"
    "examples:\n"
    "  strav calc --C 0 --fringing --sweep 100:6000:60 --touchstone stub.s1p --plot stub.svg\n"
    "  strav calc --C 0 --fringing --solve-l --target-fres 3000\n";

// "<" opens the name of a key, which is why the character itself has to be written <lt>. As line
// ends type nothing, a script can be broken into lines freely, and the Enter key has to be written
// <Enter>: "ab", a line end and "c" type abc.
constexpr const char* kProgramNotes =
    "key script: each character is its key; <F1>..<F12> <Tab> <Enter> <Esc> <Bksp> <Up> <Down>\n"
    "  <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <C-Left> <C-Right> <C-End>\n"
    "  <C-x> (Ctrl+letter) <A-x> (Alt+letter) <lt> (the character \"<\"); line ends type nothing\n";

// The comparison with strav calc needs --n 1 because a stub of one section has a single width,
// like the line here. The notes of strav synth refer to this list instead of repeating it, so a
// property added or renamed here counts for both commands.
constexpr const char* kLineNotes =
    "Prints one JSON object: \"version\", \"model\", the inputs, Zo_ohm, eeff, vf, lambda_g_mm,\n"
    "dl_mm (open-end extension), alpha_c_dB_m and alpha_d_dB_m (conductor and dielectric loss),\n"
    "and warnings: each input outside the range the model's formulas hold for. With h75, Zo,\n"
    "eeff, vf and dl are those of `strav calc --n 1` at that width; its losses are the same loss\n"
    "formulas on that Zo and eeff. A bad option exits with status 2.\n";

// The length for --deg follows from the guided wavelength, 360 degrees being one whole wavelength:
// 90 degrees on a line with a guided wavelength of 200 mm is 50 mm. A target out of reach is a
// valid request without an answer, so it has status 1, apart from the 2 of a bad option.
constexpr const char* kSynthNotes =
    "Prints one JSON object: \"version\", \"model\", the inputs, w_mm, l_mm (with --deg), the\n"
    "line's properties at that width as `strav line` gives them, steps (evaluations of the model)\n"
    "and warnings. A target no width reaches within the widths the model holds for exits with\n"
    "status 1; a bad option with status 2.\n";

// The bandwidth limits are magnitudes of S11: -10 dB is about 0.316 and -20 dB is 0.1, so bw20_MHz
// cannot be wider than bw10_MHz around the same f. Without a load file the scan at f = 2400 MHz
// runs from 1200 to 3600 MHz, and a band that reaches either end is cut there, which the notes in
// the output tell.
constexpr const char* kMatchNotes =
    "Prints one JSON object: the inputs, the load, the line at f, \"case\" (matched, already\n"
    "matched, cannot be matched, no solution) and its \"message\", and \"solutions\": for each,\n"
    "d_mm (the line from the load to the stub), l_mm (the stub's physical length, its open end's\n"
    "extension not included), S11_dB at f, bw10_MHz and bw20_MHz, scanned over the file's band\n"
    "or f +/- 50 % (\"scan_MHz\"; a band cut by the scan's end is named in \"notes\"). A load "
    "that\n"
    "cannot be matched or has no solution exits with status 1, a bad option with status 2.\n";

// The same option has two roles, depending on --fit: with "--fit Er" a given --tand is held fixed,
// with "--fit Er,tand" it is only where the search starts. The resonance in "data" comes from the
// measurement alone, so it can be compared with the fitted "fres_MHz" and "Q".
constexpr const char* kFitNotes =
    "Prints one JSON object: the inputs, the resonance read from the data alone (\"data\": where\n"
    "the impedance's reactance rises through zero, Q from its phase slope, the feed line\n"
    "included), what the fit leaves out, then \"fit\" (each value with its sigma, from the\n"
    "covariance scaled by the residual), \"residual\" (RMS of |S11 fitted - S11 measured|),\n"
    "and the fitted stub's \"fres_MHz\" and \"Q\". The substrate's and the losses' options give\n"
    "the fixed values and the starting values of the fitted ones (a fit from tand 0 starts at\n"
    "0.01, from rough 0 at 1 um). A band that holds no resonance of the stub exits with status\n"
    "1, a bad option with status 2.\n";

// Each entry holds the id, the word typed after strav, a short title, the usage with the
// description, the notes and, if the command has its own, the default line model. In the fourth
// field the text up to the first line end is the usage, and the description follows it. The
// program must stay first, as commandSpec falls back to entry 0, and its word must be empty and
// not null, as commandName reads its first character. Only fit names a model; for the others the
// parser takes the first of lineModels().
constexpr CommandSpec kCommands[] = {
    {CommandId::program, "", "the program",
     "[--window | --terminal | --headless ...] [--user-folder]\n"
     "The program: in a window when a display is reachable, else in the terminal when standard\n"
     "input and output are a terminal.",
     kProgramNotes},
    {CommandId::calc, "calc", "the batch calculation",
     "[options]\n"
     "The calculation of the screen once, with no screen; with the default model every result\n"
     "is the screen's, bit for bit.",
     kCalcNotes},
    {CommandId::line, "line", "the properties of one uniform line",
     "[options]\nThe properties of one uniform microstrip line at f.", kLineNotes},
    {CommandId::synth, "synth", "the width of a wanted Zo",
     "--Zo OHM [--deg DEG] [options]\n"
     "The strip width whose Zo at f is the target within 1e-6 relative.",
     kSynthNotes},
    {CommandId::match, "match", "a load matched with one shunt stub",
     "(--load R+jX | --load-s1p FILE) --f MHZ [options]\n"
     "The classic single shunt-stub match on the real substrate: a line of the strip from the "
     "load\n"
     "to the stub, and an open or shorted stub of the same strip in shunt there. The lossless\n"
     "closed form starts a solve on the model's own lines at f (dispersion, loss, the open end's\n"
     "extension); each solution is then walked on the built lines: |S11| at f and the bandwidths\n"
     "where |S11| < -10 dB and -20 dB.",
     kMatchNotes},
    {CommandId::fit, "fit", "the board's Er and tan d from a measured stub",
     "--s1p FILE [stub options] [--fit Er,tand] [options]\n"
     "The board's Er, loss tangent and roughness from a measured one-port of a stub of known\n"
     "geometry: the stub on the line model (hjkj unless --model names another), seen through the\n"
     "feed line, fitted to the measured S11 (real and imaginary part at every point) by\n"
     "Levenberg-Marquardt least squares.",
     kFitNotes, "hjkj"},
};

}  // namespace

const std::vector<OptionGroup>& optionTable() {
  // Built on the first call and kept until the program ends. The rows' addresses therefore stay
  // valid for the pointers that optionsOf hands out and GivenOption stores; the initialisation of
  // a local static also happens once when several threads call at the same time.
  static const std::vector<OptionGroup> table = makeTable();
  return table;
}

std::span<const CommandSpec> commandTable() {
  // The span views the constant array itself, so it can be kept without copying, in the order
  // written above.
  return kCommands;
}

const CommandSpec& commandSpec(CommandId command) {
  for (const CommandSpec& spec : kCommands)
    if (spec.id == command) return spec;
  // Reached only by an id with no entry in kCommands, which then gets the program's entry; a new
  // command needs its own entry to have its word, notes and default model found.
  return kCommands[0];
}

// Keeps the order of the table. For strav match the groups of the substrate, the line model, the
// load and the match, and help and version pass the filter: 3 + 4 + 8 + 2 = 17 rows.
std::vector<const OptionRow*> optionsOf(CommandId command) {
  std::vector<const OptionRow*> rows;
  // The loops go by reference because the address of each row is kept; the address of a copy would
  // dangle after its turn of the loop.
  for (const OptionGroup& group : optionTable())
    if (group.commands & commandBit(command))
      for (const OptionRow& row : group.rows) rows.push_back(&row);
  return rows;
}

std::string commandName(CommandId command) {
  const CommandSpec& spec = commandSpec(command);
  // Tests the first character of the word, so the program's empty word gives "strav" with no blank
  // after it, and calc gives "strav calc".
  return *spec.word ? std::string("strav ") + spec.word : std::string("strav");
}

std::string modelNames(const char* separator) {
  std::string names;
  // An empty result marks the first name, which gets no separator before it: two models a and b
  // with ", " give "a, b". The order is that of lineModels(), so the first name is also the model
  // used when a command has no default of its own.
  for (const LineModelEntry* model : lineModels())
    names += (names.empty() ? "" : separator) + model->name();
  return names;
}

}  // namespace strav
