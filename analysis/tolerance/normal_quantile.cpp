#include "analysis/tolerance/normal_quantile.h"

#include <cmath>

namespace strav {
namespace {

// ln 2 split so that e * kLn2High is exact for every binary exponent e (fdlibm's split).
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kSqrtHalf = 0.70710678118654752440;
// 1/3, 1/5, ..., 1/25: the atanh series' coefficients, each the double nearest to it.
constexpr double kOddReciprocals[12] = {1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9,  1.0 / 11, 1.0 / 13,
                                        1.0 / 15, 1.0 / 17, 1.0 / 19, 1.0 / 21, 1.0 / 23, 1.0 / 25};

/// c[0] + c[1] x + ... + c[7] x^7 by Horner's rule.
double polynomial(const double (&c)[8], double x) {
  double sum = c[7];
  for (int i = 6; i >= 0; --i) sum = sum * x + c[i];
  return sum;
}

// AS 241's coefficients: the central region |p - 1/2| <= 0.425 ...
constexpr double kCentralNumerator[8] = {3.3871328727963666080e0,  1.3314166789178437745e+2,
                                         1.9715909503065514427e+3, 1.3731693765509461125e+4,
                                         4.5921953931549871457e+4, 6.7265770927008700853e+4,
                                         3.3430575583588128105e+4, 2.5090809287301226727e+3};
constexpr double kCentralDenominator[8] = {1.0,
                                           4.2313330701600911252e+1,
                                           6.8718700749205790830e+2,
                                           5.3941960214247511077e+3,
                                           2.1213794301586595867e+4,
                                           3.9307895800092710610e+4,
                                           2.8729085735721942674e+4,
                                           5.2264952788528545610e+3};
// ... the tails with r = sqrt(-ln min(p, 1 - p)) <= 5 ...
constexpr double kNearNumerator[8] = {1.42343711074968357734e0,  4.63033784615654529590e0,
                                      5.76949722146069140550e0,  3.64784832476320460504e0,
                                      1.27045825245236838258e0,  2.41780725177450611770e-1,
                                      2.27238449892691845833e-2, 7.74545014278341407640e-4};
constexpr double kNearDenominator[8] = {1.0,
                                        2.05319162663775882187e0,
                                        1.67638483018380384940e0,
                                        6.89767334985100004550e-1,
                                        1.48103976427480074590e-1,
                                        1.51986665636164571966e-2,
                                        5.47593808499534494600e-4,
                                        1.05075007164441684324e-9};
// ... and the far tails, r > 5 (p below about 1.4e-11).
constexpr double kFarNumerator[8] = {6.65790464350110377720e0,  5.46378491116411436990e0,
                                     1.78482653991729133580e0,  2.96560571828504891230e-1,
                                     2.65321895265761230930e-2, 1.24266094738807843860e-3,
                                     2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double kFarDenominator[8] = {1.0,
                                       5.99832206555887937690e-1,
                                       1.36929880922735805310e-1,
                                       1.48753612908506148525e-2,
                                       7.86869131145613259100e-4,
                                       1.84631831751005468180e-5,
                                       1.42151175831644588870e-7,
                                       2.04426310338993978564e-15};

}  // namespace

double portableLog(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // x = m 2^exponent, m in [1/2, 1): exact
  if (m < kSqrtHalf) {
    m *= 2;
    --exponent;
  }
  // ln m = 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...), s = (m - 1)/(m + 1), |s| < 0.172: eleven
  // terms after the first bring the tail below 1e-18 of ln m.
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double series = kOddReciprocals[11];
  for (int k = 10; k >= 0; --k) series = series * s2 + kOddReciprocals[k];
  const double e = exponent;
  return e * kLn2High + (2 * s * (series * s2) + 2 * s + e * kLn2Low);
}

double normalQuantile(double p) {
  const double q = p - 0.5;
  if (std::fabs(q) <= 0.425) {
    const double r = 0.180625 - q * q;
    return q * polynomial(kCentralNumerator, r) / polynomial(kCentralDenominator, r);
  }
  double r = q < 0 ? p : 1 - p;
  r = std::sqrt(-portableLog(r));  // sqrt is correctly rounded on every IEEE platform
  double z = 0;
  if (r <= 5) {
    r -= 1.6;
    z = polynomial(kNearNumerator, r) / polynomial(kNearDenominator, r);
  } else {
    r -= 5;
    z = polynomial(kFarNumerator, r) / polynomial(kFarDenominator, r);
  }
  return q < 0 ? -z : z;
}

}  // namespace strav
