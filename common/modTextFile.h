#pragma once

#include "platform/text/AtomicFile.h"
#include "platform/text/TextFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace zarp::common {

/// An open text file: read line by line, or written (new file) or appended
/// to. Failures raise vb::VbError with the runtime's numbers.
///
/// A new file goes to a temporary file beside the target as it is written,
/// in pieces, and is put in its place when the stream is closed, so a failed
/// write never destroys the old file; a stream abandoned by an exception
/// leaves the old file as it was. Appended text goes to the file at once.
class TextStream {
public:
    enum class Mode { Reading, Appending, Writing };

    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    Mode mode() const { return m_mode; }
    platform::TextEncoding encoding() const { return m_encoding; }
    /// The file's path in native form.
    QString path() const { return m_path; }

    bool AtEndOfStream() const;
    /// The next line without its CR LF or LF; error 62 at the end.
    QString ReadLine();
    /// Everything not read yet.
    QString ReadAll();

    /// Writing: a failure to write shows on Close.
    void Write(const QString& sText);
    /// sText followed by CR LF.
    void WriteLine(const QString& sText = {});
    /// Bytes already in the file's encoding (ASCII text in an ANSI file),
    /// written as they are: a writer that has them need not decode them
    /// into text for Write to encode again.
    void WriteBytes(QByteArrayView bytes);

    /// Ends the stream; for a new file this is when it is written. Further
    /// calls do nothing.
    void Close();
    /// Ends a new file's stream without writing it: the old file stays.
    /// Other streams just close.
    void Abandon();

private:
    friend struct TextStreamFactory;
    TextStream(Mode mode, QString path, platform::TextEncoding encoding);
    void requireMode(Mode mode) const;
    /// Reads chunks until a whole line is ahead or the file is read.
    void readAhead();
    void flushPending();

    // Bytes of a new file are handed to the writer in pieces of about this size.
    static constexpr qsizetype kPieceBytes = 64 * 1024;

    Mode m_mode;
    QString m_path;
    platform::TextEncoding m_encoding;
    bool m_closed = false;
    int m_exceptionsAtStart = 0;
    // Reading: the text read so far and not yet taken, from m_pos on; at
    // least one whole line ahead while the file has more.
    std::unique_ptr<platform::TextFileReader> m_reader;
    QString m_text;
    qsizetype m_pos = 0;     // Reading: next character
    qsizetype m_scan = 0;    // Reading: the window holds no line feed before this
    QByteArray m_pending;    // Writing: bytes not yet handed to the writer
    std::unique_ptr<platform::AtomicFile::Writer> m_writer;  // Writing
    QFile m_file;            // Appending
};

/// The library's one way to read, create and append to text files: a file
/// that begins FF FE is UTF-16 LE, any other file is ANSI; new files are
/// UTF-16 when commonState().UnicodeDateien is on. Paths may use "\" or "/".
/// New files follow the user's umask unless FileAccess::Private asks for a
/// user-only file (logs).
namespace modTextFile {

/// The native form of a path as the library writes them ("\" becomes "/").
QString nativePath(const QString& sPath);

/// True when the file is longer than one byte and begins FF FE; false for
/// every other file and on any failure.
bool IsUnicodeFile(const QString& sPath);

/// A stream reading the file in its encoding, or null when it does not
/// exist or cannot be read. Nothing is shown and nothing is created.
std::unique_ptr<TextStream> OpenTextFileForReading(const QString& sPath);

/// A stream appending in the file's encoding; a missing file is created as
/// an ANSI file. Raises vb::VbError on failure.
std::unique_ptr<TextStream> OpenTextFileForAppend(const QString& sPath, platform::FileAccess access = platform::FileAccess::Data);

/// A stream for a new file replacing any file of that name, UTF-16 (with
/// FF FE) when commonState().UnicodeDateien is on or the caller asks for it
/// (bUnicode: the file's content is known to need it), else ANSI. Raises
/// vb::VbError when the file cannot be written.
std::unique_ptr<TextStream> CreateTextFile(const QString& sPath, platform::FileAccess access = platform::FileAccess::Data,
                                           bool bUnicode = false);

/// Deletes a file; a missing or read-only file is left alone, silently.
void DeleteFile(const QString& sPath);

/// Splits a path into folder (with its closing "\" or "/"), name and
/// extension (with its dot); joined they give the path back.
void SplitPath(const QString& sPath, QString& sOrdner, QString& sName, QString& sExt);

/// Creates an empty file sOrdner\sName_<date>_<time>sExt whose name is not
/// yet taken (waiting for the next second when it is) and returns its path;
/// empty when the folder is empty, missing or not writable.
QString MakeUniqueFileName(const QString& sOrdner, const QString& sName, const QString& sExt,
                           platform::FileAccess access = platform::FileAccess::Data);

}  // namespace modTextFile

}  // namespace zarp::common
