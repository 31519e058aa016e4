// Mask files and their definition lines: any bytes become the mask file of
// a small report type, which the report library reads into the mask
// control's calls, and each field-definition line goes through the mask
// control's own line reader.
#include "fuzz/ReportHarness.h"

#include "maskctl/mask/EinPosi.h"
#include "platform/text/TextFile.h"
#include "platform/vb/VbError.h"

using zarp::fuzz::ReportHarness;

namespace {

void writeTypeFile()
{
    static bool written = false;
    if (written)
        return;
    const QString type = QStringLiteral("NAME=FUZZ\r\nTEILBERICHT=Eins\r\nTEILBERICHT=Zwei\r\n"
                                        "KOPFSYM=l_b_nr:Nummer\r\nDIALOG=fuzzmaske.msk\r\n");
    if (!zarp::platform::TextFile::write(zarp::fuzz::installDir() + QStringLiteral("/daten/fuzzmaske.zrp"), type,
                                         zarp::platform::TextEncoding::Ansi))
        zarp::fuzz::fail("cannot write the type file");
    written = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    writeTypeFile();
    const QString path = zarp::fuzz::writeInput(QStringLiteral("install/daten/fuzzmaske.msk"), data, size);
    {
        ReportHarness h;
        h.typ.setBerichtstyp(QStringLiteral("fuzzmaske"));
        (void)h.typ.InitState();
    }

    const auto lines = zarp::platform::TextFile::readLines(path);
    if (!lines)
        zarp::fuzz::fail("cannot read the mask file back");
    for (const QString& line : *lines) {
        const qsizetype at = line.indexOf(QStringLiteral("POSI="));
        if (at < 0)
            continue;
        try {
            const zarp::mask::MaskLineResult r = zarp::mask::parseMaskLine(line.mid(at + 5));
            (void)zarp::mask::layoutLine(r.posi);
        } catch (const zarp::vb::VbError&) {
            // The mask drops such a line.
        }
    }
    return 0;
}
