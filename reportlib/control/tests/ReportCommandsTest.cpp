/*
 * Runs the report control's commands, host calls and mask events on a sample report and checks
 * what reaches the host, the mask and the report itself. The control's outgoing events collect in
 * events, its calls on the test mask in calls, and the fields of mask set how that mask answers.
 * Tests empty these logs right before the step they examine, so the order of clearing, acting and
 * comparing matters. Options are switched on through SetFlag_Event before the command that depends
 * on them. The clock is fixed, which lets dates and history lines be compared as literal text.
 */
#include "ControlTestEnv.h"

#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/FieldRights.h"
#include "common/SystemClock.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/control/attachments/Attachments.h"
#include "reportlib/control/values/Evaluation.h"
#include "reportlib/control/maskdata/MaskData.h"
#include "reportlib/control/maskdata/CatalogRequests.h"
#include "reportlib/control/exchange/ExcelExchange.h"
#include "reportlib/control/commands/ControlCommands.h"
#include "reportlib/control/EditLock.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <utility>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

/// A report control on the recording mask with the sample report open, a
/// stopped clock and a user with both lock rights.
class ReportCommands : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;

    // The clock is fixed before the control exists, so no stamp can take the real time. Its
    // single-digit day, month, hour and minute show that stamps are padded: 05.03.26 and 09:07:02.
    // The logs are emptied last, because starting and loading may raise events of their own and
    // several tests expect events to be empty from the start.
    void SetUp() override
    {
        ControlTest::SetUp();
        common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)); });
        c = makeControl();
        desktopStart(*c);
        // The parts are separated by "^". The first is the login name found in history lines and
        // stamps, the two "1" are the lock rights, and the fourth is the full name that a lock
        // area writes into its name fields. A user given as "gast^0^0" has neither right.
        c->setUser(QStringLiteral("kvogt^1^1^Karin Vogt^QS"));
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        c->DoPruef();
        events.clear();
        calls.calls.clear();
    }
    // The control goes first, while the clock and the base environment are still in place. The
    // clock override is global, so it has to be taken back here or it would reach the tests that
    // run afterwards.
    void TearDown() override
    {
        c.reset();
        common::SystemClock::setForTesting({});
        ControlTest::TearDown();
    }
    // The report is looked up anew on every call. A delete puts a new empty report in place, so a
    // pointer kept from before such a command must not be used after it.
    model::Bericht* report() const { return c->bericht(); }
    model::Zarp* zarp() const { return report()->zrpZarp().get(); }
    // History items count from 1, so Count() is itself the index of the latest entry.
    QString lastHistory() const { return report()->hist().HistItem(report()->hist().Count()); }
    /// The events without the report's own lines: SendData lines that are
    /// report-file lines are folded into one "<report>" entry.
    QStringList trace() const
    {
        // Only neighbouring report lines fold together. SendData(A=1), SendData(B=2),
        // SendData(END), VarCommand(2, ) becomes "<report>", "VarCommand(2, )", while a report
        // sent again after another event would give a second "<report>".
        QStringList out;
        for (const QString& e : events) {
            // A report line is recognised by its "=" or by being END. Catalog chunks without "="
            // therefore stay visible, and the TULVOR summary is exempted by name because it has an
            // "=" but comes before the report.
            const bool fileLine = e == u"SendData(END)" ||
                                  (e.startsWith(QStringLiteral("SendData(")) && e.contains(u'=') && !e.startsWith(QStringLiteral("SendData(TULVOR=")));
            if (fileLine) {
                if (out.isEmpty() || out.last() != u"<report>")
                    out << QStringLiteral("<report>");
            } else {
                out << e;
            }
        }
        return out;
    }
    // Hashes the backup file as it is on disk at the time of the call. It has to be called after
    // the command under test and before another save can rewrite the file. The upper-case hex form
    // matters, as the result is compared literally with the argument of command 710.
    QString backupDigest() const
    {
        QFile f(c->fileEngine().BackupPfad());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex().toUpper());
    }
};

}  // namespace

// The host relies on this order: catalog chunks, 703 to close them, the report, 710 with the
// digest, and command 2 last. Command 2 must not come earlier, since it follows everything the
// host needs for storing the report.
TEST_F(ReportCommands, SaveSendsTheCatalogFieldsTheReportTheDigestAndThenCommandTwo)
{
    // Flag 5 makes the save send the mask's catalog fields first, and flag 24 adds command 710
    // with the digest. With neither set, a save sends just the report and command 2, as the lock
    // test shows.
    c->SetFlag_Event(QString(), 5);
    c->SetFlag_Event(QString(), 24);
    // The length is chosen to need more than one chunk: 9000 characters go out as 4096, 4096 and
    // the remaining 808. A chunk size that changed would show up in the first three trace entries.
    mask.katFelder = QString(9000, u'k');
    events.clear();
    const int16_t before = report()->hist().Count();
    c->commands().vmsDialog_VarCommand(2);

    const QStringList t = trace();
    // A shorter trace has to end the test here, because the lines below index up to t[6]. The
    // joined trace is printed so that the missing step can be seen. The exact count is checked
    // after the single entries.
    ASSERT_GE(t.size(), 7) << t.join(u'\n').toStdString();
    EXPECT_EQ(t[0], QStringLiteral("SendData(") + QString(4096, u'k') + u')');
    EXPECT_EQ(t[1], QStringLiteral("SendData(") + QString(4096, u'k') + u')');
    EXPECT_EQ(t[2], QStringLiteral("SendData(") + QString(808, u'k') + u')');
    EXPECT_EQ(t[3], QStringLiteral("VarCommand(703, )"));
    EXPECT_EQ(t[4], QStringLiteral("<report>"));
    EXPECT_EQ(t[5], QStringLiteral("VarCommand(710, ") + backupDigest() + u')');
    EXPECT_EQ(t[6], QStringLiteral("VarCommand(2, )"));
    EXPECT_EQ(t.size(), 7);
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("CheckPflicht")));

    EXPECT_EQ(report()->hist().Count(), before + 1);
    // A history entry holds its kind, date, time, login and a free text, each closed by "^". Kind
    // 2 is a save; the text stays empty unless the save has something to name, such as a changed
    // report number.
    EXPECT_EQ(lastHistory(), QStringLiteral("2^05.03.26^09:07:02^kvogt^^"));
    EXPECT_FALSE(model::session().EditLocked);
}

// The mandatory check does not hold back the catalog part: with flag 5 on, the mask's empty field
// text still goes out as one empty SendData, followed by 703. After that the save ends, with no
// report sent, no command 2 and no history entry.
TEST_F(ReportCommands, SaveStopsWhenAMandatoryFieldIsEmpty)
{
    c->SetFlag_Event(QString(), 5);
    mask.pflicht = false;
    events.clear();
    const int16_t before = report()->hist().Count();
    c->commands().vmsDialog_VarCommand(2);
    EXPECT_EQ(trace(), (QStringList{QStringLiteral("SendData()"), QStringLiteral("VarCommand(703, )")}));
    EXPECT_EQ(report()->hist().Count(), before);
}

