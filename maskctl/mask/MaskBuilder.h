#pragma once

#include "maskctl/mask/EinPosi.h"
#include "maskctl/mask/Feld.h"
#include "maskctl/mask/MaskBuilderState.h"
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
    /// The page's save gestures (a drop on the page area, a double click on
    /// a page frame) go through here: refused in the start mask, while
    /// read-only and while locked.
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
