/*
 * Sends a message by handing it to the desktop's mail program and, when that does not work, writes
 * it as an .eml file into an outbox folder. Both send and openMemo go through deliver, which
 * checks the addresses, clears old files from the outbox, copies the attachments there and starts
 * the program with those copies. If the program is missing, fails or takes too long, mimeMessage
 * builds the message from the same copies and writeMessage stores it. Errors travel as VbError up
 * to deliver, which turns them into a failed result.
 */
#include "platform/mail/MailSender.h"

#include "platform/registry/Installation.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/PathHelper.h"
#include "platform/text/SafeFolder.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QUuid>

namespace zarp::platform::mail {

namespace {

// A mail program started from the desktop returns at once; one that asks
// for a profile first may take a while, but not for ever.
constexpr int kProgramWaitMs = 60000;

// Control characters count as not plain, so encodedWords encodes a text with a tab in it; an empty
// text is plain.
bool plainAscii(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7e)
            return false;
    }
    return true;
}

/// Control characters out of a value that ends up in a header.
QString oneLine(const QString& text)
{
    // A line break becomes a blank, so a value cannot end its header and begin another one.
    QString out;
    for (const QChar ch : text)
        out += ch.unicode() < 0x20 || ch.unicode() == 0x7f ? QChar(u' ') : ch;
    return out;
}

/// One address of an address header: a display name beyond ASCII
/// ("Łukasz Wójcik <l@x>", quoted or not) as encoded words before the
/// address, one with a comma or another special character ("Doe, John
/// <j@x>") quoted, anything else as written.
QByteArray addressField(const QString& entry)
{
    // The first capture is the name without the blanks around it, the second what stands between
    // the angle brackets.
    static const QRegularExpression named(QStringLiteral("^\\s*(.*?)\\s*<([^<>]*)>\\s*$"));
    static const QRegularExpression special(QStringLiteral("[()<>\\[\\]:;@\\\\,]"));
    const QRegularExpressionMatch m = named.match(entry);
    if (!m.hasMatch())
        return entry.toUtf8();
    if (plainAscii(m.captured(1))) {
        const QString name = m.captured(1);
        if (name.startsWith(u'"') || !name.contains(special))
            return entry.toUtf8();
        // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
        // added for the quotes would be doubled too.
        return '"' + QString(name).replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")).toUtf8() + "\" <" +
               m.captured(2).trimmed().toUtf8() + '>';
    }
    QString name = m.captured(1);
    // The quotes around a name are only header syntax; left on, they would be encoded as part of
    // the name.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
    return encodedWords(name) + " <" + m.captured(2).trimmed().toUtf8() + '>';
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // Room for the line ends too: 100 bytes give 136 base64 characters in two lines, and 136 + 2 +
    // 2 holds both line ends.
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

QString userAddress()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QStringLiteral("user");
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return user + u'@' + host;
}

}  // namespace

bool isOneRecipient(const QString& entry)
{
    const QString e = entry.trimmed();
    if (e.isEmpty())
        return false;
    // A list of addresses: more than one address, or one beside a comma.
    const auto namesOthers = [](const QString& text) {
        return text.contains(u'<') || text.contains(u'>') || text.contains(u'"') || text.count(u'@') > 1 ||
               (text.contains(u',') && text.contains(u'@'));
    };
    if (!e.endsWith(u'>'))
        return !namesOthers(e);
    // The last bracket opens the address, since a quoted name may hold brackets of its own.
    const qsizetype open = e.lastIndexOf(u'<');
    if (open < 0)
        return false;
    const QString address = e.mid(open + 1, e.size() - open - 2).trimmed();
    if (address.isEmpty() || namesOthers(address) || address.contains(u',') || address.contains(u' '))
        return false;
    // Taking out the escaped quotes shows whether the name closes early: in "A" <a@x>, "B" <b@x>
    // the part before the last bracket also begins and ends with a quote, but has others inside
    // and is refused.
    const QString name = e.left(open).trimmed();
    // A quoted name may hold anything but its closing quote.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        return !QStringView(name).mid(1, name.size() - 2).toString().replace(QStringLiteral("\\\""), QString()).contains(u'"');
    return !namesOthers(name);
}

QStringList splitRecipients(const QString& list)
{
    // Only semicolons separate entries, so "Doe, John <j@x>; k@x" gives two; empty parts are
    // dropped.
    QStringList out;
    for (const QString& part : list.split(u';')) {
        const QString a = part.trimmed();
        if (!a.isEmpty())
            out << a;
    }
    return out;
}

