#pragma once

#include "maskctl/mask/DatagridEin.h"
#include "maskctl/mask/EinPosi.h"
#include "maskctl/mask/Feld.h"
#include "maskctl/mask/MaskControl.h"
#include "maskctl/mask/MaskTexts.h"
#include "maskctl/mask/MenueEvents.h"
#include "maskctl/mask/Rek.h"
#include "platform/com/ComObject.h"
#include "reportlib/foundation/csvSep.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::mask {

/// Values a host reads and writes directly (each a property pair of the
/// control's interface). They start at 0, false or "" except the two
/// gauge-server settings, which start-up reads.
struct MenuePublicFields {
    QString m_sStecker;
    QString m_sKanal;
    bool rechtevariable = false;
    QString sperrvariable;
    bool m_bNav = false;
    int16_t m_iAnzahlMerkmal = 0;
    int16_t m_iNavTyp = 0;
    int16_t m_iCheckMode = 0;
    bool m_bSevenMode = false;
    bool m_bVollBild = false;
    bool m_bReadOnly = false;
    bool m_bChange = false;
    bool m_bGridChange = false;
    int16_t nCol = 0;
    bool m_bIQS = false;
    bool m_bRUF = false;
    bool m_bOLE = false;
    QString m_sBerichtstyp;  ///< report-type key (part of the previous-entry file name)
    QString m_sF2pfad;       ///< base folder of the previous-entry file
    bool m_bMessWertErfassung = false;
    int16_t m_iGridSpalteNr = 0;  ///< the host's answer to GridSpalteSym
    QString m_sNormTrans;
    bool m_bNormSpalte = false;
    bool m_bBewertungSpalte = false;
    bool m_bBerichtOpen = false;
    bool m_blbnrAendern = false;
    bool m_bCADMode = false;
    bool m_bRUFAnlegen = false;
    bool m_bRUFSave = false;
    bool m_bMUX = false;
    bool m_bSourceUngueltig = false;
    bool m_bRightsFlag = false;
    bool m_bRightValue = false;  ///< the host's answer to CheckRight
    bool m_bSaveBar = false;
    bool m_bBlock = false;
    bool m_bEditBoxFocus = false;
    bool m_bGridEditBoxFocus = false;
};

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

/// The private state that all parts of the mask control share.
struct MenueState {
    std::vector<std::shared_ptr<EinPosi>> m_aPosi;  ///< empty until the look is set up
    int16_t m_nAnzPosi = 0;
    int16_t m_nDimPosi = 0;
    std::vector<std::shared_ptr<Feld>> m_aFeld;
    int16_t m_nAnzFeld = 0;
    int16_t m_nDimFeld = 0;
    std::vector<std::shared_ptr<Feld>> m_aDisplayFeld;
    int16_t m_nAnzDisplay = 0;
    int16_t m_nDimDisplay = 0;
    std::array<std::shared_ptr<DatagridEin>, 201> m_aGridDef;
    int16_t m_nAnzGrid = 0;
    int16_t m_nAnzKalender = 0, m_nAnzKata = 0, m_nAnzStrich = 0, m_nAnzComm = 0;
    int32_t m_nAnzControls = 0;
    std::array<foundation::csvSep, 201> m_aGridList;
    std::array<int16_t, 201> m_aColWidthSum{};
    std::vector<std::shared_ptr<clsScroll>> m_aScroll;
    std::vector<bool> m_aTeilberichtSeite;
    std::vector<QString> m_aTolZeilen;
    QStringList m_aTabCaption;
    int16_t m_nFeldTabStop = 200;
    int16_t m_nZeilenHoehe = 0, m_nZeichenBreite = 0, m_nDatumBreite = 0;
    std::optional<MaskFont> m_fntMaske;
    int16_t m_nFontSize = 8;
    QString m_sDisplayFont = QStringLiteral("MS sans Serif");
    bool m_bSymbolFont = false;
    bool m_bFontInit = false;
    QString m_sMaskenName = QStringLiteral("HxMenue");
    QString m_sDialogTitel;
    QString m_sPelmoraPfad;
    int16_t m_nAktSeite = 0;
    bool m_bHasPages = false;
    bool m_bMaxRows = false;
    bool m_bFieldsCreated = false;
    int16_t m_nEnterRow = -1;
    int16_t m_nSelRow = 1, m_nSelCol = 1;
    int16_t m_nAktPicBox = -1;
    int32_t m_nPendingFeld = -1;
    int16_t m_nGridMinColWidth = 0;
    bool m_bNoFeld = false;
    int16_t m_nToolmodeSave = 0;
    bool m_bEditBoxOff = false;
    bool m_bEditBoxVisible = false;
    bool m_bTexteGesetzt = false;
    float m_sngPixelX = 15, m_sngPixelY = 15;
    std::shared_ptr<com::ComObject> m_Valdex;  ///< gauge server; null without one
    std::vector<MaskTab> tabs;
    /// Frames frmSeite(1..200) loaded at start-up.
    int16_t pageFrames = 0;

