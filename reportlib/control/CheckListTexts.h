#pragma once

#include "platform/text/ResourceModule.h"
#include "reportlib/foundation/frmMerkKopie.h"

namespace zarp::control {

/// The captions of the check list "Accept characteristics" in the report
/// library's texts: the Excel take-over and the test-plan exchange show it.
inline foundation::frmMerkKopie::Beschriftung checkListTexts()
{
    using platform::ResourceModule::ResText;
    // Caption, "< &Back", "&Accept", "Cancel", "Export", "Import".
    return {ResText(1140), ResText(2111), ResText(1048), ResText(1017), ResText(2131), ResText(2141)};
}

}  // namespace zarp::control
