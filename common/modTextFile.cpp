#include "common/modTextFile.h"

#include "platform/text/AtomicFile.h"
#include "platform/text/PathHelper.h"
#include "platform/text/SafeFolder.h"
#include "platform/vb/VbError.h"
#include "common/CommonState.h"
#include "common/SystemClock.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace zarp::common {

using platform::TextEncoding;
using platform::TextFile;
using vb::VbError;

namespace {

VbError badFileMode() { return {54, QStringLiteral("Bad file mode")}; }
VbError deviceIoError() { return {57, QStringLiteral("Device I/O error")}; }
VbError inputPastEnd() { return {62, QStringLiteral("Input past end of file")}; }
VbError permissionDenied() { return {70, QStringLiteral("Permission denied")}; }
VbError pathFileAccess() { return {75, QStringLiteral("Path/File access error")}; }
VbError pathNotFound() { return {76, QStringLiteral("Path not found")}; }

// The mode a new file is created with (the umask still applies).
QFile::Permissions creationMode(platform::FileAccess access)
{
    constexpr QFile::Permissions userOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (access == platform::FileAccess::Private)
        return userOnly;
    return userOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
}

}  // namespace

struct TextStreamFactory {
    static std::unique_ptr<TextStream> make(TextStream::Mode mode, const QString& path, TextEncoding encoding)
    {
        return std::unique_ptr<TextStream>(new TextStream(mode, path, encoding));
    }
    static void read(TextStream& s, std::unique_ptr<platform::TextFileReader> reader)
    {
        s.m_reader = std::move(reader);
        s.readAhead();
    }
    static std::unique_ptr<platform::AtomicFile::Writer>& writer(TextStream& s) { return s.m_writer; }
    static QByteArray& pending(TextStream& s) { return s.m_pending; }
    static QFile& file(TextStream& s) { return s.m_file; }
};

TextStream::TextStream(Mode mode, QString path, TextEncoding encoding)
    : m_mode(mode), m_path(std::move(path)), m_encoding(encoding), m_exceptionsAtStart(std::uncaught_exceptions())
{
}

TextStream::~TextStream()
{
    if (m_closed)
        return;
    // Leaving by an exception: a half-written new file is not put in place.
    if (m_mode == Mode::Writing && std::uncaught_exceptions() > m_exceptionsAtStart)
        return;
    try {
        Close();
    } catch (const VbError&) {
        // A destructor cannot report; callers that care call Close.
    }
}

void TextStream::requireMode(Mode mode) const
{
    if (m_closed || m_mode != mode)
        throw badFileMode();
}

void TextStream::readAhead()
{
    while (m_reader) {
        const qsizetype lf = m_text.indexOf(u'\n', std::max(m_scan, m_pos));
        if (lf >= 0)
            return;
        // What was taken goes before the next chunk comes in.
        if (m_pos >= m_text.size())
            m_text = QString();
        else
            m_text.remove(0, m_pos);
        m_pos = 0;
        m_scan = m_text.size();
        if (!m_reader->appendChunk(m_text))
            m_reader.reset();
    }
}

bool TextStream::AtEndOfStream() const
{
    requireMode(Mode::Reading);
    return m_pos >= m_text.size();
}

QString TextStream::ReadLine()
{
    requireMode(Mode::Reading);
    if (m_pos >= m_text.size())
        throw inputPastEnd();
    qsizetype end = m_text.indexOf(u'\n', m_pos);
    qsizetype next = end + 1;
    if (end < 0)
        end = next = m_text.size();
    qsizetype stop = end;
    if (stop > m_pos && m_text[stop - 1] == u'\r')
        --stop;
    QString line = m_text.mid(m_pos, stop - m_pos);
    m_pos = next;
    m_scan = next;
    readAhead();
    return line;
}

QString TextStream::ReadAll()
{
    requireMode(Mode::Reading);
    while (m_reader && m_reader->appendChunk(m_text)) {
    }
    m_reader.reset();
    QString rest = m_text.mid(m_pos);
    m_text = QString();
    m_pos = 0;
    m_scan = 0;
    return rest;
}

void TextStream::Write(const QString& sText)
{
    if (m_closed || m_mode == Mode::Reading)
        throw badFileMode();
    if (m_mode == Mode::Writing && !m_writer->ok())
        return;  // Close reports it
    WriteBytes(TextFile::encodeRaw(sText, m_encoding));
}

void TextStream::WriteBytes(QByteArrayView bytes)
{
    if (m_closed || m_mode == Mode::Reading)
        throw badFileMode();
    if (m_mode == Mode::Writing && !m_writer->ok())
        return;  // Close reports it
    if (m_mode == Mode::Writing) {
        if (m_pending.isEmpty() && bytes.size() >= kPieceBytes) {
            m_writer->append(bytes);
            return;
        }
        m_pending += bytes;
        if (m_pending.size() >= kPieceBytes)
            flushPending();
        return;
    }
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size() || !m_file.flush())
        throw deviceIoError();
}

void TextStream::flushPending()
{
    m_writer->append(m_pending);
    m_pending.truncate(0);  // keeps its room for the next piece
}

void TextStream::WriteLine(const QString& sText) { Write(sText + QStringLiteral("\r\n")); }

void TextStream::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    switch (m_mode) {
    case Mode::Reading:
        m_text.clear();
        m_reader.reset();
        break;
    case Mode::Appending: m_file.close(); break;
    case Mode::Writing: {
        flushPending();
        m_pending = QByteArray();
        const bool ok = m_writer->commit();
        m_writer.reset();
        if (!ok)
            throw deviceIoError();
        break;
    }
    }
}

void TextStream::Abandon()
{
    if (m_closed)
        return;
    if (m_mode != Mode::Writing) {
        Close();
        return;
    }
    m_closed = true;
    m_pending = QByteArray();
    m_writer->abandon();
    m_writer.reset();
}

