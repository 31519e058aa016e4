#pragma once

#include "platform/com/SurfaceSlot.h"

#include <QWidget>

namespace zarp::platform {

/// Installs Widget(control, parent) as the surface widget of every control
/// of class Control: made once per control, moved under a new parent when
/// asked for again.
template <class Control, class Widget>
void installSurfaceWidget()
{
    com::SurfaceSlot<Control>::install(
        [](Control& control, QWidget* parent, QWidget* existing) -> QWidget* {
            if (existing) {
                if (parent && existing->parentWidget() != parent)
                    existing->setParent(parent);
                return existing;
            }
            return new Widget(control, parent);
        },
        [](QWidget* w) -> QObject* { return w; });
}

}  // namespace zarp::platform
