#include "platform/core/Trig.h"

#include <cmath>

namespace engine {
namespace {

// pi/2 in three parts, each exact in few enough bits that k * part loses nothing for the k used.
constexpr double kPio2Hi = 1.57079632673412561417e+00;
constexpr double kPio2Mid = 6.07710050630396597660e-11;
constexpr double kPio2Lo = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// Taylor series on [-pi/4, pi/4]; the first term left out is under 1e-16 there.
double SinNear(double r) {
    const double r2 = r * r;
    double p = 1.0 / 1307674368000.0;  // 1/15!
    p = p * -r2 + 1.0 / 6227020800.0;
    p = p * -r2 + 1.0 / 39916800.0;
    p = p * -r2 + 1.0 / 362880.0;
    p = p * -r2 + 1.0 / 5040.0;
    p = p * -r2 + 1.0 / 120.0;
    p = p * -r2 + 1.0 / 6.0;
    return r - r * r2 * p;
}

double CosNear(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * -r2 + 1.0 / 87178291200.0;
    p = p * -r2 + 1.0 / 479001600.0;
    p = p * -r2 + 1.0 / 3628800.0;
    p = p * -r2 + 1.0 / 40320.0;
    p = p * -r2 + 1.0 / 720.0;
    p = p * -r2 + 1.0 / 24.0;
    return 1.0 - r2 * 0.5 + r2 * r2 * p;
}

// x = k * pi/2 + r; the quadrant k mod 4 picks the function and the sign.
double Reduced(double x, int shift) {
    const double k = std::floor(x * kTwoOverPi + 0.5);
    const double r = ((x - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo;
    const long q = (static_cast<long>(std::fmod(k, 4.0)) + 4 + shift) % 4;
    switch (q) {
        case 0: return SinNear(r);
        case 1: return CosNear(r);
        case 2: return -SinNear(r);
        default: return -CosNear(r);
    }
}

}  // namespace

double Sin(double x) { return std::isfinite(x) ? Reduced(x, 0) : x - x; }
double Cos(double x) { return std::isfinite(x) ? Reduced(x, 1) : x - x; }

}  // namespace engine
