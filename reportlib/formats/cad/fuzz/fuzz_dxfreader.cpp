// The DXF reader: any bytes, read as a drawing file, with the texts of each
// block joined and with every text kept apart. A file it cannot read fails
// with a runtime error the import reports; anything else gives records
// whose every field can be read.
#include "fuzz/FuzzEnv.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"

namespace {

/// The number of records, or -1 when the file was refused.
int importWith(const QString& file, zarp::cadimport::DxfSwitches switches)
{
    zarp::cadimport::clsDXF reader(zarp::platform::Prompter::installed(), switches);
    try {
        if (!reader.DXF_Import(file))
            return -1;
    } catch (const zarp::vb::VbError&) {
        return -1;
    }
    const int n = reader.Count();
    for (int i = 0; i <= n; ++i) {
        const zarp::vb::Variant index{int32_t(i)};
        if (reader.boxwidth(index) != QString::number(reader.sollwert(index).size()))
            zarp::fuzz::fail("boxwidth is not the length of the nominal text");
        if (i == n && !(reader.XKoordinate(index).isEmpty() && reader.sollwert(index).isEmpty()))
            zarp::fuzz::fail("the open record is not empty");
        const QString unit = reader.Einheit(index);
        if (i < n && !unit.isEmpty() && unit != u"mm" && unit != u"°")
            zarp::fuzz::fail("unit", unit);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QString file = zarp::fuzz::writeInput(QStringLiteral("drawing.dxf"), data, size);
    const int joined = importWith(file, {true, false});
    const int apart = importWith(file, {false, true});
    // A block gives one record for all its texts, or one per text.
    if ((joined < 0) != (apart < 0) || apart < joined)
        zarp::fuzz::fail("records joined and apart", QStringLiteral("%1 %2").arg(joined).arg(apart));
    return 0;
}