// The first slot takes date and user of the first save and is never overwritten by a later one;
// the second slot takes the latest save. The first save leaves the second slot empty, so "^^"
// becomes "stamp^^" and then "stamp^stamp^".
TEST_F(ReportCommands, PropertiesKeepTheFirstStampAndTakeTheLastSaver)
{
    report()->setProps(QStringLiteral("^^"));
    c->commands().vmsDialog_VarCommand(2);
    EXPECT_EQ(report()->Props(), QStringLiteral("05.03.26/kvogt^^"));

    // The stamp names the user held by the report, so changing it there is enough; the control's
    // own user string is left alone. The later clock time tells the two stamps apart.
    report()->setUser(QStringLiteral("mmeier"));
    common::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 0, 0)); });
    c->commands().vmsDialog_VarCommand(2);
    EXPECT_EQ(report()->Props(), QStringLiteral("05.03.26/kvogt^09.03.26/mmeier^"));
}

TEST_F(ReportCommands, DateStampsDoNotFollowTheUsersRegionalForm)
{
    // A US or British short date once came out as "26.5/.3/" or "26.Ma.5 ".
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // A default-constructed QLocale takes over the current default, so this remembers it
        // before the switch. It is put back before the comparison, which keeps the foreign locale
        // limited to the save.
        const QLocale before;
        QLocale::setDefault(locale);
        // The first stamp is kept once it is set, so without this reset the second and third
        // locale would merely read back the stamp of the first.
        report()->setProps(QStringLiteral("^^"));
        c->commands().vmsDialog_VarCommand(2);
        QLocale::setDefault(before);
        EXPECT_EQ(report()->Props(), QStringLiteral("05.03.26/kvogt^^"));
    }
}

// The number as loaded is kept beside the field as the base for comparison. ChangeLbnr only tells
// the mask whether the typed number differs from that base; the new value enters the report
// through SetFeldValue. The save then names both numbers in the history text and makes the new one
// the base, which is why typing it again counts as no change.
TEST_F(ReportCommands, AChangedReportNumberIsNamedInTheHistory)
{
    EXPECT_EQ(c->commands().lbnrOld(), QStringLiteral("EMPB-2026-1142"));
    com::Args args{vb::Variant(QStringLiteral("EMPB-2026-1143"))};
    c->maskEvent(QStringLiteral("ChangeLbnr"), args);
    EXPECT_TRUE(mask.lbnrAendern);
    mask.berichtOpen = true;
    c->SetFeldValue(QStringLiteral("l_b_nr"), QStringLiteral("EMPB-2026-1143"));
    c->commands().vmsDialog_VarCommand(2);
    EXPECT_EQ(lastHistory(), QStringLiteral("2^05.03.26^09:07:02^kvogt^von EMPB-2026-1142 nach EMPB-2026-1143^"));
    EXPECT_EQ(c->commands().lbnrOld(), QStringLiteral("EMPB-2026-1143"));

    // Typing the loaded number again is no change.
    com::Args back{vb::Variant(QStringLiteral("EMPB-2026-1143"))};
    c->maskEvent(QStringLiteral("ChangeLbnr"), back);
    EXPECT_FALSE(mask.lbnrAendern);
}

// The refusal comes late: the report has been sent and its backup written before the lock is
// looked at. What must not happen is a history entry, a changed stamp or command 2. The edit lock
// has to be released on this path too, or the mask would stay disabled after the message.
TEST_F(ReportCommands, ALockedReportRefusesTheSaveWithoutStampingAndReleasesTheEditLock)
{
    c->SetFlag_Event(QString(), 24);
    // A report counts as locked as soon as this string is not empty. It holds the login and the
    // date of the lock, and the save is refused although the current user has both lock rights.
    report()->setSperre(QStringLiteral("mmeier^01.03.26"));
    report()->setProps(QStringLiteral("01.03.26/mmeier^^"));
    const int16_t before = report()->hist().Count();
    events.clear();
    {
        // The answer is queued before the command runs, because the message appears while the
        // command is still working.
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Report is closed"));
        c->commands().vmsDialog_VarCommand(2);
    }
    // Sent and backed up (hosts see both), digest before the refusal, no command 2.
    EXPECT_EQ(trace(), (QStringList{QStringLiteral("<report>"), QStringLiteral("VarCommand(710, ") + backupDigest() + u')'}));
    EXPECT_EQ(report()->hist().Count(), before);
    EXPECT_EQ(report()->Props(), QStringLiteral("01.03.26/mmeier^^"));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("sperrvariable=mmeier^01.03.26")));
    EXPECT_FALSE(model::session().EditLocked);
    EXPECT_TRUE(c->editLock().surface().maskEnabled);
}

TEST_F(ReportCommands, ARefusedSaveWritesNothingIntoTheMaskOrTheReport)
{
    // The report date is stamped on a save, an empty d_dat defaulted.
    c->SetFlag_Event(QString(), 37);
    // Puts l_b_datum among the fields that are filled automatically, here for area 1. Together
    // with flag 37 the save then has something to stamp, so the unchanged data below really shows
    // that the refusal came before the stamping.
    mask.autoAreas = {{QStringLiteral("l_b_datum"), QStringLiteral("1")}};
    report()->setSperre(QStringLiteral("mmeier^01.03.26"));
    const QString data = zarp()->DataString();
    calls.calls.clear();
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Report is closed"));
        c->commands().vmsDialog_VarCommand(2);
    }
    EXPECT_EQ(zarp()->DataString(), data);
    // The pattern matches the start of the name and so covers SetFeld as well as SetFeldNoFocus.
    EXPECT_TRUE(calls.calls.filter(QRegularExpression(QStringLiteral("^SetFeld"))).isEmpty()) << calls.calls.join(u'\n').toStdString();

    // Unlocked, the same save stamps both.
    report()->setSperre(QString());
    c->commands().vmsDialog_VarCommand(2);
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_b_datum")), QStringLiteral("05.03.26"));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("SetFeld(d_dat,05.03.26)")));
}

