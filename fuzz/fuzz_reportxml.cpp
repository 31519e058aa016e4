// Report XML files: any bytes are read through the line parser; a report
// that reads is exported again, and the export is a report XML file that
// reads.
#include "fuzz/ReportHarness.h"

#include "reportlib/model/ReportXml.h"

using zarp::fuzz::ReportHarness;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > zarp::fuzz::kMaxInput)
        return -1;
    zarp::fuzz::initialise();
    const QString in = zarp::fuzz::writeInput(QStringLiteral("in.xml"), data, size);
    const QString out = zarp::fuzz::workDir() + QStringLiteral("/out.xml");
    {
        ReportHarness h;
        if (h.engine.xmllesen(in) != -1 || !h.typ.bericht())
            return 0;
        if (!h.engine.SaveXml(out))
            zarp::fuzz::fail("a report read from XML cannot be exported");
    }
    QDomDocument dom;
    if (!zarp::model::ReportXml::parse(zarp::fuzz::readFile(out), dom))
        zarp::fuzz::fail("an export is no well-formed report XML file", QString::fromUtf8(zarp::fuzz::readFile(out)));
    ReportHarness again;
    if (again.engine.xmllesen(out) != -1)
        zarp::fuzz::fail("an export does not read again", QString::fromUtf8(zarp::fuzz::readFile(out)));
    return 0;
}
