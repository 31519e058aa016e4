// The report-form update of the settings control: the update buttons, the
// version check and the host's exchange lines, against an HTTP server on
// 127.0.0.1 that the test starts.
#include "SettingsTestEnv.h"

#include "common/CommonState.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/tests/LocalFormServer.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zarp;
using namespace zarp::settings;
using namespace zarp::settings::testenv;
using com::MemberKind;
using vb::Variant;
using zarp::testing::TestPrompter;

namespace {

class SettingsUpdate : public SettingsTest {
protected:
    model::testenv::LocalFormServer server;
    // Holds a copy of the last notice the control wanted to show, or nothing if there was none.
    std::optional<UpdateNoticeCall> notice;
    bool transferNow = false;

    void SetUp() override
    {
        SettingsTest::SetUp();
        // Stands in for the notice dialog. It keeps the call as the control filled it in, then
        // answers through m_bNeu: true is the user's "Update Now", false leaves the form as it is.
        // The base TearDown removes the handler.
        settingsDialogs().update = [this](UpdateNoticeCall& n) {
            notice = n;
            n.m_bNeu = transferNow;
        };
    }
    // Relies on the data folder that the control's constructor has set.
    QString dataFile(const QString& rel) const { return foundation::lib<foundation::LibraryPaths>().DatenPfad + rel; }
    void put(const QString& rel, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(dataFile(rel)).path());
        writeBytes(dataFile(rel), bytes);
    }
    void send(const QString& line) { call(u"SendFileStr", MemberKind::Method, {Variant(line)}); }
    // Plays the host's side of a transfer in its fixed order: the server address, the start line,
    // one line for each file, the end line.
    void transfer(const QStringList& fileLines)
    {
        send(server.hostPort());
        send(QStringLiteral("HTTP_START"));
        for (const QString& line : fileLines)
            send(QStringLiteral("HTTP_FILE=") + line);
        send(QStringLiteral("HTTP_ENDE"));
    }
    // Asks as the host does when it knows the server's version. False means that the form is to be
    // transferred, true that nothing more happens.
    bool check(const QString& type, const QString& version)
    {
        return call(u"CheckBerTyp", MemberKind::Method, {Variant(type), Variant(version)}).toBool();
    }
    // True only if all three are enabled, so a false result shows that at least one is locked.
    bool buttonsWork()
    {
        return ctl(QStringLiteral("btnInfo")).enabled && ctl(QStringLiteral("btnSave")).enabled && ctl(QStringLiteral("btnCancel")).enabled;
    }
    // Comparing digests keeps a failure message to 32 bytes where the file itself has a megabyte.
    static QByteArray sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); }
};

TEST_F(SettingsUpdate, TheButtonsAskTheHostForTheChosenReportWithTheModeOfTheOptions)
{
    // With no report named yet, the button must not ask the host for anything.
    c->btnUpdate_Click();
    EXPECT_TRUE(events.isEmpty()) << "no report chosen";
    QString report = QStringLiteral("vda^");
    // The number 6 marks the list as the chosen report. The event then carries the name with the
    // dollar sign in place of the caret.
    c->AddSymData(report, 6);
    c->pages().choose(QStringLiteral("optImmer"));
    c->optVersionsTest_Click();
    EXPECT_EQ(events, QStringList{QStringLiteral("GetBericht(vda$)")});
}