QByteArray encodedWords(const QString& text)
{
    if (plainAscii(text))
        return text.toLatin1();
    // Whole characters per word: a UTF-8 sequence (and a surrogate pair)
    // never spans two words. 45 bytes give 60 base64 characters, which
    // with "=?UTF-8?B?" and "?=" stay within 75.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // Readers drop the blank and line break between two encoded words, so the folded text
        // joins up again without a gap.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        // The word is closed before a character would overfill it: of 23 two-byte characters, 22
        // (44 bytes) go into the first word and one into the second.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += len - 1;
    }
    flush();
    return out;
}

QByteArray filenameParameter(const QString& name)
{
    // The characters that have a meaning in this syntax, the quote, the asterisk and the percent
    // sign, are not in the list and so get encoded.
    const QByteArray encoded = name.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
    if (encoded.size() <= 60)
        return "; filename*=UTF-8''" + encoded;
    QByteArray out;
    int section = 0;
    for (qsizetype i = 0; i < encoded.size(); ++section) {
        // A longer name goes out in numbered sections of at most 60 characters. With a "%" at
        // offset 58 the section shrinks to 58, and the triple starts the next one.
        qsizetype len = std::min<qsizetype>(60, encoded.size() - i);
        // A "%XX" triple is never cut.
        while (len > 0 && len < encoded.size() - i && (encoded.at(i + len - 1) == '%' || (len >= 2 && encoded.at(i + len - 2) == '%')))
            --len;
        // Only the first section names the character set; it holds for those after it.
        out += ";\r\n filename*" + QByteArray::number(section) + '*' + '=' + (section == 0 ? "UTF-8''" : "") + encoded.mid(i, len);
        i += len;
    }
    return out;
}

QByteArray mimeMessage(const MailMessage& message, const QStringList& attachmentNames, const QDateTime& date)
{
    // The parts are base64, which has no "-", so no line of their content can be taken for a
    // boundary.
    const QByteArray boundary = "=_zarp_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray m;
    QByteArrayList to;
    // Control characters go before the encoding, not after it: oneLine would also flatten the line
    // breaks that encodedWords folds with.
    for (const QString& a : message.to)
        to << addressField(oneLine(a));
    m += "From: " + addressField(oneLine(message.from.isEmpty() ? userAddress() : message.from)) + "\r\n";
    if (!to.isEmpty())
        m += "To: " + to.join(",\r\n ") + "\r\n";
    m += "Subject: " + encodedWords(oneLine(message.subject)) + "\r\n";
    // The C locale keeps day and month names English whatever the user's language, and the time is
    // turned to UTC to match the fixed +0000.
    m += "Date: " + QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " +0000\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::Id128).toLatin1() + "@zarp>\r\n";
    m += "X-Unsent: 1\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "This is a message in MIME format.\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(message.text.toUtf8());
    for (qsizetype i = 0; i < message.attachments.size(); ++i) {
        QFile f(message.attachments.at(i));
        if (!f.open(QIODevice::ReadOnly))
            throw vb::VbError(53, QStringLiteral("File not found: ") + message.attachments.at(i));
        // Without a name given for this position, the file's own name is used.
        const QString name = attachmentNames.value(i, QFileInfo(message.attachments.at(i)).fileName());
        m += "--" + boundary + "\r\n";
        m += "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment" + filenameParameter(name) + "\r\n\r\n";
        m += base64Lines(f.readAll());
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

// --- the outbox ----------------------------------------------------------------------------

Outbox::Outbox(QString folder) : m_folder(std::move(folder))
{
    // With no user folder either, the path stays empty: take and writeMessage then throw, and
    // removeOld does nothing.
    if (m_folder.isEmpty()) {
        const QString user = Installation::userDir();
        m_folder = user.isEmpty() ? QString() : user + QStringLiteral("/outbox");
    }
}

QString Outbox::uniqueName(const QString& folder, const QString& name)
{
    QString base = name;
    QString ext;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts no extension: ".profile" becomes ".profile_2", while "a.pdf"
    // becomes "a_2.pdf".
    if (dot > 0) {
        base = name.left(dot);
        ext = name.mid(dot);
    }
    QString candidate = name;
    // A link whose target is gone does not count as existing, so links are asked for separately.
    for (int n = 2; QFileInfo::exists(folder + u'/' + candidate) || SafeFolder::isLink(folder + u'/' + candidate); ++n)
        candidate = base + u'_' + QString::number(n) + ext;
    return candidate;
}

QStringList Outbox::take(const QStringList& files)
{
    // Checked even when there are no files to copy, so an unusable outbox stops a send before the
    // mail program is started.
    if (m_folder.isEmpty() || !(QDir().mkpath(QFileInfo(m_folder).absolutePath()) && SafeFolder::makePrivate(m_folder)))
        throw vb::VbError(75, QStringLiteral("Path/File access error: ") + m_folder);
    QStringList copies;
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile())
            throw vb::VbError(53, QStringLiteral("File not found: ") + file);
        // Only the last part of the name, so that a copy cannot leave the outbox.
        QString name = QFileInfo(PathHelper::toSlashes(file)).fileName();
        if (name.isEmpty() || name == u"." || name == u"..")
            name = QStringLiteral("attachment");
        // The name is chosen after the earlier copies are in place, so two attachments called
        // x.pdf become x.pdf and x_2.pdf.
        const QString target = m_folder + u'/' + uniqueName(m_folder, name);
        if (!PathHelper::isInside(m_folder, target) || !QFile::copy(file, target))
            throw vb::VbError(75, QStringLiteral("Path/File access error: ") + target);
        copies << target;
    }
    return copies;
}

