/*
 * Computes where the explorer's parts stand from the control's size and the splitter's position. A
 * resize and the end of a drag both go through sizeControls, which places everything around one
 * clamped position. During a drag only picSplitter moves; imgSplitter keeps its place until
 * splitterUp passes the bar's left edge on.
 */
#include "reportlib/settings/ExplorerLayout.h"

#include <algorithm>
#include <cmath>

namespace zarp::settings {

namespace {
// The toolbar's height counts also while it is hidden: the parts below do
// not move up when a host hides it.
constexpr int32_t kToolbarHeight = 390;
constexpr int32_t kMinWidth = 3000;
// The splitter keeps this much of the control on either side.
constexpr int32_t kSplitterMargin = 1500;
constexpr int32_t kDragMargin = 500;

// A negative measure cannot be set; that one step is left out.
void setIfValid(int32_t& field, int32_t value)
{
    if (value >= 0)
        field = value;
}
}  // namespace

// Each name that sizeControls uses is entered here. at() would add an empty rectangle for a
// missing name, while part() throws on one.
ExplorerLayout::ExplorerLayout()
{
    at("sbStatusBar") = {0, 0, m_width, kToolbarHeight};
    at("lblTitle(0)") = {0, 0, 2010, 270};
    at("lblTitle(1)") = {2040, 0, 3210, 270};
    at("tvTreeView") = {0, 480, 2010, 5400};
    at("lvListView") = {2040, 480, 3615, 5415};
    at("imgSplitter") = {2160, 720, 180, 7935};
    at("picSplitter") = {0, 0, 72, 4800};
    at("pgProgressbar") = {120, 5760, 1935, 255};
    at("lblToDo") = {2280, 5760, 5415, 255};
    at("cmdEnter") = {1080, 3960, 75, 195};
}

void ExplorerLayout::resize(int32_t width, int32_t height)
{
    m_width = std::max(width, kMinWidth);
    m_height = height;
    at("sbStatusBar").width = m_width;
    // The stored position is the clamped one, so a splitter pushed left by a narrow control stays
    // there: at 5000, a width of 4000 moves it to 2500, and a later width of 9000 leaves it at
    // 2500.
    float x = float(part(QStringLiteral("imgSplitter")).left);
    sizeControls(x);
}

void ExplorerLayout::sizeControls(float& x)
{
    // The width is at least 3000, so the two limits can meet at 1500 but never cross.
    if (x < kSplitterMargin)
        x = kSplitterMargin;
    if (x > m_width - kSplitterMargin)
        x = float(m_width - kSplitterMargin);
    const auto pos = int32_t(std::lround(x));
    Rect& bar = at("pgProgressbar");
    Rect& tree = at("tvTreeView");
    Rect& handle = at("imgSplitter");
    Rect& list = at("lvListView");
    Rect& title0 = at("lblTitle(0)");
    Rect& title1 = at("lblTitle(1)");
    Rect& count = at("lblToDo");

    bar.left = 0;
    tree.left = 0;
    setIfValid(tree.width, pos);
    handle.left = pos;
    list.left = pos + 40;
    // Needs the tree's new width. With width 9285 and position 2160 the list starts at 2200 and is
    // 9285 - 2300 = 6985 wide.
    setIfValid(list.width, m_width - (tree.width + 140));

    setIfValid(title0.width, tree.width);
    title1.left = list.left + 20;
    setIfValid(title1.width, list.width - 40);
    list.top = tree.top;
    count.height = bar.height;

    bar.top = m_height - kToolbarHeight - bar.height - 50;
    // Below a control height of 745 (with a bar 255 high) this is negative and the tree keeps its
    // former height; the list and the handle copy it further down, so the three stay equal.
    setIfValid(tree.height, bar.top - 50);
    bar.width = tree.width;
    count.left = list.left;
    count.width = list.width;
    count.top = bar.top;
    list.height = tree.height;
    handle.top = tree.top;
    handle.height = tree.height;
}

void ExplorerLayout::splitterDown()
{
    const Rect& handle = part(QStringLiteral("imgSplitter"));
    Rect& drag = at("picSplitter");
    drag.left = handle.left;
    drag.top = handle.top;
    drag.width = handle.width / 2;
    setIfValid(drag.height, handle.height - 20);
    m_dragBar = true;
    m_moving = true;
}

void ExplorerLayout::splitterMove(float x)
{
    if (!m_moving)
        return;
    // x counts from the resting handle, not from the last move, so repeated moves do not add up.
    const int32_t left = part(QStringLiteral("imgSplitter")).left + int32_t(std::lround(x));
    at("picSplitter").left = std::clamp(left, kDragMargin, std::max(kDragMargin, m_width - kDragMargin));
}

int32_t ExplorerLayout::splitterUp()
{
    const int32_t left = part(QStringLiteral("picSplitter")).left;
    float x = float(left);
    sizeControls(x);
    m_dragBar = false;
    m_moving = false;
    return left;
}

}  // namespace zarp::settings
