#pragma once

#include "reportlib/model/Bericht.h"
#include "reportlib/foundation/IDisplayText.h"
#include "reportlib/model/IPrintForm.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace zarp::model {

class IBerichtHost;
class ILanguageBox;
class IMaskControl;

/// The report-type members of the report control (berichtstyp, InitState,
/// CheckBerTyp, ZarpMode) without the control: the control owns one engine,
/// sets its inputs and forwards the members; the engine owns the open
/// report. Each member writes its own call-log line.
/// A report type's local version (the text behind "INDEX=" in its type
/// file) and the server's version, as both controls compare them before an
/// update: the number, then the letter, so 3B is older than 4A.
struct TypVersionStand {
    QString client;
    QString server;       ///< without a final line feed
    double clientNummer = 0, serverNummer = 0;
    int clientBuchstabe = 0, serverBuchstabe = 0;
    /// The single numbers of the call log (number plus letter code).
    double clientWert() const { return clientNummer + clientBuchstabe; }
    double serverWert() const { return serverNummer + serverBuchstabe; }
    /// Mode 0: current unless older than the server's; 5: never current;
    /// any other mode: current when equal.
    bool aktuell(int16_t nModus) const;
    /// The versions of type sBerTyp below the data folder (else below
    /// pathName); nothing when the type file is missing or unreadable,
    /// holds no "INDEX=" line, or a version is empty.
    static std::optional<TypVersionStand> lesen(const QString& sBerTyp, const QString& sVersion, const QString& pathName);
};

class BerichtstypEngine {
public:
    // --- inputs, set by the report control ---
    std::shared_ptr<foundation::IDisplayText> m_disKopf;   ///< the header display
    FormViewControls m_controls;              ///< form view surface and status controls
    IMaskControl* m_pMask = nullptr;          ///< the mask control (not owned)
    ILanguageBox* m_pLanguage = nullptr;      ///< the print-language box (not owned)
    QString m_sKopfSym;                       ///< header list from the host's settings string
    /// Form-update mode: 0 update when the server is newer, 2 never check,
    /// 5 always offer, else update when the versions differ.
    int16_t m_nFormularUpdateMode = 0;

    // --- state the report control reads ---
    bool m_bGrafik = true;          ///< graphics flag of the type
    /// Evaluation logic of the open report (1 VDA23, 2 VDA22, else 0): the
    /// type's, until a report's own LOGIK= line names another.
    int16_t m_nLogik = 0;
    bool m_bLaden = false;          ///< loading: the page display does nothing
    bool m_bTeilell = false;        ///< type "teilell": no auto-save, toolbar mode 6, no attachment bar
    bool m_bAusfertigung = false;   ///< the print dialog offers the copy designation (type "vda2")
    bool m_bSeitenAnzahl = false;   ///< continuous page numbering over the whole report
    QString m_sUpdateNote;          ///< shown while the form server transfers the type
    int16_t m_nViewMode = 1;
    QString m_sMesswertSpalte = QStringLiteral("ist2");  ///< column of the value displays
    std::shared_ptr<Zarp> m_zrpZarp;  ///< the report object of the open report

    explicit BerichtstypEngine(IBerichtHost& host);
    ~BerichtstypEngine();
    BerichtstypEngine(const BerichtstypEngine&) = delete;
    BerichtstypEngine& operator=(const BerichtstypEngine&) = delete;

    /// Switches the report type: a new open report with the type file, the
    /// mask and the form sheets, and the library's type switches.
    void setBerichtstyp(const QString& key);
    /// The open report's key; empty without an open report.
    QString berichtstyp() const;
    /// The open report's state (0 read, 1 type missing, 2 mask failed); 0
    /// without an open report.
    int16_t InitState() const;
    /// True when the local type needs no update or the user postpones it;
    /// false when the user accepts the update or the check fails.
    bool CheckBerTyp(const QString& sBerTyp, const QString& sVersion);
    /// 1: view mode 1, column "ist2"; 2: view mode 2, column "ist1"; other
    /// values are ignored.
    void setZarpMode(int16_t nMode);

    /// The open report, or null.
    Bericht* bericht() const { return m_bericht.get(); }
    /// Drops the open report (the control's Clear).
    void releaseBericht();

private:
    IBerichtHost& m_host;
    std::unique_ptr<Bericht> m_bericht;
};

}  // namespace zarp::model
