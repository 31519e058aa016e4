#pragma once

#include "common/ui/FormSprache.h"

#include <QString>

namespace zarp::printform::forms {

/// Stores a text number in a widget's tag (and its tool tip) for the
/// translation of the form when it loads.
template <class W>
W* tagged(W* w, int tag, int toolTip = 0)
{
    w->setProperty(foundation::ResourceModule::kTagProperty, QString::number(tag));
    if (toolTip > 0)
        w->setToolTip(QString::number(toolTip));
    return w;
}

}  // namespace zarp::printform::forms
