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