// Three rounds on the same report. Answering No raises no event at all. Answering Yes on a locked
// report sends the report and then refuses, without command 1 and without a history entry. Once
// unlocked, the report is sent, deleted with command 1 and replaced by a new empty one.
TEST_F(ReportCommands, DeleteAsksAndDeletesOrRefusesALockedReport)
{
    const int16_t before = report()->hist().Count();
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::No, QStringLiteral("Delete ZARP"));
        c->commands().vmsDialog_VarCommand(1);
    }
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(report()->hist().Count(), before);

    report()->setSperre(QStringLiteral("mmeier^01.03.26"));
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Delete ZARP"));
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Report is closed"));
        c->commands().vmsDialog_VarCommand(1);
    }
    EXPECT_EQ(trace(), QStringList{QStringLiteral("<report>")});
    EXPECT_EQ(report()->hist().Count(), before);

    report()->setSperre(QString());
    events.clear();
    QString sentHistory;
    // The deletion entry cannot be read from the report afterwards, since the new empty report has
    // taken its place. It is caught on its way to the host instead. Each HIST line overwrites the
    // one before, so the last one sent, the entry of kind 3, remains.
    QObject::connect(c.get(), &com::ComObject::eventRaised, [&](int, const QString& name, com::Args& args) {
        if (name == u"SendData" && args[0].toString().startsWith(QStringLiteral("HIST=")))
            sentHistory = args[0].toString();
    });
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("Delete ZARP"));
        c->commands().vmsDialog_VarCommand(1);
    }
    const QStringList t = trace();
    // Only the first three entries are fixed; setting up the new report may raise more events
    // after 704.
    ASSERT_GE(t.size(), 3);
    EXPECT_EQ(t[0], QStringLiteral("<report>"));
    EXPECT_EQ(t[1], QStringLiteral("VarCommand(1, )"));
    EXPECT_EQ(t[2], QStringLiteral("VarCommand(704, )"));  // a new empty report
    EXPECT_EQ(sentHistory, QStringLiteral("HIST=3^05.03.26^09:07:02^kvogt^^"));
}

// Locking includes a save: entry 2 for the save is followed by entry 5 for the lock, and the
// report goes out with command 2. Unlocking writes entry 7 and clears the lock string, but raises
// no event, so the host does not hear of it until the next save. The attachment menus follow the
// lock in both directions.
TEST_F(ReportCommands, LockAndUnlockWriteTheLockStringAndTheirHistory)
{
    // This flag is global and decides whether locking saves the report, so the test sets it itself
    // and does not rely on what an earlier test left.
    model::controlSession().StandAlone = false;
    const int16_t before = report()->hist().Count();
    c->commands().vmsDialog_VarCommand(35);
    EXPECT_EQ(report()->Sperre(), QStringLiteral("kvogt^05.03.26"));
    EXPECT_EQ(report()->hist().HistItem(before + 1), QStringLiteral("2^05.03.26^09:07:02^kvogt^^"));
    EXPECT_EQ(report()->hist().HistItem(before + 2), QStringLiteral("5^05.03.26^09:07:02^kvogt^^"));
    EXPECT_EQ(trace(), (QStringList{QStringLiteral("<report>"), QStringLiteral("VarCommand(2, )")}));
    EXPECT_TRUE(c->reportLocked());
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("Gesperrt=true")));
    EXPECT_FALSE(c->attachments().dokumentMenusEnabled()) << "a locked report takes no uploaded document";

    events.clear();
    c->commands().vmsDialog_VarCommand(34);
    EXPECT_TRUE(report()->Sperre().isEmpty());
    EXPECT_EQ(lastHistory(), QStringLiteral("7^05.03.26^09:07:02^kvogt^^"));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(c->reportLocked());
    EXPECT_TRUE(c->attachments().dokumentMenusEnabled());
}

// In stand-alone mode command 35 sets the lock string without sending anything. The second half
// then tries to unlock with a user whose two rights are 0: the lock string and the history count
// both stay as they were, and no message is expected.
TEST_F(ReportCommands, LockInStandAloneModeStaysInMemoryAndLockWithoutRightsDoesNothing)
{
    model::controlSession().StandAlone = true;
    c->commands().vmsDialog_VarCommand(35);
    EXPECT_EQ(report()->Sperre(), QStringLiteral("kvogt^05.03.26"));
    EXPECT_TRUE(events.isEmpty());

    c->setUser(QStringLiteral("gast^0^0"));
    const int16_t before = report()->hist().Count();
    c->commands().vmsDialog_VarCommand(34);
    EXPECT_EQ(report()->Sperre(), QStringLiteral("kvogt^05.03.26"));
    EXPECT_EQ(report()->hist().Count(), before);
}

// A lock does not stop copying, and the copy starts unlocked. The old history is dropped for a
// single entry of kind 6 that carries the report's Id, and the properties begin again with one
// first stamp. Command 82 is the last event, and the edit lock is released by then.
TEST_F(ReportCommands, CopyUnlocksRestartsTheHistoryAndSendsTheCopy)
{
    report()->setSperre(QStringLiteral("mmeier^01.03.26"));
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::No, QStringLiteral("Doc Links"));
        c->commands().vmsDialog_VarCommand(33);
    }
    EXPECT_TRUE(report()->Sperre().isEmpty());
    EXPECT_EQ(report()->hist().Count(), 1);
    EXPECT_EQ(report()->hist().HistItem(1), QStringLiteral("6^05.03.26^09:07:02^kvogt^") + report()->Id() + u'^');
    EXPECT_EQ(report()->Props(), QStringLiteral("05.03.26/kvogt^^"));
    const QStringList t = trace();
    ASSERT_FALSE(t.isEmpty());
    EXPECT_EQ(t.last(), QStringLiteral("VarCommand(82, )"));
    EXPECT_FALSE(model::session().EditLocked);
}

/// The sample report on a mask with the supplier's version field, report
/// versions on (settings items 28 to 30: on, start 1.0, step 0.1).
class VersionedCopies : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;

    // Works on a copy of the installation, as the mask file has to be changed. ZARP_INSTALL_DIR is
    // set and the file is rewritten before the control is made, so that the control finds the
    // changed mask when it starts. The settings follow before the report is loaded.
    void SetUp() override
    {
        ControlTest::SetUp();
        const QString install = path(QStringLiteral("install"));
        setEnv("ZARP_INSTALL_DIR", install);
        testenv::copyTree(QStringLiteral(ZARP_SOURCE_DIR "/resources/install"), install);
        const QString mask = install + QStringLiteral("/daten/vda25.msk");
        const QByteArray anchor = "POSI=Bemerkung,l_ent_bem,-1,0,7200,285,255,77,2,0,,1,,,,,2\r\n";
        QByteArray bytes = bytesOf(mask);
        // The anchor has to match byte for byte, line end included. If the shipped mask line
        // changes, replace would silently do nothing and the version field would be missing, so
        // the test ends here instead.
        ASSERT_TRUE(bytes.contains(anchor));
        writeBytes(mask, bytes.replace(anchor, anchor + "POSI=Version,pbericht_lversion,-1,0,1100,285,8,68,2,0,,,,,,,\r\n"));
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        QString settings;
        // Items are found by their position, counted from 0, so the empty ones must still
        // contribute their "^". The result is 28 carets followed by "1^1.0^0.1^^".
        for (int i = 0; i < 32; ++i)
            settings += (i == 28 ? QStringLiteral("1") : i == 29 ? QStringLiteral("1.0") : i == 30 ? QStringLiteral("0.1") : QString()) + u'^';
        c->AddInst(settings);
        c->Clear();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_erstmuster.bfr"))));
        c->DoPruef();
    }
    void TearDown() override
    {
        c.reset();
        ControlTest::TearDown();
    }
    model::Zarp* zarp() const { return c->bericht()->zrpZarp().get(); }
    bool firstCopy = true;
    /// The copy command; the first one asks about the attachments, which
    /// answered No are not carried on.
    QString copy()
    {
        TestPrompter prompter;
        // std::exchange returns the old value and clears the flag in one step, so an answer is
        // queued for the first copy alone. Later copies get a prompter without answers, as the
        // attachments are gone and no question is expected.
        if (std::exchange(firstCopy, false))
            prompter.answerMessage(platform::Prompter::No, QStringLiteral("Doc Links"));
        events.clear();
        c->commands().vmsDialog_VarCommand(33);
        return zarp()->VariSym(QStringLiteral("pbericht_lversion"));
    }
};

