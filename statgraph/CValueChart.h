#pragma once

#include "statgraph/StatGraphForwarder.h"

#include <memory>
#include <vector>

namespace zarp::statgraph {

class CValueChartPicture;

/// The value chart ("HxStatGraph.CValueChart"): the single values of an
/// ordered sample in recording order, one position per value, with a window
/// of positions, axis divisions, a centre line and gap positions. A shell
/// around its chart state like the histogram; Paint through its painter.
class CValueChart : public StatGraphForwarder {
    Q_OBJECT
public:
    /// One gap position and its mark (0 or 1).
    struct Gap {
        int32_t position = 0;
        int32_t mark = 0;
        bool operator==(const Gap&) const = default;
    };

    CValueChart();
    ~CValueChart() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    /// The default interface under its current and its two earlier identities.
    bool supportsErrorInfo(const QUuid& iid) const override;

    /// First position shown, from 1; 0 = the window ends at the last position.
    int32_t DisplayStart() const { return m_displayStart; }
    void letDisplayStart(int32_t v) { letCount(m_displayStart, v); }
    /// Divisions of the position axis; 0 = four per inch of Width.
    int32_t Columns() const { return m_columns; }
    void letColumns(int32_t v) { letCount(m_columns, v); }
    /// Positions shown; 0 = all.
    int32_t DisplayLength() const { return m_displayLength; }
    void letDisplayLength(int32_t v) { letCount(m_displayLength, v); }
    /// Centre line: Empty none, Null at the sample mean, a Double at that value.
    vb::Variant MeanLine() const { return m_meanLine; }
    void letMeanLine(const vb::Variant& v);
    /// The gap list as a Long array (0 To 1, 0 To count - 1): row 0 the
    /// positions, row 1 the marks; Empty without gaps.
    vb::Variant DisplayList() const;
    void letDisplayList(const vb::Variant& v);
    const std::vector<Gap>& gaps() const { return m_gaps; }

    /// Plain fields that only the painter reads.
    bool fontBold = false;
    int32_t FontSize = 0;
    int16_t GrafWidth = 0;

    void Paint() override;

    /// The painter, for the library's own checks.
    const CValueChartPicture& picture() const { return *m_picture; }

private:
    static void letCount(int32_t& field, int32_t v)
    {
        if (v >= 0)
            field = v;
    }

    std::unique_ptr<CValueChartPicture> m_picture;
    int32_t m_displayStart = 0;
    int32_t m_displayLength = 0;
    int32_t m_columns = 0;
    vb::Variant m_meanLine;
    std::vector<Gap> m_gaps;  // ascending positions, each once
};

}  // namespace zarp::statgraph
