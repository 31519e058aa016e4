// Report-type files (daten\<key>.zrp): any bytes become the type file of a
// report type that is then opened, with its mask, forms and languages.
#include "fuzz/ReportHarness.h"

#include "platform/text/TextFile.h"

using zarp::fuzz::ReportHarness;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    zarp::fuzz::writeInput(QStringLiteral("install/daten/fuzztyp.zrp"), data, size);
    ReportHarness h;
    h.typ.setBerichtstyp(QStringLiteral("fuzztyp"));
    // What the control asks of an opened type.
    (void)h.typ.berichtstyp();
    (void)h.typ.InitState();
    return 0;
}
