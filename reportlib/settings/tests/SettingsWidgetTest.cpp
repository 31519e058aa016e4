// The settings control's widget under the offscreen platform: the user
// types into its boxes and clicks its labels and buttons.
#include "SettingsTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/tests/LocalFormServer.h"
#include "reportlib/settings/ui/ZarpInstWidget.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QProgressBar>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace zarp;
using namespace zarp::settings;
using namespace zarp::settings::testenv;

namespace {

// The fixture puts a real ZarpInstWidget on top of the control c that the base fixture provides,
// so a test can act on the widget and check the control, the stored settings or the events behind
// it.
class SettingsWidget : public SettingsTest {
protected:
    std::unique_ptr<ZarpInstWidget> w;

    void SetUp() override
    {
        SettingsTest::SetUp();
        // The widget is constructed from *c, so the base SetUp() has to run first.
        w = std::make_unique<ZarpInstWidget>(*c);
        w->resize(900, 700);
        w->show();
    }
    void TearDown() override
    {
        // The widget was built on *c and therefore goes before the base fixture is torn down.
        w.reset();
        SettingsTest::TearDown();
    }
    template <class T>
    T* part(const char* name)
    {
        // An unknown name or a wrong type both end as null here. EXPECT_TRUE records the failure
        // but does not stop the test, so the caller still receives the null pointer.
        auto* p = qobject_cast<T*>(w->part(QString::fromLatin1(name)));
        EXPECT_TRUE(p) << name;
        return p;
    }
    /// Clicks a button on its indicator, where a wide row still takes the click.
    static void clickOption(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    /// Shows the page of a control and gives the box the focus.
    QLineEdit* box(const char* name)
    {
        QLineEdit* e = part<QLineEdit>(name);
        // The box may sit inside nested frames, so its page is found by ancestry rather than by
        // direct parent. The page is made current before setFocus(), because a box on a hidden
        // page cannot take the focus yet.
        for (int i = 0; i < w->tabs()->count(); ++i)
            if (w->tabs()->widget(i)->isAncestorOf(e))
                w->tabs()->setCurrentIndex(i);
        e->setFocus();
        return e;
    }
};

TEST_F(SettingsWidget, FiveTabsWithTheirTexts)
{
    ASSERT_EQ(w->tabs()->count(), 5);
    EXPECT_EQ(w->tabs()->tabText(0), QStringLiteral("&General"));
    EXPECT_EQ(w->tabs()->tabText(1), QStringLiteral("Operating Mode"));
    EXPECT_EQ(part<QPushButton>("btnSave")->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(part<QPushButton>("btnSave")->isDefault());
    // A label has no control to jump to: no accelerator mark shows.
    EXPECT_EQ(part<QLabel>("lblAutoSave")->text(), QStringLiteral("Automatically save the report while processing"));
}

TEST_F(SettingsWidget, ANewSizeShowsTheGeneralPageAndTheSearchBoxExplainsItself)
{
    // Leaving the first page beforehand is what makes the check below meaningful: index 0 can then
    // only come from the new size.
    w->tabs()->setCurrentIndex(2);
    w->resize(950, 720);
    QApplication::processEvents();
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    EXPECT_EQ(part<QCheckBox>("chkExpSuch")->toolTip(),
              QString::fromUtf8("Ist immer dann sinnvoll, wenn Sie zu viele Berichte haben, die sonst im Explorer anzeigt würden."));
}

TEST_F(SettingsWidget, TypedKeysPassTheFiltersOfTheirBoxes)
{
    addInst(QString());  // the boxes come empty from an empty string
    c->pages().check(QStringLiteral("chkVerAuto"), 1);
    QLineEdit* interval = box("txtVerInterval");
    // The comma is turned into a point while typing, so the keys 1,5 leave 1.5 in the box.
    QTest::keyClicks(interval, QStringLiteral("1,5"));
    EXPECT_EQ(interval->text(), QStringLiteral("1.5"));
    // Once the text holds a separator, a second one is dropped, whether it is typed as a point or
    // as a comma.
    QTest::keyClick(interval, Qt::Key_Period);
    QTest::keyClick(interval, Qt::Key_Comma);
    EXPECT_EQ(interval->text(), QStringLiteral("1.5"));
    EXPECT_EQ(text("txtVerInterval"), QStringLiteral("1.5"));

    QLineEdit* start = box("txtVerStartNr");
    // The minus sign and the letters are refused one by one, and the 2 still gets through.
    QTest::keyClicks(start, QStringLiteral("-ab2"));
    EXPECT_EQ(start->text(), QStringLiteral("2"));
    // Backspace has to pass the filter although it is no digit, and the box may end up empty.
    QTest::keyClick(start, Qt::Key_Backspace);
    EXPECT_TRUE(start->text().isEmpty());

    QLineEdit* nester = box("txtNestAnzahl");
    // Clearing first keeps earlier content out of the result. Of the four keys typed next, only
    // the 4 stays.
    nester->clear();
    QTest::keyClicks(nester, QStringLiteral("-x47"));
    EXPECT_EQ(nester->text(), QStringLiteral("4"));
}

TEST_F(SettingsWidget, TheCatalogueLabelEnablesTheCatalogueBox)
{
    w->tabs()->setCurrentIndex(1);
    auto* kat = part<QCheckBox>("chkKatImmer");
    EXPECT_FALSE(kat->isEnabled());
    // The click goes to the label and not to the radio button, so this checks that the label
    // passes the choice on to its option.
    QTest::mouseClick(part<QLabel>("lblArbeitsweise(3)"), Qt::LeftButton);
    EXPECT_TRUE(part<QRadioButton>("optArbeitsweise(3)")->isChecked());
    EXPECT_TRUE(kat->isEnabled());
    clickOption(kat);
    EXPECT_TRUE(kat->isChecked());
    EXPECT_EQ(stored(QStringLiteral("ArbeitsModusKatImmer")), QStringLiteral("1"));
    // Choosing another mode disables the box but keeps its tick: the two states are independent.
    QTest::mouseClick(part<QLabel>("lblArbeitsweise(1)"), Qt::LeftButton);
    EXPECT_FALSE(kat->isEnabled());
    EXPECT_TRUE(kat->isChecked());
    // Bold type follows the chosen option, so the label that lost the choice must go back to
    // normal weight.
    EXPECT_TRUE(part<QLabel>("lblArbeitsweise(1)")->font().bold());
    EXPECT_FALSE(part<QLabel>("lblArbeitsweise(3)")->font().bold());
}

TEST_F(SettingsWidget, OnTheDesktopOnlyTheGeneralSettingsCanBeUsed)
{
    store({{"Nachkomma", "nein"}});
    standAlone(true);
    addInst(QString());
    QStringList usable;
    // isEnabledTo() looks at the control and at its parents up to the widget, so a control inside
    // a disabled page or frame does not count as usable.
    for (auto* part : w->findChildren<QWidget*>())
        // The tab bar's own scroll buttons are no controls of the pages.
        if (!part->objectName().isEmpty() && !part->objectName().startsWith(u"qt_") && !qobject_cast<QTabBar*>(part->parentWidget()) &&
            part->isEnabledTo(w.get()))
            usable << part->objectName();
    // The names are compared as one sorted string, so desktopControls() has to deliver its names
    // in the same sort order. A mismatch then prints both complete lists.
    usable.sort();
    EXPECT_EQ(usable.join(u' ').toStdString(), desktopControls().join(u' ').toStdString());
}

TEST_F(SettingsWidget, SaveFromTheWindowHandsTheHostTheChangedString)
{
    addInst(QString());
    w->tabs()->setCurrentIndex(4);
    clickOption(part<QRadioButton>("optTll(0)"));
    EXPECT_TRUE(part<QCheckBox>("chkEinTll")->isEnabled());
    clickOption(part<QRadioButton>("optTll(2)"));
    EXPECT_FALSE(part<QCheckBox>("chkEinTll")->isEnabled());
    EXPECT_FALSE(part<QRadioButton>("optTll(0)")->isChecked());
    w->tabs()->setCurrentIndex(0);
    QLineEdit* folder = box("txtarbeitspfad");
    QTest::keyClicks(folder, QStringLiteral("/work"));
    // Earlier steps may have raised events; from here on the list holds just what Save causes.
    events.clear();
    QTest::mouseClick(part<QPushButton>("btnSave"), Qt::LeftButton);
    ASSERT_EQ(events.size(), 2);
    common::csvSep sent;
    // The first event is text with 9 characters before its argument and one closing character
    // after it. For an event of 30 characters, mid(9, 20) keeps positions 9 to 28.
    sent.setQuellstring(events[0].mid(9, events[0].size() - 10));
    // Field 15 carries the typed folder and field 11 the index of the option chosen last, here 2.
    // The string must arrive before ende().
    EXPECT_EQ(sent.varis(15), QStringLiteral("/work"));
    EXPECT_EQ(sent.varis(11), QStringLiteral("2"));
    EXPECT_EQ(events[1], QStringLiteral("ende()"));
}

}  // namespace

namespace {

TEST_F(SettingsWidget, EscapeCancelsAndDoWorkMarksThePositionBoxes)
{
    c->DoWork();
    EXPECT_TRUE(part<QLineEdit>("txtNestAnzahl")->font().bold());
    EXPECT_EQ(part<QLineEdit>("txtNestAnzahl")->palette().color(QPalette::Text), QColor(Qt::blue));
    events.clear();
    QLineEdit* folder = box("txtarbeitspfad");
    // Escape is sent to the focused box, so it has to get from there to the cancel action. The
    // exact comparison also proves that no changed string is handed over.
    QTest::keyClick(folder, Qt::Key_Escape);
    EXPECT_EQ(events, QStringList{QStringLiteral("ende()")});
}

}  // namespace

namespace {

using com::MemberKind;
using vb::Variant;

/// The update panel as the user sees it at one moment of a transfer.
struct PanelSeen {
    // now() fills this struct by position, so the order of the fields must match its initializer
    // list.
    bool hourglass = false;
    bool shown = false;
    bool inFront = false;  ///< the middle of the panel is the panel's, not a page's
    bool buttons = false;  ///< Info, Save and Cancel can be pressed
    QString title;
    bool picture = false;
    QString file;
};

/// Answers from its queue and notes each message as it comes.
class NotingPrompter : public zarp::testing::TestPrompter {
public:
    std::function<void()> onMessage;
    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon, int defaultButton) override
    {
        // The hook runs before the queued answer is given, so it sees the window as it is when the
        // message comes up. It may be left unset.
        if (onMessage)
            onMessage();
        return TestPrompter::message(text, title, buttons, icon, defaultButton);
    }
};

// Adds a local file server and drives the control through its update lines, while now() takes
// snapshots of the panel before, during and after a transfer.
class SettingsUpdatePanel : public SettingsWidget {
protected:
    model::testenv::LocalFormServer server;
    QWidget* panel = nullptr;
    QLabel* title = nullptr;
    QLabel* picture = nullptr;

