// IGES drawings: any bytes, read by the IGES reader as the IGES import reads
// a drawing, with and without every note taken. A failure ends the import
// as a runtime error; the records kept keep the open-slot convention.
#include "fuzz/FuzzEnv.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "platform/cad/formats/IgesFormat.h"
#include "reportlib/formats/cad/iges/clsIGES.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QString file = zarp::fuzz::writeInput(QStringLiteral("drawing.igs"), data, size);
    for (const bool alleTexte : {false, true}) {
        zarp::cadimport::clsIGES reader(zarp::platform::Prompter::installed(), zarp::cadimport::IgesImportOptions{alleTexte});
        try {
            reader.IGES_Import(zarp::vb::Variant(file));
        } catch (const zarp::vb::VbError&) {
            // The caller reports it; what was taken before stays.
        }
        const auto& records = reader.records();
        const int32_t count = records.top();
        if (count > 32767)
            zarp::fuzz::fail("more records than Count holds", QString::number(count));
        for (int32_t i = 0; i < count; ++i) {
            const zarp::cadimport::clsCADData& r = records.at(i);
            if (r.CharacteristicNumber != i + 1)
                zarp::fuzz::fail("characteristic number", QString::number(r.CharacteristicNumber));
            for (const QString* c : {&r.XKoordinate, &r.YKoordinate})
                if (!c->isEmpty() && !zarp::cad::formats::iges::real(*c))
                    zarp::fuzz::fail("a coordinate that does not read back", *c);
        }
        const zarp::cadimport::clsCADData& open = records.at(count);
        if (!open.EntityNumber.isEmpty() || !open.sollwert.isEmpty() || !open.XKoordinate.isEmpty())
            zarp::fuzz::fail("the open record is not empty");
        const zarp::vb::Variant lines = reader.Zeilenarray();
        if (!lines.isArray() || !lines.array()[int(lines.array().size()) - 1].toString().isEmpty())
            zarp::fuzz::fail("no spare directory line");
    }
    return 0;
}
