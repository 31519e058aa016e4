// The import and export wizard as a user reaches it: the control created by
// ProgID in a window, a sample report open, the mask's command ASSISTENT
// given by the host; the start page remembers the last choice and follows the lock.
#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

/// What the start page showed: the option checked (0 none) and which were enabled.
struct Seen {
    QString page;
    int checked = 0;
    QList<bool> enabled;
};

class HxZarpWizard : public zarp::control::testenv::HostedWindowControl {
protected:
    QList<int> commands;

    void SetUp() override
    {
        HostedWindowControl::SetUp();
        // The desktop's column list: report lines travel in its order.
        startInWindow(QStringLiteral("VDA25"));
        openReport(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
        QObject::connect(c.get(), &zarp::com::ComObject::eventRaised, c.get(), [this](int, const QString& name, zarp::com::Args& args) {
            if (name == u"VarCommand")
                commands << args[0].toLong();
        });
    }

    /// The mask's wizard command, as a host's toolbar gives it; `choose` (1 to 4, 0 none) is
    /// clicked, then Next, or Cancel when `cancel`.
    Seen wizard(int choose, bool cancel)
    {
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            seen.page = d->objectName();
            const QList<QRadioButton*> options = {d->findChild<QRadioButton*>(QStringLiteral("optImport")),
                                                  d->findChild<QRadioButton*>(QStringLiteral("optImpExp")),
                                                  d->findChild<QRadioButton*>(QStringLiteral("optImpDat")),
                                                  d->findChild<QRadioButton*>(QStringLiteral("optExpDat"))};
            for (int i = 0; i < 4; ++i) {
                if (options[i]->isChecked())
                    seen.checked = i + 1;
                seen.enabled << options[i]->isEnabled();
            }
            if (choose > 0)
                options[choose - 1]->click();
            d->findChild<QPushButton*>(cancel ? QStringLiteral("cmdAbbrechen") : QStringLiteral("cmdOk"))->click();
            if (d->isVisible())
                d->done(0);
        });
        call(u"vmsdialog_toolbar", MemberKind::PropertyLet, {Variant(QStringLiteral("ASSISTENT"))});
        QApplication::processEvents();
        return seen;
    }
};

TEST_F(HxZarpWizard, TheStartPageRemembersTheLastChoiceAndALockedReportOffersOnlyTheExport)
{
    const QList<bool> all{true, true, true, true};
    const QList<bool> exportOnly{false, false, false, true};
    zarp::testing::TestPrompter prompter;

    // First start: nothing selected; Next without a choice does nothing.
    Seen s = wizard(0, false);
    EXPECT_EQ(s.page, QStringLiteral("frmAssistent"));
    EXPECT_EQ(s.checked, 0);
    EXPECT_EQ(s.enabled, all);
    EXPECT_TRUE(commands.isEmpty());

    // External data: the import dialog follows the start page; Cancel there ends the wizard.
    QString next;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->objectName() == u"frmImport") {
            next = d->objectName();
            d->reject();
        }
    });
    poll.start(20);
    wizard(3, false);
    poll.stop();
    EXPECT_EQ(next, QStringLiteral("frmImport"));

    // The next start shows that choice; a locked report only the export.
    s = wizard(0, true);
    EXPECT_EQ(s.checked, 3);
    EXPECT_EQ(s.enabled, all);
    call(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(35))});
    s = wizard(0, true);
    EXPECT_EQ(s.checked, 4);
    EXPECT_EQ(s.enabled, exportOnly);

    // Cancel forgot the choice: unlocked again, nothing is selected.
    call(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(34))});
    s = wizard(0, true);
    EXPECT_EQ(s.checked, 0);
    EXPECT_EQ(s.enabled, all);

    // Import from existing reports asks the host for the report to copy from.
    commands.clear();
    wizard(1, false);
    EXPECT_TRUE(commands.contains(500));
    s = wizard(0, true);
    EXPECT_EQ(s.checked, 1);
}

// From the wizard through the import dialog, in a host that is not the
// stand-alone desktop: a DFQ file is merged by position into the dimensions
// part report, and the saved report holds the new value among the samples.
TEST_F(HxZarpWizard, ExternalDataFromTheWizardMergesADfqFileIntoThePartReport)
{
    call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(false)});
    for (const char* line : {"NAME=DFQ", "TYP=*.dfq", "SEARCH=pos", "END"})
        call(u"AddMessProtokoll", MemberKind::Method, {Variant(QString::fromLatin1(line))});
    const QChar field(20), slot(15);
    auto dfq = [&](const QString& name, const QString& value) {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringLiteral("K0100 1\r\nK2001 5\r\nK2002 Lagersitz\r\n") + value + field + u'0' + field
                 + QStringLiteral("14.12.2026/10:00:00") + slot + QStringLiteral("\r\n"))
                    .toLatin1());
        return file;
    };
    // External data on the start page, then the file typed into the import
    // dialog for the dimensions part report; `told` is the message expected.
    auto importFromWizard = [&](const QString& file, const QString& told) {
        QString seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != u"frmImport" || !seen.isEmpty())
                return;
            seen = d->objectName();
            d->findChild<QRadioButton*>(QStringLiteral("optTeilImport"))->click();
            auto* box = d->findChild<QLineEdit*>(QStringLiteral("DateiPfadTeilImport"));
            box->selectAll();
            box->insert(file);  // as typed
            auto* parts = d->findChild<QComboBox*>(QStringLiteral("ComboTeilberichtImport"));
            parts->setCurrentIndex(parts->findText(QStringLiteral("Maßprüfung")));
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        poll.start(20);
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, told);
        wizard(3, false);
        poll.stop();
        EXPECT_EQ(seen, QStringLiteral("frmImport"));
        EXPECT_TRUE(prompter.allAnswered());
    };
    auto characteristicLines = [&](const QString& name) {
        const QString saved = path(name);
        call(u"SendMessWerte", MemberKind::Method, {Variant(saved)});
        QFile f(saved);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("MERK="))
                lines << l;
        return lines;
    };
    const QByteArray merged = "MERK=5^^0.0041;0.0038;0.0046;0.0017;0.0035;0.0031^";
    auto holdsMerged = [&](const QList<QByteArray>& lines) {
        return std::any_of(lines.begin(), lines.end(), [&](const QByteArray& l) { return l.startsWith(merged); });
    };

    importFromWizard(dfq(QStringLiteral("lauf.dfq"), QStringLiteral("0.0031")), QStringLiteral("Data imported successfully."));
    const QList<QByteArray> after = characteristicLines(QStringLiteral("after.bfr"));
    EXPECT_TRUE(holdsMerged(after));

    // Saved and opened again as the desktop opens it, the merged sample is there.
    call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
    openReport(path(QStringLiteral("after.bfr")));
    call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(false)});
    EXPECT_EQ(characteristicLines(QStringLiteral("reopened.bfr")), after);

    // A value that is not a number changes no line.
    importFromWizard(dfq(QStringLiteral("text.dfq"), QStringLiteral("abc")), QStringLiteral("Error while importing data."));
    EXPECT_EQ(characteristicLines(QStringLiteral("unchanged.bfr")), after);
}

}  // namespace
