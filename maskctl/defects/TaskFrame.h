#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace zarp::mask::defects {

/// The task editor of the defect history, headless: the contents and the
/// enabled states of its text boxes, lists and check boxes, the cycle frame
/// shown, and the "#" settings list that a task record keeps of it. The
/// widget surface shows it and hands the user's edits back.
class TaskFrame {
public:
    static constexpr int kTexts = 18;      ///< txtVar(0..17)
    static constexpr int kFormats = 7;     ///< comFormat(0..6)
    static constexpr int kChannels = 8;    ///< chkKanal(0..7); 7 is the e-mail subject switch
    static constexpr int kRows = 7;        ///< channel rows with an address and a format
    static constexpr int kWeekdays = 3;    ///< comWoche(0..2)
    static constexpr int kCycles = 5;      ///< cycle kinds and cycle frames
    static constexpr int kPositions = 72;  ///< positions of the settings list

    /// Where each control keeps its value in the settings list.
    static constexpr int kFormatPos = 20, kChannelPos = 40, kWeekdayPos = 50, kCyclePos = 60, kActivePos = 61, kMonthPos = 70;

    /// A list with a text of its own (entries can be picked or text typed).
    struct Combo {
        QStringList entries;
        QString text;
        int index = -1;  ///< the selected entry, -1 none
        bool enabled = true;
    };

    TaskFrame();

    /// Fills the lists anew in the current language. Unless keepTexts, the
    /// cycle list selects its first entry and shows its frame and the other
    /// lists lose their texts; with keepTexts (a task is shown and would take
    /// the texts with its next storing) every list keeps the text it shows.
    void fillLists(const QStringList& cycles, const QStringList& formats, const QStringList& weekdays, const QStringList& months, bool keepTexts = false);

    const QString& text(int i) const { return m_texts[size_t(i)]; }
    bool textEnabled(int i) const { return m_textEnabled[size_t(i)]; }
    /// Sets a text box. "#" and "^" separate the items of the settings list
    /// and of the task record, so a text holding either is refused (false).
    bool setText(int i, const QString& text);

    const Combo& format(int i) const { return m_formats[size_t(i)]; }
    const Combo& weekday(int i) const { return m_weekdays[size_t(i)]; }
    const Combo& month() const { return m_month; }
    const Combo& cycle() const { return m_cycle; }
    /// Set a list's text; refused like a text box's.
    bool setFormatText(int i, const QString& text) { return setComboText(m_formats[size_t(i)], text); }
    bool setWeekdayText(int i, const QString& text) { return setComboText(m_weekdays[size_t(i)], text); }
    bool setMonthText(const QString& text) { return setComboText(m_month, text); }
    /// The cycle kind typed or set: an equal entry is selected and its frame
    /// shown; a text that is no entry leaves the shown frame as it is.
    bool setCycleText(const QString& text);
    /// The user picked cycle entry i.
    void pickCycle(int i);
    /// The cycle frame shown, -1 none.
    int shownCycleFrame() const { return m_shownFrame; }

    bool channel(int i) const { return m_channels[size_t(i)]; }
    /// Ticks or clears a channel; like a click it brings the rows' enabled states up to date.
    void setChannel(int i, bool on);
    bool active() const { return m_active; }
    void setActive(bool on);

    /// The frame takes input only while a task is shown in it.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    /// Asks the surface to give the name box the focus.
    void focusName();

    /// The settings list of the frame: 72 positions joined with "#".
    QString settings() const;
    /// Fills the frame from a settings list. Missing positions give empty
    /// texts; a check box whose position holds no number is cleared.
    void loadSettings(const QString& list);

    /// Told after every change, and with true when the name box should take the focus.
    void setObserver(std::function<void(bool focusName)> f) { m_observer = std::move(f); }

private:
    bool setComboText(Combo& c, const QString& text);
    void chooseCycle();
    void enableRows();
    void changed(bool focus = false);

    std::array<QString, kTexts> m_texts;
    std::array<bool, kTexts> m_textEnabled;
    std::array<Combo, kFormats> m_formats;
    std::array<bool, kChannels> m_channels{};
    std::array<Combo, kWeekdays> m_weekdays;
    Combo m_month;
    Combo m_cycle;
    int m_shownFrame = -1;
    bool m_active = false;
    bool m_enabled = false;
    std::function<void(bool)> m_observer;
};

}  // namespace zarp::mask::defects