    // Messages fetched by SetLanguage for the command set and the date checks.
    QString m_sTxtMaskeLoeschen, m_sTxtZwischenablage, m_sTxtScrollBereiche, m_sTxtDatumFormat, m_sTxtDatumFalsch,
        m_sTxtTeilberichtLoeschen;

    // Plain properties kept for the host and the input parts.
    bool winstart = false;
    bool changef7grid = false;
    int16_t changecell = 0;
    int16_t changecellMEMO = 0;
};

/// The mask control (ProgID "HxMenue.Menue"): receives a mask definition
/// from its host line by line, keeps field and grid definitions, and talks
/// to the host through its member table and events. Headless: the widget
/// layer shows what the state, look and texts hold.
///
/// Its members are defined by concern in maskctl/mask (state, definitions,
/// interface, texts and look), maskctl/grid (grid editor) and maskctl/input
/// (field input, commands, data exchange).
class Menue : public com::ComObject {
    Q_OBJECT
public:
    /// Runs the start-up (UserControl_Initialize).
    Menue();
    /// Runs the shutdown unless it already ran.
    ~Menue() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    MenueEvents& events() { return m_events; }
    MenuePublicFields& pub() { return m_pub; }
    const MenueState& state() const { return m_st; }
    /// The shared state for the control's other parts (and tests).
    MenueState& mutableState() { return m_st; }
    const MaskLook& look() const { return m_look; }
    const MaskTexts& texts() const { return m_texts; }
    MaskTexts& texts() { return m_texts; }

    // --- state, start-up and shutdown ---
    void UserControl_GotFocus();
    void UserControl_Resize();
    void UserControl_Terminate();
    /// The mask font; fails before the look is set up.
    void setFontName(const QString& value);
    void vollbild();

    // --- definitions ---
    void AddMaskPos(const QString& sStr);
    bool ClearMask();
    void setSetPages(const QString& value);
    /// Writes "<install>\tmp\hxmenue.txt" after a design-mode change.
    void WriteLayoutFile();

    // --- texts and look ---
    void SetLanguage(int32_t nLangNr);
    void setSetModernDesign(bool value);

    // --- plain properties of the input part ---
    void setMaskenName(const QString& value);
    void setFeldTabStop(int16_t value);

    /// Questions to the host: sets the answer field to its "no answer"
    /// value, raises the event and returns what the host wrote meanwhile.
    int16_t askGridSpalteSym(int16_t col, int16_t grid, const QString& sym, int16_t mode);
    bool askCheckRight(const QString& field, const QString& right);

    /// Raises an event by its dispatch id (used by every part of the control).
    void raise(com::DispId id, com::Args& args) { fireEvent(id, args); }
    void raise(com::DispId id) { fireEvent(id); }

    /// Fails a call of a member whose part is not in this build.
    [[noreturn]] void failNotAvailable(com::DispId id) const;

private:
    void UserControl_Initialize();
    void InitMaskLook();
    void UpdateFontMetrics();
    void SetMenuTexts();
    /// What toolbar modes 0 and 11 do to the texts of the edit drop-down.
    void applyToolmodeTexts(int16_t mode);

    MenueEvents m_events;
    MenuePublicFields m_pub;
    MenueState m_st;
    MaskLook m_look;
    MaskTexts m_texts = MaskTexts::design();
    /// The control's own font: the design font until the first metrics
    /// update hands it the mask font.
    MaskFont m_controlFont{QStringLiteral("MS Sans Serif"), 8.25f, true, false};
    bool m_terminated = false;

    friend struct MenueAccess;
};

}  // namespace zarp::mask
