#pragma once
// The ranges each model's formulas hold for, shared by the validity warnings and the synthesis.

namespace strav::line_ranges {

struct Range {
  double low, high;
};

// h75: Hammerstad's 1975 equations, as the screen's help states them.
constexpr Range kH75WidthRatio{0.05, 20};
constexpr Range kH75Er{1, 128};

// hjkj, each formula as its paper gives it.
constexpr Range kHJWidthRatio{0.01, 100};   // Hammerstad-Jensen 1980, 0.2 % on Zo and eeff
constexpr Range kHJEr{1, 128};
constexpr Range kBGThickness{0, 0.2};        // Bahl-Garg 1977, t/h
constexpr Range kKJWidthRatio{0.1, 100};    // Kirschning-Jansen 1982, eeff(f)
constexpr Range kKJEr{1, 20};
constexpr Range kJKWidthRatio{0.1, 10};     // Jansen-Kirschning 1983, Zo(f)
constexpr Range kJKEr{1, 18};
constexpr double kKJHeightOverLambda = 0.13;  // h/lambda0, both dispersion formulas
constexpr Range kKJKWidthRatio{0.01, 100};  // Kirschning-Jansen-Koster 1981, open end
constexpr Range kKJKEr{1, 50};
constexpr double kSkinDepthsInMetal = 3;    // Hammerstad-Jensen conductor loss needs t >= 3 delta

}  // namespace strav::line_ranges
