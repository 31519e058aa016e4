// Measuring-machine protocols: the first byte chooses one of the eight
// formats read directly, the rest is the file; it is imported into the
// dimensions part report of a VDA25 report that holds two lines.
#include "fuzz/ReportHarness.h"

#include "reportlib/formats/protocol/MessProtokollImport.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QStringList>

#include <algorithm>

namespace {

const char* const kEndungen[] = {".zei", ".vid", ".wrt", ".wer", ".3dz", ".prn", ".myc", ".erg"};

/// Every column of a line except "ist1" and its evaluation "ok", which
/// follows the values an import brings.
QStringList ohneIst(const QString& line, int16_t ist, int16_t ok)
{
    QStringList f = line.split(u'^');
    for (int16_t column : {std::max(ist, ok), std::min(ist, ok)})
        if (column >= 0 && column < f.size())
            f.removeAt(column);
    while (!f.isEmpty() && f.last().isEmpty())
        f.removeLast();
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size, nullptr, 1))
        return -1;
    using namespace zarp;
    const char* endung = kEndungen[data[0] % 8];
    const QString file = fuzz::writeInput(QStringLiteral("lauf") + QString::fromLatin1(endung), data + 1, size - 1);
    fuzz::ReportHarness h;
    h.typ.setBerichtstyp(QStringLiteral("VDA25"));
    model::TeilBericht* tb = h.typ.bericht()->zrpZarp()->teilBericht(2);
    tb->AddMerkStr(1, QStringLiteral("1^Bohrung^mm^^10^0.1^-0.1^*3/2*1:2:^^^^^"));
    tb->AddMerkStr(2, QStringLiteral("2^Nut^mm^^5^^^4.9^^^^^"));
    const QStringList vorher{tb->MerkStr(1), tb->MerkStr(2)};
    const int16_t ist = tb->SymPosi(QStringLiteral("ist1"));
    const int16_t ok = tb->SymPosi(QStringLiteral("ok"));
    protocol::ImportOptionen o;
    o.formatVorgabe = (data[0] & 8) != 0;
    protocol::MessProtokollImport(h.engine, h.typ, h.control).ImportMessProtokoll(file, tb->Name(), o);

    // Appending formats keep the lines before theirs; merging formats keep
    // every line and change nothing of it but its actual values and their
    // evaluation.
    if (tb->anzmerk() < 2)
        fuzz::fail("lines lost", QString::number(tb->anzmerk()));
    for (int16_t i = 1; i <= 2; ++i)
        if (ohneIst(tb->MerkStr(i), ist, ok) != ohneIst(vorher.at(i - 1), ist, ok))
            fuzz::fail("a held line changed beyond its actual values", tb->MerkStr(i));
    return 0;
}