// The base is raised by the step 0.1. An empty version takes the start value 1.0, and the next
// copy makes 1.1 from it and keeps 1.0 as the highest known. With number A17 the host stays
// silent, so 1.0 is used again and gives 1.1 a second time, although the report already stood at
// 1.1. After the host's 2,5 the result is 2.6.
TEST_F(VersionedCopies, RaiseTheVersionFromTheReportOrFromTheHostsAnswer)
{
    // The kept version is written with the decimal sign of the current locale, while the report
    // field uses a point. The expected text is therefore put together with the locale's sign. The
    // host's answer may come with a comma.
    const QString dec = QLocale().decimalPoint();
    zarp()->SetVariSym(QString(), QStringLiteral("l_b_nr"), 0);
    EXPECT_EQ(copy(), QStringLiteral("1.0"));  // the start version
    // Without a number the report's own version is the base, and is kept
    // as the highest version known.
    EXPECT_EQ(copy(), QStringLiteral("1.1"));
    EXPECT_EQ(c->hostSettings().sMaxVersionNr, QStringLiteral("1") + dec + QStringLiteral("0"));
    // With a number the host is asked; one that does not answer leaves the
    // base at the version last kept.
    zarp()->SetVariSym(QStringLiteral("A17"), QStringLiteral("l_b_nr"), 0);
    EXPECT_EQ(copy(), QStringLiteral("1.1"));
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand(707, 0^A17)"))) << events.join(u' ').toStdString();
    c->SetMaxVersionNr(QStringLiteral("2,5"));
    EXPECT_EQ(copy(), QStringLiteral("2.6"));
}

// The list mixes zero, a negative number and values between and beyond the codes in use. The log
// is not emptied inside the loop, so the first code that raises an event fails under its own
// trace. The header data is compared once at the end for all of them.
TEST_F(ReportCommands, CodesWithoutACommandDoNothing)
{
    const QString data = zarp()->DataString();
    for (int16_t code : {0, -1, 4, 32, 50, 51, 99, 101, 200, 201, 202, 220, 221, 300}) {
        SCOPED_TRACE(code);
        c->commands().vmsDialog_VarCommand(code);
        EXPECT_TRUE(events.isEmpty());
    }
    EXPECT_EQ(zarp()->DataString(), data);
}

// --- host access ------------------------------------------------------------------------

TEST_F(ReportCommands, HeaderFeedKeepsEqualValuesTakesNewOnesAndEmptiesTheRest)
{
    zarp()->SetVariSym(QString(), QStringLiteral("l_ent_bem"), 0);
    // START opens a feed and END closes it; fields that were not named in between are emptied at
    // the end. A line is split at its first "^" only, so the value "neu^mit Caret" arrives whole.
    // The existing content decides what happens: equal stays, different is emptied, empty takes
    // the new value.
    c->SetSymValue_Event(QStringLiteral("START"));
    c->SetSymValue_Event(QStringLiteral("l_b_nr^EMPB-2026-1142"));            // same value: kept
    c->SetSymValue_Event(QStringLiteral("l_lieferant^Andere GmbH"));          // another value: emptied
    c->SetSymValue_Event(QStringLiteral("l_ent_bem^neu^mit Caret"));          // empty field: takes it
    c->SetSymValue_Event(QStringLiteral("ohne caret"));                       // ignored
    c->SetSymValue_Event(QStringLiteral("END"));
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_b_nr")), QStringLiteral("EMPB-2026-1142"));
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_lieferant")), QString());
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_ent_bem")), QStringLiteral("neu^mit Caret"));
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_sach_nr")), QString());  // not sent
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("SetFeldNoFocus(l_sach_nr,)")));

    // A line outside a feed fails; a ^SET line works at any time.
    EXPECT_THROW(c->SetSymValue_Event(QStringLiteral("l_b_nr^X")), vb::VbError);
    // The ending "^SET" is cut off and the value replaces the present one, even though that one is
    // neither empty nor equal.
    c->SetSymValue_Event(QStringLiteral("l_b_nr^X1^SET"));
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_b_nr")), QStringLiteral("X1"));
}

TEST_F(ReportCommands, GridFeedFillsPartReportOneWithItsBlanks)
{
    // A row is accepted only between START and END; before START it raises an error and must leave
    // nothing behind.
    EXPECT_THROW(c->SetGridValue_Event(QStringLiteral("1^a^")), vb::VbError);
    mask.grids.remove(1);  // what the real mask's Clear does to its grids
    c->SetGridValue_Event(QStringLiteral("START"));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("Clear")));
    EXPECT_EQ(events.value(0), QStringLiteral("VarCommand(30, )"));
    // The empty second cell is stored as a single blank, so "1^^i.O." becomes "1^ ^i.O.". The
    // remaining cells are taken as they are, each ended by its "^".
    c->SetGridValue_Event(QStringLiteral("1^^i.O.^b1^b2^"));
    c->SetGridValue_Event(QStringLiteral("2^x^y^z^rest"));
    c->SetGridValue_Event(QStringLiteral("END"));
    model::TeilBericht* tb = zarp()->teilBericht(1);
    EXPECT_EQ(tb->anzmerk(), 2);
    EXPECT_EQ(mask.grids.value(1).value(0), QStringLiteral("1^ ^i.O.^b1^b2^"));
    EXPECT_EQ(mask.grids.value(1).value(1), QStringLiteral("2^x^y^z^"));  // text after the last "^" dropped
    EXPECT_EQ(tb->GetSymValue(2, QStringLiteral("bem1"), QString()), QStringLiteral("z"));
    EXPECT_EQ(tb->GetSymValue(2, QStringLiteral("bem2"), QString()), QString());
    EXPECT_EQ(c->teilBerichtInWork(), 1);
}

// The host supplies the kind and the text; date, time and login are added by the control. A line
// without a text, with or without the "^", is dropped, so no empty entry can come from the host.
TEST_F(ReportCommands, HistoryEntriesFromTheHost)
{
    const int16_t before = report()->hist().Count();
    c->HIST_event(QStringLiteral("4^"));
    c->HIST_event(QStringLiteral("4"));
    EXPECT_EQ(report()->hist().Count(), before);
    c->HIST_event(QStringLiteral("4^an Kunde gemailt"));
    EXPECT_EQ(lastHistory(), QStringLiteral("4^05.03.26^09:07:02^kvogt^an Kunde gemailt^"));
}

