#include "screen/help_texts.h"

#include <iterator>

#include "base/fault.h"

namespace strav {
namespace {

// Character 21 is drawn as the section sign of code page 437: the key that blanks the screen.
constexpr std::string_view kBlankingLine =
    "            \x15 to black the screen      ( any other key back )";

constexpr std::string_view kPage1[] = {
    "    ****   Information of STRAV  program   ****",
    "           by the STRAV developers, free software (terms on page 3)",
    "",
    "",
    "    This program is for calculating open, short or reactively terminated ",
    "    microstrip stubs. A line can be of constant width or tapered.",
    "",
    "    Termination at the end of the line, let's call it end 2, can be given ",
    "    as C/pF, L/nH or X/ohm.",
    "    To give the termination stroke <o>, then select <c>, <l> or <x>.",
    "",
    "    There are two operating modes:",
    "         - program calculates reactance with L and C equivalents seen at ",
    "           the end 1 of the line",
    "         - the series resonance frequency of the line (end 1 sees 0 reactance)",
    "           is calculated",
    "",
    "    Tab. key toggles the operating mode.",
    "",
    "    Keys:                F1: This info",
    "                         F2: Shows keys",
    "                         F7: Exit   ",
    "     ",
    kBlankingLine,
    "",
    "                                          (esc out  space bar more)",
};

constexpr std::string_view kPage2[] = {
    "    For tapered microstrips the length of the line is divided to n sections",
    "    in calculations. Very high number of sections slows down the execution.",
    "     ",
    "    For n=1 the line witdths w1 and w2 at the ends of the strip are set equal.",
    "    In this case characteristic impedance Zo and the electrical length of ",
    "    the line at the given frequency is also calculated.",
    "",
    "    Using arrow keys <-  -> the length of the line can be tuned.",
    "",
    "    Depending on termination the fringing capacitance is possible to take",
    "    into account or not by toggling <c>.",
    "",
    "    Series resonant frequency is valid for an open or capacitively loaded",
    "    stub. At this frequency the end 1 of the line sees zero impedance.",
    "    Give capacitive termination 0 pF with fringing capacitance on for an open",
    "    line end.",
    "",
    "    Microstrip calculation uses Hammerstad's equations, which are valid for",
    "",
    "         0.05 < w/h < 20",
    "",
    "                                                (esc. out     spacebar more)",
};

constexpr std::string_view kPage3[] = {
    "    ****   Terms of use   ****",
    "",
    "    STRAV is free software: you can redistribute it and/or modify it under",
    "    the terms of the GNU General Public License as published by the Free",
    "    Software Foundation, either version 2 of the License, or (at your option)",
    "    any later version.",
    "",
    "    STRAV is distributed in the hope that it will be useful, but WITHOUT ANY",
    "    WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS",
    "    FOR A PARTICULAR PURPOSE. See the GNU General Public License for details.",
    "",
    "    The results come from closed-form approximations. Check a design by",
    "    measurement or with a field simulator before you rely on it.",
    "",
    "    Found a problem or have an idea? Open an issue in the project's issue",
    "    tracker. Please give the inputs on the screen (or the file strav1.dat),",
    "    the keys you pressed, what you saw and what you expected.",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "                                        (esc. out   spacebar back)",
};

// Page 1 runs to row 27, page 2 to row 23, page 3 to row 26.
static_assert(std::size(kPage1) == 26 && std::size(kPage2) == 22 && std::size(kPage3) == 25);

}  // namespace

std::span<const std::string_view> helpPageTexts(int page) {
  switch (page) {
    case 1:
      return kPage1;
    case 2:
      return kPage2;
    case 3:
      return kPage3;
    default:
      raiseFault(fault_text::kIllegalFunctionCall);
  }
}

}  // namespace strav