TEST_F(SettingsUpdate, TheVersionTable)
{
    // The notice and the result are separate: the dialog can appear and the answer still be true,
    // because transferNow is false during the loop. Only a type file without an INDEX line gives
    // false here, and it does so without asking.
    struct Case {
        const char* name;
        const char* mode;     // option chosen before the button
        bool updateNow;       // "Update Now", else "Check version"
        QByteArray typeFile;
        QString server;
        bool noticeShown;
        bool result;
    } cases[] = {
        {"mode 0, 3B against 3A: current, the check still shows the notice", "optNurNeuer", false, "INDEX=3B\r\n", QStringLiteral("3A"), true, true},
        {"mode 1, 3B against 3A: not current", "optImmer", false, "INDEX=3B\r\n", QStringLiteral("3A"), true, true},
        {"server version with a line feed", "optImmer", true, "INDEX=4A\r\n", QStringLiteral("4A\n"), false, true},
        {"3B is older than 4A", "optNurNeuer", true, "TYP=x\r\nINDEX=3B\r\n", QStringLiteral("4A"), true, true},
        {"no INDEX line: no dialog, transfer", "optNurNeuer", true, "TYP=x\r\n", QStringLiteral("4A"), false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        put(QStringLiteral("daten/typ.zrp"), k.typeFile);
        // Otherwise a notice from the case before would still count as shown.
        notice.reset();
        c->pages().choose(QString::fromLatin1(k.mode));
        QString report = QStringLiteral("typ");
        c->AddSymData(report, 6);
        TestPrompter prompter;
        // In this case "4A" equals "4A\n" once the line feed is gone, so the form is current.
        // "Update Now" then asks in a message box instead of showing the notice, and No keeps the
        // result true.
        if (k.updateNow && k.server == u"4A\n")
            prompter.answerMessage(platform::Prompter::No);
        // The button comes before the check because the control remembers which one was pressed:
        // the notice's Update flag reports it, and "Check version" shows the notice even for a
        // current form.
        k.updateNow ? c->btnUpdate_Click() : c->optVersionsTest_Click();
        EXPECT_EQ(check(QStringLiteral("typ"), k.server), k.result);
        EXPECT_EQ(notice.has_value(), k.noticeShown);
        if (notice) {
            EXPECT_EQ(notice->Update, k.updateNow);
            EXPECT_EQ(notice->serverVersion, QString(k.server).remove(u'\n'));
        }
        EXPECT_TRUE(prompter.allAnswered());
    }
    // The notice's "Update Now": transfer, with the update line for the panel.
    transferNow = true;
    put(QStringLiteral("daten/typ.zrp"), "INDEX=3B\r\n");
    // The same 3B against 4A gave true in the loop. The only difference is the notice's answer,
    // which now turns the result to false.
    c->btnUpdate_Click();
    EXPECT_FALSE(check(QStringLiteral("typ"), QStringLiteral("4A")));
}

TEST_F(SettingsUpdate, TheReportControlComparesTheSameWay)
{
    // The report control's check runs on the same reading and comparison.
    put(QStringLiteral("daten/typ.zrp"), "INDEX=3B\r\n");
    // Mode 0 accepts an equal or newer local form, so 3B is current against 3A but not against 4A.
    // Mode 1 accepts only the same version, ignoring a line feed at the end. With mode 5 even
    // equal versions are not current.
    const struct {
        int16_t mode;
        const char* server;
        bool current;
    } cases[] = {{0, "3A", true}, {1, "3A", false}, {0, "4A", false}, {1, "3B\n", true}, {5, "3B", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.server);
        const auto stand = model::TypVersionStand::lesen(QStringLiteral("typ"), QString::fromLatin1(k.server), QString());
        // Stops the test if nothing could be read, since the next line dereferences the result.
        ASSERT_TRUE(stand);
        EXPECT_EQ(stand->aktuell(k.mode), k.current);
    }
}

TEST_F(SettingsUpdate, FilesArriveFromTheServerAndAFailureKeepsThoseStoredBeforeIt)
{
    // A megabyte of changing bytes, zeros included: byte 0 is 0 and byte 1 is the low byte of 7919
    // >> 3 = 989, which is 221. Any treatment as text or any cut at a zero would change the
    // digest.
    QByteArray binary(1024 * 1024, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) >> 3);
    // Each file is looked for under /zrp_kunde first and then under /zrp_install. The picture
    // exists only in the second, so it arrives by the fallback.
    server.files[QStringLiteral("/zrp_kunde/typ1.zrp")] = "INDEX=4A\r\n";
    server.files[QStringLiteral("/zrp_kunde/typ1.msk")] = "mask";
    server.files[QStringLiteral("/zrp_install/typ1.svg")] = binary;
    // A body that begins with "error" is a failed fetch whatever its
    // status: the install folder's file is taken.
    server.files[QStringLiteral("/zrp_kunde/typ1.txt")] = "error codes of the gauges\r\n";
    server.files[QStringLiteral("/zrp_install/typ1.txt")] = "codes of the gauges\r\n";
    server.files[QStringLiteral("/zrp_kunde/typ1.frm")] = "form";
    // The first folder of the line selects the target: /data/ is stored in daten and /pcx/ in
    // vorlagen.
    const QStringList five = {QStringLiteral("/data/typ1.zrp"), QStringLiteral("/data/typ1.msk"),
                              QStringLiteral("/pcx/typ1.svg"), QStringLiteral("/data/typ1.txt"),
                              QStringLiteral("/data/typ1.frm")};
    transfer(five);
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("daten/typ1.zrp"))), QByteArray("INDEX=4A\r\n"));
    EXPECT_EQ(sha(bytesOf(dataFile(QStringLiteral("vorlagen/typ1.svg")))), sha(binary));
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("daten/typ1.txt"))), QByteArray("codes of the gauges\r\n"));
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("daten/typ1.frm"))), QByteArray("form"));
    EXPECT_EQ(events, QStringList{QStringLiteral("ende()")});
    EXPECT_TRUE(buttonsWork());
    EXPECT_FALSE(ctl(QStringLiteral("fraUpdate")).visible);

    // The third file is missing under both paths: message 2480 after the
    // failed address; the two before it are stored, the third and the
    // fourth stay as they were, and the panel stays until "CLOSE".
    server.files.erase(QStringLiteral("/zrp_install/typ1.svg"));
    // New contents for the other three files show how far the transfer came. The text file could
    // be fetched, so its old content afterwards proves that nothing after the failed file was
    // stored.
    server.files[QStringLiteral("/zrp_kunde/typ1.zrp")] = "INDEX=5A\r\n";
    server.files[QStringLiteral("/zrp_kunde/typ1.msk")] = "mask 5A";
    server.files[QStringLiteral("/zrp_kunde/typ1.txt")] = "text 5A";
    events.clear();
    {
        TestPrompter prompter;
        // Two messages are expected in this order: the failed fetch with its address, then the
        // transmission error that ends the transfer.
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("error 404 --> http://127.0.0.1:"));
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Transmission error: HTTP_ENDE Error: 0= in the directory"));
        transfer({QStringLiteral("/data/typ1.zrp"), QStringLiteral("/data/typ1.msk"), QStringLiteral("/pcx/typ1.svg"),
                  QStringLiteral("/data/typ1.txt")});
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("daten/typ1.zrp"))), QByteArray("INDEX=5A\r\n"));
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("daten/typ1.msk"))), QByteArray("mask 5A"));
    EXPECT_EQ(sha(bytesOf(dataFile(QStringLiteral("vorlagen/typ1.svg")))), sha(binary));
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("daten/typ1.txt"))), QByteArray("codes of the gauges\r\n"));
    // The event comes after a failed transfer too, so the host is not left waiting. Only the panel
    // and the locked buttons differ from a successful one.
    EXPECT_EQ(events, QStringList{QStringLiteral("ende()")});
    EXPECT_TRUE(ctl(QStringLiteral("fraUpdate")).visible);
    EXPECT_FALSE(buttonsWork());
    send(QStringLiteral("CLOSE"));
    EXPECT_FALSE(ctl(QStringLiteral("fraUpdate")).visible);
    EXPECT_TRUE(buttonsWork());
}