TEST_F(ReportCommands, ScrollCellWritesSymbolListsGaugeRecordsAndSingleCells)
{
    // Part report 2: pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^
    c->SetScrollCell(2, 3, 12, QStringLiteral("sollwert^ot+ut^:54^+0.1^-0.1^"));
    // The names before ":" are paired with the values after it, and columns count from 1, so
    // sollwert is column 5. "ot+ut" joins two symbols: it uses up two values, +0.1 and -0.1, and
    // writes them, each followed by a blank, into the column given in the call, 12.
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("SetCellText(2,3,5,54,true)")));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("SetCellText(2,3,12,+0.1 -0.1 ,true)")));
    EXPECT_EQ(calls.calls.last(), QStringLiteral("SetCellFocus(2,3,12)"));

    calls.calls.clear();
    c->SetScrollCell(2, 3, -1, QStringLiteral("A1^B^C^D"));  // four items: nothing
    EXPECT_TRUE(calls.calls.isEmpty());

    // Text without any separators goes as it is into the given column. Column 12 of this part
    // report is pmittel, so the value must be found under that symbol in the report as well as in
    // the mask.
    c->SetScrollCell(2, 3, 12, QStringLiteral("Lehre 7"));
    EXPECT_EQ(calls.calls.last(), QStringLiteral("SetScrollCell(2,3,12,Lehre 7)"));
    EXPECT_EQ(zarp()->teilBericht(2)->GetSymValue(3, QStringLiteral("pmittel"), QString()), QStringLiteral("Lehre 7"));

    // The control counts rows from 1, while the list behind the mask's grid starts at 0: row 1 is
    // value(0).
    EXPECT_EQ(c->get_merkmal_wert(2, 1), mask.grids.value(2).value(0));
    EXPECT_TRUE(c->setReadOnly(QStringLiteral("l_b_nr"), true).isEmpty());
}

// The report finds the symbol whatever its case, while the mask is handed the name as the host
// spelled it. While an article dialog is set, values go there instead: l_ben fills its name field,
// and l_benennung changes neither the dialog's name nor the report.
TEST_F(ReportCommands, FieldValueGoesToReportAndMaskOrToTheArticleDialog)
{
    c->SetFeldValue(QStringLiteral("L_BENENNUNG"), QStringLiteral("Deckel"));
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_benennung")), QStringLiteral("Deckel"));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("SetFeldNoFocus(L_BENENNUNG,Deckel)")));
    EXPECT_TRUE(events.isEmpty());

    ArtikelDialog dialog;
    c->catalog().setArtikelKatalog(&dialog);
    c->SetFeldValue(QStringLiteral("l_ben"), QStringLiteral("Welle"));
    c->SetFeldValue(QStringLiteral("l_benennung"), QStringLiteral("nicht"));
    // The dialog is a local object, so the control must let go of it before the test ends.
    c->catalog().setArtikelKatalog(nullptr);
    EXPECT_EQ(dialog.txtArtBez, QStringLiteral("Welle"));
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_benennung")), QStringLiteral("Deckel"));
}

// --- mask events ------------------------------------------------------------------------

TEST_F(ReportCommands, GridColumnKindsAndColumnsOfSymbols)
{
    // Part report 2 ends with "bem1^": the last column is classified too,
    // and an answer never keeps the one of an earlier question.
    const struct {
        int16_t col;
        bool norm, bewertung;
    } kinds[] = {{5, true, false}, {8, false, true}, {9, false, true}, {12, false, false}, {13, false, false}};
    // The last argument selects the question: 1 asks what kind of column a number is, 2 asks for
    // the column number of a symbol. Column 5 is sollwert, 8 and 9 are ist1 and ist2, and 12 and
    // 13 are neither kind.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.col);
        // Both answers start as true, so a false has to be written by the control; an answer it
        // merely skipped would be noticed.
        mask.normSpalte = mask.bewertungSpalte = true;
        com::Args a{vb::Variant(k.col), vb::Variant(int16_t(2)), vb::Variant(QString()), vb::Variant(int16_t(1))};
        c->maskEvent(QStringLiteral("GridSpalteSym"), a);
        EXPECT_EQ(mask.normSpalte, k.norm);
        EXPECT_EQ(mask.bewertungSpalte, k.bewertung);
    }
    // 77 is no column of this part report. If it is still there after the question for an unknown
    // symbol, the mask was given no number at all. The later question for ist1 must replace it
    // with 8.
    mask.gridSpalteNr = 77;
    com::Args missing{vb::Variant(int16_t(0)), vb::Variant(int16_t(2)), vb::Variant(QStringLiteral("gibtsnicht")), vb::Variant(int16_t(2))};
    c->maskEvent(QStringLiteral("GridSpalteSym"), missing);
    EXPECT_EQ(mask.gridSpalteNr, 77);
    com::Args ist{vb::Variant(int16_t(0)), vb::Variant(int16_t(2)), vb::Variant(QStringLiteral("ist1")), vb::Variant(int16_t(2))};
    c->maskEvent(QStringLiteral("GridSpalteSym"), ist);
    EXPECT_EQ(mask.gridSpalteNr, 8);
}

TEST_F(ReportCommands, RowsAndHeaderDataFromTheMaskReachTheReport)
{
    // The mask sends the whole header string, and the first such line turns the edit lock on.
    // HXMENUE_ENDE uses the same event but is an end mark: it releases the lock and must not be
    // taken as header data, so the number stays at the value sent before.
    com::Args head{vb::Variant(zarp()->DataString().replace(QStringLiteral("EMPB-2026-1142"), QStringLiteral("EMPB-X")))};
    c->maskEvent(QStringLiteral("SendData"), head);
    EXPECT_TRUE(model::session().EditLocked);
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_b_nr")), QStringLiteral("EMPB-X"));

    QStringList rows = mask.grids.value(2);
    rows[0].replace(QStringLiteral("Gesamtl"), QStringLiteral("Totall"));
    mask.grids[2] = rows;
    // Part report and row are both counted from 1, so rows[0] is sent as row 1. The grid of the
    // mask is changed in the same way beforehand, which keeps mask and event in agreement.
    com::Args row{vb::Variant(int16_t(2)), vb::Variant(int16_t(1)), vb::Variant(rows[0])};
    c->maskEvent(QStringLiteral("SendScrollStr"), row);
    EXPECT_TRUE(zarp()->teilBericht(2)->GetSymValue(1, QStringLiteral("merkbez"), QString()).startsWith(QStringLiteral("Totall")));
    // A row beyond the filled rows changes nothing.
    com::Args beyond{vb::Variant(int16_t(2)), vb::Variant(int16_t(999)), vb::Variant(QStringLiteral("x^"))};
    c->maskEvent(QStringLiteral("SendScrollStr"), beyond);
    EXPECT_EQ(zarp()->teilBericht(2)->anzmerk(), int16_t(rows.size()));

    com::Args end{vb::Variant(QStringLiteral("HXMENUE_ENDE"))};
    c->maskEvent(QStringLiteral("SendData"), end);
    EXPECT_FALSE(model::session().EditLocked);
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_b_nr")), QStringLiteral("EMPB-X"));

    // The value comes first and the field name second, the same order as in CheckFeld.
    com::Args changed{vb::Variant(QStringLiteral("ja")), vb::Variant(QStringLiteral("ungueltig"))};
    c->maskEvent(QStringLiteral("ChangeFeld"), changed);
    EXPECT_TRUE(model::session().Ungueltig);
    com::Args zizi{vb::Variant(QStringLiteral("JA")), vb::Variant(QStringLiteral("gr_zizi"))};
    c->maskEvent(QStringLiteral("ChangeFeld"), zizi);
    EXPECT_FALSE(model::session().ZiziGrafik);
}

