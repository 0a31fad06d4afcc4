#include "analysis/json_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <bit>
#include <complex>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/batch_json.h"
#include "analysis/sweep.h"
#include "analysis/sweep_csv.h"
#include "analysis/touchstone.h"
#include "tests/analysis/sweep_rows.h"

namespace strav {
namespace {

TEST(RealText, ShortestDecimalOfEachPrecision) {
  const std::pair<float, const char*> singles[] = {
      {1.6f, "1.6"},           {2908.2f, "2908.2"},     {-110524360.0f, "-110524360"},
      {1.0e-5f, "1e-05"},      {0.0001f, "0.0001"},     {3.4028235e38f, "3.4028235e+38"},
      {1.0e-45f, "1e-45"},     {1.0e9f, "1e+09"},       {123456789.0f, "123456790"},
      {0.0f, "0"},             {-0.0f, "-0"},           {-0.25f, "-0.25"},
      {3427.5757f, "3427.5757"}, {0.1f, "0.1"}};
  for (const auto& [value, text] : singles) EXPECT_EQ(realText(value), text) << text;
  const std::pair<double, const char*> doubles[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {double{1.6f}, "1.600000023841858"},
      {1.0e17, "1e+17"},
      {12345678901234567.0, "12345678901234568"},
      {-8.980159383194469e-01, "-0.8980159383194469"},
      {5e-324, "5e-324"}};
  for (const auto& [value, text] : doubles) EXPECT_EQ(realText(value), text) << text;
  EXPECT_EQ(jsonReal(1.6f), "1.6");
  EXPECT_EQ(jsonReal(INFINITY), "null");
  EXPECT_EQ(jsonReal(NAN), "null");
}

/// Significant digits of a decimal text ("-1.25e+03": 3).
int significantDigits(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c == 'e') break;
    if (c >= '0' && c <= '9') digits += c;
  }
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  const auto last = digits.find_last_not_of('0');
  return static_cast<int>(last - first + 1);
}

