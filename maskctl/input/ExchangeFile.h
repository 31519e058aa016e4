#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace zarp::mask {

/// The mask exchange file, in which a mask's content is parked and read
/// back (command keys MERKE and LESE): a UTF-16 LE text with FF FE and
/// CR LF line ends,
///
///     # ZARP Austauschformat V1.00a
///     # <comment>
///     #
///     <KOPF> <header symbols>
///     <header data string>
///     <SCROLL> <column symbols of grid 1>
///     <row line> ...                      (one per data row)
///     <SCROLL> <column symbols of grid 2> ...
///
/// A row line holds each cell followed by "^". Readers split a row at "^"
/// and at line ends, so a cell is stored in a form that reads back: every
/// "^" is dropped (as in every data string of the mask) and every line
/// break (CR LF, a lone CR or a lone LF) is written as the two characters
/// with codes 11 and 12, which reading turns back into CR LF.
class ExchangeFile {
public:
    struct Grid {
        QString symbols;   ///< column symbols, each followed by "^"
        QStringList rows;  ///< row lines as stored
    };
    struct Content {
        QString headerSymbols;  ///< header symbols, each followed by "^"
        QString headerData;     ///< header data string
        std::vector<Grid> grids;
    };

    /// One step of reading, in file order.
    struct Entry {
        enum class Kind { Header, Row };
        Kind kind = Kind::Header;
        int grid = 0;       ///< Row: the grid it feeds (the n-th "<SCROLL>" line); 0 for Header
        QString text;       ///< Header: the data string; Row: the row string, line breaks restored
        QString symbols;    ///< the symbol text in force (not used to map values)
    };

    static const QString kFormatLine;
    static const QString kCommentLine;

    /// The file's bytes.
    static QByteArray write(const Content& content);
    /// The text of one cell as a row line stores it.
    static QString storeCell(const QString& cell);
    /// What a file's decoded text feeds into the mask, in order: lines that
    /// begin with "#" or "<" are no data (but "<SCROLL>" starts the next
    /// grid and "<KOPF>" sets the symbol text); every other line, an empty
    /// one included, is a header data string before the first "<SCROLL>"
    /// line and a row of the current grid after it.
    static std::vector<Entry> read(const QString& text);
};

}  // namespace zarp::mask