    void SetUp() override
    {
        SettingsWidget::SetUp();
        panel = w->part(QStringLiteral("fraUpdate"));
        title = qobject_cast<QLabel*>(w->part(QStringLiteral("lblTop")));
        picture = qobject_cast<QLabel*>(w->part(QStringLiteral("picIcon")));
        // now() dereferences these three pointers without a check, so a missing part ends the test
        // here.
        ASSERT_TRUE(panel && title && picture) << "the panel with its title bar and picture";
        // The tests ask for these files under /data, while the server holds them under /zrp_kunde.
        // Names not listed here serve as the failing case.
        server.files[QStringLiteral("/zrp_kunde/typ1.zrp")] = "INDEX=4A\r\n";
        server.files[QStringLiteral("/zrp_kunde/typ1.msk")] = "mask";
    }
    void send(const QString& line) { call(u"SendFileStr", MemberKind::Method, {Variant(line)}); }
    // A transfer is a fixed sequence: the server's address, HTTP_START, one HTTP_FILE= line per
    // file and HTTP_ENDE. Two files therefore make five lines.
    void transfer(const QStringList& fileLines)
    {
        send(server.hostPort());
        send(QStringLiteral("HTTP_START"));
        for (const QString& line : fileLines)
            send(QStringLiteral("HTTP_FILE=") + line);
        send(QStringLiteral("HTTP_ENDE"));
    }
    PanelSeen now() const
    {
        // Without an override cursor the pointer is null, which counts as no hourglass.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // childAt() returns the topmost visible child at a point, which shows whether a page
        // covers the panel. It expects coordinates of w, and geometry() gives those of the panel's
        // parent, so the panel has to be a direct child of w.
        QWidget* atMiddle = w->childAt(panel->geometry().center());
        const auto usable = [this](const char* n) { return w->part(QString::fromLatin1(n))->isEnabled(); };
        return {cursor && cursor->shape() == Qt::WaitCursor,
                panel->isVisible(),
                atMiddle && (atMiddle == panel || panel->isAncestorOf(atMiddle)),
                usable("btnInfo") && usable("btnSave") && usable("btnCancel"),
                title->text(),
                !picture->pixmap().isNull(),
                qobject_cast<QLabel*>(w->part(QStringLiteral("lblUpdate")))->text()};
    }
};

TEST_F(SettingsUpdatePanel, WhileFilesAreFetchedThePanelLiesOverThePagesWithTheHourglass)
{
    EXPECT_TRUE(picture->pixmap().isNull()) << "no picture before DoWork";
    call(u"DoWork", MemberKind::Method);
    std::vector<PanelSeen> seen;
    // The server calls this while transfer() is still running, which is the one chance to look at
    // the panel in mid-fetch.
    server.onRequest = [&](const QString&) { seen.push_back(now()); };
    transfer({QStringLiteral("/data/typ1.zrp"), QStringLiteral("/data/typ1.msk")});
    // The checks after the loop index seen[0] and seen[1], so a wrong count has to stop the test.
    ASSERT_EQ(seen.size(), 2u);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const PanelSeen& s = seen[i];
        EXPECT_TRUE(s.hourglass);
        EXPECT_TRUE(s.shown);
        EXPECT_TRUE(s.inFront);
        EXPECT_FALSE(s.buttons);
        EXPECT_EQ(s.title, QStringLiteral("Update of reports on client work station"));
        EXPECT_TRUE(s.picture);
    }
    EXPECT_TRUE(seen[0].file.endsWith(QStringLiteral("typ1.zrp"))) << seen[0].file.toStdString();
    EXPECT_TRUE(seen[1].file.endsWith(QStringLiteral("typ1.msk"))) << seen[1].file.toStdString();
    EXPECT_TRUE(w->tabs()->geometry().contains(panel->geometry()));

