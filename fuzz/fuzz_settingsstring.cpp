// The settings string a host hands the settings control (AddInst): any
// text is read into the pages, and the string the control builds from them
// (what Save sends back) reads into the same pages again, so that it
// builds the same string a second time.
#include "fuzz/FuzzEnv.h"

#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/settings/ZarpInst.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zarp;
    if (!fuzz::begin(size, foundation::resetLibraryState))
        return -1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first byte chooses between the desktop and a host.
    model::controlSession().StandAlone = size > 0 && (data[0] & 1);
    const auto built = [](const QString& s) {
        auto c = std::make_shared<settings::ZarpInst>();
        c->AddInst(s);
        return c->ErzeugeInstStr();
    };
    const QString once = built(text);
    const QString twice = built(once);
    if (twice != once)
        fuzz::fail("the built settings string reads back differently", once + QStringLiteral(" -> ") + twice);
    return 0;
}
