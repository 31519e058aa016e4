#pragma once

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/DialogControl.h"

namespace zarp::exports::dialog {

/// Selects entry index of a list control (its text follows); an entry
/// that is not there is ignored.
inline void waehle(foundation::DialogControl& list, int index)
{
    if (index < 0 || index >= list.items.size())
        return;
    list.index = index;
    list.text = list.items.at(index);
}

/// A refused OK: text nText with the critical icon through the dialog's
/// prompter; the dialog stays open.
inline void verweigert(platform::Prompter& prompter, int nText)
{
    prompter.message(platform::ResourceModule::ResText(nText), common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                     platform::Prompter::Icon::Critical);
}

}  // namespace zarp::exports::dialog
