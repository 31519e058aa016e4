#include "platform/text/TextFile.h"

#include "platform/registry/UserSettings.h"
#include "platform/text/AsciiRun.h"
#include "platform/text/AtomicFile.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextCodec>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarp::platform {

namespace {

QString& codePageOverride()
{
    static QString s;
    return s;
}

// Codecs by name; the name itself is looked up on every use so that a
// changed setting counts at once.
QTextCodec* codecNamed(const QString& name)
{
    static QString lastName;
    static QTextCodec* last = nullptr;
    if (!last || name != lastName) {
        last = QTextCodec::codecForName(name.toLatin1());
        if (!last)
            last = QTextCodec::codecForName("Windows-1252");
        lastName = name;
    }
    return last;
}

QTextCodec* ansiCodec() { return codecNamed(TextFile::ansiCodePage()); }

// Whether the code page reads every byte alone and keeps ASCII as it is:
// the single-byte Windows and ISO code pages (by their IANA numbers), after
// a check of their ASCII range. Others (multi-byte, stateful) always go
// through the converter.
bool readsBytewise(QTextCodec* codec)
{
    thread_local QTextCodec* known = nullptr;
    thread_local bool bytewise = false;
    if (codec != known) {
        const int mib = codec->mibEnum();
        bytewise = (mib >= 2250 && mib <= 2258) || (mib >= 4 && mib <= 13) || (mib >= 109 && mib <= 112);
        if (bytewise) {
            char ascii[128];
            for (int i = 0; i < 128; ++i)
                ascii[i] = char(i);
            bytewise = codec->toUnicode(ascii, 128) == QLatin1StringView(ascii, 128);
        }
        known = codec;
    }
    return bytewise;
}

// Position of the first byte from i on that is not ASCII, or n.
qsizetype firstHighByte(const char* p, qsizetype i, qsizetype n)
{
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        if (high)
            return i + std::countr_zero(unsigned(high));
    }
#endif
    for (; i < n; ++i)
        if (uchar(p[i]) >= 0x80)
            return i;
    return n;
}

// Bytes in the ANSI code page as text: the one way every reader decodes
// them. Report files are mostly ASCII, which a code page read byte by byte
// keeps as it is: those runs are widened directly, and only the runs with
// other bytes (joined across short ASCII gaps, to call the converter
// seldom) are converted.
QString decodeAnsiBytes(QTextCodec* codec, const char* p, qsizetype n)
{
    if (n == 0 || !readsBytewise(codec))
        return codec->toUnicode(p, int(n));
    qsizetype high = firstHighByte(p, 0, n);
    if (high == n)
        return QString::fromLatin1(p, n);
    constexpr qsizetype kGap = 16;
    QString out;
    out.reserve(n);
    qsizetype from = 0;
    while (high < n) {
        out.append(QLatin1StringView(p + from, high - from));
        qsizetype end = high + 1;
        qsizetype next = firstHighByte(p, end, n);
        while (next < n && next - end < kGap) {
            end = next + 1;
            next = firstHighByte(p, end, n);
        }
        out.append(codec->toUnicode(p + high, int(end - high)));
        from = end;
        high = next;
    }
    out.append(QLatin1StringView(p + from, n - from));
    return out;
}

// The ANSI code pages are stateless and keep ASCII as it is, so only the
// runs of other characters need the (slow) converter.
QByteArray ansiBytes(const QString& text)
{
    QTextCodec* codec = nullptr;  // asked for at the first non-ASCII run
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char* d = out.data();
    qsizetype k = 0;
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        j = skipAsciiBlocks(p, j, n);
        while (j < n && p[j].unicode() < 0x80)
            ++j;
        for (qsizetype q = i; q < j; ++q)
            d[k + q - i] = char(p[q].unicode());
        k += j - i;
        i = j;
        if (i == n)
            break;
        while (j < n && p[j].unicode() >= 0x80)
            ++j;
        if (!codec)
            codec = ansiCodec();
        const QByteArray run = codec->fromUnicode(p + i, int(j - i));
        const qsizetype needed = k + run.size() + (n - j);
        if (needed > out.size()) {
            out.resize(needed);
            d = out.data();
        }
        std::memcpy(d + k, run.constData(), size_t(run.size()));
        k += run.size();
        i = j;
    }
    out.resize(k);
    return out;
}

QString toCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            out += u'\r';
        out += c;
    }
    return out;
}

}  // namespace

