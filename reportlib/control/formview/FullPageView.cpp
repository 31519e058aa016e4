// The full-page view of the form sheets: opened on the form view's sheet (or
// on all sheets of the print language when pages are numbered over the
// whole report), its zoom taken back into the form view afterwards.

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/formview/FullPageView.h"

#include "platform/com/MemberRows.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/values/CharacteristicAnalysis.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/formview/FormView.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/ScrollStepsForZoom.h"
#include "reportlib/printform/view/frmVollBild.h"

#include <utility>
#include <vector>

namespace zarp::control {

namespace {

[[noreturn]] void objectNotSet() { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); }

printform::PrintForm& sheetAt(const model::Bericht& b, int16_t i)
{
    auto* sheet = dynamic_cast<printform::PrintForm*>(b.DruckForm(i).get());
    if (!sheet)
        objectNotSet();
    return *sheet;
}

/// Index of the last sheet of the current print language.
int16_t lastSheetOfLanguage(const model::Bericht& b)
{
    const int16_t languages = b.m_comLanguage ? b.m_comLanguage->ListCount() : int16_t(0);
    // A report type without print languages has its one default language
    // (as the open report counts its pages).
    return vb::CInt(double(b.m_nAnzForms) / double(languages > 0 ? languages : 1) - 1.0);
}

/// Part reports whose full-page view offers the cavity analysis.
bool isCavityAnalysisPart(const QString& name)
{
    static const int kTexts[] = {2408, 2410, 2411, 2414, 2415, 2416, 2417};
    for (int n : kTexts)
        if (name == platform::ownStringTable().ResText(n))
            return true;
    static const QStringList kLiterals = {
        QStringLiteral("Performance Test Results"), QStringLiteral("Dimensional Results"), QStringLiteral("Material Test Results"),
        QStringLiteral("Anlage06"),                 QStringLiteral("Anlage01/N2"),         QStringLiteral("Anlage01/N1"),
        QStringLiteral("Anlage01/V")};
    return kLiterals.contains(name);
}

}  // namespace

FullPageView::FullPageView(OpenReport& report, HostEvents& host, FormViewRole& view, platform::Prompter& prompter, FormView& formView,
                           CharacteristicAnalysis& analysis)
    : m_report(report), m_host(host), m_view(view), m_prompter(prompter), m_analysis(analysis), m_formView(formView)
{
}

