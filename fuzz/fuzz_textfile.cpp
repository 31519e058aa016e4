// The text-file decoder: bytes of either form (UTF-16 LE with its byte
// order mark, else the ANSI code page) become text and lines; what was read
// is written back and read again unchanged.
#include "fuzz/FuzzEnv.h"

#include "platform/text/TextFile.h"

using zarp::platform::TextEncoding;
using zarp::platform::TextFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    TextEncoding encoding = TextEncoding::Ansi;
    const QString text = TextFile::decode(bytes, &encoding);
    if (encoding == TextEncoding::Utf16Le) {
        // Every whole code unit comes back, a trailing odd byte is dropped.
        const QByteArray whole = bytes.left(2 + (bytes.size() - 2) / 2 * 2);
        if (QByteArray("\xFF\xFE") + TextFile::encodeRaw(text, encoding) != whole)
            zarp::fuzz::fail("UTF-16 text does not encode back to its bytes");
    } else {
        if (TextFile::decodeAnsi(bytes) != text)
            zarp::fuzz::fail("decode and decodeAnsi differ");
        if (!text.contains(QChar::ReplacementCharacter) && TextFile::encodeRaw(text, encoding) != bytes)
            zarp::fuzz::fail("ANSI text does not encode back to its bytes", text);
    }

    const QString path = zarp::fuzz::writeInput(QStringLiteral("input.txt"), data, size);
    const auto lines = TextFile::readLines(path);
    if (!lines)
        zarp::fuzz::fail("readLines failed on a readable file");
    // Lines end at LF, a CR before it belongs to the line end, a final line
    // end starts no further line, and a CR ending the file ends its last line.
    QString expected = text;
    if (expected.endsWith(u'\r'))
        expected.chop(1);
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (expected.endsWith(u'\n'))
        expected.chop(1);
    if (lines->join(u'\n') != expected)
        zarp::fuzz::fail("readLines does not split the decoded text at its line ends", text);

    // Written with CR LF and read again, the lines stay the same (a code
    // page without a character for one of them writes "?").
    if (!text.contains(QChar::ReplacementCharacter)) {
        const QString copy = zarp::fuzz::workDir() + QStringLiteral("/copy.txt");
        if (!TextFile::writeLines(copy, *lines, encoding))
            zarp::fuzz::fail("writeLines failed");
        if (TextFile::readLines(copy) != lines)
            zarp::fuzz::fail("lines written and read again differ", text);
    }
    return 0;
}
