// The mail hand-over: a fake "xdg-email" on PATH records the argument list
// it was started with; without one the ".eml" in the outbox is read back
// with Python's email package.
#include "platform/mail/MailSender.h"
#include "platform/testsupport/IsolatedTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace zarp::platform::mail {
namespace {

// bin is the sole entry on PATH, outbox is handed to MailSender, and record is where the fake
// program leaves its arguments. A test picks its path through the code by installing the fake
// program or not: while bin is empty, no "xdg-email" can be found and the mail goes to the outbox.
class MailSenderTest : public zarp::testing::IsolatedTest {
protected:
    // record comes into being when the fake program runs, so a missing record shows that no
    // program was started.
    QString bin, outbox, record;

    void SetUp() override
    {
        // An override replaces the base version, so that one is called by hand, ahead of the
        // helpers used below.
        IsolatedTest::SetUp();
        bin = path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        outbox = path(QStringLiteral("user/outbox"));
        // Just the parent folder is made here; creating the outbox itself is left to the code
        // under test.
        QDir().mkpath(path(QStringLiteral("user")));
        record = path(QStringLiteral("args.txt"));
        // Nothing but the test's own folder on PATH: the system's mail
        // program is never started.
        setEnv("PATH", bin);
    }
    /// A fake mail program that writes each argument on a line of its own.
    void installFakeClient(int exitCode = 0)
    {
        // The name has to match the one MailSender looks up when no program is passed to it.
        const QString script = bin + QStringLiteral("/xdg-email");
        // The redirection covers the whole loop, so a call without arguments still leaves an empty
        // record. An argument with a line break in it takes up several lines. The script has to
        // make do with shell builtins, because PATH holds nothing but bin.
        writeBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8() + "'\nexit " +
                               QByteArray::number(exitCode) + "\n");
        // Without the execute permission the script could not be started, and the test would take
        // the path of a missing program.
        QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        // The name may hold folders, which are made on the way; this lets two files share one file
        // name, as "one/x" and "two/x".
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        writeBytes(p, bytes);
        return p;
    }
    QStringList recorded() const
    {
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l = QString::fromUtf8(f.readAll()).split(u'\n');
        // The last argument ends in a line break as well, so "a\nb\n" splits into "a", "b" and "".
        // The empty tail is dropped here; for an empty record the result is an empty list.
        l.removeLast();
        return l;
    }
    /// The message as Python's email package reads it.
    QJsonObject parsed(const QString& eml)
    {
        // The default policy makes Python decode encoded words and RFC 2231 file names and gives
        // the To header its address list. Attachments come back as SHA-256 sums, since JSON cannot
        // carry raw bytes. raw_to is cut undecoded from between the To and Subject lines, so it
        // counts on Subject following To directly.
        static const char* script = R"(
import email, email.policy, json, sys, hashlib
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
out = {'to': [a.addr_spec for a in m['To'].addresses] if m['To'] else [], 'subject': str(m['Subject']), 'attachments': [],
       'names': [a.display_name for a in m['To'].addresses] if m['To'] else []}
raw = open(sys.argv[1], 'rb').read()
out['raw_to'] = raw.split(b'\r\nTo: ')[1].split(b'\r\nSubject:')[0].decode('latin-1') if b'\r\nTo: ' in raw else ''
for part in m.walk():
    if part.get_content_disposition() == 'attachment':
        out['attachments'].append({'name': part.get_filename(), 'sha': hashlib.sha256(part.get_content()).hexdigest()})
    elif part.get_content_type() == 'text/plain':
        out['text'] = part.get_content()
print(json.dumps(out))
)";
        // Python is started by its full path, because PATH has been narrowed to bin.
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), eml});
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. If
        // Python fails, the unreadable output gives an empty object.
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    // Lower-case hex, the form Python's hexdigest() gives, so the two sums can be compared as
    // strings.
    static QString sha(const QByteArray& b) { return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex()); }
};

TEST_F(MailSenderTest, SplitsRecipientsAtSemicolons)
{
    EXPECT_EQ(splitRecipients(QStringLiteral("a@x;b@y;")), (QStringList{QStringLiteral("a@x"), QStringLiteral("b@y")}));
    // Leading separators produce empty entries just as a trailing one does, and both kinds are
    // dropped.
    EXPECT_EQ(splitRecipients(QStringLiteral(";;c@z")), QStringList{QStringLiteral("c@z")});
}

