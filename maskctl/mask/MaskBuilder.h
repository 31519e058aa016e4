#pragma once

#include "maskctl/mask/EinPosi.h"
#include "maskctl/mask/Feld.h"
#include "maskctl/mask/MaskControl.h"
#include "maskctl/mask/MaskLayout.h"
#include "maskctl/mask/MaskSurface.h"
#include "maskctl/mask/MaskTexts.h"
#include "maskctl/mask/Rek.h"
#include "platform/com/MemberTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zarp::mask {

class Menue;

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

    // Messages fetched by SetLanguage for the command set and the date checks.
    QString m_sTxtMaskeLoeschen, m_sTxtZwischenablage, m_sTxtScrollBereiche, m_sTxtDatumFormat, m_sTxtDatumFalsch,
        m_sTxtTeilberichtLoeschen;
    bool m_bTexteGesetzt = false;
};

/// The mask builder of the mask control: receives the field definitions,
/// keeps the live fields, pages and layout values, and sets up the texts and
/// the look. Field creation, page arrangement and the tab strip join it here.
class MaskBuilder {
public:
    explicit MaskBuilder(Menue& control);

    /// The rows of the members it implements, for the control's table.
    static com::RowList memberRows();

    const MaskBuilderState& state() const { return m_st; }
    const MaskLook& look() const { return m_look; }
    const MaskTexts& texts() const { return m_texts; }
    MaskTexts& texts() { return m_texts; }

    /// Its share of the control's start-up: page frames, scroll records.
    void initialize();
    /// Sets up the look once (on the control's first focus or resize).
    void ensureLook();
    /// Its share of the shutdown.
    void unloadPageFrames();
    void releaseTabCaptions();
    void release();

    void AddMaskPos(const QString& sStr);
    bool ClearMask();
    void setSetPages(const QString& value);
    /// Writes "<install>\tmp\hxmenue.txt" after a design-mode change.
    void WriteLayoutFile();
    /// The mask font; fails before the look is set up.
    void setFontName(const QString& value);
    void setMaskenName(const QString& value);
    void setFeldTabStop(int16_t value);
    void SetLanguage(int32_t nLangNr);
    void setSetModernDesign(bool value);
    /// What toolbar modes 0 and 11 do to the texts of the edit drop-down.
    void applyToolmodeTexts(int16_t mode);

    // --- field creation, page arrangement, pages and focus, scrolling ---

    /// The surface that holds the controls (a headless one until the widget
    /// layer hands in its own); not owned.
    void setSurface(MaskSurface* surface);
    MaskSurface& surface() { return *m_surface; }
    MaskControl* control(MaskArray array, int16_t index) const;
    MaskFrames& frames() { return m_st.frames; }
    const std::shared_ptr<Feld>& feld(int16_t n) const { return m_st.m_aFeld.at(size_t(n)); }
    const std::shared_ptr<Feld>& displayFeld(int16_t n) const { return m_st.m_aDisplayFeld.at(size_t(n)); }
    const EinPosi* posi(int16_t i) const { return i >= 0 && i < m_st.m_nAnzPosi ? m_st.m_aPosi[size_t(i)].get() : nullptr; }
    void setGesperrt(bool value) { m_st.m_bBerichtGesperrt = value; }
    /// The layout measures in effect.
    LayoutMetrics layoutMetrics() const;
    /// Width in twips a field label needs to show `caption` whole (bold for a
    /// mandatory field) in the labels' font: whole pixels and one spare for
    /// rounding the label's place. 0 without a screen to measure on.
    static int32_t captionTwips(const QString& caption, bool bold);

    void CreateFields();
    void ArrangeFields();
    void PageArrangeFields(int16_t& nPage);
    /// What a separator line draws: its kind and caption.
    struct StrichPaint {
        int16_t kind = 0;
        QString caption;
    };
    /// The definition behind separator line Index (through its Tag).
    std::optional<StrichPaint> PaintStrich(int16_t Index) const;

    void tabStrip_Click();
    void TabClick(int16_t& page);
    /// The widget layer's tab strip selected tab nTab (1-based): runs the Click handling.
    void tabSelected(int16_t nTab);
    void SelectPage(int16_t nPage);
    void SelectPrevPage();
    void SelectNextPage();
    bool IstFokusPosi(int16_t nPosi) const;
    void FocusPosi(int16_t nPosi);
    void FocusFirstField(int16_t nFrom);
    void FocusLastField(int16_t nFrom);
    void FocusNextPosi(int16_t nGrid, int16_t nDir);
    /// Tab menu entries 1..6 (shorten, restore, store the tab widths).
    void mnu_tab_Click(int16_t Index);

    void ScrollFieldIntoView(int16_t nField);
    /// The scroll bars' value changed (by the user or by the page logic).
    void scrHor_Change(int32_t value);
    void scrVert_Change(int32_t value);

    bool SetPosiGeometrie(int16_t nKind, int16_t nIndex, int16_t xp, int16_t yp, int16_t nWidth, int16_t nHeight);
    /// The save gestures (a drop on the page area, a double click on a page
    /// frame, Enter and a double click in a grid) go through here: refused
    /// in the start mask, while read-only and while locked.
    bool saveGestureAllowed() const;
    void saveGesture();
    /// Right button on the page background or the tab strip: quit.
    void quitGesture();
    /// Where the save and quit gestures go (field input's DoSave / DoQuit).
    std::function<void()> onSave, onQuit;

private:
    void InitMaskLook();
    void UpdateFontMetrics();
    void SetMenuTexts();

    MaskControl* loadControl(MaskArray array, int16_t index);
    void unloadControls();
    void applyPlacements(int16_t page, const LayoutResult& r);
    /// Focuses live field n (the seam of SetFeldFocusIntern).
    void focusFeld(int16_t n);
    bool feldFocusable(int16_t n) const;
    /// Focuses the first grid of the page shown (a page without fields).
    void focusFirstGridOfPage();

    Menue& m_control;
    MaskBuilderState m_st;
    HeadlessSurface m_headless;
    MaskSurface* m_surface = &m_headless;
    MaskLook m_look;
    MaskTexts m_texts = MaskTexts::design();
    /// The control's own font: the design font until the first metrics
    /// update hands it the mask font.
    MaskFont m_controlFont{QStringLiteral("MS Sans Serif"), 8.25f, true, false};
};

}  // namespace zarp::mask
