#include "statsample/MomentsAccumulator.h"

#include <cmath>

namespace zarp::statsample {

void MomentsAccumulator::add(double x, int32_t times)
{
    if (times <= 0)
        return;
    const double k = times;
    const double before = m_count;
    const double after = before + k;
    const double d = x - m_mean;
    m_mean += d * k / after;
    m_m2 += d * d * before * k / after;
    m_count += times;
    m_sum += x * k;
    m_sumOfSquares += x * x * k;
}

void MomentsAccumulator::addAll(std::span<const double> xs)
{
    // The arithmetic of add(x, 1), step for step, on locals that stay in
    // registers: a sample's results must not depend on whether its values
    // came one by one or in an array.
    double mean = m_mean, m2 = m_m2, sum = m_sum, sumOfSquares = m_sumOfSquares;
    int32_t count = m_count;
    for (const double x : xs) {
        const double k = 1;
        const double before = count;
        const double after = before + k;
        const double d = x - mean;
        mean += d * k / after;
        m2 += d * d * before * k / after;
        ++count;
        sum += x * k;
        sumOfSquares += x * x * k;
    }
    m_mean = mean;
    m_m2 = m2;
    m_sum = sum;
    m_sumOfSquares = sumOfSquares;
    m_count = count;
}

void MomentsAccumulator::remove(double x, int32_t times)
{
    if (times <= 0)
        return;
    if (times >= m_count) {
        reset();
        return;
    }
    const double k = times;
    const double before = m_count;
    const double after = before - k;
    // The inverse of adding k copies of x to a set of `after` numbers.
    const double meanAfter = m_mean + (m_mean - x) * k / after;
    const double d = x - meanAfter;
    m_m2 -= d * d * after * k / before;
    if (m_m2 < 0)
        m_m2 = 0;
    m_mean = meanAfter;
    m_count -= times;
    m_sum -= x * k;
    m_sumOfSquares -= x * x * k;
}

double MomentsAccumulator::stdDev() const
{
    if (m_count <= 1 || !(m_m2 > 0))
        return 0;
    return std::sqrt(m_m2 / (m_count - 1));
}

}  // namespace zarp::statsample
