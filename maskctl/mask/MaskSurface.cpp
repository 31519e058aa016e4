/*
 * Maps the mask's control arrays to type names and runs the headless surface, where controls exist
 * only as objects in a map keyed by array and index. Loaded controls belong to that map, and
 * callers get plain pointers that end with unload. Each control points back to its surface, so
 * taking the focus there updates the surface's focus pointer.
 */
#include "maskctl/mask/MaskSurface.h"

namespace zarp::mask {

QString maskArrayTypeName(MaskArray array)
{
    switch (array) {
    case MaskArray::txtEingabeU:
    case MaskArray::txtMemo:
    case MaskArray::txtDisplay:
        return QStringLiteral("CtrlTextbox");
    case MaskArray::picBox:
    case MaskArray::picStrich:
        return QStringLiteral("PictureBox");
    case MaskArray::lblLabel:
    case MaskArray::lblDisplay:
        return QStringLiteral("Label");
    case MaskArray::btnKata:
    case MaskArray::btnKalender:
    case MaskArray::btnComm:
        return QStringLiteral("CommandButton");
    case MaskArray::grdScroll:
        return QStringLiteral("MSHFlexGrid");
    }
    // Reached only by a value outside the enumerators; the result is then a null string.
    return {};
}

MaskControl* HeadlessSurface::load(MaskArray array, int16_t index)
{
    // The templates' heights as designed: separator lines 240 (their caption fits), grids 1500.
    const int32_t height = array == MaskArray::picStrich ? 240 : array == MaskArray::grdScroll ? 1500 : 285;
    auto& slot = m_controls[{array, index}];
    slot = std::make_unique<HeadlessControl>(maskArrayTypeName(array), height);
    slot->owner = this;
    return slot.get();
}

void HeadlessSurface::unload(MaskArray array, int16_t index)
{
    const auto it = m_controls.find({array, index});
    if (it == m_controls.end())
        return;
    // The erase below destroys the control, so a focus pointer to it must be cleared first.
    if (focus == it->second.get())
        focus = nullptr;
    m_controls.erase(it);
}

void HeadlessControl::focused()
{
    ++m_focusCalls;
    if (owner)
        owner->focus = this;
}

HeadlessControl* HeadlessSurface::at(MaskArray array, int16_t index) const
{
    const auto it = m_controls.find({array, index});
    return it == m_controls.end() ? nullptr : it->second.get();
}

}  // namespace zarp::mask
