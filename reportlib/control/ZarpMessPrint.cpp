// The report control's print command: the print dialog for the open report,
// shown modally, or its print run started at once for PDF pages.

#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/printform/print/PrintDialogModel.h"
#include "reportlib/printform/print/PrintOutputs.h"

#include <exception>

namespace zarp::control {

void ZarpMess::PrintReport()
{
    model::Bericht* b = bericht();
    if (!b)
        return;
    printform::PrintDialogModel dialog;
    dialog.m_berBericht = b;
    dialog.m_bEtiketten = m_bEtiketten;
    dialog.m_sPfad = foundation::lib().MessModule.DatenPfad;
    dialog.m_bPDF = m_bPdfSwitch;
    dialog.m_sAutor = m_sUserLogin;
    dialog.m_bPDFAusgabe = controlState().PDFAusgabe;
    dialog.m_sEtikettenArten = controlState().EtikettenArten;
    dialog.m_bAusfertigung = b->BerTyp().toLower() == u"vda2";
    dialog.m_bSpeichernBeimDruck = m_bSpeichernBeimDruck;
    dialog.m_bBerichtsSeitenanzeige = m_typ->m_bSeitenAnzahl;
    dialog.vmsDialogSave = [this] {
        if (m_menue)
            m_menue->Kommando(QStringLiteral("SAVE"));
    };
    const int languages = int(outputLanguages().size());
    dialog.m_nAktLanguage = languages < 2 ? int16_t(0) : int16_t(outputLanguage() >= 0 ? outputLanguage() + 1 : 1);
    dialog.Init();
    if (dialog.m_bPDFAusgabe && dialog.m_bPDF)
        dialog.btnPrint_Click();
    else if (printform::printOutputs().showDialog)
        printform::printOutputs().showDialog(dialog);
    m_nLastPrintResult = int(dialog.lastResult());
    // The view shows its sheet again (a run paginated and paged the sheets).
    try {
        if (const auto& sheet = b->frdFormular())
            sheet->Display();
    } catch (const std::exception&) {
    }
}

}  // namespace zarp::control
