#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::protocol {

/// How a protocol reader's Import ended. Every status but Ok leaves the
/// reader's line list as it was before the call.
enum class ProtocolStatus {
    Ok,
    NoProtocolType,  ///< no definition with the reader's file pattern
    NoReport,        ///< no report, or no such part report
    FileUnreadable,  ///< missing or unreadable file
    TooLarge,        ///< more lines or characteristics than the reader's 16-bit counter takes
    BadValue,        ///< a text where the format requires a number
};

/// The text lines of a protocol file: UTF-16 LE when it begins with FF FE,
/// ANSI otherwise; lines end with LF or CR LF, and a final line break ends
/// the last line rather than starting an empty one.
class ProtocolFile {
public:
    /// Line counters of the readers are 16 bits wide.
    static constexpr qsizetype kMaxLines = 32767;

    /// Reads the file, whatever its size, into `lines`; FileUnreadable or
    /// TooLarge (more than kMaxLines) leave `lines` empty.
    static ProtocolStatus readLines(const QString& path, QStringList& lines);
};

/// A number as the characteristic lines hold it: up to 15 significant
/// digits, "." as decimal sign, exponent form below 0.0001 and from 10^15
/// on ("1E-05"); a negative zero is written "0".
QString zahlText(double value);

/// The lines a reader has produced: fetched by index from 0; they only grow,
/// except that a failed import takes back what it added.
class MerkmalListe {
public:
    /// Number of lines.
    int16_t Ubound() const { return int16_t(m_lines.size()); }
    /// Line i, or the empty text outside 0 to Ubound() - 1.
    QString Get(qsizetype i) const { return i >= 0 && i < m_lines.size() ? m_lines[i] : QString(); }
    /// False when the list is full (kMaxLines).
    bool add(const QString& line);
    /// Back to the first n lines.
    void truncate(qsizetype n) { m_lines.resize(n); }
    qsizetype size() const { return m_lines.size(); }

private:
    QStringList m_lines;
};

}  // namespace zarp::protocol
