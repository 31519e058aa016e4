#pragma once

#include "common/CommonState.h"
#include "platform/text/StringTable.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/clsRechte.h"
#include "common/csvSep.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::printform {
class clsFormData;
class ToleranceImageList;
}

namespace zarp::foundation {

/// Library-wide variables of the report library. They start empty, false
/// or 0 when the library loads, are shared by all its controls on the one
/// user-interface thread and are never saved; a host flag, once set, stays set.
struct MessModuleState {
    QString DatenPfad;                 ///< data folder ending with "\", or empty
    QString LogPfad;                   ///< start-log and temporary folder ending with "\"
    std::array<QString, 2> WertTrenner;  ///< [0] own measured-value separator, [1] the one declared by SEP=
    bool BizLayerModus = false;
    QString BizLayerArt;               ///< the business-layer mode text ("0" and "1" mean something)
    bool FpartModus = false;
    std::array<QString, 5> HerkunftNamen;  ///< names of origin codes 0..4 in the current language
    bool StartProtokollAn = false;
    int32_t WertNachkomma = 0;         ///< decimals of the line being printed; -1 = none set
    int16_t GridModeAlle = 0;
    bool TypVolvo1 = false;
    bool TypVolvo7131 = false;
    QString AktBerTyp;
    /// Language suffix of report-type file names, as the host last gave it
    /// (daten\<type><suffix>.zrp); empty until then.
    QString SprachZusatz;
    /// New-forms mode: the host supplies print forms, pages and print
    /// languages itself; nothing switches it off again.
    bool NeueFormulare = false;
    /// Titles of the header fields "freidef1" to "freidef6" from the host's
    /// settings string; used only when all six are there.
    QStringList FreiDefTitel;
    int16_t ArbeitsModus = 0;          ///< 0 supplier, 1 buyer, 2 internal, 3 chosen in a catalog
    bool ArbeitsModusKopf = false;
    bool DMSModus = false;
    bool UploadModus = false;
    bool AnlagenDialogOK = false;
    /// The IQS file to import and the one to export to (".xml" or ".zip"),
    /// as the IQS dialog last offered them.
    QString IqsImportPfad;
    QString IqsExportPfad;
    /// Paths the import dialog shows and keeps for the next one: report
    /// file, Excel workbook, file for a part report, IMDS file; and the last
    /// three characters of the report file and of the part-report file
    /// chosen last in its file dialogs.
    QString ImportBerichtPfad;
    QString ImportBerichtExt;
    QString ImportExcelPfad;
    QString ImportTeilPfad;
    QString ImportTeilExt;
    QString ImportEDSPfad;

    // --- mail ---
    /// The report's own attachments go with a mailed export as further
    /// attachments (settings item 8, the per-user "EmailAnhang"); filled by
    /// AddInst.
    bool EmailAnhang = false;
    /// The mail fields of the export dialog, kept after it closed:
    /// recipients (";"-separated), subject, note text, attachment name and
    /// attachment kind.
    QString MailAdresse;
    QString MailBetreff;
    QString MailText;
    QString MailDateiname;
    QString MailAnhangArt;

    // --- decimals of printed values ---
    bool NachkommaModus = false;       ///< decimals follow nominal value and tolerances of each line
    int16_t NachkommaFest = -1;        ///< fixed decimals; -1 = none
    /// Takes a decimals setting: mode "ja" (follow the line), "nein" (the
    /// fixed count `anzahl`), anything else none. The one writer of the two
    /// fields above: the report control's start and a saved settings change
    /// on the desktop, which reaches the open report at once.
    void setNachkomma(const QString& mode, const QString& anzahl);

    // --- code lists, rights (separated-value list and field rights) ---
    csvSep MerkSym;                    ///< the host's characteristic column list (Count() <= 0: none set)
    /// Rights of single fields and lock areas ("bereich" & number), in the
    /// order they were added; the last entry for a field decides.
    QList<clsRechte> FeldRechte;

    // --- call log ---
    ClsLogging Logger;                 ///< replaced and started by each report control's creation
};

/// The one state object of the library. The current language of its texts
/// is platform::ownStringTable().LangNr.
struct LibraryState {
    MessModuleState MessModule;

    // Report-type switches of pagination and rendering.
    bool g_bFolgeblatt = false;
    bool g_bSeiteJeMerkmalTeil1 = false;
    bool g_bSeiteJeMerkmalTeil2 = false;
    bool g_bOhneSeitenumbruch = false;
    bool g_bKeinIstwertTausch = false;

    // Host flags and settings that the page renderers read.
    bool g_bAdressTausch = false;       ///< supplier and customer part-data fields change places
    bool g_bUserFont = false;           ///< head fields use the font of their POS= line
    /// The report control's picture list: tolerance bars and process-step
    /// pictures of the form view (set when a report control starts).
    std::shared_ptr<const printform::ToleranceImageList> g_imlToleranz;

    // Print form state shared with the form sheets and the print dialog.
    int16_t g_nAnzDruckSprachen = 0;  ///< entries of the open report's print-language box
    int16_t g_nAktTeilNr = 0;         ///< part report of the form sheet shown last

    // Form sheets: what their definition and calibration readers share.
    bool g_bModernDesign = false;     ///< colour scheme of the form view's background
    bool g_bZiziLogo = false;         ///< a calibration file named a second logo
    /// Grid geometries of the open report type: one entry per GEOM= line read
    /// by any sheet since the type was set, plus one empty spare entry.
    std::vector<std::shared_ptr<printform::clsFormData>> g_aFormData;
};

/// The state of this library (each shared library that links the
/// foundation has its own).
LibraryState& lib();
/// Back to the state of a freshly loaded library (tests), the shared
/// settings (commonState()) and language 0 included.
void resetLibraryState();

}  // namespace zarp::foundation
