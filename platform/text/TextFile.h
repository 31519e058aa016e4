#pragma once

#include "platform/text/AtomicFile.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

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
    static QString decodeAnsi(const QByteArray& bytes);
    /// The characters of text that the ANSI code page cannot hold (they
    /// would be written as "?"), each once, in the order they first occur;
    /// empty when the code page holds the whole text.
    static QString notInAnsi(QStringView text);

    static std::optional<QString> read(const QString& path, QString* error = nullptr, TextEncoding* detected = nullptr);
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
/// neither as bytes nor as text. ANSI chunks end after a line feed byte, so
/// that no character of an ASCII-based code page is cut.
class TextFileReader {
public:
    /// Opens the file and reads its byte order mark; false when it is not a
    /// file that can be read.
    bool open(const QString& path);
    TextEncoding encoding() const { return m_utf16 ? TextEncoding::Utf16Le : TextEncoding::Ansi; }
    /// Appends the next chunk of the text to text (possibly nothing, while a
    /// line longer than a chunk is gathered); false at the end of the file.
    /// A read failure throws vb::VbError 57.
    bool appendChunk(QString& text);

private:
    static constexpr qint64 kChunk = 64 * 1024;

    QFile m_file;
    bool m_utf16 = false;
    bool m_eof = false;
    QByteArray m_carry;  ///< bytes of the chunk before that belong to the next
    QByteArray m_bytes;  ///< the chunk being decoded, its buffer reused
};

}  // namespace zarp::platform
