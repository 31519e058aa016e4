#include "platform/pdf/CEncoding.h"

#include "platform/pdf/FileResults.h"

#include <QFile>

namespace zarp::pdf {

namespace {

/// The characters read as one hexadecimal number: blanks and tabs are
/// skipped, reading stops at any other character that is no digit.
uint32_t readHex(const QByteArray& chars)
{
    uint32_t value = 0;
    for (const char c : chars) {
        if (c == ' ' || c == '\t')
            continue;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

}  // namespace

void CEncoding::Init(const QString& sFile)
{
    // Every PDF file registers the same code pages and looks characters up
    // in them again: a file is read once while it stays as it is.
    static FileResults<CEncoding> read;
    if (const std::optional<CEncoding> known = read.find(sFile)) {
        *this = *known;
        return;
    }
    QFile file(sFile);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    InitFromBytes(bytes);
    read.keep(sFile, *this);
}

void CEncoding::InitFromBytes(const QByteArray& bytes)
{
    m_aUnicode.fill(0);
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == n || bytes.at(i) == '\r' || bytes.at(i) == '\n') {
            if (i > start)
                readLine(bytes.mid(start, i - start));
            start = i + 1;
        }
    }
    m_nIdentityLimit = 0;
    for (int c = 1; c <= 255; ++c) {
        if (m_aUnicode[size_t(c)] != c) {
            m_nIdentityLimit = uint8_t(c);
            break;
        }
    }
}

void CEncoding::readLine(const QByteArray& raw)
{
    QByteArray line = raw;
    if (const qsizetype comment = line.indexOf('%'); comment >= 0)
        line = line.left(comment).trimmed();
    const qsizetype p1 = line.indexOf("0x");
    if (p1 < 0)
        return;
    // The byte field begins at the fifth character behind the first "0x"
    // or later: "0x120x41" holds no byte field.
    const qsizetype p2 = line.indexOf("0x", p1 + 5);
    if (p2 < 0)
        return;
    const uint32_t u = readHex(line.mid(p1 + 2, 4));
    const uint32_t c = readHex(line.mid(p2 + 2, 2));
    if (c != 0 && u != 0 && c <= 255 && m_aUnicode[c] == 0)
        m_aUnicode[c] = uint16_t(u);
}

int16_t CEncoding::CodeChar(uint16_t nUnicode) const
{
    if (nUnicode < m_nIdentityLimit)
        return int16_t(nUnicode);
    if (nUnicode == 0)
        return 0;
    for (int c = 1; c <= 255; ++c)
        if (m_aUnicode[size_t(c)] == nUnicode)
            return int16_t(c);
    return 0;
}

}  // namespace zarp::pdf
