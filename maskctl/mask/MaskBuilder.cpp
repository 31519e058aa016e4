/*
 * Reads a mask's definition lines into positions, keeps its pages, look, font metrics and texts,
 * and clears all of it for the next mask. Hosts reach it through memberRows, whose calls land on
 * the builder inside the Menue control. Colours and pictures gather in m_look, texts in m_texts
 * and the mask's own state in m_st, while language, design and a few messages are library-wide.
 * The mask name goes in before the pages, because setSetPages looks up its setting under that
 * name. m_nAnzControls is a running balance: what is taken away must be subtracted before its own
 * counter is zeroed.
 */
#include "maskctl/mask/MaskBuilder.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"
#include "platform/com/MemberRows.h"
#include "platform/registry/Installation.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/TextFile.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "platform/text/ResourceModule.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <utility>

namespace zarp::mask {

using com::Args;
using platform::ResourceModule::ResText;
using vb::Variant;
using vb::VarType;

namespace {

// The cast is unchecked, so these rows may be dispatched on a Menue only.
MaskBuilder& builderOf(com::ComObject& o) { return static_cast<Menue&>(o).mask(); }

}  // namespace

// Ids that also stand in EmbeddedMask.h must stay equal to the constants there, since embedding
// controls call by id and not by name.
com::RowList MaskBuilder::memberRows()
{
    const com::Rows<&builderOf> rows;
    using namespace com::rowNames;
    return {
        rows.property<&MaskBuilder::setMaskenName>("MaskenName", 0x6803021b),
        rows.method<&MaskBuilder::ClearMask>("ClearMask", 0x60030271),
        rows.method<&MaskBuilder::AddMaskPos>("AddMaskPos", 0x6003026d, byRef("sStr")),
        rows.method<&MaskBuilder::CreateFields>("CreateFields", 0x60030272),
        rows.property<&MaskBuilder::setSetPages>("SetPages", 0x68030217),
        rows.property<&MaskBuilder::setFeldTabStop>("FeldTabStop", 0x6803020c),
        rows.method<&MaskBuilder::ArrangeFields>("ArrangeFields", 0x60030278),
        rows.method<&MaskBuilder::PageArrangeFields>("PageArrangeFields", 0x60030279, byRef("nPage")),
        rows.property<&MaskBuilder::setFontName>("FontName", 0x6803020a),
        rows.property<&MaskBuilder::setSetModernDesign>("SetModernDesign", 0x68030230),
        rows.method<&MaskBuilder::SetLanguage>("SetLanguage", 0x60030235, byVal("nLangNr")),
        rows.method<&MaskBuilder::tabStrip_Click>("tabStrip_Click", 0x600302d0),
        rows.method<&MaskBuilder::TabClick>("TabClick", 0x600302d1, byRef("page")),
    };
}

namespace {

// Heights of the label and input templates as designed (twips).
constexpr int16_t kLabelHeight = 285;
constexpr int16_t kInputHeight = 285;
constexpr int32_t kModernBack = 0xE2DACC;
constexpr int32_t kModernLight = 0xEDE5DD;

/// One value of an INI file as the profile-string lookup gives it: section
/// and key compared without case, at most 255 characters, else the default.
QString profileString(const QString& file, const QString& section, const QString& key, const QString& def)
{
    const auto lines = platform::TextFile::readLines(file);
    if (!lines)
        return def;
    bool inSection = false;
    for (const QString& raw : *lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // For "[install]" the bracket is at index 8, so seven characters from index 1 give
            // "install".
            inSection = line.mid(1, line.indexOf(u']') - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // The first match wins. A line "path=" yields the empty text and not the default, and a
        // line that starts with "=" has no key and is passed over.
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed().left(255);
    }
    return def;
}

/// Text measures in twips on a fixed 96-dpi surface, so that layout is the
/// same on every machine.
struct TextMeasure {
    explicit TextMeasure(const MaskFont& f)
    {
        font.setFamily(f.name);
        font.setPointSizeF(f.size);
        font.setBold(f.bold);
        font.setItalic(f.italic);
    }
    // One pixel at 96 dpi is 1440 / 96 = 15 twips, so a text 40 pixels wide measures 600.
    double width(const QString& s) const { return metrics().horizontalAdvance(s) * 15.0; }
    double height(const QString&) const { return metrics().height() * 15.0; }

private:
    QFontMetricsF metrics() const
    {
        // Nothing is drawn on this image; it lends its resolution to the font metrics, which would
        // otherwise follow the screen. It is made once and shared by all measures.
        static QImage surface = [] {
            QImage img(1, 1, QImage::Format_RGB32);
            img.setDotsPerMeterX(3780);  // 96 dpi
            img.setDotsPerMeterY(3780);
            return img;
        }();
        return QFontMetricsF(font, &surface);
    }
    QFont font;
};

}  // namespace

MaskBuilder::MaskBuilder(Menue& control) : m_control(control) {}

// --- start-up and shutdown ---------------------------------------------------

void MaskBuilder::initialize()
{
    m_look.frameBackColor.fill(0x8000000F);
    const bool modern = maskLib().g_bModernDesign;
    // Pages count from 1, and entry 0 of the colours belongs to no page. Each frame also adds one
    // to m_nAnzControls, which unloadPageFrames takes off again.
    for (int i = 1; i <= 200; ++i) {
        if (modern)
            m_look.frameBackColor[size_t(i)] = kModernBack;
        ++m_st.pageFrames;
        ++m_st.m_nAnzControls;
    }
    // Every page has its scroll record, pages beyond 128 too.
    m_st.m_aScroll.assign(201, nullptr);
    m_st.m_aTeilberichtSeite.assign(1, false);
}

void MaskBuilder::ensureLook()
{
    if (!m_st.m_bFontInit)
        InitMaskLook();
}

void MaskBuilder::unloadPageFrames()
{
    // Subtracted before pageFrames is zeroed; a second call therefore takes nothing off.
    m_st.m_nAnzControls -= m_st.pageFrames;
    m_st.pageFrames = 0;
}

void MaskBuilder::releaseTabCaptions() { m_st.m_aTabCaption.clear(); }

void MaskBuilder::release()
{
    m_st.m_fntMaske.reset();
    m_st.m_aScroll.clear();
    m_st.m_aPosi.clear();
    m_st.m_nAnzPosi = 0;
    m_st.m_bTexteGesetzt = false;
    m_st.m_aTeilberichtSeite.clear();
}

void MaskBuilder::InitMaskLook()
{
    // The first failure ends the set-up; what was done stays done.
    try {
        m_st.m_sDialogTitel = QStringLiteral("Tessaro. Dialog.");
        m_st.m_fntMaske = MaskFont{QStringLiteral("Arial"), 8, false, false};
        m_st.m_nFontSize = 8;
        // Set ahead of the steps that may fail, so a set-up that breaks off further down is not
        // started again by ensureLook or AddMaskPos.
        m_st.m_bFontInit = true;
        m_look.selBackColor = 0x8000000D;
        m_look.selForeColor = 0x8000000E;
        m_look.gridForeColor = 0xFF0000;
        m_look.editBoxForeColor = 0xFFFFFF;
        m_look.editBoxBackColor = 0x8000000D;  // system highlight
        m_look.displayForeColor = 0;
        m_look.displayBackColor = 0xFFFFFF;
        m_look.displayFontName = m_st.m_sDisplayFont;
        m_look.eingabeForeColor = 0;
        m_look.memoForeColor = 0;
        m_look.memoBold = true;
        m_look.picBoxForeColor = 0xFF0000;
        m_look.chkTextForeColor = 0xFF0000;
        m_look.controlFontSize = m_st.m_nFontSize;
        m_controlFont.size = m_st.m_nFontSize;
        m_st.m_fntMaske->size = m_st.m_nFontSize;
        m_look.kataPicture = 9, m_look.kataDownPicture = 10, m_look.kataDisabledPicture = 12;
        m_look.kalenderPicture = 14, m_look.kalenderDownPicture = 15, m_look.kalenderDisabledPicture = 16;
        m_look.buttPicture = 9, m_look.buttDownPicture = 10, m_look.buttDisabledPicture = 12;
        m_look.displayEnabled = true;
        // The dimensions hold the highest index, hence 2001 slots for 2000. Fields and display
        // fields are numbered from 1, positions from 0.
        m_st.m_aFeld.assign(2001, nullptr);
        m_st.m_aPosi.assign(2001, nullptr);
        m_st.m_aDisplayFeld.assign(2001, nullptr);
        m_st.m_nDimDisplay = m_st.m_nDimPosi = m_st.m_nDimFeld = 2000;
        m_st.m_sPelmoraPfad = profileString(QDir(platform::Installation::root()).filePath(QStringLiteral("pelmora.ini")), QStringLiteral("install"),
                                            QStringLiteral("path"), QStringLiteral("C:\\TESSARO\\"));
        UpdateFontMetrics();
    } catch (...) {
    }
}

// Derives the date, character and line sizes from the control font. Without a GUI application no
// font can be measured: the sizes then keep their values, while the mask font and the grid row
// height are still taken over.
void MaskBuilder::UpdateFontMetrics()
{
    // Measured with the font in effect before the mask font takes over, so a
    // font change shows in the metrics from the next change on.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const TextMeasure m(m_controlFont);
        m_st.m_nDatumBreite = vb::CInt(m.width(QStringLiteral("88.88.88")) + 570);
        m_st.m_nZeichenBreite = vb::CInt(m.width(QStringLiteral("V")));
        // One and a half text heights plus the label: a text height of 210 twips gives 315 + 285 =
        // 600.
        m_st.m_nZeilenHoehe = vb::CInt(m.height(QStringLiteral("X")) * 1.5 + kLabelHeight);
    }
    if (m_st.m_fntMaske)
        m_controlFont = *m_st.m_fntMaske;
    m_look.gridMinRowHeight = kInputHeight + 40;
}

void MaskBuilder::setFontName(const QString& value)
{
    if (!m_st.m_fntMaske)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    QString name = value;
    // One leading control character is dropped, a second one would stay: a tab followed by "Arial"
    // becomes "Arial".
    if (!name.isEmpty() && name.at(0) < u' ')
        name.remove(0, 1);
    m_st.m_fntMaske->name = name;
    // The comparison is exact, case included, and is made after the leading character is gone.
    m_st.m_bSymbolFont = name == QLatin1String("Hx Form- und Lagetoleranzen");
    UpdateFontMetrics();
}

void MaskBuilder::setMaskenName(const QString& value)
{
    m_st.m_sMaskenName = value;
    // Other names leave this library-wide flag as it is.
    if (value == QStringLiteral(u"Meßwerte"))
        maskLib().g_bMesswertMaske = true;
}

// A TabStopRaster line that AddMaskPos reads later replaces this value.
void MaskBuilder::setFeldTabStop(int16_t value) { m_st.m_nFeldTabStop = value; }

// --- definitions ---------------------------------------------------------------

void MaskBuilder::AddMaskPos(const QString& sStr)
{
    // A control that was never shown (a host that builds the mask before
    // the first resize or focus) gets its look here: its first mask would
    // otherwise lose every header line. A line the reader refuses is
    // dropped without a message.
    if (!m_st.m_bFontInit)
        step([this] { InitMaskLook(); });
    // Kept before the line is read, so refused lines are in the list too. ClearMask takes a
    // non-empty list as a sign that a mask was begun, and hands the list on as parkedLines once
    // the mask was built.
    m_st.maskLines.append(sStr);
    try {
        if (m_st.m_nAnzPosi >= int(m_st.m_aPosi.size()))
            return;
        const MaskLineResult& r = keptMaskLine(sStr);
        if (r.maxRowsGiven)
            m_st.m_bMaxRows = true;
        // Lines of this kind and of ZeilenHoehe are settings that carry their value in xp. They
        // return before the count goes up, so they take no slot among the positions.
        if (r.posi.HxMode == HxModes::TabStopRaster) {
            m_st.m_nFeldTabStop = r.posi.xp;
            return;
        }
        if (r.posi.HxMode == HxModes::ZeilenHoehe) {
            m_st.m_nZeilenHoehe = r.posi.xp;
            return;
        }
        // The mask works on its own copy; the reader's result is held by const reference and stays
        // as it was.
        m_st.m_aPosi[size_t(m_st.m_nAnzPosi)] = std::make_shared<EinPosi>(r.posi);
        ++m_st.m_nAnzPosi;
        // Makes room ahead of the next line: when the count reaches 2001, the last slot (index
        // 2000) is taken, the dimension becomes 2020 and the table gets 2021 slots.
        if (m_st.m_nAnzPosi > m_st.m_nDimPosi) {
            m_st.m_nDimPosi = int16_t(m_st.m_nDimPosi + 20);
            m_st.m_aPosi.resize(size_t(m_st.m_nDimPosi) + 1);
        }
    } catch (const vb::VbError&) {
    }
}

bool MaskBuilder::ClearMask()
{
    // Raised before anything is removed, so a listener still finds the old mask's fields.
    m_control.raise(events::OLEClear);
    // A mask whose fields were made leaves its widgets for the next mask of
    // the same definition (a report of the same type loaded again). A mask
    // left half-made releases them; a mask cleared again keeps them.
    const bool built = m_st.m_bFieldsCreated;
    // Must be worked out before the flag, the lines and the controls are reset below.
    const bool begun = built || !m_st.maskLines.isEmpty() || !m_st.controls.empty();
    if (begun && !built) {
        m_surface->reuseParked(false);
        m_st.parkedLines.clear();
    }
    m_st.m_bFieldsCreated = false;
    m_st.m_nAnzControls -= m_control.grid().unloadGrids();
    // Only fields whose controls were made are removed: definitions that
    // never got their controls must not stop the clearing half-way.
    int i = 1;
    // i follows the numbering of m_aFeld, which counts input positions alone. It also moves on for
    // an input position without a field, or the later fields would be matched to the wrong slot.
    for (int d = 0; d < m_st.m_nAnzPosi; ++d) {
        const auto& posi = m_st.m_aPosi[size_t(d)];
        if (!posi || !IstEingabeFeld(posi->HxMode))
            continue;
        if (i < int(m_st.m_aFeld.size()) && m_st.m_aFeld[size_t(i)]) {
            m_st.m_nAnzControls -= 2;  // input control and caption
            // The field lets go of its controls here, before unloadControls takes them away. Clear
            // does not touch the picture, so that is released separately.
            m_st.m_aFeld[size_t(i)]->Clear();
            m_st.m_aFeld[size_t(i)]->m_picObj.reset();
            m_st.m_aFeld[size_t(i)].reset();
        }
        ++i;
    }
    m_st.m_nAnzFeld = 0;
    // These counters are read here and zeroed further down; the other way round the balance would
    // keep the old controls.
    m_st.m_nAnzControls -= m_st.m_nAnzKalender + m_st.m_nAnzKata + m_st.m_nAnzStrich + m_st.m_nAnzComm;
    for (int k = 1; k <= m_st.m_nAnzDisplay && k < int(m_st.m_aDisplayFeld.size()); ++k) {
        if (m_st.m_aDisplayFeld[size_t(k)]) {
            m_st.m_nAnzControls -= 2;
            m_st.m_aDisplayFeld[size_t(k)]->Clear();
            m_st.m_aDisplayFeld[size_t(k)].reset();
        }
    }
    m_st.m_nAnzKalender = m_st.m_nAnzKata = m_st.m_nAnzStrich = m_st.m_nAnzComm = 0;
    m_st.m_nAnzDisplay = 0;
    // The old entries stay in m_aPosi; loops stop at this count, and AddMaskPos overwrites from
    // slot 0.
    m_st.m_nAnzPosi = 0;
    m_st.tabs.clear();
    m_st.selectedTab = 0;
    // Parking is on just for the unloading in between, and only if the mask was built; it is
    // switched off again straight after.
    m_surface->parkUnloaded(built);
    unloadControls();
    m_surface->parkUnloaded(false);
    if (built) {
        // The lines and the name are parked together, so the kept widgets can be matched with the
        // definition they came from.
        m_st.parkedLines = std::exchange(m_st.maskLines, {});
        m_st.parkedName = m_st.m_sMaskenName;
    }
    m_st.maskLines.clear();
    // Part-report pages belong to the mask just cleared.
    m_st.m_aTeilberichtSeite.assign(1, false);
    return true;
}

void MaskBuilder::setSetPages(const QString& value)
{
    // The added separator gives one empty entry at the end: "A^B" becomes "A", "B" and "", while
    // the tabs below number two.
    step([&] { m_st.m_aTabCaption = (value + u'^').split(u'^'); });
    m_st.m_bHasPages = true;
    step([&] {
        m_st.tabs.clear();
        for (const QString& item : value.split(u'^'))
            m_st.tabs.push_back({item, item});
    });
    step([&] {
        const QString setting = platform::UserSettings().get(m_st.m_sMaskenName, QStringLiteral("Init"), QStringLiteral("Tab"));
        // Split as the runtime does: the empty text has no parts at all.
        const QStringList parts = setting.isEmpty() ? QStringList() : setting.split(u'^');
        // The setting needs one part more than there are tabs, as a closing "^" provides. For the
        // pages "Header^Results", "0^1^" has three parts and is used, while "0^1" has two and is
        // ignored.
        if (parts.size() - 1 < int(m_st.tabs.size()))
            return;
        // Any part but "0" cuts the caption to three characters: with "0^1^" the tab "Header"
        // stays and "Results" becomes "Res". The second text of the tab keeps its full length.
        for (size_t t = 0; t < m_st.tabs.size(); ++t)
            if (parts[qsizetype(t)] != QLatin1String("0"))
                m_st.tabs[t].caption = m_st.tabs[t].caption.left(3);
    });
    m_st.m_nAktSeite = 1;
    m_st.selectedTab = m_st.tabs.empty() ? int16_t(0) : int16_t(1);
    step([this] { m_surface->framesChanged(m_st.frames); });
}

// Sends each position's layout line to the host and then writes the same lines to a file. The two
// VarCommand events frame the run, so a listener can tell where the lines begin and end.
void MaskBuilder::WriteLayoutFile()
{
    QStringList lines;
    {
        Args a{Variant(varcommand::LayoutFileBegins)};
        step([&] { m_control.raise(events::VarCommand, a); });
    }
    for (int d = 0; d < m_st.m_nAnzPosi; ++d) {
        step([&] {
            const auto& posi = m_st.m_aPosi.at(size_t(d));
            if (!posi)
                return;
            QString line = layoutLine(*posi);
            // Added before the event is raised, so the file's content does not depend on what a
            // listener does.
            lines << line;
            Args a{Variant(int16_t(-1)), Variant(line)};
            m_control.raise(events::SendScrollData, a);
        });
    }
    step([&] { platform::TextFile::writeLines(installFolder() + QStringLiteral("/tmp/hxmenue.txt"), lines, platform::TextEncoding::Utf16Le); });
    Args a{Variant(varcommand::LayoutFileWritten)};
    step([&] { m_control.raise(events::VarCommand, a); });
}

// --- texts and look ------------------------------------------------------------

void MaskBuilder::applyToolmodeTexts(int16_t mode)
{
    // Other modes change neither the texts nor the library flag.
    if (mode != 0 && mode != 11)
        return;
    if (m_texts.toolbar.size() >= 6) {
        step([this] { m_texts.toolbar[2].toolTip = ResText(1266); });
        auto& entries = m_texts.toolbar[5].entries;
        const int32_t numbers[3] = {1267, 1268, 1269};
        // The first three entries have fixed text numbers; a fourth one brings its number in its
        // tag.
        for (size_t i = 0; i < 3 && i < entries.size(); ++i)
            step([&] { entries[i].text = ResText(numbers[i]); });
        if (entries.size() >= 4)
            step([&] { entries[3].text = ResText(entries[3].tag.toInt()); });
    }
    // From now on SetMenuTexts takes the numbers 1267 to 1269 for these entries instead of their
    // tags. The flag is set even when the toolbar has fewer than six buttons.
    maskLib().g_bToolMenuTexte = true;
}

void MaskBuilder::SetMenuTexts()
{
    for (ToolButton& b : m_texts.toolbar)
        step([&] {
            // A tool tip holds its text number until it is replaced. The numeric test leaves an
            // already replaced text alone when the routine runs again.
            if (!b.toolTip.isEmpty() && vb::IsNumeric(b.toolTip))
                b.toolTip = ResText(vb::CLng(vb::Val(b.toolTip)));
        });
    if (m_texts.toolbar.size() >= 6) {
        auto& entries = m_texts.toolbar[5].entries;
        for (size_t i = 0; i < 3 && i < entries.size(); ++i)
            step([&] { entries[i].text = ResText(maskLib().g_bToolMenuTexte ? int32_t(1267 + i) : entries[i].tag.toInt()); });
    }
    for (MenuEntry& e : m_texts.mnuCut.entries)
        step([&] {
            // The number stays in the tag, so the caption can be fetched anew on each run.
            if (!e.tag.isEmpty())
                e.caption = ResText(vb::CLng(vb::Val(e.tag)));
        });
    for (MenuEntry& e : m_texts.mnutextbox.entries)
        step([&] {
            // "-" is a separator line and an empty caption has no text to fetch; both stay as they
            // are.
            if (!e.caption.isEmpty() && e.caption != QLatin1String("-"))
                e.caption = ResText(e.number);
        });
    step([this] { m_texts.zuletzt.caption = ResText(vb::CLng(vb::Val(m_texts.zuletzt.tag))); });
}

void MaskBuilder::SetLanguage(int32_t nLangNr)
{
    // Texts are set once per instance, whatever language a later call names.
    if (m_st.m_bTexteGesetzt)
        return;
    // Set ahead of the fetches below, which pass a text number and no language.
    g_nSprache() = nLangNr;
    SetMenuTexts();
    MaskLibraryState& g = maskLib();
    g.g_sFrageSpeichern = ResText(1163);
    g.g_sFrageAbbrechen = ResText(1164);
    m_st.m_sTxtMaskeLoeschen = ResText(1165);
    m_st.m_sTxtZwischenablage = ResText(1166);
    g.g_sPflichtFelder = ResText(1167);
    m_st.m_sTxtScrollBereiche = ResText(1168);
    m_st.m_sTxtDatumFormat = ResText(1169);
    m_st.m_sTxtDatumFalsch = ResText(1221);
    m_st.m_sTxtTeilberichtLoeschen = ResText(1317);
    for (MenuEntry& e : m_texts.mnuTab.entries)
        e.caption = ResText(e.number);
    for (MenuArray& menu : m_texts.normMenus)
        for (MenuEntry& e : menu.entries)
            e.caption = ResText(e.number);
    // These menus hold their number in the caption itself; a caption that is
    // no number any more (an earlier run replaced it) stops the routine.
    for (MenuArray& menu : m_texts.normMenusByCaption)
        for (MenuEntry& e : menu.entries) {
            if (!vb::IsNumeric(e.caption))
                throw vb::VbError::typeMismatch();
            e.caption = ResText(vb::CLng(vb::Val(e.caption)));
        }
    m_texts.autoVergleich.caption = ResText(m_texts.autoVergleich.number);
    // Set at the very end: a run stopped by the type mismatch above leaves it false, and the next
    // call is not turned away. release clears it too.
    m_st.m_bTexteGesetzt = true;
}

void MaskBuilder::setSetModernDesign(bool value)
{
    maskLib().g_bModernDesign = value;
    // Switching off changes the flag alone; colours and pictures set by an earlier call stay.
    if (!value)
        return;
    m_look.frameBackColor[0] = kModernBack;
    // After unloadPageFrames the count is 0, and entry 0 is the only frame colour set here.
    for (int i = 1; i <= m_st.pageFrames; ++i)
        m_look.frameBackColor[size_t(i)] = kModernBack;
    m_look.pageBackColor = kModernBack;
    m_look.backColor = kModernBack;
    m_look.strichBackColor = kModernBack;
    // InitMaskLook assigns this and the following text colours, and the calendar pictures, without
    // asking for the design. Whichever of the two runs last decides them.
    m_look.eingabeForeColor = kModernLight;
    m_look.memoForeColor = kModernLight;
    m_look.picBoxForeColor = kModernLight;
    m_look.chkTextForeColor = kModernLight;
    m_look.kataBackColor = kModernLight;
    m_look.kataDownPicture = 10;
    m_look.kataPicture = 9;
    m_look.kalenderPicture = 2;
    m_look.kalenderDownPicture = 3;
    m_look.gridFixedBackColor = kModernBack;
}

}  // namespace zarp::mask
