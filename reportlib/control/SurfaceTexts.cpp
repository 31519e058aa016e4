/*
 * Holds the surface's texts and colours in maps keyed by control name, so that a view can ask for
 * them by name. One fixed table drives both the constructor, which fills in the numbers as
 * placeholders, and translate(), which replaces them with resource texts. Captions are replaced on
 * each translate() call, tool tips only while they still read as a number. The colour scheme is
 * separate from the texts and stays empty until applyModernLook() fills it.
 */
#include "reportlib/control/SurfaceTexts.h"

#include "platform/text/ResourceModule.h"

namespace zarp::control {

namespace {

// The whole trimmed text must parse as a long: " 1308 " passes, while "12 mm", an empty text or a
// value too large for long does not.
bool isNumber(const QString& s)
{
    bool ok = false;
    s.trimmed().toLong(&ok);
    return ok;
}

}  // namespace

// Built once on the first call and shared by all instances. A control may have one row per kind,
// as lblText1 has caption 1301 and tool tip 1308. Caption and Text rows land in the same map, so
// with both for one control the later row would win.
const std::vector<SurfaceTexts::Entry>& SurfaceTexts::table()
{
    using K = Kind;
    // text numbers: begin
    static const std::vector<Entry> entries{
        {QStringLiteral("fraData"), K::Caption, 1300},
        {QStringLiteral("lblText1"), K::Caption, 1301},
        {QStringLiteral("lblText1"), K::ToolTip, 1308},
        {QStringLiteral("lblText2"), K::Caption, 1302},
        {QStringLiteral("lblText3"), K::Caption, 1303},
        {QStringLiteral("lblText4"), K::Caption, 1304},
        {QStringLiteral("lblText5"), K::Caption, 1305},
        {QStringLiteral("lblText5"), K::ToolTip, 1310},
        {QStringLiteral("comLanguage"), K::Text, 1306},
        {QStringLiteral("comLanguage"), K::ToolTip, 1311},
        {QStringLiteral("lblFormName"), K::ToolTip, 1307},
        {QStringLiteral("txtAnlagen"), K::ToolTip, 1309},
        {QStringLiteral("lblAuto"), K::Caption, 1312},
        {QStringLiteral("lblAuto"), K::ToolTip, 1313},
        {QStringLiteral("lblTop"), K::Caption, 1315},
        {QStringLiteral("fraForm"), K::Caption, 1314},
        {QStringLiteral("fraGraf"), K::Caption, 1316},
        {QStringLiteral("fraUpdate"), K::Caption, 1315},
        {QStringLiteral("btnTestText"), K::Caption, 1323},
        {QStringLiteral("btnPos"), K::Caption, 1324},
        {QStringLiteral("btnLineal"), K::Caption, 1325},
        {QStringLiteral("txtNoDesigner"), K::Caption, 1017},
        {QStringLiteral("TabGraf(1)"), K::Caption, 1317},
        {QStringLiteral("TabGraf(2)"), K::Caption, 1319},
        {QStringLiteral("TabGraf(3)"), K::Caption, 1320},
        {QStringLiteral("picFormular"), K::ToolTip, 2045},
        {QStringLiteral("mnuAnsicht"), K::Caption, 2451},
        {QStringLiteral("mnuSicht(0)"), K::Caption, 2452},
        {QStringLiteral("mnuSicht(1)"), K::Caption, 2453},
        {QStringLiteral("mnuSicht(2)"), K::Caption, 1151},
        {QStringLiteral("mnuSicht(3)"), K::Caption, 2454},
        {QStringLiteral("mnuSicht(4)"), K::Caption, 2451},
        {QStringLiteral("mnuSicht(5)"), K::Caption, 2028},
        {QStringLiteral("mnuDMSinsert(0)"), K::Caption, 2486},
        {QStringLiteral("mnuFileUploadinsert(0)"), K::Caption, 2495},
    };
    // text numbers: end
    return entries;
}

SurfaceTexts::SurfaceTexts()
{
    // Before the language is set the captions show their numbers, and the
    // tool tips hold theirs.
    for (const Entry& e : table()) {
        // Text entries are stored with the captions: caption("comLanguage") returns "1306" until
        // translate() runs.
        if (e.kind == Kind::ToolTip)
            m_toolTips[e.control] = QString::number(e.number);
        else
            m_captions[e.control] = QString::number(e.number);
    }
    m_toolTips[QStringLiteral("toolbarAnhang(1)")] = QStringLiteral("2189");
}

void SurfaceTexts::translate()
{
    for (const Entry& e : table()) {
        if (e.kind == Kind::ToolTip) {
            QString& tip = m_toolTips[e.control];
            // The new text comes from the table's number, not from the tip's own: a tip set to
            // "42" on lblAuto would become text 1313. A tip set to empty stays empty.
            if (isNumber(tip))
                tip = platform::ResourceModule::ResText(e.number);
        } else {
            m_captions[e.control] = platform::ResourceModule::ResText(e.number);
        }
    }
}

// Looks up with find, so asking for an unknown control returns an empty string and adds no entry.
QString SurfaceTexts::caption(const QString& control) const
{
    const auto it = m_captions.find(control);
    return it == m_captions.end() ? QString() : it->second;
}

QString SurfaceTexts::toolTip(const QString& control) const
{
    const auto it = m_toolTips.find(control);
    return it == m_toolTips.end() ? QString() : it->second;
}

void SurfaceTexts::applyModernLook()
{
    m_modern = true;
    // Blue is the high byte: 0xE2DACC is red 204, green 218, blue 226.
    constexpr int32_t kBack = 0xE2DACC;
    constexpr int32_t kLabelBack = 0xEDE5DD;
    constexpr int32_t kFore = 0x996633;
    // Only the background is set here; a newly created entry keeps fore at -1 and both flags
    // false.
    for (const char* c : {"fraData", "fraForm", "lblText4", "lblText5", "lblAuto", "lblAnhang", "lblAction", "lblTop", "PaSpec", "UserControl"})
        m_looks[QString::fromLatin1(c)].back = kBack;
    for (const char* c : {"lblText1", "lblText2", "lblText3"})
        m_looks[QString::fromLatin1(c)].back = kLabelBack;
    // Assigns the whole Look in member order: back, fore, bold, noBorder.
    for (const char* c : {"lblAnzmerk", "lblAnzpage", "lblAktpage"})
        m_looks[QString::fromLatin1(c)] = {kLabelBack, kFore, true, false};
    m_looks[QStringLiteral("lblFormName")] = {kLabelBack, kFore, false, false};
    m_looks[QStringLiteral("txtAnlagen")] = {kLabelBack, kFore, true, true};
    // The -1 leaves this control's background unchanged.
    m_looks[QStringLiteral("comLanguage")] = {-1, kFore, true, false};
}

// A control without an entry gets the default Look, with both colours -1, meaning unchanged.
SurfaceTexts::Look SurfaceTexts::look(const QString& control) const
{
    const auto it = m_looks.find(control);
    return it == m_looks.end() ? Look{} : it->second;
}

}  // namespace zarp::control
