/*
 * Breaks ASCII DXF bytes into code/value pairs and interprets the values as numbers, a version or
 * text. splitDxfGroups comes first; dxfVersion searches its groups, and the version it finds,
 * passed through dxfTextsAreUtf8, yields the flag that dxfText needs to decode strings. The
 * functions share no state. Group values stay views into the source bytes, while dxfVersion and
 * dxfText return copies that can outlive them.
 */
#include "platform/cad/formats/DxfGroups.h"

#include "platform/cad/formats/DxfLines.h"

#include <QStringDecoder>
#include <QTextCodec>

#include <charconv>
#include <cmath>

namespace zarp::cad::formats {

namespace {

std::string_view trimmed(std::string_view v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
        v.remove_suffix(1);
    return v;
}

}  // namespace

// After a failure, `out` may still hold the groups read before the faulty line, so use it only
// when the result is true.
bool splitDxfGroups(const QByteArray& source, std::vector<DxfGroup>& out, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    out.clear();
    if (source.startsWith("AutoCAD Binary DXF"))
        return fail(QStringLiteral("Binary DXF files cannot be read; save the drawing as ASCII DXF."));
    // Every line feed ends a line (a carriage return before it is a blank);
    // lengths count the bytes as the ANSI code page reads them.
    DxfLineCursor lines(std::string_view(source.constData(), size_t(source.size())), false, DxfEncoding::Ansi, nullptr);
    // The cursor measures the lines as it is constructed, so an over-long one rejects the file
    // before any group is stored.
    if (lines.tooLongLine() > 0)
        return fail(QStringLiteral("Line %1 of the DXF file is too long.").arg(lines.tooLongLine()));
    int line = 0;
    while (!lines.atEnd()) {
        // Taken before the code line is read; each group therefore starts where the previous one
        // ended, and the byte ranges leave no gaps.
        const qsizetype start = lines.position();
        const std::string_view code = lines.next().bytes();
        ++line;
        // Must precede the number check, which would reject the empty line. An empty code line
        // elsewhere is still an error.
        if (code.empty() && lines.atEnd())
            break;  // a final empty line
        int codeValue = 0;
        const auto [ptr, ec] = std::from_chars(code.data(), code.data() + code.size(), codeValue);
        // The whole line has to be a number from 0 to 1071: "10x" stops the parser early and
        // fails.
        if (ec != std::errc() || ptr != code.data() + code.size() || codeValue < 0 || codeValue > 1071)
            return fail(QStringLiteral("Line %1 of the DXF file is not a group code.").arg(line));
        const int codeLine = line;
        if (lines.atEnd())
            return fail(QStringLiteral("The DXF file ends early (line %1).").arg(line));
        const std::string_view value = lines.next().bytes();
        ++line;
        out.push_back(DxfGroup{codeValue, value, codeLine, start, lines.position()});
    }
    return true;
}

bool dxfNumber(std::string_view value, double& out)
{
    value = trimmed(value);
    // from_chars accepts a minus sign but no plus.
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && ptr == value.data() + value.size() && std::isfinite(out);
}

// On false, `out` may have been changed: "12abc" leaves 12 in it.
bool dxfInteger(std::string_view value, long long& out)
{
    value = trimmed(value);
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    if (ec == std::errc() && ptr == value.data() + value.size())
        return true;
    // Some writers put "1.0" into integer groups.
    double d = 0;
    // Below 9e15 a double holds every whole number exactly and the cast cannot overflow. The
    // fraction is cut off, so "2.7" gives 2.
    if (dxfNumber(value, d) && std::abs(d) < 9e15) {
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

QByteArray dxfVersion(const std::vector<DxfGroup>& groups)
{
    // Stops one short of the end because the version is the value of the following group.
    for (size_t i = 0; i + 1 < groups.size() && i < 2000; ++i) {
        if (groups[i].code == 9 && groups[i].value == "$ACADVER")
            return QByteArray(groups[i + 1].value.data(), qsizetype(groups[i + 1].value.size()));
        // Only the first section is searched.
        if (groups[i].code == 0 && groups[i].value == "ENDSEC")
            break;
    }
    return {};
}

QString dxfText(std::string_view value, bool utf8, const QByteArray& codePage)
{
    const QByteArray bytes(value.data(), qsizetype(value.size()));
    QString text;
    if (utf8) {
        text = QString::fromUtf8(bytes);
    } else {
        QTextCodec* codec = nullptr;
        // "ANSI_1250" becomes "windows-1250"; an unknown page falls back to windows-1252.
        if (codePage.toUpper().startsWith("ANSI_"))
            codec = QTextCodec::codecForName("windows-" + codePage.mid(5));
        if (!codec)
            codec = QTextCodec::codecForName("windows-1252");
        text = codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
    }
    if (!text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('%')))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The escape spans seven characters, i to i + 6. Bad hex digits leave it in the text as
        // written.
        if (c == QLatin1Char('\\') && i + 6 < text.size() && text.mid(i, 3).compare(QLatin1String("\\U+"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const uint code = text.mid(i + 3, 4).toUInt(&ok, 16);
            if (ok) {
                // Each escape adds one UTF-16 unit, so a character beyond U+FFFF takes two escapes
                // in a row, a surrogate pair.
                result += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        // An unknown letter keeps its percent signs, as "%%x" does; "50%%%" becomes "50%".
        if (c == QLatin1Char('%') && i + 2 < text.size() && text[i + 1] == QLatin1Char('%')) {
            const QChar k = text[i + 2].toLower();
            if (k == QLatin1Char('c')) {
                result += QChar(0x2300);
                i += 2;
                continue;
            }
            if (k == QLatin1Char('d')) {
                result += QChar(0x00b0);
                i += 2;
                continue;
            }
            if (k == QLatin1Char('p')) {
                result += QChar(0x00b1);
                i += 2;
                continue;
            }
            if (k == QLatin1Char('u') || k == QLatin1Char('o')) {
                i += 2;  // underline and overline switches
                continue;
            }
            if (k == QLatin1Char('%')) {
                result += QLatin1Char('%');
                i += 2;
                continue;
            }
        }
        result += c;
    }
    return result;
}

}  // namespace zarp::cad::formats
