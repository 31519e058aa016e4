// Measuring-protocol definitions ("messprotokol.txt" in the report
// library's folder): any bytes, read as the control reads that file, go line
// by line through the report control's AddMessProtokoll.
#include "fuzz/FuzzEnv.h"

#include "platform/text/TextFile.h"
#include "reportlib/control/ZarpMess.h"
#include "common/modTextFile.h"
#include "reportlib/model/MessProtokollDefinitionen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QString file = zarp::fuzz::writeInput(QStringLiteral("messprotokol.txt"), data, size);
    zarp::control::ZarpMess control(nullptr, nullptr);
    auto stream = zarp::common::modTextFile::OpenTextFileForReading(file);
    int names = 0;
    while (!stream->AtEndOfStream()) {
        const QString line = stream->ReadLine();
        if (line.startsWith(u'#'))
            continue;
        if (line.contains(u"NAME="))
            ++names;
        control.AddMessProtokoll(line);
    }
    stream->Close();
    // One entry per NAME= line after the construction's entry 0.
    const auto& defs = control.messProtokolle();
    if (defs.Typen().size() != 1 + names || defs.Anzahl() != names)
        zarp::fuzz::fail("protocol types", QString::number(defs.Typen().size()));
    // Every type's column map ends with its spare slot.
    for (const auto& typ : defs.Typen())
        if (typ->GetMessProtData(typ->UboundMessProtData()) != nullptr)
            zarp::fuzz::fail("column map", typ->m_sName);
    control.UserControl_Terminate();
    return 0;
}
