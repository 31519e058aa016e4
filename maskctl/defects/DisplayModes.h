#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace zarp::mask::defects {

/// The display mode of the defect history, its switches and the mask
/// definitions that the mask modes keep per area until a record of that
/// area is shown. Headless: the control asks it where a definition goes.
class DisplayModes {
public:
    static constexpr int kAreas = 11;          ///< areas 0..10
    static constexpr int kLinesPerArea = 300;  ///< field definition lines per area

    int16_t mode() const { return m_mode; }
    bool saveAllowed() const { return m_saveAllowed; }
    bool eraAllowed() const { return m_eraAllowed; }

    /// What a PpMode value asks of the control besides the stored state.
    enum class PpOutcome { LayOut, GridNavigation, Nothing };
    /// A value up to 100 becomes the mode (the caller lays the surface out);
    /// 101 allows saving, 102 deleting, 103 forbids both, 111 asks for the
    /// mask's grid navigation 2; other values above 100 do nothing.
    PpOutcome setPpMode(int16_t value);

    static bool isMaskMode(int16_t mode) { return mode >= 3 && mode <= 8; }
    static bool isGridDataMode(int16_t mode) { return mode == 5 || mode == 6; }
    static bool isTaskMode(int16_t mode) { return mode == 8; }
    bool isMaskMode() const { return isMaskMode(m_mode); }
    bool isGridDataMode() const { return isGridDataMode(m_mode); }
    bool isTaskMode() const { return isTaskMode(m_mode); }

    /// The mask modes keep page strings; the others pass them to the mask.
    bool storesPages() const { return isMaskMode(); }
    /// Field definition lines are kept in the modes 3, 4, 7 and 8 only: the
    /// grid-data modes build their mask directly.
    bool storesFieldLines() const { return isMaskMode() && !isGridDataMode(); }

    void setMenIndex(int16_t n) { m_menIndex = n; }
    /// Replaces the page string of the current area. Throws vb::VbError 9
    /// for an area outside 0..10.
    void storePages(const QString& pages);
    /// Appends a field definition line to the current area. Throws
    /// vb::VbError 9, storing nothing, for an area outside 0..10 or a 301st line.
    void storeFieldLine(const QString& line);

    QString pages(int area) const;
    /// The stored lines of an area in the order received (none outside 0..10).
    std::vector<QString> fieldLines(int area) const;

private:
    int checkedArea() const;

    int16_t m_mode = 0;
    bool m_saveAllowed = true;
    bool m_eraAllowed = true;
    int16_t m_menIndex = 0;
    std::array<QString, kAreas> m_pages;
    std::array<std::vector<QString>, kAreas> m_lines;
};

}  // namespace zarp::mask::defects
