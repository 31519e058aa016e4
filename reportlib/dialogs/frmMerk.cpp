/*
 * Holds the state and the click handlers of a dialog that picks a data origin, a transfer
 * direction, an article and a part report. CheckMode and Show load the texts and lists on first
 * use; Show then passes the dialog to the installed layer, which works it through the handlers.
 * The origin is kept in step between the option buttons, the combo box and the direction captions.
 * The handlers that end the dialog set hidden and leave their outcome in the public fields, mainly
 * m_nMode. In stand-alone mode most controls are disabled and their handlers return early.
 */
#include "reportlib/dialogs/frmMerk.h"

#include "common/CommonState.h"
#include "platform/com/ComError.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <exception>

namespace zarp::dialogs {

using platform::ResourceModule::ResText;

namespace {

frmMerk::Shower& merkShower()
{
    static frmMerk::Shower s;
    return s;
}

constexpr int kTextEnterTestPlan = 1620;  // "You have to enter a test plan"

}  // namespace

void frmMerk::setShower(Shower s) { merkShower() = std::move(s); }

// The comparison ignores case. fillTeilberichte uses the answer to preselect the second entry
// instead of the first.
bool frmMerk::zweiterTeilbericht(const QString& berTyp)
{
    // Their first part report is a summary; the characteristics start on the second.
    static const QStringList kinds{QStringLiteral("vda24"),      QStringLiteral("vda24nest"), QStringLiteral("vda24p"),
                                   QStringLiteral("qs9000fe"),   QStringLiteral("qs9000fe_p"), QStringLiteral("vda25"),
                                   QStringLiteral("vda25nest")};
    return kinds.contains(berTyp.toLower());
}

bool frmMerk::standAlone() { return model::session().StandAlone; }

void frmMerk::Load()
{
    // CheckMode and Show both call this; the flag keeps the later call from resetting what was set
    // in between.
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    Caption = ResText(1110);
    fraHxData.text = ResText(1111);
    lblText1.text = ResText(1112);
    lblText2.text = ResText(1113);
    Label1.text = ResText(2249);
    lblHerkunft.text = ResText(1369);
    frmModul.text = ResText(1114);
    // The position in this array is the origin number, so the text numbers must stay in this order
    // although they are not ascending.
    static constexpr int kModulTexte[5] = {1115, 1119, 1116, 1117, 2291};
    for (int i = 0; i < 5; ++i)
        optModul[size_t(i)].text = ResText(kModulTexte[i]);
    optModul[5].text = QStringLiteral("FPART");
    frmWoher.text = ResText(2148);
    lblTb.text = ResText(1122);
    chkPPNeu.text = ResText(1123);
    chkOver.text = ResText(1124);
    chkNew.text = ResText(1128);
    for (Control* c : {&chkPPNeu, &chkOver, &chkNew})
        c->value = true;
    btnHerkunft.text = ResText(1129);
    btnHerkunft.visible = false;
    cmdZurueck.text = ResText(2111);
    btnOK.text = ResText(1002);
    btnCancel.text = ResText(1017);
    // Both prefixes must be set before optModul_Click and setDirectionCaptions below, which put
    // the origin's name behind them.
    m_sImportPrefix = ResText(2166) + u' ';
    m_sExportPrefix = ResText(2167) + u' ';
    m_sWarnung = ResText(kTextEnterTestPlan);

    const auto& mm = foundation::lib<foundation::HostModes>();
    // The FPART option exists only while the host's FPART mode is on.
    optModul[5].visible = mm.FpartModus;
    optModul[5].enabled = mm.FpartModus;
    // The combo box is filled only further down, so its index and text are set again after that.
    if (m_nHerkunft >= 0 && m_nHerkunft < int(optModul.size()))
        optModul_Click(m_nHerkunft);
    txtArtNr.bold = true;
    txtArtBez.bold = true;
    setDirectionCaptions(m_nHerkunft);
    fillTeilberichte();
    comHerkunft.items.clear();
    for (const QString& name : foundation::lib<foundation::ReportTypeSettings>().HerkunftNamen)
        comHerkunft.items << name;
    // Appended last so that it follows the regular origin names; comHerkunft_Click uses the combo
    // position directly as the index into optModul.
    if (mm.FpartModus)
        comHerkunft.items << QStringLiteral("FPART");
    // An origin outside the list selects nothing, and value() then yields an empty text.
    comHerkunft.index = m_nHerkunft >= 0 && m_nHerkunft < comHerkunft.items.size() ? int(m_nHerkunft) : -1;
    comHerkunft.text = comHerkunft.items.value(m_nHerkunft);

    // Comes last so that no earlier step enables a control again. Only the back and cancel buttons
    // stay usable.
    if (standAlone()) {
        for (Control* c : {&fraHxData, &lblText1, &txtArtNr, &cmdKatalog, &lblText2, &txtArtBez, &Label1, &txtVersion, &lblHerkunft,
                           &comHerkunft, &frmModul, &frmWoher, &optVonCaq, &optNachCaq, &lblTb, &comBericht, &chkPPNeu, &chkOver,
                           &chkNew, &btnHerkunft, &btnOK})
            c->enabled = false;
        for (Control& c : optModul)
            c.enabled = false;
        cmdZurueck.enabled = true;
        btnCancel.enabled = true;
    }
}

void frmMerk::setDirectionCaptions(int origin)
{
    const QString name = foundation::MessModule::BerichtsTypName(origin);
    optVonCaq.text = m_sImportPrefix + name;
    optNachCaq.text = m_sExportPrefix + name;
}

void frmMerk::fillTeilberichte()
{
    comBericht.items.clear();
    comBericht.text.clear();
    // A part report that cannot be read is left out; the list goes on.
    try {
        if (m_berBericht && m_berBericht->zrpZarp()) {
            const model::Zarp& z = *m_berBericht->zrpZarp();
            for (int16_t n = 1; n <= z.m_nAnzTeilberichte; ++n) {
                const model::TeilBericht* tb = z.teilBericht(n);
                // A null part report still takes up an entry with an empty name, so that position
                // n - 1 keeps standing for part report n; btnOK_Click relies on this.
                const QString name = tb ? tb->Name() : QString();
                comBericht.items << name;
                if (!m_sTeilStr.isEmpty() && name == m_sTeilStr)
                    comBericht.text = name;
            }
        }
    } catch (const std::exception&) {
    }
    // Applies when m_sTeilStr is empty or matched no name. If the list is too short for the
    // position, value() gives an empty text.
    if (comBericht.text.isEmpty())
        comBericht.text = comBericht.items.value(zweiterTeilbericht(foundation::lib<foundation::ReportTypeSettings>().AktBerTyp) ? 1 : 0);
    comBericht.index = int(comBericht.items.indexOf(comBericht.text));
}

// Here m_nMode is an input: 1 selects import, any other value export. Set it before the call,
// since the click handlers write it again.
void frmMerk::CheckMode()
{
    Load();
    if (m_nMode == 1)
        optVonCaq_Click();
    else
        optNachCaq_Click();
}

void frmMerk::Show()
{
    Load();
    // Unlike a cancelled dialog, a missing dialog layer is reported to the caller as an exception.
    if (!merkShower())
        throw com::ComError(com::hr::E_NOTIMPL, QStringLiteral("frmMerk is not available in this version of the report library."));
    hidden = false;
    merkShower()(*this);
}

// Makes the buttons exclusive by setting every value, then brings the combo box and both captions
// in line. An index without a combo entry clears the combo selection.
void frmMerk::optModul_Click(int index)
{
    if (index < 0 || index >= int(optModul.size()))
        return;
    m_nHerkunft = index;
    for (int i = 0; i < int(optModul.size()); ++i)
        optModul[size_t(i)].value = i == index;
    comHerkunft.index = index < comHerkunft.items.size() ? index : -1;
    comHerkunft.text = comHerkunft.items.value(index);
    setDirectionCaptions(index);
}

void frmMerk::comHerkunft_Click(int nPos)
{
    if (standAlone() || nPos < 0 || nPos >= comHerkunft.items.size())
        return;
    optModul_Click(nPos);
}

void frmMerk::optVonCaq_Click()
{
    optVonCaq.value = true;
    optNachCaq.value = false;
    m_nMode = 1;
    for (Control* c : {&chkOver, &chkPPNeu, &chkNew})
        c->enabled = false;
}

void frmMerk::optNachCaq_Click()
{
    optVonCaq.value = false;
    optNachCaq.value = true;
    // The desktop program offers no export: the direction stays as the caller set it.
    if (standAlone())
        return;
    m_nMode = 0;
    for (Control* c : {&chkOver, &chkPPNeu, &chkNew})
        c->enabled = true;
}

void frmMerk::setTeilberichtText(const QString& text)
{
    // Free text is allowed: a name that is not in the list gives index -1.
    comBericht.text = text;
    comBericht.index = int(comBericht.items.indexOf(text));
}

void frmMerk::cmdKatalog_Click()
{
    if (standAlone() || !ArtikelKat)
        return;
    ArtikelKat(m_nHerkunft, txtArtNr.text, txtArtBez.text, txtVersion.text);
}

// Turns the part report text into a 1-based position: with three entries, the second one gives 2
// and an empty text gives 4. The loop runs on after a hit, so the last of several equal names
// counts, and a text that matches nothing leaves m_nKopieTeil as it was.
void frmMerk::btnOK_Click()
{
    if (standAlone())
        return;
    m_bHerkunft = true;
    // The position just past the last entry reads as empty, so an empty
    // text picks the place after the last part report.
    for (int p = 0; p <= comBericht.items.size(); ++p)
        if (comBericht.items.value(p) == comBericht.text)
            m_nKopieTeil = int16_t(p + 1);
    // Without an article number the dialog stays open: hidden and m_nMode are untouched, though
    // m_bHerkunft and m_nKopieTeil may already have been written.
    if (txtArtNr.text.isEmpty()) {
        m_prompter.message(m_sWarnung, common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Warning);
        return;
    }
    // Export becomes 2 here, not the 0 that optNachCaq_Click sets, because 0 is what
    // btnCancel_Click reports.
    m_nMode = optVonCaq.value ? 1 : 2;
    hidden = true;
}

void frmMerk::btnCancel_Click()
{
    m_bHerkunft = true;
    m_nMode = 0;
    hidden = true;
}

void frmMerk::cmdZurueck_Click()
{
    // The value 3 tells going back apart from cancel (0) and OK (1 or 2).
    m_nMode = 3;
    hidden = true;
}

// Ends the dialog without writing m_nMode, which keeps the value of the last direction click.
void frmMerk::btnHerkunft_Click()
{
    if (standAlone())
        return;
    m_bHerkunft = true;
    hidden = true;
}

// Closing the window only hides it; m_nMode and the other results stay as the last handler left
// them.
void frmMerk::Form_QueryUnload() { hidden = true; }

}  // namespace zarp::dialogs