void FullPageView::DisplayVollbild()
{
    foundation::callLog().AddLog(QStringLiteral(".DisplayVollbild"));
    printform::frmVollBild view;
    m_frmvoll = &view;
    QObject::connect(&view, &printform::frmVollBild::nesteranalyse, &view, [this] {
        try {
            m_analysis.frmvoll_nesteranalyse();
        } catch (const com::ComError& e) {
            m_prompter.message(e.description(), QString(), platform::Prompter::Buttons::OkOnly,
                                         platform::Prompter::Icon::Warning);
        } catch (const std::exception& e) {
            // Nothing may leave a button's handler inside the view's modal loop.
            m_prompter.message(QString::fromUtf8(e.what()), QString(), platform::Prompter::Buttons::OkOnly,
                                         platform::Prompter::Icon::Warning);
        }
    });
    com::Args opened{com::Variant(int16_t(2))};
    m_host.raise(events::DisplayMode, opened);

    // Sheets drawing on the view's picture, with the picture box each had.
    std::vector<std::pair<printform::PrintForm*, QObject*>> redirected;
    auto giveBack = [&] {
        for (auto& [sheet, box] : redirected)
            sheet->setPictureBox(box);
        redirected.clear();
    };
    auto redirect = [&](printform::PrintForm& sheet) {
        redirected.emplace_back(&sheet, sheet.controls().m_picBox);
        sheet.setPictureBox(&view.picZarp());
    };
    // Once DisplayMode(2) went out, DisplayMode(1) follows on every way out.
    bool closed = false;
    auto close = [&] {
        if (closed)
            return;
        closed = true;
        try {
            view.Form_Unload();
        } catch (const std::exception&) {
        }
        m_frmvoll = nullptr;
        com::Args done{com::Variant(int16_t(1))};
        m_host.raise(events::DisplayMode, done);
    };

    printform::PrintForm* viewSheet = nullptr;
    double previousZoom = 0;
    try {
        model::Bericht* b = m_report.bericht();
        if (!b)
            objectNotSet();
        viewSheet = dynamic_cast<printform::PrintForm*>(b->frdFormular().get());
        if (!viewSheet)
            objectNotSet();
        auto& state = foundation::lib<foundation::PageSwitches>();
        const bool wide = m_report.typeEngine().m_bSeitenAnzahl && !state.g_bFolgeblatt;
        if (wide)
            view.m_berBericht = b;
        view.m_frdFormular = viewSheet;
        const int16_t part = viewSheet->TeilNr();
        if (foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower() != u"dvi_new" && part > 0 && !state.g_bOhneSeitenumbruch) {
            const model::TeilBericht* tb = b->zrpZarp()->teilBericht(part);
            if (!tb)
                objectNotSet();
            if (isCavityAnalysisPart(tb->Name())) {
                view.setAnalysebutton_visible(true);
                if (!controlState().AnalyseImmer && foundation::lib<foundation::HostModes>().GridModeAlle != 1)
                    view.setAnalysebutton_enabled(false);
            }
        }
        if (part > 0 && !state.g_bOhneSeitenumbruch)
            view.setFehlerhaftenmerkmale(true);
        view.m_bAlle = m_view.allForms();
        if (wide) {
            const int16_t last = lastSheetOfLanguage(*b);
            for (int16_t i = 0; i <= last; ++i) {
                printform::PrintForm& sheet = sheetAt(*b, i);
                redirect(sheet);
                sheet.setGesamtSeiten(b->GetMaxPages());
                sheet.set_m_bAlleFormenPrint(false);
            }
        } else {
            redirect(*viewSheet);
        }
        viewSheet->set_m_bAlleFormenPrint(false);
        if (wide) {
            if (!viewSheet->paginationCurrent())
                viewSheet->LocFormular(0);
            viewSheet->setRelPage(false);
        } else {
            viewSheet->setRelPage(true);
        }
        // The page box names the page shown, as a page choice of that
        // entry shows it: over the whole report, the page's number in the
        // list, which the page prints too; else its page of the sheet.
        int32_t startPage = viewSheet->FormPage();
        if (wide) {
            if (const int16_t n = view.reportPageOf(viewSheet, viewSheet->FormPage()); n > 0) {
                startPage = n;
                viewSheet->setOffsetSeite(int16_t(n - viewSheet->FormPage()));
            } else {
                startPage += viewSheet->OffsetSeite();
            }
        }
        viewSheet->Display();
        view.cmbAktPageText = QString::number(startPage);
        view.notresize = true;
        view.showModal();

        m_formView.setZoom10(view.m_iMerkSizeZarp);
        m_view.applyToAllForms(view.m_bAlle);
        giveBack();
        previousZoom = viewSheet->dblSizePrint();
        const double zoom = m_formView.zoom10() / 10;
        if (m_view.allForms()) {
            const int16_t last = lastSheetOfLanguage(*b);
            for (int16_t i = 0; i <= last; ++i) {
                printform::PrintForm& sheet = sheetAt(*b, i);
                sheet.set_m_bAlleFormenPrint(true);
                sheet.set_m_dblSizePrint(zoom);
                sheet.SetSize(zoom);
            }
        } else {
            viewSheet->set_m_bAlleFormenPrint(false);
            viewSheet->set_m_dblSizePrint(zoom);
        }
        viewSheet->Display();
        // Without a surface (a host without the form view) there is no bar.
        if (QObject* bar = viewSheet->controls().m_scrFormScroll)
            printform::applyScrollStepsForZoom(bar, m_formView.zoom10(), vb::CInt(m_formView.picSplitterTop() / 100));
    } catch (...) {
        giveBack();
        close();
        throw;
    }
    close();
    if (m_formView.zoom10() / 10 != previousZoom) {
        viewSheet->Cls();
        if (!m_formView.drawingSuppressed()) {
            try {
                viewSheet->Display();
            } catch (const std::exception&) {
            }
        }
    }
}

}  // namespace zarp::control
