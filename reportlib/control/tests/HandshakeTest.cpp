/*
 * Plays the host for a report control and checks when a raised command comes back to its caller.
 * The tests call raiseCommand, pick up the VarCommand event and call ServerFinish_Event from a
 * timer, so the finish arrives while the control is still waiting. The handshake has to be
 * switched on first with ServerVersion_Event. The last two tests cover the events raised for a
 * host's version and the states kept by the edit lock.
 */
#include "ControlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/control/EditLock.h"

#include <QTimer>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

class HostHandshake : public ControlTest {
protected:
    /// The host answers every command with a wait from a timer, as a host
    /// that finishes its work later would.
    void answerLater(ZarpMess& c, int ms)
    {
        // Commands without a wait get no finish, because an early finish would stay pending and
        // end the next wait at once. The timer is bound to the control, so a shot still due is
        // dropped with it.
        QObject::connect(&c, &com::ComObject::eventRaised, [&c, ms](int id, const QString&, com::Args& args) {
            if (id == events::VarCommand && waitFormOf(args[0].toInteger()) != WaitForm::None)
                QTimer::singleShot(ms, &c, [&c] { c.ServerFinish_Event(); });
        });
    }
};

}  // namespace

TEST_F(HostHandshake, EachWaitFormWaitsForTheHostsFinish)
{
    struct Row {
        WaitForm form;
        bool sync, locked;
    };
    // Full and FullWithBar set both flags, Locked only the edit lock, Plain only m_bSync; Bare
    // sets neither and still takes a finish.
    const Row rows[] = {
        {WaitForm::Full, true, true},   {WaitForm::FullWithBar, true, true}, {WaitForm::Locked, false, true},
        {WaitForm::Plain, true, false}, {WaitForm::Bare, false, false},
    };
    // One control serves all rows, so a flag or finish left over from one wait would show in the
    // checks.
    auto c = makeControl();
    c->ServerVersion_Event();
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.form));
        bool sawSync = false, sawLock = false;
        // The single-shot connection goes after the first event, so handlers holding references to
        // an earlier row's locals never pile up.
        QObject::connect(c.get(), &com::ComObject::eventRaised, c.get(), [&](int id, const QString&, com::Args&) {
            if (id != events::VarCommand)
                return;
            // The flags are read inside the wait and before the finish, since both are down again
            // once raiseCommand returns.
            QTimer::singleShot(30, c.get(), [&] {
                sawSync = c->m_bSync;
                sawLock = model::session().EditLocked;
                c->ServerFinish_Event();
            });
        }, Qt::SingleShotConnection);
        c->raiseCommand(708, QStringLiteral("x.zip"), r.form);
        EXPECT_EQ(sawSync, r.sync);
        EXPECT_EQ(sawLock, r.locked);
        EXPECT_FALSE(c->m_bSync);
        EXPECT_FALSE(model::session().EditLocked);
        EXPECT_FALSE(c->hostWait().finishPending());
    }
}

TEST_F(HostHandshake, WithoutTheHandshakeNothingWaitsAndNoneNeverTouchesTheFlags)
{
    auto c = makeControl();
    c->raiseCommand(709, QStringLiteral("a.qdx"));  // handshake off: goes on at once
    c->ServerVersion_Event();
    c->ServerFinish_Event();  // early finish stays pending for the next wait
    // 704 carries no wait, so it must leave the pending finish for the 709 below and not set
    // m_bSync.
    c->raiseCommand(704, QString());
    EXPECT_TRUE(c->hostWait().finishPending());
    EXPECT_FALSE(c->m_bSync);
    c->raiseCommand(709, QStringLiteral("a.qdx"));  // ends at once on the early finish
    EXPECT_FALSE(c->hostWait().finishPending());
}

