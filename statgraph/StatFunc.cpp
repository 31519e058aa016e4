/*
 * Evaluates the normal quantile and distribution function for one half of the curve and gets the
 * other half by symmetry.
 */
#include "statgraph/StatFunc.h"

#include "platform/vb/VbError.h"

#include <cmath>

namespace zarp::statgraph::StatFunc {

double PQuantil(double p)
{
    // NaN fails both comparisons and is refused as well.
    if (!(p > 0 && p < 1))
        throw com::ComError(E_PQUANTIL_ARGUMENT, QStringLiteral("PQuantil - Argument error"));
    // The smaller tail, at most 0.5, feeds the formula: p = 0.975 gives q = 0.025, t about 2.716
    // and a result of about 1.960.
    const double q = p >= 0.5 ? 1 - p : 1 - (1 - p);
    const double t = std::sqrt(-2 * std::log(q));
    constexpr double c0 = 2.515517, c1 = 0.802853, c2 = 0.010328;
    constexpr double d1 = 1.432788, d2 = 0.189269, d3 = 0.001308;
    const double x = t - (c0 + c1 * t + c2 * t * t) / (1 + d1 * t + d2 * t * t + d3 * t * t * t);
    return p >= 0.5 ? x : -x;
}

double Phi(double mean, double sigma, double x)
{
    if (!(sigma > 0))
        throw com::ComError(E_PHI_ARGUMENT, QStringLiteral("Phi - Argument error"));
    const double z = (x - mean) / sigma;
    const double u = std::fabs(z);
    constexpr double a1 = 0.049867347, a2 = 0.0211410061, a3 = 0.0032776263;
    constexpr double a4 = 0.0000380036, a5 = 0.0000488906, a6 = 0.000005383;
    const double poly = 1 + u * (a1 + u * (a2 + u * (a3 + u * (a4 + u * (a5 + u * a6)))));
    // A NaN or infinite x, or a power of u beyond double range, stops here; an infinite poly would
    // otherwise yield a plausible 0 or 1.
    if (!std::isfinite(poly))
        throw vb::VbError::overflow();
    const double P = 1 - 0.5 * std::pow(poly, -16);
    return z >= 0 ? P : 1 - P;
}

}  // namespace zarp::statgraph::StatFunc
