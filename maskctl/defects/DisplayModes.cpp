/*
 * Sorts incoming values into display modes, switches and requests, and keeps page strings and
 * field lines in one slot per area. Writing goes through checkedArea and throws for a bad
 * m_menIndex, whereas reading an area out of range gives an empty result.
 */
#include "maskctl/defects/DisplayModes.h"

#include "platform/vb/VbError.h"

namespace zarp::mask::defects {

DisplayModes::PpOutcome DisplayModes::setPpMode(int16_t value)
{
    // Negative values become the mode too.
    if (value <= 100) {
        m_mode = value;
        return PpOutcome::LayOut;
    }
    switch (value) {
    case 101:
        m_saveAllowed = true;
        break;
    case 102:
        m_eraAllowed = true;
        break;
    case 103:
        m_saveAllowed = false;
        m_eraAllowed = false;
        break;
    case 111:
        return PpOutcome::GridNavigation;
    default:
        break;
    }
    return PpOutcome::Nothing;
}

int DisplayModes::checkedArea() const
{
    if (m_menIndex < 0 || m_menIndex >= kAreas)
        throw vb::VbError::subscript();
    return m_menIndex;
}

void DisplayModes::storePages(const QString& pages) { m_pages[size_t(checkedArea())] = pages; }

void DisplayModes::storeFieldLine(const QString& line)
{
    std::vector<QString>& lines = m_lines[size_t(checkedArea())];
    // The size is tested before the append: after 299 lines one more fits, after 300 the call
    // throws.
    if (int(lines.size()) >= kLinesPerArea)
        throw vb::VbError::subscript();
    lines.push_back(line);
}

QString DisplayModes::pages(int area) const { return area >= 0 && area < kAreas ? m_pages[size_t(area)] : QString(); }

std::vector<QString> DisplayModes::fieldLines(int area) const { return area >= 0 && area < kAreas ? m_lines[size_t(area)] : std::vector<QString>(); }

}  // namespace zarp::mask::defects
