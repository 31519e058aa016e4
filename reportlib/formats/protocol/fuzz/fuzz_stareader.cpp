// STA measuring protocols: any bytes, read by the public STA reader into a
// part report's symbol order.
#include "fuzz/FuzzEnv.h"
#include "reportlib/formats/protocol/fuzz/ProtocolReaderHarness.h"
#include "reportlib/formats/protocol/clsMessProtokollImpSTA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QString file = zarp::fuzz::writeInput(QStringLiteral("protocol.sta"), data, size);
    auto reader = zarp::protocol::clsMessProtokollImpSTA::staticClassInfo().create();
    zarp::protocol::fuzzing::importTwice(*reader, file, false);
    return 0;
}