    const PanelSeen after = now();
    EXPECT_FALSE(after.hourglass);
    EXPECT_FALSE(after.shown);
    EXPECT_TRUE(after.buttons);
}

TEST_F(SettingsUpdatePanel, AFailedFetchAndThePushRouteLeaveTheArrowPointer)
{
    call(u"DoWork", MemberKind::Method);
    // The second file is on neither path: the messages come with the
    // arrow, and the panel stays over the pages until the host closes it.
    int messagesWithTheHourglass = 0;
    {
        NotingPrompter prompter;
        // The answers are queued in the order in which the messages are expected.
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("error 404"));
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Transmission error"));
        // A bool adds 0 or 1, so the counter ends as the number of messages shown under the
        // hourglass.
        prompter.onMessage = [&] { messagesWithTheHourglass += now().hourglass; };
        transfer({QStringLiteral("/data/typ1.zrp"), QStringLiteral("/data/typ9.frm")});
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(messagesWithTheHourglass, 0);
    PanelSeen s = now();
    EXPECT_FALSE(s.hourglass);
    EXPECT_TRUE(s.shown);
    EXPECT_FALSE(s.buttons);
    send(QStringLiteral("CLOSE"));
    s = now();
    EXPECT_FALSE(s.shown);
    EXPECT_TRUE(s.buttons);

    // Pushed files show the panel without the hourglass.
    send(QStringLiteral("UPDATE 1"));
    s = now();
    EXPECT_TRUE(s.shown);
    EXPECT_TRUE(s.inFront);
    EXPECT_FALSE(s.hourglass);
    EXPECT_TRUE(s.picture);
    EXPECT_FALSE(s.buttons);
    send(QStringLiteral("CLOSE"));
    EXPECT_FALSE(now().shown);
}

}  // namespace
