#pragma once

#include "platform/text/AtomicFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

class QTextCodec;

namespace zarp::platform {

enum class TextEncoding {
    Ansi,     ///< the ANSI code page (Windows-1252 unless a setting names another)
    Utf16Le,  ///< UTF-16 little endian with the FF FE byte order mark
};

/// Text files as the system stores them: UTF-16 LE when they begin with
/// FF FE, else ANSI; lines end with CR LF on writing, and either CR LF or
/// LF is accepted on reading.
class TextFile {
public:
    static QString decode(const QByteArray& bytes, TextEncoding* detected = nullptr);
    /// Encodes with a BOM for UTF-16; lone "\n" become "\r\n".
    static QByteArray encode(const QString& text, TextEncoding encoding);
    /// The text's bytes as they stand: no byte order mark, no line-end
    /// changes (for appending to a file and for checksums). Characters the
    /// code page lacks become "?".
    static QByteArray encodeRaw(const QString& text, TextEncoding encoding);
    /// Bytes in the ANSI code page as text, whatever they begin with.
    static QString decodeAnsi(QByteArrayView bytes);
    /// The characters of text that the ANSI code page cannot hold (they
    /// would be written as "?"), each once, in the order they first occur;
    /// empty when the code page holds the whole text.
    static QString notInAnsi(QStringView text);

    static std::optional<QString> read(const QString& path, QString* error = nullptr, TextEncoding* detected = nullptr);
    /// Opens path for reading when it is a regular file (or a link to one),
    /// never waiting on a pipe or a device. Otherwise false, with the
    /// system's description of why in *error: "File not found" for a
    /// missing file, else as the system words it ("Permission denied", "Is
    /// a directory"), and "Not a regular file" for a pipe or a device.
    static bool openRegular(QFile& file, const QString& path, QString* error = nullptr,
                            QIODevice::OpenMode mode = QIODevice::ReadOnly);
    /// The rest of an open file when it holds at most `maxBytes`; nothing
    /// when it holds more (also when it grew after its size was taken).
    /// Allocates for what the file holds, never for the limit.
    static std::optional<QByteArray> readAtMost(QIODevice& file, qint64 maxBytes);
    static std::optional<QStringList> readLines(const QString& path, QString* error = nullptr, TextEncoding* detected = nullptr);

    /// Atomic writes (see AtomicFile).
    static bool write(const QString& path, const QString& text, TextEncoding encoding, QString* error = nullptr,
                      FileAccess access = FileAccess::Data);
    /// Each line followed by CR LF.
    static bool writeLines(const QString& path, const QStringList& lines, TextEncoding encoding, QString* error = nullptr,
                           FileAccess access = FileAccess::Data);

    /// The ANSI code page in use: the user setting "AnsiCodePage" of section
    /// "Settings" of application "ZARP" when present, else "Windows-1252".
    /// A changed setting counts from the next call.
    static QString ansiCodePage();
    /// Overrides the code page for this process; an empty name restores the setting.
    static void setAnsiCodePage(const QString& name);
};

/// A text file read and decoded a chunk of about 64 KB at a time, in the
/// encoding TextFile reads it in, so that a large file is never held whole,
/// neither as bytes nor as text. Every chunk of text ends after a line feed
/// (or at the end of the file): no character of an ASCII-based code page
/// is cut, and a caller that splits lines never has a part line left over
/// to search again. A line longer than a chunk is gathered as bytes and
/// searched once, so reading takes time in proportion to the file's
/// length however long its lines are.
class TextFileReader {
public:
    /// Opens the file and reads its byte order mark; false when it is not a
    /// regular file that can be read (errorString says why).
    bool open(const QString& path);
    /// Why the last open failed, in the system's words (TextFile::openRegular).
    const QString& errorString() const { return m_error; }
    TextEncoding encoding() const { return m_utf16 ? TextEncoding::Utf16Le : TextEncoding::Ansi; }
    /// Appends the next chunk of the text to text (possibly nothing, while a
    /// line longer than a chunk is gathered); false at the end of the file.
    /// A read failure throws vb::VbError 57, a line of more than 2 GB
    /// vb::VbError 7.
    bool appendChunk(QString& text);
    /// Whether the file's bytes are its text's characters one by one where
    /// they are ASCII: an ANSI file in a code page that reads each byte
    /// alone and keeps ASCII as it is. Such a file may be read as bytes
    /// (appendBytes) and its lines decoded one by one (decode).
    bool asciiBytewise();
    /// appendChunk without decoding: the chunk's bytes appended to bytes;
    /// an empty bytes is given the buffer they were read into, and its own
    /// room is kept for the next chunk.
    bool appendBytes(QByteArray& bytes);
    /// Bytes of this ANSI file as text, as appendChunk decodes them.
    QString decode(QByteArrayView bytes);

private:
    /// Reads the next chunk and hands the bytes to take (those through the
    /// last line feed, or all at the end of the file) to took; with handTo,
    /// hands them over in their buffer as *handTo as well.
    template <typename Took>
    bool nextChunk(Took&& took, QByteArray* handTo = nullptr);

    // Large enough that a long report takes few reads (each a system call),
    // small enough that a chunk is still in the cache while its lines are
    // taken.
    static constexpr qint64 kChunk = 128 * 1024;

    QFile m_file;
    QString m_error;
    bool m_utf16 = false;
    bool m_eof = false;
    QByteArray m_bytes;    ///< held bytes at its front, then room for the next chunk
    qsizetype m_held = 0;  ///< bytes of a line not ended yet (no line feed among them)
    /// The code page of an ANSI file, asked for once per file: the setting
    /// is read from the user's store, which costs a file status each time.
    QTextCodec* m_codec = nullptr;
};

}  // namespace zarp::platform