TEST_F(ReportCommands, RightsAreStoredPerSpellingAndAnsweredByTheLaterEntry)
{
    // A line without "$" is ignored. Otherwise the name stands before the first "$" and the rights
    // after it, with ":" between several of them, so bereich1 may both read and write.
    c->SetRights_Event(QStringLiteral("ohne dollar"));
    c->SetRights_Event(QStringLiteral("L_SACHNR$write"));
    c->SetRights_Event(QStringLiteral("l_sachnr$read"));
    c->SetRights_Event(QStringLiteral("bereich1$read:write$egal"));
    const auto& table = foundation::lib<foundation::FieldRights>().FeldRechte;
    ASSERT_EQ(table.size(), 4);  // two spellings, one area and the spare slot
    // The later spelling answers for both: its read right, no write right.
    const struct {
        const char* field;
        const char* right;
        bool answer;
    } cases[] = {{"l_sachnr", "write", false}, {"L_SACHNR", "write", false}, {"L_SACHNR", "read", true}, {"bereich1", "write", true},
                 {"bereich2", "write", false}, {"l_sachnr", "delete", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.field);
        // The answer starts as the opposite of the expected one, so each case passes only if the
        // control writes it. A field without an entry and a right that was not granted are both
        // answered with false.
        mask.rightValue = !k.answer;
        com::Args a{vb::Variant(QString::fromLatin1(k.field)), vb::Variant(QString::fromLatin1(k.right))};
        c->maskEvent(QStringLiteral("CheckRight"), a);
        EXPECT_EQ(mask.rightValue, k.answer);
    }
}

// Areas count from 1 and the sample has two, so 0 and 7 lie on either side of the valid range. The
// control must give no answer at all, since a false would tell the mask that such an area exists
// and is open.
TEST_F(ReportCommands, LockStateOfAnAreaTheReportLacksIsNotAnswered)
{
    calls.calls.clear();
    for (int16_t area : {int16_t(0), int16_t(7)}) {
        com::Args a{vb::Variant(area)};
        c->maskEvent(QStringLiteral("GetSperrMode"), a);
    }
    EXPECT_FALSE(calls.calls.contains(QStringLiteral("SetSperre=false")));
    EXPECT_FALSE(calls.calls.contains(QStringLiteral("SetSperre=true")));
    // Without the write right on the area nothing happens.
    com::Args block{vb::Variant(int16_t(1)), vb::Variant(int16_t(1))};
    mask.block = false;
    c->maskEvent(QStringLiteral("Block"), block);
    EXPECT_FALSE(mask.block);
}

TEST_F(ReportCommands, ComplaintSendsTheDefinedValuesAfterTheSave)
{
    // Part report 2 is "Maßprüfung": the gauge of the line whose pos is 3.
    c->SetFlag_Event(QStringLiteral("id^l_b_nr^RUFBEREICH=1^ma\u00dfpr\u00fcfung$pmittel$pos$3$^Ma\u00dfpr\u00fcfung$pmittel$pos$3$^nix$a^"), 15);
    // The save is requested from the mask and the complaint entry of kind 9 is written. Only after
    // that does the event leave with the definition, the values and the area number 1 from
    // RUFBEREICH.
    const int16_t before = report()->hist().Count();
    com::Args none;
    c->maskEvent(QStringLiteral("ReklamationAnlegen"), none);
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("Kommando=SAVE")));
    EXPECT_EQ(report()->hist().Count(), before + 1);
    EXPECT_EQ(lastHistory(), QStringLiteral("9^05.03.26^09:07:02^kvogt^^"));
    ASSERT_FALSE(events.isEmpty());
    // The two gauge entries differ only in the case of the first letter, and just one gauge comes
    // back, so the name of the part report is matched exactly. The unknown entry "nix$a" yields an
    // empty value and does not stop the rest.
    EXPECT_EQ(events.last(), QStringLiteral("SendDataToRuf(id^l_b_nr^RUFBEREICH=1^ma\u00dfpr\u00fcfung$pmittel$pos$3$^Ma\u00dfpr\u00fcfung$pmittel$pos$3$^nix$a, ^") +
                                 report()->Id() + QStringLiteral("^EMPB-2026-1142^^H\u00f6henmessger\u00e4t^^, 1)"));
    EXPECT_FALSE(mask.rufAnlegen);
}

TEST_F(ReportCommands, AComplaintWhoseSaveFailsLeavesNoEntryAndSendsNothing)
{
    c->SetFlag_Event(QStringLiteral("RUFBEREICH=0^id^"), 15);
    mask.saveGoesThrough = false;
    const int16_t before = report()->hist().Count();
    // The count alone would miss an entry that was replaced by another, so the text of the last
    // one is compared too.
    const QString last = lastHistory();
    com::Args none;
    c->maskEvent(QStringLiteral("ReklamationAnlegen"), none);
    EXPECT_EQ(report()->hist().Count(), before);
    EXPECT_EQ(lastHistory(), last);
    EXPECT_TRUE(events.filter(QStringLiteral("SendDataToRuf")).isEmpty());
}

// Flag 22 supplies the target that appears in the history text. The host is asked first, with
// command 711 and the report's Id, and the save follows with command 2 as the last event. m_bSync
// must be off again at the end.
TEST_F(ReportCommands, ClientMoveWritesItsHistoryAsksTheHostAndSaves)
{
    c->SetFlag_Event(QStringLiteral("Werk Nord"), 22);
    events.clear();
    com::Args none;
    c->maskEvent(QStringLiteral("MandantenUmbuchen"), none);
    const QStringList t = trace();
    ASSERT_GE(t.size(), 3);
    EXPECT_EQ(t[0], QStringLiteral("VarCommand(711, ") + report()->Id() + u')');
    EXPECT_EQ(t.last(), QStringLiteral("VarCommand(2, )"));
    // The move writes its entry before the save adds its own, so it is the last but one.
    EXPECT_TRUE(report()->hist().HistItem(report()->hist().Count() - 1).startsWith(QStringLiteral("12^05.03.26^09:07:02^kvogt^Werk Nord^")));
    EXPECT_FALSE(c->m_bSync);
}

// --- evaluation fields --------------------------------------------------------------------

namespace {
// Keeps the order of the calls, so comparing with a list also checks the sequence of the writes.
QStringList fieldWrites(const QStringList& calls)
{
    return calls.filter(QStringLiteral("SetFeldNoFocus("));
}
}  // namespace

