// Q-DAS transfer files (DFQ): any bytes, read by the public DFQ reader into
// a part report's symbol order; the report type switches the values to
// "ist2" for some inputs.
#include "fuzz/FuzzEnv.h"
#include "reportlib/formats/protocol/fuzz/ProtocolReaderHarness.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/formats/protocol/clsMessProtokollImpDFQ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    zarp::foundation::lib<zarp::foundation::ReportTypeSettings>().AktBerTyp = size % 2 ? QStringLiteral("VDA25P") : QStringLiteral("vda25");
    zarp::foundation::lib<zarp::foundation::HostModes>().ArbeitsModus = int16_t(size % 3 == 0);
    const QString file = zarp::fuzz::writeInput(QStringLiteral("protocol.dfq"), data, size);
    auto reader = zarp::protocol::clsMessProtokollImpDFQ::staticClassInfo().create();
    zarp::protocol::fuzzing::importTwice(*reader, file, true);
    return 0;
}
