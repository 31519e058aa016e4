// The characteristics exchange dialog as a user reaches it: the control
// created by ProgID in a window, a sample report open, the host giving the
// mask's command MERK; the library's own window is worked by clicks and keys.
#include "platform/com/ClassFactory.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

class HxZarpExchangeDialog : public zarp::control::testenv::HostedWindowControl {
protected:
    /// The host's side: "VarCommand <n>" and "GetMerkmal <text>" in order.
    QStringList host;

    void SetUp() override
    {
        HostedWindowControl::SetUp();
        startInWindow(QStringLiteral("VDA25"));
        openReport(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
        QObject::connect(c.get(), &zarp::com::ComObject::eventRaised, c.get(), [this](int, const QString& name, zarp::com::Args& args) {
            if (name == u"VarCommand")
                host << QStringLiteral("VarCommand %1").arg(args[0].toLong());
            else if (name == u"GetMerkmal")
                host << QStringLiteral("GetMerkmal ") + args[0].toString();
        });
    }
    /// Embedded in a host from here on (off), or the desktop program (on).
    void standAlone(bool on)
    {
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(on)});
        QApplication::processEvents();
    }
    /// The mask's command MERK; `work` runs on the exchange dialog (false
    /// when another window came up instead). Returns whether it was seen.
    bool merk(const std::function<void(QDialog&)>& work)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != u"frmMerk") {
                if (d)
                    d->reject();
                return;
            }
            seen = true;
            work(*d);
            if (d->isVisible())
                d->reject();
        });
        call(u"vmsdialog_toolbar", MemberKind::PropertyLet, {Variant(QStringLiteral("MERK"))});
        QApplication::processEvents();
        return seen;
    }
    /// The wizard as the user works it: its second choice, then Cancel
    /// on whatever comes next. Returns the names of the dialogs shown.
    QStringList wizardTestPlanChoice()
    {
        QStringList pages;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || (!pages.isEmpty() && pages.last() == d->objectName()))
                return;
            pages << d->objectName();
            if (d->objectName() == u"frmAssistent") {
                d->findChild<QRadioButton*>(QStringLiteral("optImpExp"))->click();
                d->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
            } else {
                d->reject();
            }
        });
        poll.start(20);
        call(u"vmsdialog_toolbar", MemberKind::PropertyLet, {Variant(QStringLiteral("ASSISTENT"))});
        QApplication::processEvents();
        poll.stop();
        return pages;
    }
    template <class W>
    static W* child(QDialog& d, const char* name)
    {
        auto* w = d.findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
};

TEST_F(HxZarpExchangeDialog, OkNeedsATestPlanNumberAndTheImportAsksTheHostForIt)
{
    standAlone(false);
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("You have to enter a test plan"));
    QString preselected, number;
    bool stayedOpen = false;
    ASSERT_TRUE(merk([&](QDialog& d) {
        // A VDA 2025 report offers its second part report first.
        preselected = child<QComboBox>(d, "comBericht")->currentText();
        auto* nr = child<QLineEdit>(d, "txtArtNr");
        number = nr->text();
        type(nr, QString());
        child<QPushButton>(d, "btnOK")->click();
        stayedOpen = d.isVisible();
        type(nr, QStringLiteral("P-7"));
        type(child<QLineEdit>(d, "txtVersion"), QStringLiteral("B"));
        child<QRadioButton>(d, "optVonCaq")->click();
        auto* parts = child<QComboBox>(d, "comBericht");
        parts->setCurrentIndex(parts->findText(QStringLiteral("Funktionsprüfung")));
        child<QPushButton>(d, "btnOK")->click();
    }));
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(preselected, QStringLiteral("Ma\u00dfpr\u00fcfung"));
    EXPECT_EQ(number, QStringLiteral("4G0 301 117 C"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(host, (QStringList{"VarCommand 200", "GetMerkmal P-7^B"}));
}

TEST_F(HxZarpExchangeDialog, TheModuleChosenIsToldAndOfferedAgainAndBackOpensTheWizard)
{
    standAlone(false);
    ASSERT_TRUE(merk([&](QDialog& d) {
        EXPECT_TRUE(child<QRadioButton>(d, "optModul0")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "optModul5")->isVisibleTo(&d));
        child<QRadioButton>(d, "optModul2")->click();
        EXPECT_EQ(child<QComboBox>(d, "comHerkunft")->currentText(), QStringLiteral("II"));
        EXPECT_EQ(child<QRadioButton>(d, "optNachCaq")->text(), QStringLiteral("Export to Tessaro II"));
        child<QPushButton>(d, "btnCancel")->click();
    }));
    EXPECT_EQ(host, QStringList{"VarCommand 202"});

    host.clear();
    QString wizard;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->objectName() == u"frmAssistent") {
            wizard = d->objectName();
            d->reject();
        }
    });
    poll.start(20);
    ASSERT_TRUE(merk([&](QDialog& d) {
        EXPECT_TRUE(child<QRadioButton>(d, "optModul2")->isChecked());
        child<QPushButton>(d, "cmdZurueck")->click();
    }));
    poll.stop();
    EXPECT_EQ(wizard, QStringLiteral("frmAssistent"));
    EXPECT_TRUE(host.isEmpty()) << host.join(u',').toStdString();
}