TEST_F(ReportCommands, EvaluationGroupsOfTheTwoLogics)
{
    const struct {
        int logic;
        const char* sym;
        const char* value;
        QStringList writes;
    } cases[] = {
        {1, "wand_ok", "ja",
         {"SetFeldNoFocus(Wand_ok,ja)", "SetFeldNoFocus(wand_bok,)", "SetFeldNoFocus(Wand_bok,)", "SetFeldNoFocus(wand_nok,)", "SetFeldNoFocus(Wand_nok,)"}},
        {1, "wand_ok", "nein", {"SetFeldNoFocus(Wand_ok,nein)"}},
        {1, "bok", "ja", {"SetFeldNoFocus(Bok,ja)", "SetFeldNoFocus(ok,)", "SetFeldNoFocus(Ok,)", "SetFeldNoFocus(nok,)", "SetFeldNoFocus(Nok,)"}},
        {1, "wasser_ok", "trocken", {"SetFeldNoFocus(wasser_nok,)", "SetFeldNoFocus(Wasser_nok,)"}},
        {2, "x_nnok", "nein", {}},
        {2, "pro_vorl", "ja",
         {"SetFeldNoFocus(Pro_vorl,ja)", "SetFeldNoFocus(pro_vora,)", "SetFeldNoFocus(Pro_vora,)", "SetFeldNoFocus(pro_serie,)", "SetFeldNoFocus(Pro_serie,)"}},
        {2, "x_amv", "ja",
         {"SetFeldNoFocus(X_amv,ja)", "SetFeldNoFocus(x_ok,)", "SetFeldNoFocus(X_ok,)", "SetFeldNoFocus(x_nok,)", "SetFeldNoFocus(X_nok,)",
          "SetFeldNoFocus(x_nnok,)", "SetFeldNoFocus(X_nnok,)", "SetFeldNoFocus(x_anm,)", "SetFeldNoFocus(X_anm,)"}},
    };
    // In the first logic ok, bok and nok exclude each other, in the second ok, nok, nnok, amv and
    // anm, or vorl, vora and serie. "ja" rewrites the field with a capital first letter and
    // empties its partners in both spellings; the part before "_" is kept, so wand_ok never
    // touches wasser_nok. "nein" empties no partner. The text "trocken" in wasser_ok empties nok
    // alone.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sym);
        calls.calls.clear();
        // The value is passed first and the symbol second, the reverse of the order in the table.
        if (k.logic == 1)
            c->evaluation().BewertungsFelderVDA23(QString::fromLatin1(k.value), QString::fromLatin1(k.sym));
        else
            c->evaluation().BewertungsFelderVDA22(QString::fromLatin1(k.value), QString::fromLatin1(k.sym));
        EXPECT_EQ(fieldWrites(calls.calls), k.writes);
    }
}

// While the option is off, even l_name1 itself is not written. With it on, one supplier field
// leads to 15 writes: the field itself, then its counterparts ending in "_in", from l_name1_in to
// ls_nr_in.
TEST_F(ReportCommands, SupplierAddressGoesToTheMaterialSheetOnlyWithTheFillOn)
{
    c->evaluation().BewertungsFelderVDA23(QStringLiteral("Hallberg"), QStringLiteral("l_name1"));
    EXPECT_TRUE(fieldWrites(calls.calls).isEmpty());

    platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("FillAutoMaterialBlatt"), QStringLiteral("1"));
    // The setting reaches the control with the host's next settings string.
    c->AddInst(QString());
    c->evaluation().BewertungsFelderVDA23(QStringLiteral("Hallberg"), QStringLiteral("l_name1"));
    const QStringList writes = fieldWrites(calls.calls);
    // The checks below reach index 14, so a shorter list has to end the test here.
    ASSERT_EQ(writes.size(), 15);
    EXPECT_EQ(writes[0], QStringLiteral("SetFeldNoFocus(l_name1,Hallberg)"));
    EXPECT_TRUE(writes[1].startsWith(QStringLiteral("SetFeldNoFocus(l_name1_in,")));
    EXPECT_TRUE(writes[14].startsWith(QStringLiteral("SetFeldNoFocus(ls_nr_in,")));
}

// --- lock areas ---------------------------------------------------------------------------

TEST_F(ReportCommands, LockAreasAreSwitchedStampedAndRecordedInTheHistory)
{
    // The sample mask has two areas: 1 "Lieferant" and 2 "Kunde", stamped by
    // AUTO_BLOCK=username over l_name_lief (area 1) and l_name_kd (area 2).
    ASSERT_EQ(report()->GetBereichsArrayUbound(), 2);
    // Assigns each automatic field to its area, so locking one area stamps its own fields and
    // leaves those of the other alone.
    mask.autoAreas = {{QStringLiteral("l_name_lief"), QStringLiteral("1")}, {QStringLiteral("l_datum_lief"), QStringLiteral("1")},
                      {QStringLiteral("l_name_kd"), QStringLiteral("2")}, {QStringLiteral("l_datum_kd"), QStringLiteral("2")}};
    c->SetRights_Event(QStringLiteral("bereich1$write"));
    // Mode 1 locks the area and 0 unlocks it, by way of the same event the mask raises.
    auto block = [&](int16_t area, int16_t mode) {
        com::Args a{vb::Variant(area), vb::Variant(mode)};
        c->maskEvent(QStringLiteral("Block"), a);
    };
    // The mask passes the mandatory fields of area 1: its entry may be locked.
    for (const char* sym : {"l_b_nr", "l_lieferant", "l_kunde", "l_sach_nr", "l_zeichnr", "l_name_lief", "l_datum_lief"}) {
        // The fields are reported one at a time with their current values. The lock entry of area
        // 1 becomes available once its mandatory fields have passed, which is why this loop must
        // come before the first block call.
        com::Args check{vb::Variant(zarp()->VariSym(QString::fromLatin1(sym))), vb::Variant(QString::fromLatin1(sym)), vb::Variant(int16_t(0))};
        c->maskEvent(QStringLiteral("CheckFeld"), check);
    }
    EXPECT_TRUE(mask.securityEntries[1]);

    calls.calls.clear();
    block(1, 1);
    EXPECT_TRUE(mask.block);
    EXPECT_EQ(controlState().LockedAreaNr, 1);
    EXPECT_EQ(lastHistory().toStdString(), "5^05.03.26^09:07:02^kvogt^1_Lieferant^");
    const QStringList writes = fieldWrites(calls.calls);
    EXPECT_TRUE(writes.contains(QStringLiteral("SetFeldNoFocus(l_name_lief,Karin Vogt)")));
    EXPECT_TRUE(writes.contains(QStringLiteral("SetFeldNoFocus(l_name_lief_cpy,Karin Vogt)")));
    EXPECT_FALSE(writes.contains(QStringLiteral("SetFeldNoFocus(l_name_kd,Karin Vogt)")));  // area 2
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_name_lief")), QStringLiteral("Karin Vogt"));
    EXPECT_FALSE(calls.calls.contains(QStringLiteral("Kommando=SAVE")));  // not the last area
    // Areas count from 1 but their array from 0, so area 1 is element 0.
    EXPECT_TRUE(report()->GetBereichsArray(0)->m_bGesperrt);
    com::Args ask{vb::Variant(int16_t(1))};
    c->maskEvent(QStringLiteral("GetSperrMode"), ask);
    EXPECT_EQ(calls.calls.last(), QStringLiteral("SetSperre=true"));

    // Unlocking writes entry 7 with the same "1_Lieferant" text, sets the locked area number back
    // to 0 and clears the flag on the area.
    block(1, 0);
    EXPECT_FALSE(mask.block);
    EXPECT_EQ(controlState().LockedAreaNr, 0);
    EXPECT_EQ(lastHistory().toStdString(), "7^05.03.26^09:07:02^kvogt^1_Lieferant^");
    EXPECT_FALSE(report()->GetBereichsArray(0)->m_bGesperrt);

    // Refused: no write right on area 2.
    const int16_t before = report()->hist().Count();
    block(2, 1);
    EXPECT_EQ(report()->hist().Count(), before);
    EXPECT_FALSE(c->maskData().lastAreaLocked());

    // The last area saves through the mask and shows the lock.
    c->SetRights_Event(QStringLiteral("bereich2$write"));
    calls.calls.clear();
    // Locking the highest area closes the report as a whole: the mask is told to save, the toolbar
    // shows the lock and the attachment menus go off. Area 1 did none of the saving, as another
    // area was still to follow. Unlocking area 2 brings the menus back.
    block(2, 1);
    EXPECT_EQ(lastHistory().toStdString(), "5^05.03.26^09:07:02^kvogt^2_Kunde^");
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("Kommando=SAVE")));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("ToolbarSperr=true")));
    EXPECT_TRUE(c->maskData().lastAreaLocked());
    EXPECT_FALSE(c->attachments().dokumentMenusEnabled()) << "no uploads into a locked report";
    block(2, 0);
    EXPECT_TRUE(c->attachments().dokumentMenusEnabled());
    block(2, 1);

    // With the catalog fields sent first, a host that disables the entry refuses the lock.
    c->SetFlag_Event(QString(), 5);
    // The write right on area 1 is still there, so the disabled entry is the reason for the
    // refusal. Neither a history entry nor the area's flag may be left behind.
    mask.securityEntries[1] = false;
    const int16_t count = report()->hist().Count();
    block(1, 1);
    EXPECT_EQ(report()->hist().Count(), count);
    EXPECT_FALSE(report()->GetBereichsArray(0)->m_bGesperrt);
}

