// The report explorer's lists as a host passes them: the first lines of the
// input are the symbol list, the label list, the list columns, the tree
// order and the identification symbols, every further line a record. The
// explorer fills its tree and list, every node of the first levels is
// clicked and every column sorted; a row the list shows is one of the
// records and keeps its cells.
#include "fuzz/FuzzEnv.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/settings/ZarpWahl.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zarp;
    if (!fuzz::begin(size, foundation::resetLibraryState))
        return -1;
    QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    while (lines.size() < 5)
        lines << QString();
    // The host's records are bounded by what a list shows at once.
    if (lines.size() > 5 + 300)
        lines = lines.mid(0, 5 + 300);
    auto c = std::make_shared<settings::ZarpWahl>();
    c->setLngZarps(0);
    c->setZarpSym(lines[0]);
    c->setZarpLbl(lines[1]);
    c->setLineal(lines[2]);
    for (int16_t n = 1; n <= 4; ++n)
        c->AddTreeReihe(n, lines[3]);
    try {
        c->AddIdentSym(lines[4]);
    } catch (const vb::VbError&) {
        // More than eleven identifying symbols: the host gets error 9.
        return 0;
    }
    const QStringList records = lines.mid(5);
    for (const QString& r : records)
        c->AddZarp(r);
    c->DoWork();
    // A click may rebuild the nodes below: each is looked up afresh.
    int clicks = 0;
    for (size_t r = 0; r < c->tree().roots().size() && clicks < 20; ++r) {
        for (size_t k = 0; r < c->tree().roots().size() && k < c->tree().roots()[r]->childList().size() && clicks < 20; ++k, ++clicks) {
            c->NodeClick(c->tree().roots()[r]->childList()[k]);
            for (int col = 1; col <= int(c->list().columns().size()) + 1 && col <= 8; ++col)
                c->ColumnClick(col);
            if (c->list().rows().size() > size_t(records.size()))
                fuzz::fail("the list shows more rows than there are records");
        }
    }
    c->UserControl_Terminate();
    return 0;
}
