#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zarp::platform::mail {

/// One mail as the user composed it.
struct MailMessage {
    QStringList to;           ///< addresses, in order
    QString subject;
    QString text;             ///< the note text
    QStringList attachments;  ///< files, in order
    QString from;             ///< "" : the user's login at this host
};

/// The recipients of a ";"-separated list: empty entries dropped, blanks
/// around an address trimmed.
QStringList splitRecipients(const QString& list);
/// Whether an entry of the list names one recipient: an address or a name,
/// or a name (quoted or not) before an address in "<>". An entry that holds
/// several ("a <x@y>, b <z@y>", "x@y, z@y"), as a list separated by commas
/// does, is none.
bool isOneRecipient(const QString& entry);

/// A header value as RFC 2047 encoded words (UTF-8, base64), each at most
/// 75 characters, folded onto continuation lines; plain ASCII without
/// control characters stays as it is.
QByteArray encodedWords(const QString& text);
/// The "filename" parameter of a Content-Disposition as RFC 2231 wants it
/// (UTF-8, percent-encoded, split into numbered sections), with its leading "; ".
QByteArray filenameParameter(const QString& name);

/// The whole message as an RFC 5322 MIME message: multipart/mixed with the
/// note as UTF-8 text and each attachment in base64 under its given name.
/// Marked as not yet sent, so that mail programs open it as a draft.
/// Throws vb::VbError 53 when an attachment cannot be read.
QByteArray mimeMessage(const MailMessage& message, const QStringList& attachmentNames, const QDateTime& date);

/// The per-user folder the mails and attachments wait in for the mail
/// program. A mail program reads the attachments after it was handed them,
/// so they stay; files older than kKeepDays are removed at a later send.
class Outbox {
public:
    static constexpr int kKeepDays = 7;

    /// folder: "" for the user-only folder "outbox" of the per-user folder.
    explicit Outbox(QString folder = {});
    const QString& folder() const { return m_folder; }

    /// Copies each file into the outbox under its own file name, made
    /// unique before its extension ("a.bfr", "a_2.bfr", ...); returns the
    /// copies. Throws vb::VbError 53 for a missing file, 75 when the copy fails.
    QStringList take(const QStringList& files);
    /// Writes a ".eml" file with a new name and returns its path.
    QString writeMessage(const QByteArray& eml, const QDateTime& date);
    /// Removes the files older than kKeepDays before now.
    void removeOld(const QDateTime& now);

    /// name, or name with "_<n>" before its extension, not yet in folder.
    static QString uniqueName(const QString& folder, const QString& name);

private:
    QString m_folder;
};

/// What became of a mail.
struct SendResult {
    enum class Kind {
        HandedOver,  ///< the desktop mail program has it; the user sends it there
        Outboxed,    ///< no mail program: the message lies in the outbox as ".eml"
        Failed,
    };
    Kind kind = Kind::Failed;
    QString where;  ///< the ".eml" file (Outboxed)
    QString error;  ///< why (Failed)
};

/// Hands mails to the desktop mail program through "xdg-email", started
/// with an argument list (no shell); a recipient entry that is not one
/// recipient fails the mail, naming the entry. Without a program, or when
/// it fails, the mail is written as an ".eml" file into the outbox.
/// Attachments are copied into the outbox first, under names that cannot
/// leave it.
class MailSender {
public:
    /// outbox: "" for the per-user one; program: "" to look up "xdg-email" on PATH.
    explicit MailSender(QString outbox = {}, QString program = {});

    /// Recipients, subject, note text and attachments.
    SendResult send(const MailMessage& message);
    /// A new mail holding only the attachment, for the user to address.
    SendResult openMemo(const QString& attachment);

    /// The time used for names, dates and the removal of old files.
    void setNow(QDateTime now) { m_now = std::move(now); }

private:
    SendResult deliver(const MailMessage& message, bool memo);
    QDateTime now() const;

    QString m_outbox;
    QString m_program;
    QDateTime m_now;
};

}  // namespace zarp::platform::mail
