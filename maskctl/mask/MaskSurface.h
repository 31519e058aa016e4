#pragma once

#include "maskctl/mask/MaskControl.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace zarp::mask {

/// The control arrays of the mask; element 0 of each is the template,
/// elements from 1 are loaded for the definitions.
enum class MaskArray {
    txtEingabeU,  ///< single-line input (input modes 0 and 2)
    txtMemo,      ///< memo input (input modes 4 and 5)
    picBox,       ///< yes-no box (input mode 1)
    lblLabel,     ///< label of an input field
    btnKata,      ///< catalog button
    btnKalender,  ///< calendar button of a date field
    grdScroll,    ///< characteristic grid
    picStrich,    ///< separator line or picture strip
    lblDisplay,   ///< label of a display field
    txtDisplay,   ///< text of a display field
    btnComm,      ///< command button
};

/// A rectangle in twips.
struct MaskRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const MaskRect&) const = default;
};

/// One of the two scroll bars of the page area.
struct MaskScrollBar {
    MaskRect rect;
    int32_t max = 0;
    int32_t value = 0;
    bool visible = false;
};

/// The frames of the mask's surface as the page logic leaves them (twips,
/// relative to the control; page frames relative to frmPage).
struct MaskFrames {
    /// Inner size of the control.
    int32_t controlWidth = 9600, controlHeight = 7200;
    /// Height of the toolbar below the pages; 0 while it is hidden.
    int32_t toolbarHeight = 0;
    /// Top of the tab strip's client area (the height of the tab row) and
    /// the strip's border on the other sides.
    int32_t tabHeaderHeight = 375, tabBorder = 30;

    MaskRect tabStrip;
    bool tabStripVisible = false;
    MaskRect frmPage;
    bool frmPageVisible = false;
    std::array<MaskRect, 201> frmSeite{};
    std::array<bool, 201> frmSeiteVisible{};
    /// The page frame in front.
    int16_t frontPage = 0;
    MaskScrollBar scrHor, scrVert;
    /// Set while the scroll bars' value changes come from the page logic.
    bool settingScroll = false;

    /// The tab strip's client area in control coordinates.
    MaskRect tabClient() const
    {
        return {tabStrip.left + tabBorder, tabStrip.top + tabHeaderHeight, std::max(tabStrip.width - 2 * tabBorder, 0),
                std::max(tabStrip.height - tabHeaderHeight - tabBorder, 0)};
    }
};

/// The surface that holds the mask's controls: the widget layer on screen,
/// a headless surface in tests and benchmarks. Loaded controls belong to
/// the surface; the mask logic keeps plain pointers until it unloads them.
class MaskSurface {
public:
    virtual ~MaskSurface() = default;

    /// Loads element index of an array (invisible, as its template); null
    /// when it cannot be loaded.
    virtual MaskControl* load(MaskArray array, int16_t index) = 0;
    virtual void unload(MaskArray array, int16_t index) = 0;
    /// The frames, tab strip or scroll bars changed.
    virtual void framesChanged(const MaskFrames&) {}
    /// The tab strip was shown again with its selected tab.
    virtual void selectTab(int16_t) {}
    /// Focus to a scroll bar (the page logic hands it the focus when it shows one).
    virtual void focusScrollBar(bool /*vertical*/) {}
    /// A page's controls are being placed (true) or placed (false). A
    /// surface may make the widgets shown meanwhile only at the end, each
    /// with everything set on it, instead of changing it at every setting.
    virtual void placing(bool) {}
    /// While on, controls unloaded keep their widgets for a mask built
    /// again from the same definition (parked, out of the widget tree).
    virtual void parkUnloaded(bool) {}
    /// The mask about to be built is the parked one's (true): its controls
    /// take their parked widgets, reset to new; false releases them.
    virtual void reuseParked(bool) {}
};

/// A control without a widget: it keeps what is set on it. The headless
/// surface makes these; tests read them back.
class HeadlessSurface;

class HeadlessControl : public MaskControl {
public:
    explicit HeadlessControl(QString type, int32_t height = 285) : m_type(std::move(type)), m_height(height) {}

    QString typeName() const override { return m_type; }
    bool setText(const QString& s) override { return m_text = s, true; }
    std::optional<QString> text() const override { return m_text; }
    bool setCaption(const QString& s) override { return m_caption = s, true; }
    bool setMaxLength(int32_t n) override { return m_maxLength = n, true; }
    bool setTag(const QString& s) override { return m_tag = s, true; }
    std::optional<QString> tag() const override { return m_tag; }
    bool setPicture(const MaskPicture& p) override { return m_picture = p, true; }
    bool setMultiLine(bool b) override { return m_multiLine = b, true; }
    bool setWordWrap(bool b) override { return m_wordWrap = b, true; }
    bool setKeepAlive(bool b) override { return m_keepAlive = b, true; }
    bool setLeft(int32_t v) override { return m_left = v, true; }
    bool setTop(int32_t v) override { return m_top = v, true; }
    bool setWidth(int32_t v) override { return m_width = v, true; }
    bool setHeight(int32_t v) override { return m_height = v, true; }
    std::optional<int32_t> top() const override { return m_top; }
    std::optional<int32_t> height() const override { return m_height; }
    bool setTabIndex(int32_t v) override { return m_tabIndex = v, true; }
    std::optional<MaskFont> font() const override { return m_font; }
    bool setFont(const MaskFont& f) override { return m_font = f, true; }
    bool setForeColor(int32_t c) override { return m_foreColor = c, true; }
    bool setBackColor(int32_t c) override { return m_backColor = c, true; }
    std::optional<bool> enabled() const override { return m_enabled; }
    std::optional<bool> visible() const override { return m_visible; }
    bool setEnabled(bool b) override { return m_enabled = b, true; }
    bool setVisible(bool b) override { return m_visible = b, true; }
    bool setContainer(int16_t p) override { return m_container = p, true; }
    bool setFocus() override { return focused(), true; }
    bool setFocus1() override { return focused(), true; }

    QString m_type, m_text, m_caption, m_tag;
    int32_t m_maxLength = 0, m_left = 0, m_top = 0, m_width = 1200, m_height = 285, m_tabIndex = 0;
    int32_t m_foreColor = 0, m_backColor = 0;
    MaskFont m_font;
    MaskPicture m_picture;
    bool m_enabled = true, m_visible = false;
    bool m_multiLine = false, m_wordWrap = false, m_keepAlive = false;
    int16_t m_container = 0;
    int m_focusCalls = 0;
    HeadlessSurface* owner = nullptr;

private:
    void focused();
};

/// A surface of headless controls.
class HeadlessSurface : public MaskSurface {
public:
    MaskControl* load(MaskArray array, int16_t index) override;
    void unload(MaskArray array, int16_t index) override;
    void framesChanged(const MaskFrames& f) override { frames = f; }

    HeadlessControl* at(MaskArray array, int16_t index) const;
    size_t loadedCount() const { return m_controls.size(); }
    MaskFrames frames;
    /// The control that was focused last.
    HeadlessControl* focus = nullptr;

private:
    std::map<std::pair<MaskArray, int16_t>, std::unique_ptr<HeadlessControl>> m_controls;
};

/// The type name of the controls of an array ("CtrlTextbox", "Label", ...).
QString maskArrayTypeName(MaskArray array);

}  // namespace zarp::mask