TEST_F(HxZarpExchangeDialog, InTheDesktopProgramOnlyBackAndCancelReact)
{
    standAlone(true);
    QStringList enabled;
    ASSERT_TRUE(merk([&](QDialog& d) {
        for (QWidget* w : d.findChildren<QWidget*>()) {
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) && w->isVisibleTo(&d)
                && w->isEnabled() && !w->objectName().isEmpty())
                enabled << w->objectName();
        }
        child<QPushButton>(d, "btnOK")->click();  // disabled: nothing happens
        EXPECT_TRUE(d.isVisible());
        child<QPushButton>(d, "btnCancel")->click();
    }));
    enabled.sort();
    EXPECT_EQ(enabled, (QStringList{"btnCancel", "cmdZurueck"}));
    EXPECT_EQ(host, QStringList{"VarCommand 200"});
}

// The catalog button asks the host for a test plan of the chosen origin;
// the host's answers land in the open dialog.
TEST_F(HxZarpExchangeDialog, TheCatalogAnswerFillsTheOpenDialog)
{
    standAlone(false);
    QObject::connect(c.get(), &zarp::com::ComObject::eventRaised, c.get(), [this](int, const QString& name, zarp::com::Args& args) {
        if (name != u"KatAufruf" || args[0].toString() != u"artsel")
            return;
        host << QStringLiteral("KatAufruf ") + args[2].toString();
        call(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_sach_nr")), Variant(QStringLiteral("K-1"))});
        call(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_ben")), Variant(QStringLiteral("Deckel"))});
        call(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_sach_ver")), Variant(QStringLiteral("2"))});
    });
    QStringList shown;
    ASSERT_TRUE(merk([&](QDialog& d) {
        child<QRadioButton>(d, "optModul1")->click();
        type(child<QLineEdit>(d, "txtArtBez"), QStringLiteral("Lager"));
        child<QAbstractButton>(d, "cmdKatalog")->click();
        for (const char* box : {"txtArtNr", "txtArtBez", "txtVersion"})
            shown << child<QLineEdit>(d, box)->text();
        child<QPushButton>(d, "btnCancel")->click();
    }));
    EXPECT_EQ(shown, (QStringList{"K-1", "Deckel", "2"}));
    // The origin told for the catalog, the one in use again, then the dialog's.
    EXPECT_EQ(host, (QStringList{"VarCommand 201", "KatAufruf 4G0 301 117 C^Lager^", "VarCommand 200", "VarCommand 201"}));
}

// The wizard's second choice leads to the same dialog.
TEST_F(HxZarpExchangeDialog, TheWizardsTestPlanChoiceOpensTheDialog)
{
    standAlone(false);
    EXPECT_EQ(wizardTestPlanChoice(), (QStringList{"frmAssistent", "frmMerk"}));
    // Escape is Cancel: the origin is told.
    EXPECT_EQ(host, QStringList{"VarCommand 200"});
}

// Whether the wizard offers more than the export follows the report open
// now, not one locked or unlocked before it.
TEST_F(HxZarpExchangeDialog, TheWizardOffersOnlyTheExportForALockedReport)
{
    call(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(35))});  // lock
    const QString locked = path(QStringLiteral("locked.bfr"));
    call(u"SendMessWerte", MemberKind::Method, {Variant(locked)});
    call(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(34))});  // unlock
    call(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(35))});  // and lock again

    const QStringList testPlans{"frmAssistent", "frmMerk"};
    const QStringList exportOnly{"frmAssistent", "frmExport"};
    struct Case {
        const char* name;
        QString file;
        QStringList pages;
    };
    const Case cases[] = {
        {"an unlocked report after a locked one", QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"), testPlans},
        {"a report saved locked", locked, exportOnly},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        standAlone(true);
        openReport(k.file);
        standAlone(false);
        EXPECT_EQ(wizardTestPlanChoice(), k.pages);
    }
}

}  // namespace
