/*
 * Sums the advance of a written value from single characters and kerned pairs, each measured on
 * first use and then read from a table. NaN marks a slot still to be measured, so the constructor
 * must fill both tables before advance runs.
 */
#include "platform/gdi/ValueAdvances.h"

#include <cmath>
#include <limits>

namespace zarp::gdi {

ValueAdvances::ValueAdvances(const QFont& font, const QFontMetricsF& metrics) : m_metrics(metrics), m_kerned(font.kerning())
{
    m_index.fill(-1);
    for (size_t i = 0; i < kCount; ++i)
        m_index[kChars[qsizetype(i)].unicode()] = int8_t(i);
    constexpr double unknown = std::numeric_limits<double>::quiet_NaN();
    m_advance.fill(unknown);
    for (auto& row : m_pair)
        row.fill(unknown);
}

double ValueAdvances::measuredAdvance(size_t i)
{
    double& a = m_advance[i];
    a = m_metrics.horizontalAdvance(QString(kChars[qsizetype(i)]));
    return a;
}

std::optional<double> ValueAdvances::advance(QStringView text)
{
    double sum = 0;
    int previous = -1;
    for (const QChar c : text) {
        const int i = c.unicode() < 128 ? m_index[c.unicode()] : -1;
        if (i < 0)
            return std::nullopt;
        sum += charAdvance(size_t(i));
        if (previous >= 0 && m_kerned) {
            // Holds only what kerning adds: if "1" measures 6, "," 3 and "1," 8.5, the pair is
            // -0.5.
            double& pair = m_pair[size_t(previous)][size_t(i)];
            if (std::isnan(pair))
                pair = m_metrics.horizontalAdvance(QString(kChars[previous]) + kChars[i]) - charAdvance(size_t(previous)) -
                       charAdvance(size_t(i));
            sum += pair;
        }
        previous = i;
    }
    return sum;
}

}  // namespace zarp::gdi
