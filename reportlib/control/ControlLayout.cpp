#include "reportlib/control/ControlLayout.h"

#include <algorithm>
#include <cmath>

namespace zarp::control {

namespace {

constexpr int32_t kMinSize = 5000;
constexpr int32_t kSplitterMargin = 2000;
constexpr int32_t kGraphFrameWidth = 2775;
constexpr int32_t kGraphTabWidth = 3000;

}  // namespace

ControlLayout::ControlLayout()
{
    // Design sizes the layout keeps.
    at("PaSpec") = {0, 0, 0, 735};
    at("Bild") = {0, 0, 0, 855, false};
    at("fraGraf") = {0, 1080, kGraphFrameWidth, 2295};
    at("TabGraf") = {0, 240, kGraphTabWidth, 735};
    at("fraData") = {0, 735, 0, 615};
    at("ImportPrgbar") = {9720, 150, 1335, 255, false};
    at("fraForm") = {0, 1350, 0, 2500};
    at("imgSplitter") = {0, 0, 0, 100};
    at("picSplitter") = {0, 0, 0, 80, false};
    at("frameZeichnung") = {0, 0, 0, 0, false};
    at("btnVorschauClose") = {0, 0, 255, 195};
    at("frmDesigner") = {0, 0, 3135, 3255, false};
    at("lblCADZeichnung") = {0, 0, 0, 195, false};
}

TwipsRect ControlLayout::rect(const QString& name) const
{
    const auto it = m_rects.find(name);
    return it == m_rects.end() ? TwipsRect{0, 0, 0, 0, false} : it->second;
}

void ControlLayout::setControlSize(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
}

void ControlLayout::pass()
{
    // Never smaller than 5000 x 5000 twips, however small the host makes it.
    m_width = std::max(m_width, kMinSize);
    m_height = std::max(m_height, kMinSize);
    // The page buttons are not offered on the desktop.
    if (standAlone) {
        at("btnPageUp").visible = false;
        at("btnPageDown").visible = false;
    }
    layoutSpecStrip();
    layoutFrames();
    at("picFormular").visible = true;
    // Attachment label and toolbar right of the progress bar, or 2000 twips
    // from the data frame's right end when that lies further right.
    const TwipsRect prg = rect(QStringLiteral("ImportPrgbar"));
    const int32_t x = prg.left + prg.width + 300;
    TwipsRect& label = at("lblAnhang");
    label.left = std::max(x, get("fraData", &TwipsRect::width) - 2000);
    at("toolbarAnhang").left = label.left - 700;
    // The attachment preview covers the form view while it is open.
    if (vorschau)
        placePreview();
}

void ControlLayout::layoutSpecStrip()
{
    const int32_t wc = m_width;
    at("Bild").width = int32_t(wc * 0.25);
    // The graph tabs at the strip's right end, as wide as the last pass
    // made them.
    TwipsRect& spec = at("PaSpec");
    TwipsRect& tab = at("TabGraf");
    spec.left = 0;
    spec.width = wc - tab.width;
    tab.left = spec.left + spec.width;
    tab.height = spec.height;
    // The value chart and the sketch on the tab strip's client area.
    const TwipsRect client{tab.left + 45, tab.top + 330, std::max(0, tab.width - 90), std::max(0, tab.height - 375)};
    for (const char* name : {"picGraf", "picSkizze"}) {
        TwipsRect& r = at(name);
        const bool shown = r.visible;
        r = client;
        r.visible = shown;
    }
}

void ControlLayout::layoutFrames()
{
    const int32_t w = m_width;
    TwipsRect& graf = at("fraGraf");
    TwipsRect& tab = at("TabGraf");
    // A report type with graph gets the frame back at its design width;
    // one without has no room for it.
    if (grafikAn) {
        tab.width = kGraphTabWidth;
        if (graf.width == 0)
            graf.width = kGraphFrameWidth;
    } else {
        graf.width = 0;
        tab.width = 0;
    }
    // Without the form controls only the mask is shown.
    TwipsRect& data = at("fraData");
    TwipsRect& form = at("fraForm");
    graf.visible = formControls && grafikAn;
    data.visible = formControls;
    form.visible = formControls && !vorschau;
    // Frames and the strip PaSpec start at the left edge, the strip at the
    // top over the full width.
    graf.left = data.left = form.left = 0;
    TwipsRect& spec = at("PaSpec");
    spec.left = 0;
    spec.top = 0;
    spec.width = w;
    spec.visible = formControls;
    // A form view the user closed keeps no height.
    if (formClosed)
        form.height = 0;
    // The form view takes the width the graph frame leaves, the graph frame
    // stands right of it.
    form.width = w - graf.width;
    graf.left = form.left + form.width;
    data.width = w;
    placeBelowStrip();
    layoutFormView();
    // The form designer in the top right corner, level with the graph tabs.
    TwipsRect& designer = at("frmDesigner");
    designer.left = w - designer.width;
    designer.top = tab.top;
}

void ControlLayout::placeBelowStrip()
{
    const TwipsRect& spec = at("PaSpec");
    TwipsRect& data = at("fraData");
    TwipsRect& form = at("fraForm");
    // Data frame under the strip, form view under the data frame.
    data.top = spec.top + spec.height;
    data.width = m_width;
    form.top = data.top + data.height;
    // The mask 100 twips below the form view down to the bottom.
    TwipsRect& mask = at("vmsDialog");
    mask.left = 0;
    mask.top = form.top + form.height + 100;
    mask.width = m_width;
    mask.height = m_height - form.top - form.height - 100;
    // The splitter on the 100 twips between.
    TwipsRect& splitter = at("imgSplitter");
    splitter.left = 0;
    splitter.top = mask.top - 100;
    splitter.width = mask.width;
    splitter.height = 100;
}

void ControlLayout::layoutFormView()
{
    const TwipsRect& form = at("fraForm");
    const int32_t a = form.width - 20;
    const int32_t h = form.height;
    auto place = [this](const char* name, int32_t l, int32_t t, int32_t wi, int32_t he) {
        TwipsRect& r = at(name);
        r.left = l;
        r.top = t;
        r.width = wi;
        r.height = he;
    };
    place("picFormular", 100, 200, a - 400, h - 400);
    place("btnClose", a - 200, 110, 200, 200);
    place("scrFormScroll", a - 210, 310, 200, h - 330);
    place("scrFormHor", 0, h - 200, a - 200, 200);
}

void ControlLayout::placePreview()
{
    const TwipsRect form = rect(QStringLiteral("fraForm"));
    TwipsRect& frame = at("frameZeichnung");
    frame.top = form.top + 200;
    frame.left = get("picFormular", &TwipsRect::left);
    frame.height = form.height - 300;
    frame.width = form.width;
    frame.visible = true;
    TwipsRect& view = at("picVorschau");
    view.height = frame.height - 200;
    view.width = frame.width - 200;
    view.left = frame.left + 100;
    view.top = frame.top + get("btnVorschauClose", &TwipsRect::height);
    view.visible = true;
    TwipsRect& close = at("btnVorschauClose");
    close.left = view.left + view.width - 350;
    close.top = frame.top;
    at("lblCADZeichnung").top = frame.top - 200;
}

void ControlLayout::splitterDown()
{
    const TwipsRect s = rect(QStringLiteral("imgSplitter"));
    m_rects[QStringLiteral("picSplitter")] = {s.left, s.top, s.width, s.height - 20, true};
    m_splitterActive = true;
}

void ControlLayout::splitterMove(int32_t y)
{
    if (!m_splitterActive)
        return;
    int32_t t = get("imgSplitter", &TwipsRect::top) + y;
    if (t < kSplitterMargin)
        t = kSplitterMargin;
    if (t > m_height - kSplitterMargin)
        t = m_height - kSplitterMargin;
    at("picSplitter").top = t;
}

int32_t ControlLayout::splitterUp()
{
    TwipsRect& bar = at("picSplitter");
    bar.visible = false;
    m_splitterActive = false;
    return bar.top;
}

int32_t ControlLayout::formHeightFor(double t) const
{
    return int32_t(std::nearbyint(t - get("fraData", &TwipsRect::height) - get("PaSpec", &TwipsRect::height)));
}

}  // namespace zarp::control
