#pragma once

#include <QString>

#include <cstdint>
#include <map>

namespace zarp::control {

/// Place and size of one child of the report control's surface in twips,
/// relative to the client area of its container.
struct TwipsRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool visible = true;

    bool operator==(const TwipsRect&) const = default;
};

/// The arrangement of the report control's surface without widgets: the
/// characteristic text strip across the top, the part-report bar below it, the
/// form view with the graph frame to its right, the mask filling the rest
/// and the splitter between form view and mask. Every size is in twips;
/// the widget layer maps them onto its children (15 twips per pixel).
///
/// Children are named as on the control's surface ("PaSpec", "fraData",
/// "fraForm", "picFormular", "vmsDialog", "imgSplitter", ...). Children of
/// the form view are relative to it; children of the part-report bar too.
class ControlLayout {
public:
    ControlLayout();

    // --- inputs the control sets ---
    bool formClosed = false;     ///< the form view is folded away
    bool formControls = false;   ///< strip and form view shown (ShowFormControls)
    bool grafikAn = false;       ///< the graph frame beside the form view is on
    bool vorschau = false;       ///< an attachment preview replaces the form view
    bool standAlone = false;     ///< desktop mode (page buttons hidden)

    /// The control's own size as the host gave it (the pass enlarges it).
    void setControlSize(int32_t width, int32_t height);
    int32_t controlWidth() const { return m_width; }
    int32_t controlHeight() const { return m_height; }

    /// The layout pass: enlarges the control to at least 5000 x 5000 and
    /// places strip, bars, form view, mask, splitter, attachment label and
    /// (while shown) the preview frame.
    void pass();
    /// The form view height (fraForm) kept between passes.
    int32_t formHeight() const { return rect(QStringLiteral("fraForm")).height; }
    void setFormHeight(int32_t h) { m_rects[QStringLiteral("fraForm")].height = h; }

    /// Places strip, bars, form view, mask and splitter below the strip
    /// again (what the strip's paint does after it drew its texts).
    void placeBelowStrip();

    // --- the splitter drag ---
    /// Mouse down on the splitter: the grey bar takes its place.
    void splitterDown();
    /// Mouse move y (relative to the splitter's top) while dragging; the bar
    /// keeps 2000 twips from the top and the bottom.
    void splitterMove(int32_t y);
    bool splitterActive() const { return m_splitterActive; }
    /// Ends the drag: hides the bar and answers its top.
    int32_t splitterUp();
    /// Puts the grey bar at y without the margins (formminhoehe).
    void setSplitterTop(int32_t y) { m_rects[QStringLiteral("picSplitter")].top = y; }

    /// The form view height that a splitter released at t gives (t minus
    /// the heights of bar and strip), rounded; 0 or less closes the view.
    int32_t formHeightFor(double t) const;

    /// A child's place; a child never placed answers an empty rectangle.
    TwipsRect rect(const QString& name) const;
    /// Sets a child's design size (tests and the widget layer).
    void setRect(const QString& name, const TwipsRect& r) { m_rects[name] = r; }

private:
    TwipsRect& at(const char* name) { return m_rects[QString::fromLatin1(name)]; }
    int32_t get(const char* name, int32_t TwipsRect::* field) const { return rect(QString::fromLatin1(name)).*field; }
    void layoutSpecStrip();
    void layoutFrames();
    void layoutFormView();
    void placePreview();

    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_splitterActive = false;
    std::map<QString, TwipsRect> m_rects;
};

}  // namespace zarp::control
