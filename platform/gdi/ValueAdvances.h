#pragma once

#include <QFontMetricsF>
#include <QStringView>

#include <array>
#include <cmath>
#include <optional>

namespace zarp::gdi {

/// The advance of a written value (digits, signs, points, commas, brackets,
/// blanks) as shaping gives it, summed from its characters' advances and
/// what the font's kerning moves each pair of them by. Reports print new
/// values on every line: summed, they are neither shaped nor kept in a
/// store of measured texts. Each character and each pair is measured once,
/// when first met; pairs only for a font that kerns.
class ValueAdvances {
public:
    /// For texts in font, measured with metrics of that font (which must
    /// stay while this does).
    ValueAdvances(const QFont& font, const QFontMetricsF& metrics);

    /// The advance of text in the metrics' units; nothing when the text
    /// holds any other character.
    std::optional<double> advance(QStringView text);

private:
    static constexpr QStringView kChars = u"0123456789.,-+[] ";
    static constexpr size_t kCount = size_t(kChars.size());
    /// A character's advance, read straight from its slot once measured.
    double charAdvance(size_t i)
    {
        const double a = m_advance[i];
        return std::isnan(a) ? measuredAdvance(i) : a;
    }
    double measuredAdvance(size_t i);

    const QFontMetricsF& m_metrics;
    const bool m_kerned;
    std::array<int8_t, 128> m_index{};
    std::array<double, kCount> m_advance{};                     ///< NaN: not measured yet
    std::array<std::array<double, kCount>, kCount> m_pair{};   ///< NaN: not measured yet
};

}  // namespace zarp::gdi
