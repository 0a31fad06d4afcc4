#pragma once
// A small SVG writer: the few elements a plot needs, with the text escaped and numbers written
// with two decimals (a hundredth of a pixel is below what any viewer shows).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace strav {

/// A number as a plot's tick or label shows it: six significant digits at most.
std::string labelNumber(double value);

/// Tick positions of 1, 2 or 5 times a power of ten, about `wanted` of them over [lo, hi].
std::vector<double> linearTicks(double lo, double hi, int wanted);

class SvgWriter {
 public:
  SvgWriter(double width, double height);

  /// `style` is written as the element's attributes, e.g. "stroke=\"black\"".
  void line(double x1, double y1, double x2, double y2, std::string_view style);
  void rect(double x, double y, double width, double height, std::string_view style);
  void circle(double cx, double cy, double r, std::string_view style);
  void polyline(const std::vector<std::pair<double, double>>& points, std::string_view style);
  /// `anchor`: "start", "middle" or "end"; `rotation` in degrees about (x, y).
  void text(double x, double y, std::string_view content, std::string_view anchor, double size = 12,
            double rotation = 0);
  /// A rectangular clip region that later elements can name with clip-path="url(#id)".
  void clipRect(std::string_view id, double x, double y, double width, double height);
  void beginGroup(std::string_view attributes);
  void endGroup();

  /// The whole document, closed.
  std::string finish() const;

  static std::string escaped(std::string_view text);
  static std::string number(double value);

 private:
  std::string body_;
  double width_;
  double height_;
};

}  // namespace strav
