// IQS files: any bytes go through the IQS import's temporary copy, the
// parser and the walk against a fixed mapping table into the sample report.
// Whatever the input, the import ends (successfully or by its error exit)
// and leaves no temporary copy behind.
#include "fuzz/ReportHarness.h"

#include "reportlib/formats/iqs/IqsImport.h"
#include "reportlib/model/IQSData.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Rows in the "#"-separated host text that IQSData::fromHostText reads. They mix value lists
// (1=ja^0=nein), symbols joined by "^", "$" and "%", and repeating groups marked mehrfach, nested
// three deep: 1.127, 1.127.35 and 1.127.35.7.
const char* const kMapping[] = {
    "#IQS_EXPORT#dokument#char##muss#1##",
    "#BERICHT_NR#l_b_nr#char###1.1##",
    "#DATUM#l_b_datum#date###1.3##",
    "#NEUTEIL#l_grund_neuteil####1.4#1=ja^0=nein#",
    "#GRUND#l_grund_produkt^l_grund_prozess^####1.5#x=eins^y=zwei#",
    "#FLAG#l_grund_pause$l_grund_sonst$####1.6#1=ja#",
    "#ERST#l_kunde%l_werk%####1.7##",
    "#MERKMAL#merkmal_id##mehrfach##1.127##",
    "#POS#merkmal_pos####1.127.1##",
    "#BEZ#merkmal_merkbez#char###1.127.2##",
    "#SOLL#merkmal_sollwert#float###1.127.3##",
    "#LAGE#merkmal_lagetoleranz#char###1.127.4##",
    "#TB#merkmal_teilbericht####1.127.5##",
    "#ART#merkmal_attributiv####1.127.6##",
    "#SM#merkmal_sicher_merk####1.127.7##",
    "#NEST#nest_id##mehrfach##1.127.35##",
    "#NESTNR#nest_nr####1.127.35.1##",
    "#ISTWERT#istwert_id##mehrfach##1.127.35.7##",
    "#WERT#istwert_ist1#float###1.127.35.7.1##",
    "#VON#istwert_kleinswert_l####1.127.35.7.2##",
    "#BIS#istwert_groestwert_l####1.127.35.7.3##",
    "#OK#istwert_ok####1.127.35.7.4##",
    "#PM#pruefmittel##mehrfach##1.127.36##",
    "#PM_POS#pruefmittel_pos####1.127.36.1##",
    "#PM_NR#pruefmittel_artnummer#char###1.127.36.2##",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Returning -1 tells libFuzzer not to add the input to its corpus.
    if (!zarp::fuzz::begin(size))
        return -1;
    // Harness and report are built anew for each input, so a crash can be replayed from its one
    // input.
    zarp::fuzz::ReportHarness h;
    if (!h.engine.LoadMessWerte(zarp::fuzz::installDir() + QStringLiteral("/daten/Beispiel2.bfr")))
        zarp::fuzz::fail("sample report");
    QList<zarp::model::IQSData> rows;
    // The result is dereferenced untested, so a row added to the table must be one that
    // fromHostText accepts.
    for (const char* line : kMapping)
        rows << *zarp::model::IQSData::fromHostText(QString::fromUtf8(line));
    const QString file = zarp::fuzz::writeInput(QStringLiteral("iqs.xml"), data, size);
    // The number is taken from the input size to stay repeatable: 10 bytes give 1 + 2 = 3, and the
    // range is 1 to 4. The IqsImport object is a temporary, so its destructor has run before the
    // folder is searched.
    zarp::iqs::IqsImport(h.engine, h.typ, h.control, [&h] { return &h.mask; }, rows).run(file, int16_t(1 + size % 4), QString());
    if (!QDir(zarp::foundation::lib<zarp::foundation::LibraryPaths>().LogPfad).entryList({QStringLiteral("iqstemp*")}, QDir::Files).isEmpty())
        zarp::fuzz::fail("temporary copy left behind");
    return 0;
}
