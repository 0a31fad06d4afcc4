/* The mathematical functions the calculations use, each on 1000000 arguments from a fixed random
   sequence over the ranges they meet: the bits of every result, one line per argument set. Built
   natively and with Emscripten, the two outputs show which functions differ (libm_functions.py). */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static uint64_t state = 88172645463325252ull;

/* Uniform in [0, 1). Each call is its own statement: the order of evaluation of a call's
   arguments differs between compilers. */
static double uniform(void) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return (double)(state >> 11) / 9007199254740992.0;
}

static unsigned long long bits(double x) {
  uint64_t b;
  memcpy(&b, &x, sizeof b);
  return (unsigned long long)b;
}

int main(void) {
  for (int i = 0; i < 1000000; ++i) {
    const double ratio = (uniform() * 2 - 1) * 1e3;
    const double angle = (uniform() * 2 - 1) * 20;
    const double mantissa = uniform() + 0.5;
    const int exponent = (int)(uniform() * 60) - 30;
    const double positive = ldexp(mantissa, exponent);
    const double power = (uniform() * 2 - 1) * 4;
    const double small = (uniform() * 2 - 1) * 10;
    const double exponential = (uniform() * 2 - 1) * 30;
    printf("%016llx %016llx %016llx %016llx %016llx %016llx %016llx %016llx %016llx %016llx %016llx\n",
           bits(atan(ratio)), bits(sin(angle)), bits(cos(angle)), bits(log(positive)),
           bits(sqrt(positive)), bits(log10(positive)), bits(pow(positive, power)),
           bits(exp(exponential)), bits(tanh(small)), bits(cosh(small)), bits(sinh(small)));
  }
  return 0;
}
