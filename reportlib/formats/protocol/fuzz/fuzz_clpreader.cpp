// CLP measuring protocols: any bytes, read by the CLP reader with the
// definitions of the sample installation (the CLP type's column map) and,
// for every other input, with write mode 2 (the first measured part only).
#include "fuzz/FuzzEnv.h"

#include "reportlib/formats/protocol/clsMessProtokollImpCLP.h"
#include "reportlib/model/MessProtokollDefinitionen.h"

#include <QFile>

namespace {

zarp::model::MessProtokollDefinitionen definitions(bool firstPartOnly)
{
    zarp::model::MessProtokollDefinitionen defs;
    QFile file(zarp::fuzz::installDir() + QStringLiteral("/messprotokol.txt"));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.startsWith('#'))
                defs.AddZeile(QString::fromLatin1(line).remove(u'\r'));
    if (defs.findeMuster(u"*.clp") < 0)
        zarp::fuzz::fail("no CLP type in the sample installation");
    if (firstPartOnly)
        defs.Typ(defs.findeMuster(u"*.clp"))->m_sWriteMode = QStringLiteral("2");
    return defs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    static const auto allRows = definitions(false);
    static const auto firstPart = definitions(true);
    const QString file = zarp::fuzz::writeInput(QStringLiteral("protocol.clp"), data, size);
    const QString symbols = QStringLiteral("ist1^mass^pos^ut^ot^sollwert^merkbez^");
    zarp::protocol::clsMessProtokollImpCLP reader(size % 2 ? firstPart : allRows);
    const bool ok = reader.Import(file, symbols);
    if (!ok && reader.UboundMerkmalArray() != 0)
        zarp::fuzz::fail("failed import kept lines");
    // Every line has one item per symbol, each followed by the separator.
    for (int i = 0; i < reader.UboundMerkmalArray(); ++i)
        if (reader.GetMerkmal(i).count(u'^') != symbols.count(u'^'))
            zarp::fuzz::fail("line of another width", reader.GetMerkmal(i));
    return 0;
}
