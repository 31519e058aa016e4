#pragma once

#include "maskctl/mask/EinPosi.h"
#include "maskctl/mask/Feld.h"
#include "maskctl/mask/MaskControl.h"
#include "maskctl/mask/MaskLayout.h"
#include "maskctl/mask/MaskSurface.h"
#include "maskctl/mask/Rek.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The mask builder's data, below the control's parts: the grid editor
// reads it through its host without knowing the builder or the control.

namespace zarp::mask {

/// One tab of the page tab strip.
struct MaskTab {
    QString caption;
    QString toolTip;
};

/// Colours, fonts and pictures of the control and its templates, set up
/// once (InitMaskLook) and by the modern scheme; the widget layer shows them.
struct MaskLook {
    int32_t backColor = 0x8000000F;        ///< the control's surface (system button face)
    int32_t pageBackColor = 0x8000000F;    ///< frmPage
    std::array<int32_t, 201> frameBackColor{};  ///< frmSeite(0..200)
    int32_t selBackColor = 0x8000000D;     ///< grdScroll(0) selection, as designed
    int32_t selForeColor = 0x8000000E;
    int32_t gridForeColor = 0x80000008;
    int32_t gridFixedBackColor = 0x8000000F;
    int32_t editBoxForeColor = 0;
    int32_t editBoxBackColor = 0;
    int32_t displayForeColor = 0;
    int32_t displayBackColor = 0xFFFFFF;
    QString displayFontName;
    int32_t eingabeForeColor = 0x80000008; ///< txtEingabeU(0)
    int32_t memoForeColor = 0x80000008;    ///< txtMemo(0)
    bool memoBold = false;
    int32_t picBoxForeColor = 0x80000008;
    int32_t chkTextForeColor = 0x80000008;
    int32_t kataBackColor = 0x8000000F;    ///< btnKata(0)
    /// Pictures from the button image list: catalog, calendar and evaluation buttons.
    int16_t kataPicture = 0, kataDownPicture = 0, kataDisabledPicture = 0;
    int16_t kalenderPicture = 0, kalenderDownPicture = 0, kalenderDisabledPicture = 0;
    int16_t buttPicture = 0, buttDownPicture = 0, buttDisabledPicture = 0;
    bool displayEnabled = false;
    int16_t controlFontSize = 8;
    int16_t gridMinRowHeight = 0;
    int32_t strichBackColor = 0x8000000F;  ///< separator lines
};

/// What the mask builder keeps: the field definitions, the live fields and
/// their control counts, the pages, the mask font and the layout values.
struct MaskBuilderState {
    std::vector<std::shared_ptr<EinPosi>> m_aPosi;  ///< empty until the look is set up
    int16_t m_nAnzPosi = 0;
    int16_t m_nDimPosi = 0;
    std::vector<std::shared_ptr<Feld>> m_aFeld;
    int16_t m_nAnzFeld = 0;
    int16_t m_nDimFeld = 0;
    std::vector<std::shared_ptr<Feld>> m_aDisplayFeld;
    int16_t m_nAnzDisplay = 0;
    int16_t m_nDimDisplay = 0;
    int16_t m_nAnzKalender = 0, m_nAnzKata = 0, m_nAnzStrich = 0, m_nAnzComm = 0;
    int32_t m_nAnzControls = 0;
    /// Scroll records of the pages (0..128).
    std::vector<std::shared_ptr<clsScroll>> m_aScroll;
    std::vector<bool> m_aTeilberichtSeite;
    QStringList m_aTabCaption;
    std::vector<MaskTab> tabs;
    /// Frames frmSeite(1..200) loaded at start-up.
    int16_t pageFrames = 0;
    int16_t m_nFeldTabStop = 200;
    int16_t m_nZeilenHoehe = 0, m_nZeichenBreite = 0, m_nDatumBreite = 0;
    std::optional<MaskFont> m_fntMaske;
    int16_t m_nFontSize = 8;
    QString m_sDisplayFont = QStringLiteral("MS sans Serif");
    bool m_bSymbolFont = false;
    bool m_bFontInit = false;
    /// The application name of the mask's per-user settings.
    QString m_sMaskenName = QStringLiteral("HxMenue");
    QString m_sDialogTitel;
    QString m_sPelmoraPfad;
    int16_t m_nAktSeite = 0;
    bool m_bHasPages = false;
    bool m_bMaxRows = false;
    bool m_bFieldsCreated = false;
    float m_sngPixelX = 15, m_sngPixelY = 15;

    // --- controls, pages and their arrangement ---

    /// The controls loaded for the definitions, by array and index.
    std::map<std::pair<MaskArray, int16_t>, MaskControl*> controls;
    /// A page has been arranged since the marks were last cleared (0..200).
    std::array<bool, 201> m_aSeiteArrangiert{};
    /// The frames, tab strip and scroll bars.
    MaskFrames frames;
    /// The tab selected in the tab strip (1-based; 0 without tabs).
    int16_t selectedTab = 0;
    /// The report is locked (set by Gesperrt).
    bool m_bBerichtGesperrt = false;
    /// Placements of the pages arranged, for the separator painting.
    std::map<int16_t, LayoutResult> arranged;
    /// The definition lines given since the mask was last cleared, and those
    /// (with the mask name) of the cleared mask whose widgets the surface
    /// keeps for a mask of the same definition.
    QStringList maskLines, parkedLines;
    QString parkedName;

    // Messages fetched by SetLanguage for the command set and the date checks.
    QString m_sTxtMaskeLoeschen, m_sTxtZwischenablage, m_sTxtScrollBereiche, m_sTxtDatumFormat, m_sTxtDatumFalsch,
        m_sTxtTeilberichtLoeschen;
    bool m_bTexteGesetzt = false;
};

}  // namespace zarp::mask
