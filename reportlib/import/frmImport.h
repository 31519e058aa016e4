#pragma once

#include "reportlib/foundation/DialogControl.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace zarp::foundation {
class ClsDialog;
}
namespace zarp::platform {
class Prompter;
}
namespace zarp::model {
class Bericht;
}

namespace zarp::import {

/// One control of the import dialog as the widget shows it.
using ImportControl = foundation::DialogControl;

/// The import dialog without its window: the user says what to import into
/// the open report and from which file. It only collects the choice and
/// checks the file name; the report control's import dispatcher prepares
/// it, shows it through the presenter and acts on what it hands back.
class frmImport {
public:
    /// prompter: what the dialog and its file choices ask the user through.
    explicit frmImport(platform::Prompter& prompter);
    ~frmImport();
    frmImport(const frmImport&) = delete;
    frmImport& operator=(const frmImport&) = delete;

    // --- fields set before loading, read after closing ---
    /// In: option to preselect (1-5). Out: 0 Back, 1-5 the option, -1 Cancel.
    int16_t m_iResult = 0;
    int16_t m_iOption = 0;      ///< option clicked last; Back and Cancel leave it
    int16_t m_iTyp = 0;         ///< 1 when "Default" is ticked
    int16_t m_iTeilBericht = 0; ///< 1-based entry chosen last in a part-report list
    QString m_sArtikelNr;
    /// File filter of option 3: display name and pattern of each measuring
    /// protocol type, joined by "|".
    QString m_sProtokoll;
    QString m_sSyntaxSchema;    ///< import schema names, each followed by "^"
    QString m_sTeilStr;         ///< part report to preselect
    const model::Bericht* m_berBericht = nullptr;
    QString m_sTeilBerichtImport;   ///< option-3 list text at unload
    QString m_sTeilBerichtImport2;  ///< option-5 list text at unload

    /// Host switches the report control keeps; handed in before loading.
    bool EDSFreigabe = false;   ///< IMDS import allowed
    bool SPCFreigabe = false;   ///< measuring data from the SPC module allowed
    QString Arbeitspfad;        ///< first folder of the file dialogs

    // --- controls by name ---
    ImportControl Frame, bfrimport, lblDatei1, DateipfadImport, cmdDatei1;
    ImportControl optExcelimport, lblDatei2, txtboxExcelPfad, cmdDatei2, lblSchema, ComboSchema, chkTyp, lblBericht, comBericht;
    ImportControl optTeilImport, lblDatei3, DateiPfadTeilImport, cmdDatei3, lblTeilbericht, ComboTeilberichtImport;
    ImportControl optQDEImport, lblArtikelNr, txtArtikelNr, lblTeilbericht2, ComboTeilberichtImport2;
    ImportControl optEDS, lblDatei4, txtEDSPfad, cmdDatei4, lblEDSWeb;
    ImportControl cmdZurueck, cmdOK, cmdCancel;
    QString Caption;
    bool hidden = false;  ///< the dialog has been hidden (it ends its modal run)

    /// Captions, kept paths, preselected option and the switches' locks.
    void Form_Load();
    /// Option n (1-5) clicked: the option rule.
    void optionClick(int16_t n);
    void chkTyp_Click();
    void ComboSchema_Click();
    /// An entry of a part-report list chosen (by the user or by code).
    void ComboTeilbericht_Click(ImportControl& list);
    /// "...." of option n (1-4): the file dialog of that option.
    void cmdDatei_Click(int16_t n);
    void cmdOK_Click();
    void cmdZurueck_Click();
    void cmdCancel_Click();
    /// The window's close box: the same as Cancel.
    void Form_QueryUnload();
    /// Keeps the lists' texts, the four paths and the part number.
    void Form_Unload();
    /// Fills both part-report lists from the open report and preselects.
    void ComboTeilBerInit();

    /// Shows the dialog modally through the presenter; without one (no
    /// window system) it ends at once as if Cancel had been pressed.
    void showModal();
    using Presenter = std::function<void(frmImport&)>;
    /// Who shows the dialog: the widget library installs one; tests replace it.
    static void setPresenter(Presenter presenter);
    static const Presenter& presenter();

    /// The text shown for a part report of that name ("Substances" shows
    /// as "Material data sheet").
    static QString TeilberichtAnzeige(const QString& name);

private:
    platform::Prompter& m_prompter;
    std::array<ImportControl*, 5> optionen();
    /// The controls that belong to option n besides its option button.
    std::vector<ImportControl*> gruppe(int16_t n);
    /// Every control of the dialog, the frame and the buttons included.
    std::vector<ImportControl*> allControls();
    ImportControl& pfadBox(int16_t n);
    static void select(ImportControl& list, int index);

    std::array<std::unique_ptr<foundation::ClsDialog>, 4> m_dialoge;
};

}  // namespace zarp::import