QString TextFile::ansiCodePage()
{
    if (!codePageOverride().isEmpty())
        return codePageOverride();
    // Read each time: the store only stats its file while it is unchanged.
    return UserSettings().get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("AnsiCodePage"), QStringLiteral("Windows-1252"));
}

void TextFile::setAnsiCodePage(const QString& name) { codePageOverride() = name; }

QString TextFile::decode(const QByteArray& bytes, TextEncoding* detected)
{
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) {
        if (detected)
            *detected = TextEncoding::Utf16Le;
        const qsizetype n = (bytes.size() - 2) / 2;
        QString s(n, Qt::Uninitialized);
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < n; ++i)
            s[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
        return s;
    }
    if (detected)
        *detected = TextEncoding::Ansi;
    if (bytes.isEmpty())
        return ansiCodec()->toUnicode(bytes);
    return decodeAnsiBytes(ansiCodec(), bytes.constData(), bytes.size());
}

QByteArray TextFile::encode(const QString& text, TextEncoding encoding)
{
    const QString crlf = toCrLf(text);
    if (encoding == TextEncoding::Ansi)
        return ansiBytes(crlf);
    QByteArray out;
    out.reserve(2 + crlf.size() * 2);
    out.append(char(0xFF)).append(char(0xFE));
    for (QChar c : crlf) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QByteArray TextFile::encodeRaw(const QString& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Ansi)
        return ansiBytes(text);
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QString TextFile::decodeAnsi(QByteArrayView bytes) { return decodeAnsiBytes(ansiCodec(), bytes.constData(), bytes.size()); }

QString TextFile::notInAnsi(QStringView text)
{
    QString lost;
    QTextCodec* codec = nullptr;  // asked for at the first non-ASCII character
    // The converter is slow; a text repeats its few non-ASCII characters
    // (umlauts) many times, so each is asked once.
    QHash<char32_t, bool> judged;
    const QChar* p = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        i = skipAsciiBlocks(p, i, n);
        if (i >= n)
            break;
        if (text[i].unicode() < 0x80)
            continue;
        // A character beyond the basic plane is a pair of code units.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        const QStringView c = text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        if (judged.contains(code))
            continue;
        if (!codec)
            codec = ansiCodec();
        const bool fits = codec->canEncode(c);
        judged.insert(code, fits);
        if (!fits)
            lost += c;
    }
    return lost;
}

std::optional<QString> TextFile::read(const QString& path, QString* error, TextEncoding* detected)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    return decode(f.readAll(), detected);
}

std::optional<QStringList> TextFile::readLines(const QString& path, QString* error, TextEncoding* detected)
{
    auto text = read(path, error, detected);
    if (!text)
        return std::nullopt;
    QStringList lines = text->split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // A final line break does not start another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool TextFile::write(const QString& path, const QString& text, TextEncoding encoding, QString* error, FileAccess access)
{
    return AtomicFile::write(path, encode(text, encoding), error, access);
}

bool TextFile::writeLines(const QString& path, const QStringList& lines, TextEncoding encoding, QString* error, FileAccess access)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return write(path, text, encoding, error, access);
}

