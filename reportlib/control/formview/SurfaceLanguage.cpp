// The language and look of the report control's surface: its texts, the
// message texts kept ready, the modern look and the output-language list.

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/formview/SurfaceLanguage.h"

#include "platform/com/MemberRows.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/formview/FormView.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/foundation/ClsLogging.h"
#include "common/CommonState.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/printform/view/PictureBox.h"

namespace zarp::control {

using foundation::callLog;
using common::commonState;
using foundation::lib;

namespace {

// The message texts SetLanguage keeps ready for the questions and captions
// of the other handlers.
// text numbers: begin
constexpr int32_t kKeptTexts[] = {1609, 1611, 1612, 1613, 1614, 1615, 1616, 1623, 1624, 1630, 1631,
                                  1633, 1634, 2477, 1636, 1637, 1638, 2484};
// text numbers: end

}  // namespace

SurfaceLanguage::SurfaceLanguage(OpenReport& report, MaskRole& maskRole, FormViewRole& view, platform::Prompter& prompter, FormView& formView)
    : m_report(report), m_maskRole(maskRole), m_view(view), m_prompter(prompter), m_formView(formView)
{
}

void SurfaceLanguage::SetLanguage(int32_t nLangNr)
{
    callLog().AddLog(QStringLiteral(".SetLanguage ") + QString::number(nLangNr));
    ControlState& cs = controlState();
    // Only the first call that runs to its end takes effect. A later call, even with another
    // language number, returns here after the log entry and changes no text.
    if (cs.SpracheGesetzt)
        return;
    platform::ownStringTable().LangNr = nLangNr;
    SetLanguageTexts();
    // Message texts kept ready, the origin names and the yes and no words.
    for (const int32_t n : kKeptTexts)
        vb::step([&] { m_keptTexts[n] = platform::ResourceModule::ResText(n); });
    vb::step([] { foundation::MessModule::FillHerkunftNamen(); });
    m_sJa = QStringLiteral("ja");
    if (m_maskRole.menue())
        m_maskRole.menue()->SetLanguage(nLangNr);
    // Set last, so an exception that leaves this method earlier keeps the flag clear and the next
    // call goes through all the steps again.
    cs.SpracheGesetzt = true;
    m_view.notifySurfaceChanged();
}

void SurfaceLanguage::SetLanguageTexts()
{
    try {
        m_texts.translate();
        // The attachment button's tool tip, while it still holds its number.
        const QString tip = m_texts.toolTip(QStringLiteral("toolbarAnhang(1)"));
        // toInt reports success only when the whole tip is a number. A tip of "1234" is replaced
        // by the text numbered 1234, while a tip that already holds words stays as it is.
        bool numeric = false;
        const int n = tip.toInt(&numeric);
        if (numeric)
            m_texts.setToolTip(QStringLiteral("toolbarAnhang(1)"), platform::ResourceModule::ResText(n));
    } catch (const vb::VbError& e) {
        // A VbError ends in this message and does not reach SetLanguage, which carries on with the
        // kept texts and still sets its flag.
        m_prompter.message(QStringLiteral("Error=") + e.description() + QStringLiteral("-NR=") + QString::number(e.number()),
                                     commonState().AppTitle, platform::Prompter::Buttons::OkOnly);
    }
}

QString SurfaceLanguage::keptText(int32_t number) const
{
    // The lookup uses find, so a question for an unknown number adds no entry to the map. A number
    // outside kKeptTexts, or a call before SetLanguage, gives an empty string.
    const auto it = m_keptTexts.find(number);
    return it == m_keptTexts.end() ? QString() : it->second;
}

void SurfaceLanguage::setSetModernDesign(bool value)
{
    callLog().Let(u"SetModernDesign", value);
    lib<foundation::FormSheetState>().g_bModernDesign = value;
    // Switching off only clears the library-wide flag. The menu and the texts keep the look they
    // have, and no repaint is announced.
    if (!value)
        return;
    if (m_maskRole.menue())
        m_maskRole.menue()->setModernDesign(true);
    m_texts.applyModernLook();
    m_view.notifySurfaceChanged();
}

void SurfaceLanguage::comLanguage_Click(int index)
{
    // The old picture is wiped before the language changes. The cast gives null when the box is
    // not a PictureBox, and then nothing is cleared.
    if (auto* box = qobject_cast<printform::PictureBox*>(m_formView.picBox()))
        box->Cls();
    m_view.selectOutputLanguage(index);
    // Without an open report the choice of language is still passed on above, but there is no page
    // to show.
    model::Bericht* b = m_report.bericht();
    if (!b)
        return;
    // The report takes the new language before its active page is selected and displayed again, so
    // the drawing comes after the switch.
    b->SetLanguage();
    m_formView.onTabClick(b->ActivePage());
    vb::step([&] {
        if (b->frdFormular())
            b->frdFormular()->Display();
    });
    m_view.notifyFormPictureChanged();
}

}  // namespace zarp::control