TEST_F(SettingsUpdate, ASubfolderOfTheFormsIsServedAndTargetsOutsideTheFormsFolderAreRefused)
{
    // The file is on offer, so the empty request list below shows that the target was refused
    // before anything was fetched.
    server.files[QStringLiteral("/zrp_kunde/x")] = "x";
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("does not lie in a report-type folder"));
        transfer({QStringLiteral("/data/../../x")});
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_TRUE(server.requests.isEmpty());
    // From daten, two steps up lead out of HxZarp into the folder that holds it, which is where
    // "../x" from the data folder points.
    EXPECT_FALSE(QFile::exists(QFileInfo(dataFile(QStringLiteral("../x"))).absoluteFilePath()));
    send(QStringLiteral("CLOSE"));
    EXPECT_TRUE(buttonsWork());

    // A subfolder of a type folder is the type's own: asked for by its file
    // name, written below the same subfolder.
    server.files[QStringLiteral("/zrp_kunde/x.zrp")] = "INDEX=1A\r\n";
    // The test creates the subfolder itself, so this case does not show whether a transfer would.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dataFile(QStringLiteral("daten/sub/x.zrp"))).path()));
    events.clear();
    transfer({QStringLiteral("/data/sub/x.zrp")});
    // The subfolder does not appear in the request: /data/sub/x.zrp is asked for as
    // /zrp_kunde/x.zrp and only the target keeps "sub".
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("/zrp_kunde/x.zrp")});
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("daten/sub/x.zrp"))), QByteArray("INDEX=1A\r\n"));
    EXPECT_EQ(events, QStringList{QStringLiteral("ende()")});
    EXPECT_TRUE(buttonsWork());
}

