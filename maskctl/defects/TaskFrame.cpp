/*
 * Keeps the contents of the task editor in arrays and turns them into one "#"-joined string and
 * back. An edit is stored first and then reported through changed, which calls the one observer if
 * it is set. Cycle edits pass through chooseCycle, which turns the text into an entry index and so
 * into the frame to show. Channel edits pass through enableRows, which derives the enabled flags
 * of the address and format boxes. settings and loadSettings share the position constants, so a
 * moved position makes strings stored earlier read differently.
 */
#include "maskctl/defects/TaskFrame.h"

#include "platform/vb/Conversions.h"

namespace zarp::mask::defects {

namespace {

bool holdsSeparator(const QString& text) { return text.contains(u'#') || text.contains(u'^'); }

}  // namespace

// The array has no initializer of its own. Boxes 7 to 17 keep this value, because enableRows
// writes only 0 to 6.
TaskFrame::TaskFrame() { m_textEnabled.fill(true); }

void TaskFrame::fillLists(const QStringList& cycles, const QStringList& formats, const QStringList& weekdays, const QStringList& months, bool keepTexts)
{
    auto fill = [keepTexts](Combo& c, const QStringList& entries) {
        c.entries = entries;
        if (!keepTexts)
            c.text.clear();
        // A kept text is looked up again among the new entries; if it is not one of them, the
        // index becomes -1 and the text stays.
        c.index = int(entries.indexOf(c.text));
    };
    for (Combo& c : m_formats)
        fill(c, formats);
    for (Combo& c : m_weekdays)
        fill(c, weekdays);
    fill(m_month, months);
    fill(m_cycle, cycles);
    if (!keepTexts && !cycles.isEmpty())
        pickCycle(0);
    changed();
}

bool TaskFrame::setText(int i, const QString& text)
{
    if (i < 0 || i >= kTexts || holdsSeparator(text))
        return false;
    if (m_texts[size_t(i)] != text) {
        m_texts[size_t(i)] = text;
        changed();
    }
    return true;
}

bool TaskFrame::setComboText(Combo& c, const QString& text)
{
    if (holdsSeparator(text))
        return false;
    if (c.text != text) {
        c.text = text;
        c.index = int(c.entries.indexOf(text));
        changed();
    }
    return true;
}

bool TaskFrame::setCycleText(const QString& text)
{
    if (holdsSeparator(text))
        return false;
    m_cycle.text = text;
    // The old index must go first, because chooseCycle searches by text only while the index is
    // negative. With entries A, B, C and index 0, the text C gives index 2 and frame 2.
    m_cycle.index = -1;
    chooseCycle();
    changed();
    return true;
}

void TaskFrame::pickCycle(int i)
{
    if (i < 0 || i >= int(m_cycle.entries.size()))
        return;
    m_cycle.index = i;
    m_cycle.text = m_cycle.entries[i];
    chooseCycle();
    changed();
}

void TaskFrame::chooseCycle()
{
    if (m_cycle.index < 0)
        m_cycle.index = int(m_cycle.entries.indexOf(m_cycle.text));
    if (m_cycle.index < 0)
        return;
    m_shownFrame = m_cycle.index;
}

void TaskFrame::setChannel(int i, bool on)
{
    if (i < 0 || i >= kChannels)
        return;
    m_channels[size_t(i)] = on;
    enableRows();
    changed();
}

void TaskFrame::enableRows()
{
    // The address box and the format list of the same index follow their
    // channel; the format lists of the printer and file rows are swapped on
    // the surface, but they follow their index too.
    for (int i = 0; i < kRows; ++i) {
        m_textEnabled[size_t(i)] = m_channels[size_t(i)];
        m_formats[size_t(i)].enabled = m_channels[size_t(i)];
    }
}

void TaskFrame::setActive(bool on)
{
    m_active = on;
    changed();
}

void TaskFrame::setEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    changed();
}

void TaskFrame::focusName()
{
    if (m_textEnabled[7])
        changed(true);
}

QString TaskFrame::settings() const
{
    QStringList pos;
    // All positions exist before any is filled, so unused ones such as 18 or 71 stay empty and
    // every value keeps its place: format 2 lands at 22, channel 7 at 47.
    for (int i = 0; i < kPositions; ++i)
        pos << QString();
    for (int i = 0; i < kTexts; ++i)
        pos[i] = m_texts[size_t(i)];
    for (int i = 0; i < kFormats; ++i)
        pos[kFormatPos + i] = m_formats[size_t(i)].text;
    for (int i = 0; i < kChannels; ++i)
        pos[kChannelPos + i] = m_channels[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0");
    for (int i = 0; i < kWeekdays; ++i)
        pos[kWeekdayPos + i] = m_weekdays[size_t(i)].text;
    pos[kMonthPos] = m_month.text;
    pos[kCyclePos] = m_cycle.text;
    pos[kActivePos] = m_active ? QStringLiteral("1") : QStringLiteral("0");
    return pos.join(u'#');
}

void TaskFrame::loadSettings(const QString& list)
{
    const QStringList pos = list.split(u'#');
    auto at = [&pos](int i) { return i < pos.size() ? pos[i] : QString(); };
    // A record the host built without settings, or with text where a box
    // keeps its state, still loads whole: such a box is cleared.
    auto ticked = [&at](int i) {
        const std::optional<double> v = vb::valPlain(at(i));
        return v && *v != 0;
    };
    for (int i = 0; i < kTexts; ++i)
        m_texts[size_t(i)] = at(i);
    // A list whose text changes reports at once, so the observer can run here while the channels
    // still hold their previous values.
    for (int i = 0; i < kFormats; ++i)
        setComboText(m_formats[size_t(i)], at(kFormatPos + i));
    for (int i = 0; i < kChannels; ++i)
        m_channels[size_t(i)] = ticked(kChannelPos + i);
    enableRows();
    for (int i = 0; i < kWeekdays; ++i)
        setComboText(m_weekdays[size_t(i)], at(kWeekdayPos + i));
    setComboText(m_month, at(kMonthPos));
    setCycleText(at(kCyclePos));
    m_active = ticked(kActivePos);
    // The active flag is set after the last report from setCycleText, so this call lets the
    // observer see the whole record.
    changed();
}

void TaskFrame::changed(bool focus)
{
    if (m_observer)
        m_observer(focus);
}

}  // namespace zarp::mask::defects