namespace modTextFile {

QString nativePath(const QString& sPath) { return platform::PathHelper::toSlashes(sPath); }

bool IsUnicodeFile(const QString& sPath)
{
    // Only a regular file: a pipe would wait for a writer.
    QFile f;
    if (!TextFile::openRegular(f, nativePath(sPath)))
        return false;
    const QByteArray head = f.read(2);
    return head.size() == 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xFE;
}

std::unique_ptr<TextStream> OpenTextFileForReading(const QString& sPath)
{
    const QString path = nativePath(sPath);
    auto reader = std::make_unique<platform::TextFileReader>();
    if (!reader->open(path))
        return nullptr;
    auto stream = TextStreamFactory::make(TextStream::Mode::Reading, path, reader->encoding());
    try {
        TextStreamFactory::read(*stream, std::move(reader));
    } catch (const VbError&) {
        return nullptr;  // the first chunk could not be read
    }
    return stream;
}

std::unique_ptr<TextStream> OpenTextFileForAppend(const QString& sPath, platform::FileAccess access)
{
    const QString path = nativePath(sPath);
    const QFileInfo info(path);
    if (!info.dir().exists())
        throw pathNotFound();
    if (info.isDir())
        throw pathFileAccess();
    // A private file (a log) lies in folders others may write to: a link
    // planted at its name must not carry the lines into another file.
    const bool privateFile = access == platform::FileAccess::Private;
    if (privateFile && info.isSymLink())
        throw permissionDenied();
    const TextEncoding encoding = IsUnicodeFile(path) ? TextEncoding::Utf16Le : TextEncoding::Ansi;
    auto stream = TextStreamFactory::make(TextStream::Mode::Appending, path, encoding);
    QFile& file = TextStreamFactory::file(*stream);
    if (privateFile) {
        // Not waiting on a pipe planted at the name; and only a file of our
        // own: one another user created there beforehand would hand them
        // every line.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
            throw permissionDenied();
        if (!platform::SafeFolder::claimPrivateFile(fd)) {
            ::close(fd);
            throw permissionDenied();
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
            throw permissionDenied();
        return stream;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, creationMode(access)))
        throw permissionDenied();
    return stream;
}

std::unique_ptr<TextStream> CreateTextFile(const QString& sPath, platform::FileAccess access, bool bUnicode)
{
    const QString path = nativePath(sPath);
    const QFileInfo info(path);
    if (info.fileName().isEmpty())
        throw VbError(52, QStringLiteral("Bad file name or number"));
    if (!info.dir().exists())
        throw pathNotFound();
    if (info.isDir())
        throw pathFileAccess();
    // The file is written at Close; refuse now what would fail then.
    if (!QFileInfo(info.absolutePath()).isWritable() || (info.exists() && !info.isWritable()))
        throw permissionDenied();
    const TextEncoding encoding = commonState().UnicodeDateien || bUnicode ? TextEncoding::Utf16Le : TextEncoding::Ansi;
    auto stream = TextStreamFactory::make(TextStream::Mode::Writing, path, encoding);
    auto& writer = TextStreamFactory::writer(*stream);
    writer = std::make_unique<platform::AtomicFile::Writer>(path, access);
    if (!writer->ok())
        throw permissionDenied();
    if (encoding == TextEncoding::Utf16Le)
        TextStreamFactory::pending(*stream).append("\xFF\xFE", 2);
    return stream;
}

void DeleteFile(const QString& sPath)
{
    const QString path = nativePath(sPath);
    const QFileInfo info(path);
    // Like a delete without force: read-only files (no write bit at all, the
    // counterpart of the read-only attribute) stay.
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!info.isFile() || !(info.permissions() & anyWrite))
        return;
    QFile::remove(path);
}

void SplitPath(const QString& sPath, QString& sOrdner, QString& sName, QString& sExt)
{
    sOrdner.clear();
    sName.clear();
    sExt.clear();
    const qsizetype p = std::max(sPath.lastIndexOf(u'\\'), sPath.lastIndexOf(u'/'));
    QString rest = sPath;
    if (p >= 0) {
        sOrdner = sPath.left(p + 1);
        rest = sPath.mid(p + 1);
    }
    const qsizetype q = rest.lastIndexOf(u'.');
    if (q >= 0) {
        sExt = rest.mid(q);
        rest.truncate(q);
    }
    sName = rest;
}

QString MakeUniqueFileName(const QString& sOrdner, const QString& sName, const QString& sExt, platform::FileAccess access)
{
    if (sOrdner.isEmpty())
        return {};
    const QString separator = sOrdner.endsWith(u'\\') ? QString() : QStringLiteral("\\");
    if (!QDir(nativePath(sOrdner)).exists())
        return {};

    // The stamp changes once a second; a taken name waits for the next one.
    // A clock that does not move (or a folder full of future names) ends
    // the search after a while instead of spinning for ever.
    constexpr int kMaxTries = 300;
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        const QDateTime now = SystemClock::now();
        QString stamp = QStringLiteral("_") + SystemClock::shortDate(now.date()) + QStringLiteral("_") + SystemClock::longTime(now.time());
        for (QChar& c : stamp)
            if (c == u'.' || c == u'/' || c == u'\\' || c == u':')
                c = u'-';
        const QString candidate = sOrdner + separator + sName + stamp + sExt;
        QFile f(nativePath(candidate));
        // Creating exclusively takes the name in one step, so another
        // process cannot slip in between the test and the creation.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, creationMode(access)))
            return candidate;
        if (!f.exists())
            return {};  // not writable
        QThread::msleep(50);
    }
    return {};
}

}  // namespace modTextFile

}  // namespace zarp::common
