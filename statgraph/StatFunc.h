#pragma once

#include "platform/com/ComError.h"

/// The normal distribution functions the charts need, as closed-form
/// approximations (Abramowitz and Stegun 26.2.23 and 26.2.19).
namespace zarp::statgraph::StatFunc {

/// Interface-defined error codes of the chart library.
constexpr com::HResult E_PQUANTIL_ARGUMENT = int32_t(0x80040309u);
constexpr com::HResult E_PHI_ARGUMENT = int32_t(0x8004030Au);

/// The standard normal quantile for 0 < p < 1 (absolute error below
/// 4.5e-4); com::ComError "PQuantil - Argument error" otherwise.
double PQuantil(double p);
/// P(X <= x) for X ~ N(mean, sigma^2), sigma > 0 (absolute error below
/// 1.5e-7); com::ComError "Phi - Argument error" otherwise.
double Phi(double mean, double sigma, double x);

}  // namespace zarp::statgraph::StatFunc