TEST_F(SettingsUpdate, ThePushRoute)
{
    // The bar's maximum is the announced number plus 2, with or without a blank before it. After
    // an equals sign the number is not read, which leaves 0 + 2. 250000 shows that the value may
    // exceed 16 bits.
    struct Announce {
        const char* line;
        int maximum;
    } announces[] = {{"UPDATE 12", 14}, {"UPDATE12", 14}, {"UPDATE=12", 2}, {"UPDATE 30000", 30002}, {"UPDATE 250000", 250002}};
    for (const Announce& a : announces) {
        SCOPED_TRACE(a.line);
        send(QString::fromLatin1(a.line));
        EXPECT_TRUE(ctl(QStringLiteral("fraUpdate")).visible);
        EXPECT_FALSE(buttonsWork());
        EXPECT_EQ(ctl(QStringLiteral("prgUP")).maximum, a.maximum);
        // Each announcement locks the buttons, so the panel has to be closed before the next one
        // is tried.
        send(QStringLiteral("CLOSE"));
        EXPECT_TRUE(buttonsWork());
    }
    send(QStringLiteral("UPDATE 2"));
    send(QStringLiteral("FILE /pcx/a.bin"));
    // The digits are taken in pairs, and a single one left at the end makes a byte of its own:
    // "0A1" becomes 0A and 01.
    send(QStringLiteral("DATA=0A1"));
    send(QStringLiteral("ENDE"));
    // Sent between the two files, so it applies to the text file that follows. The bytes of a DATA
    // line are compared exactly as sent.
    call(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(27))});
    send(QStringLiteral("AFILE /data/typ2.zrp"));
    send(QStringLiteral("LINE TYP=typ2"));
    send(QStringLiteral("ENDE"));
    send(QStringLiteral("CLOSE"));
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("vorlagen/a.bin"))), QByteArray("\x0a\x01", 2));
    const QByteArray text = bytesOf(dataFile(QStringLiteral("daten/typ2.zrp")));
    EXPECT_TRUE(text.startsWith("\xff\xfe")) << "UTF-16 after mode 27";
    // Skips the two bytes of the byte order mark and counts in units of two bytes. The control has
    // added the line end to the text of the LINE line.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData() + 2), (text.size() - 2) / 2),
              QStringLiteral("TYP=typ2\r\n"));
    EXPECT_TRUE(events.isEmpty()) << "the push route raises no event";
}

TEST_F(SettingsUpdate, APushBrokenOffBeforeItsEndLeavesTheInstalledFiles)
{
    put(QStringLiteral("daten/typ1.zrp"), "old zrp");
    put(QStringLiteral("vorlagen/typ1.bin"), "old bin");
    send(QStringLiteral("UPDATE 2"));
    // No "ENDE" follows for this file before the next one is opened, so both files are incomplete
    // when the control ends.
    send(QStringLiteral("AFILE /data/typ1.zrp"));
    send(QStringLiteral("LINE half"));
    send(QStringLiteral("FILE /pcx/typ1.bin"));
    send(QStringLiteral("DATA 4142"));
    // The host ends the control before "ENDE".
    c->UserControl_Terminate();
    // Releasing the control makes sure that whatever it does at its end has happened before the
    // files are read. The second reset in TearDown then finds an empty pointer.
    c.reset();
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("daten/typ1.zrp"))), QByteArray("old zrp"));
    EXPECT_EQ(bytesOf(dataFile(QStringLiteral("vorlagen/typ1.bin"))), QByteArray("old bin"));
    // Hidden files are listed too, so a partly received file left beside the installed one would
    // be noticed.
    EXPECT_EQ(QDir(dataFile(QStringLiteral("daten"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("typ1.zrp")});
}

}  // namespace
