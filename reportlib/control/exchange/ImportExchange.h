#pragma once

#include "platform/com/MemberRows.h"
#include "reportlib/control/ControlRoles.h"

#include <QString>

#include <cstdint>

namespace zarp::model {
class MessProtokollDefinitionen;
}

namespace zarp::control {
class ControlCommands;
}

namespace zarp::control::exchange {

class CadExchange;
class CharacteristicTakeOver;
class ExcelExchange;
class ImdsExchange;
class Wizard;
class WordExchange;

/// The imports of the open report as the control reaches them: the import
/// dialog prepared from the control's state, its choices kept for the next
/// time, the chosen file handed to the import that suits it (report file,
/// workbook, drawing, CAD-XML, Word table, measuring protocol, IMDS), and
/// the line helpers the host's own imports use.
class ImportExchange {
public:
    /// The other exchanges each import kind goes to, the wizard of the
    /// dialog's Back button, the commands that save first, and the
    /// measuring-protocol types the control read.
    struct Parts {
        ExcelExchange& excel;
        WordExchange& word;
        ImdsExchange& imds;
        CadExchange& cad;
        CharacteristicTakeOver& takeOver;
        Wizard& wizard;
        ControlCommands& commands;
        const model::MessProtokollDefinitionen& protocols;
    };
    ImportExchange(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, FormViewRole& view, platform::Prompter& prompter,
                   const Parts& parts)
        : m_report(report), m_steps(steps), m_maskRole(maskRole), m_host(host), m_view(view), m_prompter(prompter), m_parts(parts)
    {
    }

    /// The import progress bar (ImportPrgbar): its maximum, value and
    /// visibility, set by the imports that walk many rows.
    struct ImportFortschritt {
        int max = 0;
        int value = 0;
        bool visible = false;
    };
    const ImportFortschritt& progress() const { return m_importFortschritt; }
    /// Sets the import progress bar (the value is kept within 0 and max).
    void setProgress(int max, int value, bool visible);

    /// The import dialog and what follows it.
    void ImportExterneDaten();
    /// Imports the measuring-machine protocol sPfad into the part report
    /// named sTeilbericht of the open report (the kind by the file's
    /// extension) and tells the outcome.
    void ImportMessProtokoll(const QString& sPfad, const QString& sTeilbericht);
    /// Appends the characteristics of a Word document's tables to the part
    /// report named sTeilbericht.
    /// An angle with degree, minute and second marks in decimal degrees; "-1" without a mark.
    QString WinkelDezimal(const QString& sWinkel);
    /// Merges the actual values of sZeile (in the order of part report
    /// nTeilbericht) into the first held import line equal in the key
    /// symbols sSuchSpalten, by write mode sModus; false when none is.
    bool MergeIstWerte(const QString& sZeile, const QString& sSuchSpalten, int16_t nTeilbericht, const QString& sModus);
    /// Unsaved changes are saved first when the user says so; false when
    /// mandatory fields are empty and nothing may go on.
    bool saveChangesFirst();

private:
    /// The import of a chosen file by its own extension.
    void importVerzweigen(const QString& sPfad, const QString& sZiel);
    /// Asks to save unsaved changes, then opens the report file.
    void berichtDateiOeffnen(const QString& sPfad);

    OpenReport& m_report;
    ControlSteps& m_steps;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    FormViewRole& m_view;
    platform::Prompter& m_prompter;
    Parts m_parts;
    QString m_sTeilberichtImport;  ///< target part report of the file imports
    ImportFortschritt m_importFortschritt;
};

}  // namespace zarp::control::exchange