// Flag 8 and the write rights on both areas are set before loading, because the recheck takes
// place during the load. With the rights granted, the entries can end up disabled only because the
// mandatory fields have not been checked.
TEST_F(ReportCommands, LoadingWithFieldRightsRechecksTheLockEntries)
{
    c->SetFlag_Event(QString(), 8);
    c->SetRights_Event(QStringLiteral("bereich1$write"));
    c->SetRights_Event(QStringLiteral("bereich2$write"));
    // Left enabled by the report shown before.
    mask.securityEntries = {{1, true}, {2, true}};
    c->Clear();
    ASSERT_TRUE(c->LoadMessWerte(example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    // The sample's history locked area 1; none of the mandatory values of
    // the new report has passed the check yet, so neither area may switch.
    ASSERT_TRUE(report()->GetBereichsArray(0)->m_bGesperrt);
    EXPECT_FALSE(mask.securityEntries[1]);
    EXPECT_FALSE(mask.securityEntries[2]);
}

TEST_F(ReportCommands, CustomerTypesSendTheSummaryLineBeforeTheReport)
{
    // Counts the lines of all part reports, which are numbered from 1. The summary has to report
    // this total, not that of a single part report.
    int16_t all = 0;
    for (int16_t t = 1; t <= zarp()->m_nAnzTeilberichte; ++t)
        all = int16_t(all + zarp()->teilBericht(t)->anzmerk());
    report()->setBerTyp(QStringLiteral("TULVOR"));
    c->excel().setAuswertung(QStringLiteral("ID^l_b_nr^Ist1^l_b_datum"));  // no closing "^": the last symbol is dropped
    auto summary = [&] {
        // The summary goes out before the report, so it is the first event. When there is none,
        // the first event is an ordinary report line, which the last check of this test makes use
        // of.
        events.clear();
        c->commands().vmsDialog_VarCommand(2);
        return events.value(0);
    };
    const QStringList first = summary().split(u'^');
    // Id, number, rejected lines, total and four further counts, each closed by "^", make eight
    // parts; the ")" that ends the logged event is the ninth.
    ASSERT_EQ(first.size(), 9) << first.join(u'^').toStdString();
    EXPECT_EQ(first[0], QStringLiteral("SendData(TULVOR=") + report()->Id());
    EXPECT_EQ(first[1], QStringLiteral("EMPB-2026-1142"));
    EXPECT_EQ(first[3], QString::number(all));
    const int rejected = first[2].toInt();

    // Line 1 of part report 2 rejected; line 2 with three cavities, two of them marked ZA.
    zarp()->teilBericht(2)->SetSymString(1, QStringLiteral("ist1"), QStringLiteral("147.1 [UT]"));
    QStringList rows = mask.grids.value(2);
    QStringList cells = rows[1].split(u'^');
    // Cell 7, counted from 0, is ist1. Cavities are separated by ":" and their parts by the degree
    // sign; the X in the third part of cavities 1 and 2 marks them, while cavity 3 has none. Two
    // marked cavities on one line must give 1, not 2.
    cells[7] = QStringLiteral("x*1\u00b0\u00b0X\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0:2\u00b0\u00b0X\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0:3\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0:");
    rows[1] = cells.join(u'^');
    // value() handed out a copy of the rows, so the change has to be stored back before the save
    // can see it.
    mask.grids[2] = rows;
    const QStringList second = summary().split(u'^');
    ASSERT_EQ(second.size(), 9);
    EXPECT_EQ(second[2].toInt(), rejected + 1);
    EXPECT_EQ(second[4], QStringLiteral("1"));  // ZA counts the line once
    EXPECT_EQ(second[5] + second[6] + second[7], QStringLiteral("000"));

    c->excel().setAuswertung(QString());
    EXPECT_FALSE(summary().contains(QStringLiteral("TULVOR=")));
}

TEST_F(ReportCommands, TheSchemasEvaluationLineNamesTheSymbolsOfTheSummaryLine)
{
    // The summary line belongs to this report type. The list of symbols comes from the schema's
    // AUSWERTUNG line here, handed over one line at a time until END, and not from setAuswertung.
    // It ends with "^", so l_b_nr is not dropped and the line holds both the Id and the number.
    report()->setBerTyp(QStringLiteral("TULVOR"));
    for (const char* line : {"<IMPORT>", "NAME=Summary", "AUSWERTUNG=ID^l_b_nr^", "END"})
        c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(QString::fromLatin1(line))});
    events.clear();
    c->commands().vmsDialog_VarCommand(2);
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.value(0), QStringLiteral("SendData(TULVOR=") + report()->Id() + QStringLiteral("^EMPB-2026-1142^)"));
}