/// `text` read as a Real.
template <typename Real>
Real readAs(const char* text) {
  if constexpr (sizeof(Real) == sizeof(float)) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

/// Over random bit patterns of Real: realText gives the value back bit for bit, and with one
/// significant digit less no decimal would.
template <typename Real, typename Bits>
void everyRandomValueReadsBackWithNoDigitToSpare(std::mt19937_64& random) {
  for (int i = 0; i < 100000; ++i) {
    const Real value = std::bit_cast<Real>(static_cast<Bits>(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = realText(value);
    ASSERT_EQ(std::bit_cast<Bits>(readAs<Real>(text.c_str())), std::bit_cast<Bits>(value)) << text;
    const int digits = significantDigits(text);
    if (digits == 1) continue;
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*e", digits - 2, static_cast<double>(value));
    ASSERT_NE(readAs<Real>(shorter), value) << text << " could be " << shorter;
  }
}

TEST(RealText, EveryRandomValueReadsBackWithNoDigitToSpare) {
  std::mt19937_64 random(20261224);
  everyRandomValueReadsBackWithNoDigitToSpare<float, std::uint32_t>(random);
  everyRandomValueReadsBackWithNoDigitToSpare<double, std::uint64_t>(random);
}

/// A number of an output, read as a double and as a single, with its text.
struct Number {
  std::string text;
  double asDouble;
  float asSingle;
};

Number numberOf(const std::string& token) {
  return {token, std::strtod(token.c_str(), nullptr), std::strtof(token.c_str(), nullptr)};
}

/// The fields of the CSV's rows below the header, in order.
std::vector<Number> csvNumbers(const std::string& csv) {
  std::vector<Number> numbers;
  std::istringstream lines(csv.substr(csv.find('\n') + 1));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) numbers.push_back(numberOf(field));
  }
  return numbers;
}

/// The values of a JSON text's members ("key": value), in order.
std::vector<Number> jsonNumbers(const std::string& json) {
  std::vector<Number> numbers;
  for (std::size_t at = json.find("\": "); at != std::string::npos;
       at = json.find("\": ", at + 1)) {
    const std::size_t begin = at + 3;
    numbers.push_back(numberOf(json.substr(begin, json.find_first_of(",}", begin) - begin)));
  }
  return numbers;
}

/// The blank-separated numbers of a line.
std::vector<Number> lineNumbers(const std::string& line) {
  std::vector<Number> numbers;
  std::istringstream words(line);
  for (std::string word; words >> word;) numbers.push_back(numberOf(word));
  return numbers;
}

/// A random single of any magnitude the results can take, and of either sign.
float randomResult(std::mt19937_64& random) {
  std::uniform_real_distribution<double> exponent(-12, 12);
  const double magnitude = std::pow(10.0, exponent(random));
  return static_cast<float>(random() % 2 ? magnitude : -magnitude);
}

TEST(BatchOutputs, EveryNumberReadsBackToItsValue) {
  std::mt19937_64 random(18);
  for (int round = 0; round < 200; ++round) {
    // Every other round a lossy sweep: every number a double, S11 of R1 + jX1; else the
    // screen's singles, widened.
    const bool lossy = round % 2 == 1;
    const Precision precision = lossy ? Precision::full : Precision::single;
    const auto result = [&] {
      const double single = randomResult(random);
      return lossy ? single * (1 + 1e-9 * static_cast<double>(random() % 1000)) : single;
    };
    std::vector<SweepRow> rows;
    for (int i = 0; i < 8; ++i) {
      const double f = std::fabs(result());
      SweepRow row = lossy ? test::lossyRow(f, {std::fabs(result()), result()})
                           : test::row(f, result());
      row.view->C1_pF = result();
      row.view->L1_nH = result();
      rows.push_back(row);
    }
    const Sweep sweep = test::sweepOf(rows, precision);
    const auto same = [&](const Number& n, double value) {
      return lossy ? n.asDouble == value : double{n.asSingle} == value;
    };
    // The CSV and the JSON rows: f, X1, C1, L1 (and R1) of each row, in order.
    StubSpec spec;
    const auto engine = findLineModel(lossy ? "hjkj" : "h75")->engine(spec);
    const std::string json = sweepJson(*engine, sweep);
    for (const std::string& text : {sweepCsv(sweep), json.substr(json.find("\"rows\""))}) {
      const bool isJson = text.front() == '"';
      std::vector<Number> numbers = isJson ? jsonNumbers(text.substr(text.find('{'))) : csvNumbers(text);
      // The warnings' lists close each object.
      numbers.erase(std::remove_if(numbers.begin(), numbers.end(),
                                   [](const Number& n) { return n.text.front() == '['; }),
                    numbers.end());
      const std::size_t perRow = lossy ? 5 : 4;
      ASSERT_EQ(numbers.size(), rows.size() * perRow) << text;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const EndOneView& view = *rows[i].view;
        const Number* n = &numbers[i * perRow];
        EXPECT_TRUE(same(n[0], rows[i].f_MHz)) << n[0].text;
        EXPECT_TRUE(same(n[1], view.X1_ohm)) << n[1].text;
        EXPECT_TRUE(same(n[2], view.C1_pF)) << n[2].text;
        EXPECT_TRUE(same(n[3], view.L1_nH)) << n[3].text;
        if (lossy) {
          EXPECT_TRUE(same(n[4], view.R1_ohm)) << n[4].text;
        }
      }
    }
    // The Touchstone file: f at the model's precision, S11 two doubles.
    const double z0 = std::fabs(randomResult(random));
    const std::string file = touchstoneText(sweep, z0);
    std::istringstream lines(file);
    std::vector<const SweepRow*> rising;
    for (const SweepRow& row : rows) rising.push_back(&row);
    std::stable_sort(rising.begin(), rising.end(),
                     [](const SweepRow* a, const SweepRow* b) { return a->f_MHz < b->f_MHz; });
    std::size_t row = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == '!') continue;
      if (line[0] == '#') {
        const std::vector<Number> numbers = lineNumbers(line.substr(line.rfind(' ')));
        ASSERT_EQ(numbers.back().asDouble, z0) << line;
        continue;
      }
      const std::vector<Number> numbers = lineNumbers(line);
      ASSERT_LT(row, rising.size());
      ASSERT_EQ(numbers.size(), 3u) << line;
      const std::complex<double> s11 = reflectionOfView(*rising[row]->view, z0);
      EXPECT_TRUE(same(numbers[0], rising[row]->f_MHz)) << line;
      EXPECT_EQ(numbers[1].asDouble, s11.real()) << line;
      EXPECT_EQ(numbers[2].asDouble, s11.imag()) << line;
      ++row;
    }
    EXPECT_EQ(row, rows.size());
  }
}

// The web build writes its numbers through printf (its C++ library has no std::to_chars for
// reals): the same digits as std::to_chars for random bit patterns of both precisions, their
// neighbours, and every power of two, where the interval that reads back is lopsided.
TEST(RealText, PrintfWayGivesTheDigitsOfToChars) {
  auto toChars = [](auto value) {
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    return std::string(text, end);
  };
  int differing = 0;
  auto check = [&](auto value) {
    if (!std::isfinite(value)) return;
    const std::string expected = toChars(value);
    const std::string got = shortestScientificByPrintf(value);
    if (got != expected && ++differing <= 5) ADD_FAILURE() << expected << " written " << got;
  };
  std::mt19937_64 rng(20261224);
  for (int i = 0; i < 40000; ++i) {
    const auto single = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    check(single);
    check(std::nextafter(single, 0.0f));
    check(std::bit_cast<double>(rng()));
  }
  for (int e = -149; e < 128; ++e) {
    check(std::ldexp(1.0f, e));
    check(-std::ldexp(1.0f, e));
  }
  for (int e = -1074; e < 1024; ++e) check(std::ldexp(1.0, e));
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace strav
