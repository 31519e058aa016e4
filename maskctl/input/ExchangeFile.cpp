/*
 * Writes the content of a mask as UTF-16 text and splits such text into entries again. A header
 * section comes first, then one section per grid, each opened by a tag line that carries the
 * column symbols. Since a row takes exactly one line, line breaks inside cells travel as a pair of
 * control characters, which read() turns back into breaks.
 */
#include "maskctl/input/ExchangeFile.h"

#include "platform/text/TextFile.h"

namespace zarp::mask {

namespace {
const QString kMemoBreak = QStringLiteral("\x0B\x0C");
}

const QString ExchangeFile::kFormatLine = QStringLiteral("# ZARP Austauschformat V1.00a");
const QString ExchangeFile::kCommentLine = QStringLiteral("# Mask content: header, then one <SCROLL> section per grid");

// Has to be applied to each cell before the row is joined, since it removes carets and write()
// puts rows out unchanged. "a^b", CR LF, "c" becomes "ab", one break pair, "c".
QString ExchangeFile::storeCell(const QString& cell)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell[i];
        if (c == u'^')
            continue;
        if (c == u'\r') {
            out += kMemoBreak;
            // Takes CR LF as one break; a lone CR or LF also gives one.
            if (i + 1 < cell.size() && cell[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += kMemoBreak;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray ExchangeFile::write(const Content& content)
{
    QString text;
    const auto line = [&text](const QString& s) {
        text += s;
        text += QStringLiteral("\r\n");
    };
    line(kFormatLine);
    line(kCommentLine);
    line(QStringLiteral("# "));
    line(QStringLiteral("<KOPF> ") + content.headerSymbols);
    line(content.headerData);
    for (const Grid& g : content.grids) {
        line(QStringLiteral("<SCROLL> ") + g.symbols);
        for (const QString& r : g.rows)
            line(r);
    }
    // The two bytes are the UTF-16 little-endian byte order mark.
    return QByteArray("\xFF\xFE", 2) + platform::TextFile::encodeRaw(text, platform::TextEncoding::Utf16Le);
}

std::vector<ExchangeFile::Entry> ExchangeFile::read(const QString& text)
{
    std::vector<Entry> out;
    bool inGrid = false;
    int grid = 0;
    QString symbols;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        // The last line may lack its line end.
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        start = end + 1;
        if (line.startsWith(QLatin1String("<SCROLL>"))) {
            // Grids are numbered from 1 in file order.
            ++grid;
            inGrid = true;
            symbols = line.mid(8);
        } else if (line.startsWith(QLatin1String("<KOPF>"))) {
            symbols = line.mid(6);
        }
        // Tag and comment lines yield no entry, but a blank line yields one with empty text.
        if (line.startsWith(u'<') || line.startsWith(u'#'))
            continue;
        Entry e;
        e.symbols = symbols;
        if (inGrid) {
            e.kind = Entry::Kind::Row;
            e.grid = grid;
            e.text = line.replace(kMemoBreak, QStringLiteral("\r\n"));
        } else {
            e.text = line;
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace zarp::mask
