// The mask exchange file reader: any bytes decode to text whose lines feed
// the header and the grids; what was read, written as the mask writes it,
// reads back to the same content, so a second write gives the same bytes.
#include "fuzz/FuzzEnv.h"

#include "maskctl/input/ExchangeFile.h"
#include "platform/text/TextFile.h"

using zarp::mask::ExchangeFile;

namespace {

/// The content a mask holds after loading the entries, as it would write
/// it again: the last header line wins, each row's cells stored one by one.
ExchangeFile::Content contentOf(const std::vector<ExchangeFile::Entry>& entries)
{
    ExchangeFile::Content c;
    for (const ExchangeFile::Entry& e : entries) {
        if (e.kind == ExchangeFile::Entry::Kind::Header) {
            c.headerData = e.text;
            continue;
        }
        if (e.grid < 1)
            zarp::fuzz::fail("a row outside any grid");
        if (c.grids.size() < size_t(e.grid))
            c.grids.resize(size_t(e.grid));
        QStringList cells = e.text.split(u'^');
        if (cells.size() > 1 && cells.last().isEmpty())
            cells.removeLast();
        QString line;
        for (const QString& cell : cells) {
            const QString stored = ExchangeFile::storeCell(cell);
            if (stored.contains(u'^') || stored.contains(u'\r') || stored.contains(u'\n'))
                zarp::fuzz::fail("a stored cell keeps a separator or a line end", cell);
            line += stored + u'^';
        }
        c.grids[size_t(e.grid - 1)].rows << line;
    }
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = zarp::platform::TextFile::decode(bytes);

    const auto entries = ExchangeFile::read(text);
    int lastGrid = 0;
    for (const ExchangeFile::Entry& e : entries) {
        if (e.kind == ExchangeFile::Entry::Kind::Row) {
            if (e.grid < lastGrid)
                zarp::fuzz::fail("grids are fed out of order");
            lastGrid = e.grid;
        } else if (lastGrid != 0) {
            zarp::fuzz::fail("a header line after the first grid");
        }
    }

    const QByteArray first = ExchangeFile::write(contentOf(entries));
    const QByteArray second = ExchangeFile::write(contentOf(ExchangeFile::read(zarp::platform::TextFile::decode(first))));
    if (first != second)
        zarp::fuzz::fail("written, read and written again, the file differs", text);
    return 0;
}