bool TextFile::openRegular(QFile& file, const QString& path, QString* error, QIODevice::OpenMode mode)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Without waiting: a pipe opened for reading would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return fail(e == ENOENT || e == ENOTDIR ? QStringLiteral("File not found") : qt_error_string(e));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return fail(folder ? qt_error_string(EISDIR) : QStringLiteral("Not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.close();
    // The descriptor is closed with the file.
    if (!file.open(fd, mode | QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return fail(file.errorString());
    return true;
}

bool TextFileReader::open(const QString& path)
{
    m_error.clear();
    m_codec = nullptr;
    // Unbuffered: every chunk is read straight into the chunk buffer, not
    // through a buffer of the device first.
    if (!TextFile::openRegular(m_file, path, &m_error, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    char head[2];
    const qint64 got = m_file.read(head, 2);
    m_utf16 = got == 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xFE;
    m_eof = false;
    // Bytes that are no byte order mark begin the text.
    m_held = m_utf16 || got <= 0 ? 0 : qsizetype(got);
    m_bytes.resize(m_held + kChunk);
    if (m_held)
        std::memcpy(m_bytes.data(), head, size_t(m_held));
    return true;
}

bool TextFileReader::asciiBytewise()
{
    if (m_utf16)
        return false;
    if (!m_codec)
        m_codec = ansiCodec();
    return readsBytewise(m_codec);
}

QString TextFileReader::decode(QByteArrayView bytes)
{
    if (!m_codec)
        m_codec = ansiCodec();
    return decodeAnsiBytes(m_codec, bytes.data(), bytes.size());
}

bool TextFileReader::appendBytes(QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nextChunk([](const char*, qsizetype) {}, &bytes);
    return nextChunk([&](const char* p, qsizetype take) { bytes.append(p, take); });
}

bool TextFileReader::appendChunk(QString& text)
{
    return nextChunk([&](const char* p, qsizetype take) {
        QString decoded;
        if (m_utf16) {
            // At the end of the file an odd last byte has no partner and is dropped.
            const qsizetype n = take / 2;
            decoded.resize(n);
            const auto* u = reinterpret_cast<const uchar*>(p);
            QChar* d = decoded.data();
            for (qsizetype i = 0; i < n; ++i)
                d[i] = QChar(char16_t(u[2 * i] | (u[2 * i + 1] << 8)));
        } else {
            if (!m_codec)
                m_codec = ansiCodec();
            decoded = decodeAnsiBytes(m_codec, p, take);
        }
        if (text.isEmpty())
            text = std::move(decoded);
        else
            text += decoded;
    });
}

template <typename Took>
bool TextFileReader::nextChunk(Took&& took, QByteArray* handTo)
{
    if (m_eof)
        return false;
    // The next chunk goes behind the bytes held back; a buffer too small
    // for both grows by half again at least, so that gathering a long line
    // copies each byte only a few times however long the line is.
    const qsizetype held = m_held;
    if (m_bytes.size() < held + kChunk)
        m_bytes.resize(std::max(held + kChunk, m_bytes.size() + m_bytes.size() / 2));
    const qint64 got = m_file.read(m_bytes.data() + held, kChunk);
    if (got < 0 || m_file.error() != QFileDevice::NoError)
        throw vb::VbError(57, QStringLiteral("Device I/O error"));
    const qsizetype total = held + qsizetype(got);
    // The code page converter counts in int: a line of more than 2 GB is
    // more than a text of ours ever holds, and is not gathered further.
    if (total > std::numeric_limits<int>::max())
        throw vb::VbError(7, QStringLiteral("Out of memory"));
    m_eof = m_file.atEnd() || got == 0;
    const char* p = m_bytes.constData();

    // What is taken now: everything through the last line feed, or all at
    // the end of the file. The held bytes have none, so only the new bytes
    // are searched.
    qsizetype take = total;
    if (!m_eof) {
        take = 0;
        if (m_utf16) {
            // A line feed is the unit 0A 00 at an even offset; the unit
            // begun by an odd held byte is completed by the first new one.
            const qsizetype from = held & ~qsizetype(1);
            for (qsizetype i = (total & ~qsizetype(1)) - 2; i >= from; i -= 2) {
                if (p[i] == '\n' && p[i + 1] == 0) {
                    take = i + 2;
                    break;
                }
            }
        } else if (got > 0) {
            if (const void* lf = ::memrchr(p + held, '\n', size_t(got)))
                take = static_cast<const char*>(lf) - p + 1;
        }
    }
    if (take > 0) {
        took(p, take);
        // The rest moves to the front to wait for its line end; a buffer
        // grown for a long line is not kept for the short ones after it.
        m_held = m_eof ? 0 : total - take;
        if (handTo) {
            // The taken bytes are handed over in the buffer they were read
            // into, not copied; the rest waits in the room given back.
            QByteArray rest = std::move(*handTo);
            rest.resize(m_held + kChunk);
            std::memcpy(rest.data(), p + take, size_t(m_held));
            m_bytes.truncate(take);
            *handTo = std::move(m_bytes);
            m_bytes = std::move(rest);
        } else if (m_bytes.size() > 4 * kChunk) {
            QByteArray fresh(m_held + kChunk, Qt::Uninitialized);
            std::memcpy(fresh.data(), p + take, size_t(m_held));
            m_bytes = std::move(fresh);
        } else if (m_held) {
            std::memmove(m_bytes.data(), p + take, size_t(m_held));
        }
    } else {
        m_held = total;
    }
    return take > 0 || !m_eof;
}

std::optional<QByteArray> TextFile::readAtMost(QIODevice& file, qint64 maxBytes)
{
    const qint64 expected = file.isSequential() ? 0 : file.size() - file.pos();
    if (expected > maxBytes)
        return std::nullopt;
    QByteArray bytes = file.read(expected);
    // One chunk at a time past what the size promised, up to one byte over the limit.
    while (bytes.size() <= maxBytes) {
        const QByteArray more = file.read(qMin<qint64>(64 * 1024, maxBytes + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

}  // namespace zarp::platform
