/*
 * Converts between cell text such as "B4" and 1-based numbers, reading and writing column letters
 * as base 26 with digits 1 to 26 and no zero.
 */
#include "platform/office/CellAddress.h"

namespace zarp::platform::office {

std::optional<CellAddress> CellAddress::parse(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == u'$')
        ++i;
    qint64 column = 0;
    qsizetype letters = 0;
    // A fourth letter is still read, so that the length check below sees it and refuses the text.
    while (i < n && letters < 4) {
        // ASCII folded directly; Unicode's case mapping only for the rest.
        const char16_t u = text[i].unicode();
        const char16_t c = u >= u'a' && u <= u'z' ? char16_t(u - 32) : u < 128 ? u : text[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
        ++letters;
        ++i;
    }
    if (letters == 0 || letters > 3 || column > kMaxColumn)
        return std::nullopt;
    if (i < n && text[i] == u'$')
        ++i;
    qint64 row = 0;
    qsizetype digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128 && digits < 8) {
        row = row * 10 + (text[i].unicode() - u'0');
        ++digits;
        ++i;
    }
    // The last test looks at the first digit and refuses "A01".
    if (digits == 0 || i != n || row < 1 || row > kMaxRow || text[i - digits] == u'0')
        return std::nullopt;
    return CellAddress{int(row), int(column)};
}

QString CellAddress::columnName(int column)
{
    QString name;
    while (column > 0) {
        // Column 28 gives rest 1, "B", then column 1, "A": "AB".
        const int rest = (column - 1) % 26;
        name.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return name;
}

}  // namespace zarp::platform::office