QString Outbox::writeMessage(const QByteArray& eml, const QDateTime& date)
{
    if (m_folder.isEmpty() || !(QDir().mkpath(QFileInfo(m_folder).absolutePath()) && SafeFolder::makePrivate(m_folder)))
        throw vb::VbError(75, QStringLiteral("Path/File access error: ") + m_folder);
    const QString name = uniqueName(m_folder, QStringLiteral("mail_") + date.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".eml"));
    const QString path = m_folder + u'/' + name;
    QString error;
    if (!AtomicFile::write(path, eml, &error, FileAccess::Private))
        throw vb::VbError(75, QStringLiteral("Path/File access error: ") + error);
    return path;
}

void Outbox::removeOld(const QDateTime& now)
{
    if (m_folder.isEmpty())
        return;
    const QDateTime limit = now.addDays(-kKeepDays);
    // Subfolders are not entered; hidden files are included, so that they age out as well.
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.lastModified() < limit)
            QFile::remove(info.filePath());
    }
}

// --- the sender ----------------------------------------------------------------------------

MailSender::MailSender(QString outbox, QString program) : m_outbox(std::move(outbox)), m_program(std::move(program)) {}

// A valid m_now replaces the clock for the age limit, the message date and the file name alike.
QDateTime MailSender::now() const { return m_now.isValid() ? m_now : QDateTime::currentDateTime(); }

SendResult MailSender::send(const MailMessage& message) { return deliver(message, false); }

SendResult MailSender::openMemo(const QString& attachment)
{
    MailMessage m;
    if (!attachment.isEmpty())
        m.attachments << attachment;
    // The message has no recipients, so the address check in deliver has nothing to refuse.
    return deliver(m, true);
}

SendResult MailSender::deliver(const MailMessage& message, bool memo)
{
    SendResult result;
    for (const QString& a : message.to) {
        // An address is never taken for an option of the mail program, and
        // no address of a list in one entry is dropped without a word.
        if (a.startsWith(u'-') || a.contains(u'\n') || a.contains(u'\r') || !isOneRecipient(a)) {
            result.error = QStringLiteral("Invalid address: ") + oneLine(a);
            return result;
        }
    }
    try {
        Outbox box(m_outbox);
        box.removeOld(now());
        // The program gets copies because it may return before the attachments are read, when the
        // caller's own files could already be gone.
        const QStringList copies = box.take(message.attachments);

        const QString program = m_program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("xdg-email")) : m_program;
        if (!program.isEmpty()) {
            QStringList args{QStringLiteral("--utf8")};
            if (!memo) {
                if (!message.subject.isEmpty())
                    args << QStringLiteral("--subject") << message.subject;
                if (!message.text.isEmpty())
                    args << QStringLiteral("--body") << message.text;
            }
            for (const QString& c : copies)
                args << QStringLiteral("--attach") << c;
            if (!memo)
                args << message.to;
            QProcess p;
            p.start(program, args);
            // A program that does not start, crashes, exceeds the wait or returns another code
            // than 0 leads on to the outbox.
            if (p.waitForFinished(kProgramWaitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
                result.kind = SendResult::Kind::HandedOver;
                return result;
            }
            // Still running means the wait ran out; the program is stopped before the same message
            // is written to the outbox.
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
        }
        MailMessage m = message;
        m.attachments = copies;
        QStringList names;
        // Names come from the copies, so a number added by uniqueName also shows in the message.
        for (const QString& c : copies)
            names << QFileInfo(c).fileName();
        result.where = box.writeMessage(mimeMessage(m, names, now()), now());
        result.kind = SendResult::Kind::Outboxed;
    } catch (const vb::VbError& e) {
        result.kind = SendResult::Kind::Failed;
        result.error = e.description();
    }
    return result;
}

}  // namespace zarp::platform::mail
