#include "analysis/real_text.h"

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

#include "analysis/sweep.h"
#include "analysis/touchstone.h"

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
    std::vector<SweepPoint> rows;
    for (int i = 0; i < 8; ++i) {
      const float f = std::fabs(randomResult(random));
      SweepPoint row;
      row.f = f;
      row.X1 = randomResult(random);
      row.C1 = randomResult(random);
      row.L1 = randomResult(random);
      rows.push_back(row);
    }
    // Every other round a lossy sweep: R1 (a double) beside the singles, S11 of R1 + jX1.
    const bool lossy = round % 2 == 1;
    if (lossy) {
      for (SweepPoint& row : rows)
        row.Z1 = std::complex<double>(std::fabs(randomResult(random)) * 1.000000001, row.X1);
    }
    // The CSV and the JSON: the four singles of each row, in order.
    for (const std::string& text : {sweepCsv(rows), sweepJson(rows)}) {
      const bool json = text.front() == '[';
      std::vector<Number> numbers = json ? jsonNumbers(text) : csvNumbers(text);
      if (json && lossy) {
        // The warnings' lists close each lossy object.
        numbers.erase(std::remove_if(numbers.begin(), numbers.end(),
                                     [](const Number& n) { return n.text == "[]"; }),
                      numbers.end());
      }
      const std::size_t perRow = lossy ? 5 : 4;
      ASSERT_EQ(numbers.size(), rows.size() * perRow) << text;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const SweepPoint& row = rows[i];
        const Number* n = &numbers[i * perRow];
        EXPECT_EQ(n[0].asSingle, row.f) << n[0].text;
        EXPECT_EQ(n[1].asSingle, row.X1) << n[1].text;
        EXPECT_EQ(n[2].asSingle, row.C1) << n[2].text;
        EXPECT_EQ(n[3].asSingle, row.L1) << n[3].text;
        if (lossy) {
          EXPECT_EQ(n[4].asDouble, row.Z1->real()) << n[4].text;
        }
      }
    }
    // The Touchstone file: f a single, S11 two doubles.
    const double z0 = std::fabs(randomResult(random));
    const std::string file = touchstoneText(rows, z0);
    std::istringstream lines(file);
    std::vector<const SweepPoint*> rising;
    for (const SweepPoint& row : rows) rising.push_back(&row);
    std::stable_sort(rising.begin(), rising.end(),
                     [](const SweepPoint* a, const SweepPoint* b) { return a->f < b->f; });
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
      const std::complex<double> s11 = reflectionOfRow(*rising[row], z0);
      EXPECT_EQ(numbers[0].asSingle, rising[row]->f) << line;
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
