#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace zarp::settings {

/// The name of control i of a control array: "optTll(2)".
inline QString idx(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(i); }

/// One control of the settings control's pages as the engine sees it; the
/// widget layer shows it and reports the user's changes back.
struct PageControl {
    enum class Kind { Frame, Label, Text, Check, Option, Combo, Button, Progress, Picture, Tab };
    enum class Filter { None, Digits, Decimal };

    Kind kind = Kind::Label;
    QString parent;         ///< the frame it lies in; empty for the control itself
    int textNr = 0;         ///< caption by text number (0: fixed caption)
    QString caption;
    QString toolTip;        ///< fixed tool tip (empty: none)
    QString text;           ///< text box and combo text
    int16_t value = 0;      ///< check box 0/1/2; option 1 when chosen; picture number (0: none)
    QStringList items;      ///< combo entries
    int listIndex = -1;     ///< chosen combo entry
    bool enabled = true;
    bool visible = true;
    bool bold = false;
    bool marked = false;    ///< carries a settings-string position: blue text
    int maxLength = 0;      ///< most characters typed (0: no limit)
    Filter filter = Filter::None;
    QString group;          ///< option group
    int minimum = 0, maximum = 0;  ///< progress range
};

/// The five pages of the settings control, the buttons below them and the
/// update panel: every control by its name ("optTll(2)", "txtNachkomma"),
/// with the rules that tie them together (enabling, bold captions) and the
/// key filters of the number boxes. Headless; the widget is a view of it.
class SettingsPages {
public:
    SettingsPages();

    PageControl& operator[](const QString& name);
    const PageControl& at(const QString& name) const;
    bool has(const QString& name) const { return m_controls.count(name) != 0; }
    /// The names in the order of the pages, top to bottom.
    const std::vector<QString>& names() const { return m_order; }

    /// The control can be used: it and every frame it lies in are enabled.
    bool usable(const QString& name) const;

    /// Chooses an option as a click on it or its label does, running the
    /// rule of its group.
    void choose(const QString& option);
    /// The chosen option of a group ("" when none is).
    QString chosen(const QString& group) const;
    /// Sets a check box as a click does, running its rule.
    void check(const QString& box, int16_t value);
    /// A click on a check box: toggles between 0 and 1 and runs its rule.
    void click(const QString& box);
    /// Runs the rule that follows a control's value (as its click does).
    void applyRule(const QString& name);

    /// A key typed into a text box: false when it is swallowed; a comma
    /// may come back as a point.
    bool keyPress(const QString& box, QChar& key) const;
    /// Types key into a box: filtered, then appended within its limit.
    void type(const QString& box, QChar key);

    /// The captions from the text numbers in the current language.
    void translate();

    /// The hourglass pointer: on while an HTTP transfer of report forms
    /// runs (the exchange is its one writer).
    bool hourglass() const { return m_hourglass; }
    void setHourglass(bool on)
    {
        if (m_hourglass == on)
            return;
        m_hourglass = on;
        notify();
    }

    /// Called after every change made by the engine.
    std::function<void()> changed;
    void notify() const
    {
        if (changed)
            changed();
    }

private:
    void add(const QString& name, PageControl c);
    std::map<QString, PageControl> m_controls;
    std::vector<QString> m_order;
    bool m_hourglass = false;
};

}  // namespace zarp::settings