TEST_F(MailSenderTest, HandsTheMailToTheDesktopClientByArgumentList)
{
    installFakeClient();
    const QString a = file(QStringLiteral("in/report.bfr"), "ID=1\r\n");
    // Subject and body hold shell syntax that would be run or split if a shell stood in between;
    // it has to arrive unchanged.
    MailMessage m{{QStringLiteral("a@x"), QStringLiteral("b@y")}, QStringLiteral("Bericht; $(rm -rf ~)"), QStringLiteral("Hallo\n`x`"), {a}, {}};
    const SendResult r = MailSender(outbox).send(m);
    ASSERT_EQ(r.kind, SendResult::Kind::HandedOver) << r.error.toStdString();
    const QString copy = outbox + QStringLiteral("/report.bfr");
    // The body is one argument, but its line break makes two entries in the record, "Hallo" and
    // "`x`". The recipients come last, after the options.
    EXPECT_EQ(recorded(), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), m.subject, QStringLiteral("--body"),
                                       QStringLiteral("Hallo"), QStringLiteral("`x`"), QStringLiteral("--attach"), copy,
                                       QStringLiteral("a@x"), QStringLiteral("b@y")}));
    // The client reads the attachment after the hand-over: the copy stays.
    EXPECT_EQ(bytesOf(copy), QByteArray("ID=1\r\n"));
}

