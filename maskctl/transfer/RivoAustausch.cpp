/*
 * Keeps the lines to export in memory and moves exchange files both ways: save() writes the store
 * out as UTF-16 little endian, while readTransferFile() passes a file's lines on one by one or
 * starts an upload instead. Lines, progress and completion leave through the callbacks in
 * m_events, each of which may be unset, so they have to be set before a call whose results should
 * be heard. Paths that went through are kept in m_gelesen and refused on the next try.
 */
#include "maskctl/transfer/RivoAustausch.h"

#include "platform/text/AtomicFile.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cmath>

namespace zarp::mask::transfer {

using platform::AtomicFile;
using platform::Prompter;
using platform::TextFileReader;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextWriteError = 1025;
constexpr int kTextAlreadyTransferred = 1026;
constexpr int kTextReadError = 1027;
constexpr int kTextNeedsExtension = 1328;

constexpr qint64 kWriteBuffer = 256 * 1024;

// The bytes must be low byte first on any machine: "A" becomes 41 00. A little-endian host already
// holds them that way, so the block is copied as it is.
void appendUtf16Le(QByteArray& out, QStringView text)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    } else {
        for (QChar c : text) {
            out.append(static_cast<char>(c.unicode() & 0xFF));
            out.append(static_cast<char>(c.unicode() >> 8));
        }
    }
}

}  // namespace

RivoAustausch::RivoAustausch(Prompter& prompter) : m_prompter(prompter) {}

void RivoAustausch::setTitle(const QString& title)
{
    m_title = title;
    // The upload keeps its own title, so both must be set together.
    m_ftp.setTitle(title);
}

void RivoAustausch::AddData(const QString& line)
{
    m_lines.append(line);
    // Counts what save() writes for this line, with CR and LF as two more code units: "ab" adds (2
    // + 2) * 2 = 8 bytes. A change to the line end there must be made here too.
    m_bytes += (static_cast<qint64>(line.size()) + 2) * 2;
}

QString RivoAustausch::platz() const
{
    // Adding 0.999 before the floor rounds up: 1024 bytes give 1.999 and so 1, 1026 bytes give
    // about 2.001 and so 2. Byte counts are even here, so the smallest excess is 2 bytes and is
    // enough to reach the next kilobyte.
    const auto kb = static_cast<qint64>(std::floor(static_cast<double>(byteCount()) / 1024.0 + 0.999));
    return QLatin1Char(' ') + QString::number(kb);
}

QString RivoAustausch::proposeName(int mode, const QString& folder, const QDate& date, const QString& ext)
{
    const QDir dir(folder);
    QString name;
    for (int n = 1; n <= 100; ++n) {
        if (mode == 1)
            name = QStringLiteral("Exp_%1_%2%3").arg(n).arg(date.toString(QStringLiteral("MM-dd-yyyy")), ext);
        else
            name = QStringLiteral("%1%2%3").arg(n).arg(date.toString(QStringLiteral("ddMMyy")), ext);
        if (!QFileInfo::exists(dir.filePath(name)))
            break;
    }
    return name;
}

void RivoAustausch::warn(int textId, const QString& extra)
{
    QString text = ResText(textId);
    text.replace(QLatin1String("%s"), extra);
    m_prompter.message(text, m_title, Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
}

void RivoAustausch::fail(int textId)
{
    m_prompter.message(ResText(textId), m_title, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
    if (m_events.progressEnd)
        m_events.progressEnd();
}

bool RivoAustausch::save(const QString& target, const QString& nameText)
{
    if (m_events.progressStart)
        m_events.progressStart();
    // Refused before the writer exists, so a wrong name leaves the target alone.
    if (!nameText.contains(m_ext)) {
        warn(kTextNeedsExtension, m_ext);
        return false;
    }
    AtomicFile::Writer writer(target);
    if (!m_lines.isEmpty()) {
        QByteArray buffer;
        buffer.reserve(kWriteBuffer + 4096);
        // The byte order mark goes in only with the first line; an empty store writes no bytes,
        // which agrees with byteCount().
        buffer.append("\xFF\xFE", 2);
        for (const QString& line : std::as_const(m_lines)) {
            if (m_events.progressStep)
                m_events.progressStep();
            appendUtf16Le(buffer, line);
            // The length has to be given because the text contains zero bytes.
            buffer.append("\r\0\n\0", 4);
            // Handing over at 256 KiB keeps the buffer from growing with the store; it exceeds the
            // limit by one line at most.
            if (buffer.size() >= kWriteBuffer) {
                writer.append(buffer);
                buffer.clear();
            }
        }
        writer.append(buffer);
    }
    if (!writer.commit()) {
        fail(kTextWriteError);
        return false;
    }
    if (m_events.varKommand)
        m_events.varKommand(1);
    return true;
}

bool RivoAustausch::readTransferFile(const QString& path)
{
    if (!path.contains(m_ext)) {
        warn(kTextNeedsExtension, m_ext);
        return false;
    }
    // An upload still running is not in m_gelesen yet, so the pending check stops the same file
    // from being started twice.
    if (m_gelesen.contains(path) || m_ftp.isPending(path)) {
        warn(kTextAlreadyTransferred);
        return false;
    }
    if (m_events.progressStart)
        m_events.progressStart();
    if (m_ftp.hasCredentials()) {
        // True means only that the upload was started. The path is remembered in the success
        // callback, so a failed upload can be tried again.
        m_ftp.upload(
            path,
            [this, path](const QString& remote) {
                m_gelesen.insert(path);
                if (m_events.sendFileName)
                    m_events.sendFileName(remote);
                if (m_events.varKommand)
                    m_events.varKommand(1);
            },
            [this] {
                if (m_events.progressEnd)
                    m_events.progressEnd();
            });
        return true;
    }

    TextFileReader reader;
    if (!reader.open(path)) {
        fail(kTextReadError);
        return false;
    }
    try {
        QString text;
        qsizetype from = 0;
        auto sendLine = [this](QStringView line) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (m_events.sendData)
                m_events.sendData(line.toString());
            if (m_events.progressStep)
                m_events.progressStep();
        };
        bool more = true;
        while (more) {
            // The result is kept until the chunk has been searched, so the last chunk's lines are
            // sent before the loop ends.
            more = reader.appendChunk(text);
            qsizetype lf;
            while ((lf = text.indexOf(QLatin1Char('\n'), from)) >= 0) {
                sendLine(QStringView(text).mid(from, lf - from));
                from = lf + 1;
            }
            // An unfinished line stays in text and is completed by the next chunk. A CR LF split
            // between two chunks works as well, since the CR is cut only once the LF has been
            // found.
            text.remove(0, from);
            from = 0;
        }
        if (!text.isEmpty())
            sendLine(text);
    } catch (const vb::VbError&) {
        // Lines sent before the failure stay with the host; the path is not remembered, so the
        // file can be read again.
        fail(kTextReadError);
        return false;
    }
    m_gelesen.insert(path);
    if (m_events.varKommand)
        m_events.varKommand(1);
    return true;
}

}  // namespace zarp::mask::transfer
