#pragma once

#include <cstdint>
#include <span>

namespace zarp::statsample {

/// Running count, sum, mean and spread of a set of numbers, with add,
/// remove and reset.
///
/// The spread is kept as Welford's sum of squared deviations from the
/// running mean rather than as a plain sum of squares: the textbook
/// formula sum(x²) - sum(x)²/n cancels catastrophically on data with a
/// large mean (a ±0.1 spread around 10,000,000 comes out as 0).
class MomentsAccumulator {
public:
    /// Adds x `times` times (times <= 0 adds nothing).
    void add(double x, int32_t times = 1);
    /// add(x) for each number in turn, with the same result to the bit.
    void addAll(std::span<const double> xs);
    /// Removes x `times` times; removing all (or more) resets.
    void remove(double x, int32_t times = 1);
    void reset() { *this = MomentsAccumulator(); }

    int32_t count() const { return m_count; }
    double sum() const { return m_sum; }
    double sumOfSquares() const { return m_sumOfSquares; }
    /// Welford's running mean (0 when empty).
    double mean() const { return m_mean; }
    /// Sample standard deviation (divisor count - 1); 0 for one number or none.
    double stdDev() const;

private:
    int32_t m_count = 0;
    double m_sum = 0;
    double m_sumOfSquares = 0;
    double m_mean = 0;
    double m_m2 = 0;  // sum of squared deviations from m_mean
};

}  // namespace zarp::statsample
