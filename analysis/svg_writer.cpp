#include "analysis/svg_writer.h"

#include <cmath>
#include <cstdio>

namespace strav {

std::vector<double> linearTicks(double lo, double hi, int wanted) {
  const double raw = (hi - lo) / wanted;
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  double step = decade;
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * decade;
    if (step >= raw) break;
  }
  std::vector<double> ticks;
  for (double k = std::ceil(lo / step); k * step <= hi * (1 + 1e-12); k += 1) {
    const double tick = k * step;
    ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
  }
  return ticks;
}

SvgWriter::SvgWriter(double width, double height) : width_(width), height_(height) {}

std::string SvgWriter::escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string SvgWriter::number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string out = text;
  // "12.50" -> "12.5", "12.00" -> "12", "-0.00" -> "0"
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  if (out == "-0") out = "0";
  return out;
}

void SvgWriter::line(double x1, double y1, double x2, double y2, std::string_view style) {
  body_ += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
           "\" y2=\"" + number(y2) + "\" " + std::string(style) + "/>\n";
}

void SvgWriter::rect(double x, double y, double width, double height, std::string_view style) {
  body_ += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(width) +
           "\" height=\"" + number(height) + "\" " + std::string(style) + "/>\n";
}

void SvgWriter::circle(double cx, double cy, double r, std::string_view style) {
  body_ += "<circle cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" r=\"" + number(r) + "\" " +
           std::string(style) + "/>\n";
}

void SvgWriter::polyline(const std::vector<std::pair<double, double>>& points,
                         std::string_view style) {
  if (points.empty()) return;
  body_ += "<polyline points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) body_ += ' ';
    body_ += number(points[i].first) + "," + number(points[i].second);
  }
  body_ += "\" fill=\"none\" " + std::string(style) + "/>\n";
}

void SvgWriter::text(double x, double y, std::string_view content, std::string_view anchor,
                     double size, double rotation) {
  body_ += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" font-size=\"" + number(size) +
           "\" text-anchor=\"" + std::string(anchor) + "\"";
  if (rotation != 0)
    body_ += " transform=\"rotate(" + number(rotation) + " " + number(x) + " " + number(y) + ")\"";
  body_ += ">" + escaped(content) + "</text>\n";
}

void SvgWriter::clipRect(std::string_view id, double x, double y, double width, double height) {
  body_ += "<clipPath id=\"" + escaped(id) + "\"><rect x=\"" + number(x) + "\" y=\"" + number(y) +
           "\" width=\"" + number(width) + "\" height=\"" + number(height) + "\"/></clipPath>\n";
}

void SvgWriter::beginGroup(std::string_view attributes) {
  body_ += "<g " + std::string(attributes) + ">\n";
}

void SvgWriter::endGroup() {
  body_ += "</g>\n";
}

std::string SvgWriter::finish() const {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         number(width_) + "\" height=\"" + number(height_) + "\" viewBox=\"0 0 " + number(width_) +
         " " + number(height_) +
         "\" font-family=\"sans-serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" +
         body_ + "</svg>\n";
}

std::string labelNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace strav
