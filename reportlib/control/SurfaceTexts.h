#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace zarp::control {

/// The texts of the report control's own surface: every caption, tool tip,
/// tab and menu entry carries a text number and is turned into the text of
/// the current language by SetLanguage. Until then captions show their
/// numbers. A tool tip is translated only while it still holds a number,
/// so a tool tip that got a word once keeps it.
class SurfaceTexts {
public:
    enum class Kind { Caption, ToolTip, Text };

    struct Entry {
        QString control;  ///< name on the surface ("fraData", "mnuSicht(0)", "TabGraf(1)", ...)
        Kind kind;
        int32_t number;
    };

    SurfaceTexts();

    /// The surface entries in the order SetLanguage translates them.
    static const std::vector<Entry>& table();

    /// Sets every caption and text from its number and every tool tip that
    /// still holds a number, in the current language.
    void translate();

    QString caption(const QString& control) const;
    QString toolTip(const QString& control) const;
    /// Gives a tool tip a word of its own (kept by later translations).
    void setToolTip(const QString& control, const QString& text) { m_toolTips[control] = text; }

    /// Colours (&H00BBGGRR) and bold flags of the modern scheme per control;
    /// empty until SetModernDesign(True).
    struct Look {
        int32_t back = -1;  ///< -1: unchanged
        int32_t fore = -1;
        bool bold = false;
        bool noBorder = false;
    };
    void applyModernLook();
    bool modern() const { return m_modern; }
    Look look(const QString& control) const;

private:
    std::map<QString, QString> m_captions;
    std::map<QString, QString> m_toolTips;
    std::map<QString, Look> m_looks;
    bool m_modern = false;
};

}  // namespace zarp::control