TEST_F(MailSenderTest, AMemoCarriesTheAttachmentAlone)
{
    installFakeClient();
    const QString a = file(QStringLiteral("in/report.bfr"), "x");
    ASSERT_EQ(MailSender(outbox).openMemo(a).kind, SendResult::Kind::HandedOver);
    // The whole list is compared, so an empty subject, body or recipient passed along would fail
    // the test.
    EXPECT_EQ(recorded(), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--attach"), outbox + QStringLiteral("/report.bfr")}));
}

TEST_F(MailSenderTest, AnAddressIsNeverTakenForAnOption)
{
    installFakeClient();
    // Handed on as it is, this entry would be read as an option that attaches a file. The mail has
    // to fail before the program is started, which the missing record shows.
    const SendResult r = MailSender(outbox).send({{QStringLiteral("--attach=/etc/passwd")}, {}, {}, {}, {}});
    EXPECT_EQ(r.kind, SendResult::Kind::Failed);
    EXPECT_FALSE(QFile::exists(record));
}

TEST_F(MailSenderTest, WithoutAClientTheMessageLiesInTheOutboxAsEml)
{
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end: six escaped bytes and the seven of " binary" make 13. The space also ends the
    // escape \x80, which would otherwise take in the "b" as a further hex digit.
    const QByteArray binary("\x00\x01\xff\r\n\x80 binary", 13);
    const QString a = file(QStringLiteral("one/Prüfbericht ä.bfr"), binary);
    // Same file name as the first, from another folder, so the two collide in the outbox.
    const QString b = file(QStringLiteral("two/Prüfbericht ä.bfr"), "second");
    // This subject does not fit into one encoded word of 75 characters, so it also covers
    // splitting and folding.
    MailMessage m{splitRecipients(QStringLiteral("a@x;b@y;")), QStringLiteral("Erstmusterprüfbericht Nr. 4711 für Gehäuse \"A\" – ein langer Betreff über eine Zeile hinaus"),
                  QStringLiteral("Guten Tag,\nanbei der Bericht.\n"), {a, b}, QStringLiteral("tester@example.org")};
    const SendResult r = MailSender(outbox).send(m);
    ASSERT_EQ(r.kind, SendResult::Kind::Outboxed) << r.error.toStdString();
    EXPECT_TRUE(r.where.startsWith(outbox + u'/'));
    EXPECT_TRUE(r.where.endsWith(QStringLiteral(".eml")));

    const QJsonObject o = parsed(r.where);
    EXPECT_EQ(o[QStringLiteral("to")].toArray(), (QJsonArray{QStringLiteral("a@x"), QStringLiteral("b@y")}));
    EXPECT_EQ(o[QStringLiteral("subject")].toString(), m.subject);
    EXPECT_EQ(o[QStringLiteral("text")].toString(), m.text);
    const QJsonArray att = o[QStringLiteral("attachments")].toArray();
    // A wrong count ends the test here, before the entries are indexed.
    ASSERT_EQ(att.size(), 2);
    // The second file of the same name is told apart before its extension.
    EXPECT_EQ(att[0][QStringLiteral("name")].toString(), QStringLiteral("Prüfbericht ä.bfr"));
    // Equal sums mean that the zero byte, the CR LF and the bytes above 0x7f came through
    // unchanged.
    EXPECT_EQ(att[0][QStringLiteral("sha")].toString(), sha(binary));
    EXPECT_EQ(att[1][QStringLiteral("name")].toString(), QStringLiteral("Prüfbericht ä_2.bfr"));
    EXPECT_EQ(att[1][QStringLiteral("sha")].toString(), sha("second"));
}

TEST_F(MailSenderTest, DisplayNamesBeyondAsciiAreEncodedWordsBeforeTheirAddresses)
{
    MailMessage m{splitRecipients(QStringLiteral("\u0141ukasz W\u00f3jcik <lukasz@example.pl>; \"M\u00fcller, Hans\" <h@x>;"
                                                 "\u5f20\u4f1f <zhang@example.cn>;Plain Name <p@y>;a@x")),
                  QStringLiteral("s"), QStringLiteral("t"), {}, QStringLiteral("tester@example.org")};
    const SendResult r = MailSender(outbox).send(m);
    ASSERT_EQ(r.kind, SendResult::Kind::Outboxed) << r.error.toStdString();
    const QJsonObject o = parsed(r.where);
    EXPECT_EQ(o[QStringLiteral("to")].toArray(), (QJsonArray{QStringLiteral("lukasz@example.pl"), QStringLiteral("h@x"), QStringLiteral("zhang@example.cn"),
                                                             QStringLiteral("p@y"), QStringLiteral("a@x")}));
    // The last recipient is a bare address, for which Python reports an empty display name.
    EXPECT_EQ(o[QStringLiteral("names")].toArray(), (QJsonArray{QStringLiteral("\u0141ukasz W\u00f3jcik"), QStringLiteral("M\u00fcller, Hans"),
                                                                QStringLiteral("\u5f20\u4f1f"), QStringLiteral("Plain Name"), QString()}));
    // The header itself is plain ASCII.
    const QString raw = o[QStringLiteral("raw_to")].toString();
    // Without this check an empty header would pass, since the loop below would have nothing to
    // look at.
    EXPECT_FALSE(raw.isEmpty());
    for (const QChar ch : raw)
        EXPECT_LT(ch.unicode(), 0x80) << raw.toStdString();
}

// An entry of the ";" list that holds a list of its own (commas are no
// separator here) fails the mail and is named: no address of it is dropped
// without a word, neither by the mail program nor in the outbox.
TEST_F(MailSenderTest, AnEntryHoldingSeveralAddressesFailsTheMailNamingIt)
{
    const char* lists[] = {
        "\u00c4nne <a@x>, Bert <b@y>", "Anne <a@x>, Bert <b@y>", "a@x, b@y", "a@x b@y", "a@x, Bert <b@y>", "Anne <a@x, b@y>",
    };
    // The first round has a mail program and the second has none, so the entries are refused on
    // both paths.
    for (const bool client : {true, false}) {
        if (client)
            installFakeClient();
        else
            QFile::remove(bin + QStringLiteral("/xdg-email"));
        for (const char* list : lists) {
            SCOPED_TRACE(::testing::Message() << list << (client ? " with a mail program" : " to the outbox"));
            const QString entry = QString::fromUtf8(list);
            // "c@z" is a valid recipient ahead of the bad entry: the mail must fail as a whole and
            // not go to the valid one alone.
            const SendResult r = MailSender(outbox).send({{QStringLiteral("c@z"), entry}, QStringLiteral("s"), QStringLiteral("t"), {}, {}});
            EXPECT_EQ(r.kind, SendResult::Kind::Failed);
            EXPECT_TRUE(r.error.contains(entry)) << r.error.toStdString();
            // Neither trace is cleared between rounds, so a record or ".eml" left by one entry
            // also fails the checks of those after it.
            EXPECT_FALSE(QFile::exists(record));
            EXPECT_TRUE(QDir(outbox).entryList({QStringLiteral("*.eml")}).isEmpty());
        }
    }
}

// One recipient under a name that holds a comma or an address stays one.
TEST_F(MailSenderTest, NamesWithCommasOrAddressesNameOneRecipient)
{
    // The comma in "Doe, John <j@x>" belongs to the name, as a single address follows it. In "a@x
    // <a@x>" the name itself looks like an address.
    MailMessage m{splitRecipients(QStringLiteral("Doe, John <j@x>;\"Roe, Jane\" <r@x>;a@x <a@x>;Doe, John")), QStringLiteral("s"), QStringLiteral("t"), {}, {}};
    for (const QString& entry : m.to)
        EXPECT_TRUE(isOneRecipient(entry)) << entry.toStdString();
    m.to.removeLast();  // a name alone is for the mail program's address book
    const SendResult r = MailSender(outbox).send(m);
    ASSERT_EQ(r.kind, SendResult::Kind::Outboxed) << r.error.toStdString();
    const QJsonObject o = parsed(r.where);
    EXPECT_EQ(o[QStringLiteral("to")].toArray(), (QJsonArray{QStringLiteral("j@x"), QStringLiteral("r@x"), QStringLiteral("a@x")}));
    // A bare comma separates addresses in a To header, so these names come back whole only if the
    // header protects them.
    EXPECT_EQ(o[QStringLiteral("names")].toArray(), (QJsonArray{QStringLiteral("Doe, John"), QStringLiteral("Roe, Jane"), QStringLiteral("a@x")}));
}

TEST_F(MailSenderTest, AFailingClientLeavesTheMessageInTheOutbox)
{
    // Here the program is found and runs but ends with status 3, unlike the tests in which there
    // is none.
    installFakeClient(3);
    const SendResult r = MailSender(outbox).send({{QStringLiteral("a@x")}, QStringLiteral("s"), QStringLiteral("t"), {}, {}});
    EXPECT_EQ(r.kind, SendResult::Kind::Outboxed);
    EXPECT_TRUE(QFile::exists(r.where));
}

TEST_F(MailSenderTest, AttachmentNamesStayInsideTheOutbox)
{
    QDir().mkpath(outbox);
    writeBytes(outbox + QStringLiteral("/a.b.bfr"), "taken");
    const QString a = file(QStringLiteral("x/a.b.bfr"), "new");
    const QStringList copies = Outbox(outbox).take({a});
    ASSERT_EQ(copies.size(), 1);
    // The number goes before the last extension only: "a.b.bfr" becomes "a.b_2.bfr", and the file
    // that held the name keeps its content.
    EXPECT_EQ(copies[0], outbox + QStringLiteral("/a.b_2.bfr"));
    EXPECT_EQ(bytesOf(outbox + QStringLiteral("/a.b.bfr")), QByteArray("taken"));
    // A name that is a path keeps its last part only.
    EXPECT_EQ(Outbox::uniqueName(outbox, QStringLiteral("c.pdf")), QStringLiteral("c.pdf"));
}

TEST_F(MailSenderTest, OldFilesAreRemovedAtALaterSend)
{
    QDir().mkpath(outbox);
    const QString old = outbox + QStringLiteral("/old.bfr");
    const QString recent = outbox + QStringLiteral("/recent.bfr");
    writeBytes(old, "o");
    writeBytes(recent, "r");
    const QDateTime now = QDateTime::currentDateTime();
    {
        QFile f(old);
        // Setting the file time needs an open file; ReadWrite opens it without emptying it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // One day past the limit: with kKeepDays at 7 the file is dated 8 days before now.
        ASSERT_TRUE(f.setFileTime(now.addDays(-Outbox::kKeepDays - 1), QFileDevice::FileModificationTime));
    }
    MailSender s(outbox);
    // The sender gets the same time the file was dated from, so the age does not depend on how
    // long the test runs.
    s.setNow(now);
    s.send({{QStringLiteral("a@x")}, {}, {}, {}, {}});
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent));
}

TEST_F(MailSenderTest, HeaderValuesAreEncodedWords)
{
    EXPECT_EQ(encodedWords(QStringLiteral("plain")), QByteArray("plain"));
    const QByteArray w = encodedWords(QStringLiteral("Grüße"));
    // "Grüße" is 7 bytes in UTF-8 and 12 characters in base64; with the 10 before and 2 after, the
    // word has 24 characters and needs no split.
    EXPECT_EQ(w, "=?UTF-8?B?" + QStringLiteral("Grüße").toUtf8().toBase64() + "?=");
    // A short name stays in one section without a number. The language between the two apostrophes
    // is left empty, and the blank becomes %20.
    EXPECT_EQ(filenameParameter(QStringLiteral("a b.pdf")), QByteArray("; filename*=UTF-8''a%20b.pdf"));
}

}  // namespace
}  // namespace zarp::platform::mail
