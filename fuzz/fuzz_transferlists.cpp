// The transfer-file control's XML file and Excel cell lists. The first byte
// chooses: even, the rest is an XML file handed to the host (a refused file
// sends nothing, a sent one ends with its pad count); odd, the rest are the
// lines of the four cell lists (fixed cells, their symbols, repeated cells,
// their symbols) read from the sample installation's workbook template,
// every row a line with one item per symbol.
#include "fuzz/FuzzEnv.h"

#include "maskctl/transfer/RivoExcelTabelle.h"
#include "maskctl/transfer/RivoXml.h"
#include "platform/ui/Prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zarp;
    using namespace zarp::mask::transfer;
    if (!fuzz::begin(size, nullptr, 1))
        return -1;
    QStringList sent;
    const auto send = [&](const QString& s) { sent << s; };
    if (data[0] % 2 == 0) {
        const QString xml = fuzz::writeInput(QStringLiteral("transfer.xml"), data + 1, size - 1);
        const RivoXml::Outcome outcome = RivoXml::transfer(xml, send, platform::Prompter::installed());
        if (outcome == RivoXml::Outcome::Rejected && !sent.isEmpty())
            fuzz::fail("a refused XML file sent data");
        if (outcome == RivoXml::Outcome::Sent && (sent.isEmpty() || sent.last().size() > 1))
            fuzz::fail("a sent XML file does not end with its pad count");
        return 0;
    }
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(u'\n');
    RivoExcelTabelle table(platform::Prompter::installed());
    table.festePosi = lines.value(0);
    table.festePosiSym = lines.value(1);
    table.scrollPosi = lines.value(2);
    table.scrollPosiSym = lines.value(3);
    table.month = 1 + int(size % 12);
    table.yearIndex = int(size % 40);
    table.sendLineal = send;
    table.sendData = send;
    (void)table.readOne(fuzz::installDir() + QStringLiteral("/vorlagen/vda25_deckblatt.xltx"));
    if (sent.size() > RivoExcelTabelle::kLastRow + 1)
        fuzz::fail("more lines than rows");
    return 0;
}
