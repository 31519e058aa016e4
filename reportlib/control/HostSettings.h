#pragma once

#include <QString>

#include <cstdint>

namespace zarp::control {

/// What the host told the report control about itself, its user and the
/// behaviour it wants: the user and lock identity, the behaviour flags, the
/// settings string and the symbol lists. The control's members are its only
/// writer; the parts read it through their HostEvents role.
struct HostSettings {
    // the user (User) and the host's paths
    QString sUserLogin, sUserName, sDepartment;
    QString sPathName;
    // the host's answers of the handshake and its stored values
    bool bFormularOK = false;
    QString sMaxVersionNr;
    int16_t nFormularUpdateMode = 0;
    bool bAdoAccess = false, bSteuerung = false;
    QString sInfoText;
    int16_t nMaxFehler = 0;
    bool bUnixMode = false;
    // the behaviour flags (SetFlag_Event and the *_Event members)
    bool bRufAktiv = false;
    QString sRufDefinition;
    bool bAnlagenAn = false, bEtiketten = false, bAutoId = false, bSendKatFelder = false;
    bool bArtikelSucheHost = false, bMD5Pruefung = false, bDatumSetzen = false, bMailOthers = false;
    // the symbol lists (AddSymData 1 to 7) and the host's characteristic columns
    QString sSymDaten[7];
    bool bMerkmalLineal = false;
    // the settings string (AddInst)
    bool bSpeichernBeimDruck = false;  // item 19: save the report before printing
    QString sSchwellWert;              // item 31: threshold of the automatic comparison
    bool bBerichtVersionen = false;
    QString sStartVersion, sVersionSchritt;
};

}  // namespace zarp::control
