#pragma once

#include "maskctl/transfer/RivoFtp.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask::transfer {

/// What the exchange files tell the host.
struct RivoAustauschEvents {
    std::function<void(const QString&)> sendData;      ///< one line read
    std::function<void(const QString&)> sendFileName;  ///< remote name after an upload
    std::function<void(int16_t)> varKommand;           ///< 1 after a save, read or upload
    std::function<void()> progressStart;               ///< a save or read begins: the bar from 0
    std::function<void()> progressStep;                ///< one line written or read
    std::function<void()> progressEnd;                 ///< a save, read or upload failed: the display goes
};

/// The exchange files (*.hxp) of the transfer-file control without its
/// surface: the line store the host fills with AddData, the save into a
/// UTF-16 file, the reading back of such a file (or of an ANSI file) line by
/// line, and the upload in place of reading when FTP credentials are set.
/// A path read or uploaded once is refused afterwards.
class RivoAustausch {
public:
    /// prompter: what the store warns and asks through.
    explicit RivoAustausch(platform::Prompter& prompter);

    void setEvents(RivoAustauschEvents events) { m_events = std::move(events); }
    /// Message box title.
    void setTitle(const QString& title);
    /// The extension a name must contain (".hxp", or ".xls" for tables).
    void setExt(const QString& ext) { m_ext = ext; }
    const QString& ext() const { return m_ext; }

    void AddData(const QString& line);
    int32_t lineCount() const { return static_cast<int32_t>(m_lines.size()); }
    /// Every stored line in order.
    const QStringList& lines() const { return m_lines; }
    /// The bytes a save writes: the byte order mark, two per code unit and
    /// CR LF per line (nothing at all for an empty store).
    qint64 byteCount() const { return m_lines.isEmpty() ? 0 : m_bytes + 2; }
    /// The space figure in kilobytes, rounded up, with the leading blank of
    /// a positive number (" 200").
    QString platz() const;

    /// The proposed name in folder: mode 1 "Exp_<n>_<MM-dd-yyyy><ext>",
    /// mode 2 "<n><ddMMyy><ext>", the first n of 1..100 not present (100
    /// when all are).
    static QString proposeName(int mode, const QString& folder, const QDate& date, const QString& ext);

    /// Writes every stored line to target. nameText is the name field the
    /// extension check looks at. An existing target is replaced only after
    /// the user said Yes, and a failed write leaves it as it was.
    bool save(const QString& target, const QString& nameText);
    /// Sends the lines of path to the host, or uploads it when FTP
    /// credentials are set. False when refused or failed (the upload's
    /// outcome comes later through the events).
    bool readTransferFile(const QString& path);
    bool wasTransferred(const QString& path) const { return m_gelesen.contains(path); }

    RivoFtp& ftp() { return m_ftp; }

private:
    void warn(int textId, const QString& extra = {});
    void fail(int textId);

    platform::Prompter& m_prompter;
    RivoAustauschEvents m_events;
    QString m_title;
    QString m_ext = QStringLiteral(".hxp");
    QStringList m_lines;
    qint64 m_bytes = 0;  // lines and line ends, without the byte order mark
    QSet<QString> m_gelesen;
    RivoFtp m_ftp{m_prompter};
};

}  // namespace zarp::mask::transfer
