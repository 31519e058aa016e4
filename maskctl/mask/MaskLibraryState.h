#pragma once

#include <QString>

#include <cstdint>

namespace zarp::mask {

/// Values shared by every mask control of the process (one copy per loaded
/// mask library); the last writer wins. The language number lives in the
/// library's string table (g_nSprache()), the number format in its shared
/// settings (g_sZahlFormat(), common::commonState()).
struct MaskLibraryState {
    bool g_bModernDesign = false;
    bool g_bMesswertMaske = false;   ///< a mask named "Meßwerte" is active: the key router routes every character
    bool g_bToolMenuTexte = false;   ///< the edit drop-down got its mask texts from a toolbar mode
    QString g_sFrageSpeichern;       ///< 1163
    QString g_sFrageAbbrechen;       ///< 1164
    QString g_sPflichtFelder;        ///< 1167
    QString g_sMandant;              ///< client name (SetMandant)
    QString g_sMandantNull;          ///< client-less mode, "0" shows the MANDANT button (SetMandantNull)
    // The sort dialog's last choice, kept while the library stays loaded.
    int16_t g_nSortArt = 0;          ///< 1 alphabetical, 2 by value, 3 by date; 0 before any choice
    bool g_bSortAbsteigend = false;  ///< the last chosen direction is descending
    /// The transfer-file control's import source: where its picker starts
    /// next time, and what it held when it closed (empty after cancel).
    QString m_sImportFilePfad;
};

MaskLibraryState& maskLib();
/// Back to a freshly loaded library (tests); also resets the shared settings.
void resetMaskLibraryState();

/// The language of every text lookup of this library.
int32_t& g_nSprache();
/// The default pattern of the number formatter.
QString& g_sZahlFormat();

/// The install folder in native form (for the file system): the suite's
/// one lookup, common::Registry::suiteInstallFolder.
QString installFolder();

/// What a control that embeds the mask control sets as it is created: the
/// library's language from the user's locale, and the install folder's
/// "tmp" folder, made when missing. Failures are skipped.
void takeLibraryDefaultsForControl();

}  // namespace zarp::mask
