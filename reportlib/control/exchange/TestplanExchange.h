#pragma once

#include "reportlib/control/ControlRoles.h"

#include <QString>

#include <cstdint>

namespace zarp::control {
class CatalogRequests;
}

namespace zarp::control::exchange {

class CharacteristicTakeOver;
class Wizard;

/// The test-plan exchange with the host's other modules: the exchange
/// dialog opened with the last choices, the data origin announced to the
/// host, then the import request, the export of the part report or the way
/// back to the wizard.
class TestplanExchange {
public:
    /// What the exchange dialog was left with; the next call opens with it.
    /// The data origin is the catalog requests' herkunft(), the target part report
    /// the one AddMerkTb fills.
    struct Wahl {
        int16_t nMode = 0;       ///< direction: 1 import, 2 export, 3 back, 0 cancelled
        int16_t nModeKopie = 0;  ///< the direction read once more after the dialog closed
        bool bOver = true;       ///< "Exchange existing characteristics"
        bool bPPNeu = true;      ///< "Modify existing test plan"
        bool bNew = true;        ///< "Generate test plan, if not available"
        QString sArtNr, sArtBez, sVersion;
        QString sSachNrPid;      ///< the cover value of l_sach_nr_pid
        QString sKopf;           ///< the exchange header handed to the export
    };

    /// Its rows go to the check list of the take-over; its Back step is the
    /// wizard; the origin and the article catalog are the catalog requests'.
    TestplanExchange(OpenReport& report, HostEvents& host, platform::Prompter& prompter, CharacteristicTakeOver& takeOver, Wizard& wizard,
                     CatalogRequests& catalog)
        : m_report(report), m_host(host), m_prompter(prompter), m_takeOver(takeOver), m_wizard(wizard), m_catalog(catalog)
    {
    }

    /// The exchange (sDaten is not used).
    void run(const QString& sDaten);
    const Wahl& wahl() const { return m_wahl; }

private:
    OpenReport& m_report;
    HostEvents& m_host;
    platform::Prompter& m_prompter;
    CharacteristicTakeOver& m_takeOver;
    Wizard& m_wizard;
    CatalogRequests& m_catalog;
    Wahl m_wahl;
};

}  // namespace zarp::control::exchange
