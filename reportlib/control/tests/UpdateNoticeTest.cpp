// The version check of the report control as a host calls it: a report type
// older on the client than on the form server shows the update notice, and
// the user's choice there is the check's answer.
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

/// What the notice showed.
struct Notice {
    bool shown = false;
    QString caption, bericht, alt, neu;
    bool warnForm = false;
    bool stillOpenAfterNo = false;
};

class UpdateNotice : public zarp::control::testenv::HostedControl {
protected:
    void SetUp() override
    {
        HostedControl::SetUp();
        // The forms folder of this test, with one installed report type.
        call(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(path(QStringLiteral("data/")))});
        QDir().mkpath(path(QStringLiteral("data/daten")));
        QFile type(path(QStringLiteral("data/daten/updtyp.zrp")));
        ASSERT_TRUE(type.open(QIODevice::WriteOnly));
        type.write("TYP=updtyp\r\nINDEX=3A\r\n");
    }

    /// CheckBerTyp with the server's version; the notice, when it shows, is
    /// answered by the buttons named (the later ones only while it is open).
    std::pair<Variant, Notice> check(const QString& server, const QStringList& buttons)
    {
        Notice seen;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != u"frmUpdate")
                return;
            seen.shown = true;
            seen.caption = d->windowTitle();
            seen.bericht = d->findChild<QLabel*>(QStringLiteral("lblBericht"))->text();
            seen.alt = d->findChild<QLabel*>(QStringLiteral("lblAlt"))->text();
            seen.neu = d->findChild<QLabel*>(QStringLiteral("lblNeu"))->text();
            seen.warnForm = d->findChild<QPushButton*>(QStringLiteral("Command1"))->isVisibleTo(d) &&
                            !d->findChild<QPushButton*>(QStringLiteral("btnOk"))->isVisibleTo(d);
            for (const QString& b : buttons) {
                if (!d->isVisible())
                    break;
                d->findChild<QPushButton*>(b)->click();
                if (b == u"Command2" && d->isVisible())
                    seen.stillOpenAfterNo = true;
            }
            if (d->isVisible())
                d->done(0);
        });
        zarp::com::Args args{Variant(QStringLiteral("updtyp")), Variant(server)};
        const Variant result = c->invoke(u"CheckBerTyp", MemberKind::Method, args);
        QApplication::processEvents();
        return {result, seen};
    }
};

TEST_F(UpdateNotice, AnOlderClientTypeShowsTheNoticeAndItsChoiceIsTheAnswer)
{
    zarp::testing::TestPrompter prompter;

    // "Update Now": not current, so the host delivers the new version.
    auto [now, notice] = check(QStringLiteral("4A\n"), {QStringLiteral("Command1")});
    EXPECT_TRUE(notice.shown);
    EXPECT_EQ(notice.caption, QStringLiteral("Report update"));
    EXPECT_EQ(notice.bericht, QStringLiteral("updtyp"));
    EXPECT_EQ(notice.alt, QStringLiteral("3A"));
    EXPECT_EQ(notice.neu, QStringLiteral("4A"));
    EXPECT_TRUE(notice.warnForm);
    EXPECT_EQ(now.toLong(), 0);

    // "Transfer later" answered No keeps the notice open; Yes forgoes the update.
    prompter.answerMessage(Answer::No, QStringLiteral("forego the update")).answerMessage(Answer::Yes, QStringLiteral("forego the update"));
    auto [later, laterNotice] = check(QStringLiteral("4A"), {QStringLiteral("Command2"), QStringLiteral("Command2")});
    EXPECT_TRUE(laterNotice.stillOpenAfterNo);
    EXPECT_EQ(later.toLong(), -1);
    EXPECT_TRUE(prompter.allAnswered());

    // The close box forgoes it too; a current type asks nothing.
    auto [closed, closedNotice] = check(QStringLiteral("4A"), {});
    EXPECT_TRUE(closedNotice.shown);
    EXPECT_EQ(closed.toLong(), -1);
    auto [current, currentNotice] = check(QStringLiteral("3A"), {QStringLiteral("Command1")});
    EXPECT_FALSE(currentNotice.shown);
    EXPECT_EQ(current.toLong(), -1);
}

}  // namespace