TEST_F(HostHandshake, NestedWaitsEndOnOneFinish)
{
    auto c = makeControl();
    c->ServerVersion_Event();
    int depthSeen = 0;
    bool innerDone = false;
    // While waiting for 709 the host calls back into the control, which
    // raises 713 and waits again; the host's one finish ends both waits.
    QTimer::singleShot(10, c.get(), [&] {
        // The finish has to be scheduled before 713 is raised, because that call returns only when
        // its wait ends. It comes about 30 ms after the start, with both waits open.
        QTimer::singleShot(20, c.get(), [&] {
            depthSeen = c->hostWait().depth();
            c->ServerFinish_Event();
        });
        c->raiseCommand(713, QStringLiteral("vda25"));
        innerDone = true;
    });
    c->raiseCommand(709, QStringLiteral("a.qdx"));
    // The inner call runs on top of the outer wait, so it must have returned before
    // raiseCommand(709) could.
    EXPECT_TRUE(innerDone);
    EXPECT_EQ(depthSeen, 2);
    EXPECT_EQ(c->hostWait().depth(), 0);
}

TEST_F(HostHandshake, TheFileEnginesWaitsUseTheControlsHandshake)
{
    auto c = makeControl();
    desktopStart(*c);
    c->ServerVersion_Event();
    answerLater(*c, 20);
    // The import of a .qdx file waits twice, each time for one finish.
    c->fileEngine().OpenBerichtFile(QStringLiteral("/nonexistent/x.qdx"));
    // The file does not exist, yet both commands are raised; depth 0 afterwards shows that each
    // wait got its finish.
    EXPECT_EQ(events.filter(QStringLiteral("VarCommand(709")).size(), 2);
    EXPECT_EQ(c->hostWait().depth(), 0);
}

TEST_F(HostHandshake, VersionGatesRaiseTheirEventsAndRefuseOldHosts)
{
    auto c = makeControl();
    c->ServerVersionValue_Event(QStringLiteral("4.30e"));
    // The whole list is compared, so an extra VarCommand or MessEnd for an accepted version would
    // fail too.
    EXPECT_EQ(events, (QStringList{QStringLiteral("ende()"), QStringLiteral("ende()")}));
    EXPECT_TRUE(c->hasHostIdentity());

    events.clear();
    auto old = makeControl();
    TestPrompter prompter;
    // The answer is set up before the call because the refusal shows its message during it.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral(">= 4.30e"));
    old->ServerVersionValue_Event(QStringLiteral("4.12"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("ende()"), QStringLiteral("VarCommand(299, )"), QStringLiteral("MessEnd()"),
                                   QStringLiteral("ende()")}));
    // Refusal does not take back the new-host flag: "4.12" sets it and still falls below "4.30e".
    EXPECT_TRUE(old->hostVersion().newHost);

    events.clear();
    auto ten = makeControl();
    // Compared as plain text, "10.0" would sort below "4.30e" and be refused; the major number has
    // to count by value.
    ten->ServerVersionValue_Event(QStringLiteral("10.0"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("ende()"), QStringLiteral("ende()")}));
    EXPECT_TRUE(ten->hostVersion().accepted);
    EXPECT_FALSE(ten->hostVersion().oldHost);
}

TEST_F(HostHandshake, EditLockGivesBackTheStatesFromBeforeTheLock)
{
    auto c = makeControl();
    EditSurface before;
    before.languageEnabled = false;  // disabled before the lock
    c->editLock().setSurface(before);
    c->SetEditLock(true);
    c->SetEditLock(true);  // nested: not counted, states not taken again
    EXPECT_TRUE(model::session().EditLocked);
    EXPECT_FALSE(c->editLock().surface().maskEnabled);
    c->SetEditLock(false);  // the first unlock ends the lock
    EXPECT_FALSE(model::session().EditLocked);
    EXPECT_TRUE(c->editLock().surface().maskEnabled);
    // Stays false because the unlock restores the saved states instead of enabling everything. Had
    // the second lock saved again, maskEnabled would have come back false.
    EXPECT_FALSE(c->editLock().surface().languageEnabled);
    EXPECT_TRUE(c->editLock().surface().attachmentBarEnabled);
    EXPECT_TRUE(c->editLock().surface().enclosureEnabled);
    // The nested lock still reports Control_Enabled=false a second time, while the single unlock
    // reports true once.
    EXPECT_EQ(calls.calls.filter(QStringLiteral("Control_Enabled")),
              (QStringList{QStringLiteral("Control_Enabled=false"), QStringLiteral("Control_Enabled=false"), QStringLiteral("Control_Enabled=true")}));
}
