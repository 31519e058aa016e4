#pragma once

#include "reportlib/formats/cad/CadRecordList.h"
#include "reportlib/model/IQSData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace zarp::control {

/// Library-wide values of the report control that only the control and its
/// neighbours read; what the model, the print forms and the measured values
/// read lives in model::ReportSession. One copy per library, shared by
/// every report control on the user-interface thread.
struct ControlState {
    // --- set up by each control's construction ---
    bool FormGeschlossen = false;   ///< the form view is closed (setting "FormClose")
    bool CADViewInverse = false;
    QString CADStempelPfad;
    bool CADAlleTexteAn = false;
    bool CADBlockRefAn = false;
    bool CADStempelBlockAlleTexteAn = false;
    bool LotusMail = false;         ///< mail client "lotus"
    bool SpicerVorhanden = false;   ///< the attachment viewer controls can be created
    /// Grid rows deleted while they named a drawing, for the CAD imports to
    /// offer again; a record with an empty drawing is no longer offered.
    cadimport::CadRecordList CADDaten;

    // --- host interface ---
    QString EtikettenArten;         ///< label kinds, each followed by "^"
    /// The IQS mapping rows with one empty slot at the end; absent until
    /// the host sets UnixMode once.
    std::optional<QList<model::IQSData>> IQSDaten;
    bool SpracheGesetzt = false;    ///< SetLanguage has run

    // --- edit lock, auto-save ---
    bool AutoSaveFreigabe = false;  ///< the host does not want the auto-save file offered
    int16_t AlleMerkmale = 0;       ///< 1: the measured-value dialog takes all characteristics

    // --- mask data and report commands ---
    int16_t LockedAreaNr = 0;       ///< highest locked lock area of the mask (0: none)

    // --- attachments ---
    bool AnhangGeaendert = false;   ///< the attachments dialog changed the list
    QString ArbeitsPfad;            ///< working folder (item 15 of the settings string)
    bool AutoMaterialBlatt = false; ///< cover-sheet header data go into the material data sheet
    bool CADVollbildOffen = false;  ///< a full-view drawing window is open

    // --- behaviour flags that live library-wide ---
    bool StempelLoeschen = false;
    bool FormatImport = false;
    bool EDSFreigabe = false;
    bool PDFAusgabe = false;
    bool IQSAn = false;
    bool AutoVergleich = false;
    bool AnalyseImmer = false;
    bool ZusatzDateien = false;
    bool OhneDviPruefung = false;
    QString DMSSchluessel;
    bool OKNOKTexte = false;
    int16_t CADViewer2 = 0;
    bool DFQExport = false;
    bool QDEImport = false;
    bool QDXAn = false;
    bool ImportIdBehalten = false;

    /// Report controls alive in this library: the shared lists are emptied
    /// only when the last one ends.
    int liveControls = 0;
};

ControlState& controlState();
/// Back to the state of a freshly loaded library (tests).
void resetControlState();

}  // namespace zarp::control
