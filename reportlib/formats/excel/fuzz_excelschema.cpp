// The Excel exchange schemas ("excelimp", "excelexp" or the host's lines):
// every input line goes through the schema reader as one line; then the
// look-ups run. A template on offer is always a plain name of the template
// folder.
#include "fuzz/FuzzEnv.h"

#include "reportlib/formats/excel/ExcelSchemaReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zarp;
    if (!fuzz::begin(size))
        return -1;
    model::ExcelSchemaReader reader;
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    for (const QString& line : lines)
        (void)reader.AddZeile(line);
    for (int16_t i = 1; i <= reader.anzSchemas(); ++i)
        if (!reader.schema(i))
            fuzz::fail("a counted schema is missing");
    for (int16_t i = 1; i <= reader.anzTypBloecke(); ++i)
        if (!reader.typBlock(i))
            fuzz::fail("a counted report-type block is missing");
    for (const QString& wish : {QString(), lines.value(0)}) {
        const auto offer = reader.exportVorlagen(wish);
        if (wish.isEmpty() && offer.namen.size() != offer.positionen.size())
            fuzz::fail("templates and positions differ in number");
        for (int16_t position : offer.positionen) {
            const auto schema = reader.schema(position);
            if (!schema || !model::ExcelSchemaReader::istEinfacherVorlagenName(schema->m_sVorlageDatei))
                fuzz::fail("a template on offer is no plain name", schema ? schema->m_sVorlageDatei : QString());
        }
    }
    for (const QString& line : lines.mid(0, 8))
        (void)reader.SchemaTeilberichtNr(line, line.section(u'^', 0, 0));
    reader.clear();
    return 0;
}
