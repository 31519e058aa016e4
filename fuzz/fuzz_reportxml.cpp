// Report XML files: any bytes are read through the line parser; a report
// that reads is exported again, and the export reads again (so it is a
// well-formed report XML file).
#include "fuzz/ReportHarness.h"

using zarp::fuzz::ReportHarness;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QString in = zarp::fuzz::writeInput(QStringLiteral("in.xml"), data, size);
    const QString out = zarp::fuzz::workDir() + QStringLiteral("/out.xml");
    {
        ReportHarness h;
        if (h.engine.xmllesen(in) != -1 || !h.typ.bericht())
            return 0;
        if (!h.engine.SaveXml(out))
            zarp::fuzz::fail("a report read from XML cannot be exported");
    }
    ReportHarness again;
    if (again.engine.xmllesen(out) != -1)
        zarp::fuzz::fail("an export does not read again", QString::fromUtf8(zarp::fuzz::readFile(out)));
    return 0;
}
