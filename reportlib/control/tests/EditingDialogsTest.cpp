// The report editing dialogs as a user reaches them: the control created by
// ProgID in a window, embedded in a host (stand-alone mode off), a report
// open; the host's properties button and the attachments toolbar button open
// the library's own windows.
#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/model/ReportFileFormat.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

// Dialogs run modal, so a test arms a zero-delay timer before the call that opens one; the timer
// fires inside the dialog's own event loop, where the lambda reads the widgets into locals of the
// test and presses a button to end the loop. The locals are checked once the call has returned,
// and the name check on the dialog keeps the lambda from working another window.
class HxZarpEditingDialogs : public zarp::control::testenv::HostedWindowControl {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the control is started in its window.
        HostedWindowControl::SetUp();
        startInWindow(QStringLiteral("VDA25"));
    }

    /// The sample report with its attachment lines replaced, saved in the
    /// test folder and opened (as the desktop opens it; then the host mode).
    void open(const QStringList& attachments, const QStringList& extraLines = {})
    {
        QFile in(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray out;
        // Splitting at the line feed leaves a carriage return at the end of each piece, so a kept
        // line gets only the line feed back, while an added line is written with both.
        for (const QByteArray& line : in.readAll().split('\n')) {
            // The sample's own attachments are dropped, so the report ends up with exactly those
            // the test passes, in that order.
            if (line.startsWith("OLE="))
                continue;
            // The new records go in ahead of a line starting with END. The sample must have one
            // such line only, as the block would be written again before a second one.
            if (line.startsWith("END")) {
                for (const QString& a : attachments)
                    out += "OLE=" + a.toLatin1() + "\r\n";
                for (const QString& l : extraLines)
                    out += l.toLatin1() + "\r\n";
            }
            out += line + '\n';
        }
        const QString file = path(QStringLiteral("report.bfr"));
        // The loop puts a line feed after each piece, also after the last, which had none.
        // "A\nEND\n" splits into "A", "END" and "" and comes out as "A\nEND\n\n"; cutting one byte
        // gives the original ending back.
        writeBytes(file, out.left(out.size() - 1));
        openReport(file);
        // From here on embedded in a host, not the desktop program.
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(false)});
        QApplication::processEvents();
    }
    /// The OLE= lines of the report as the control saves it.
    QStringList savedAttachments()
    {
        const QString file = path(QStringLiteral("saved.bfr"));
        call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
        QStringList out;
        // The four characters of "OLE=" are cut off and trimming takes the carriage return, so
        // "OLE=/t/a.pdf\r" gives "/t/a.pdf", which compares equal to the path handed to open().
        // The order of the file is kept.
        for (const QByteArray& line : bytesOf(file).split('\n'))
            if (line.startsWith("OLE="))
                out << QString::fromLatin1(line.mid(4)).trimmed();
        return out;
    }
    /// The lines of a report file as a host hands them to TransDataKopie
    /// after command 500; `drive` works the copy dialog meanwhile.
    void kopie(const QString& master, const std::function<void(QDialog&)>& drive)
    {
        QFile f(master);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        bool seen = false;
        // Armed before the first line is sent, because the call that opens the dialog does not
        // return until the dialog is closed. It fires once only, so drive runs at most once per
        // kopie().
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != u"frmZarpKopie")
                return;
            seen = true;
            drive(*d);
            // Closes the dialog where drive left it open, either because it pressed no closing
            // button or because an ASSERT in it failed and returned early. Otherwise the call that
            // opened the dialog would never come back and the test would hang.
            if (d->isVisible())
                d->done(QDialog::Rejected);
        });
        for (const QByteArray& line : lines) {
            // With the carriage return removed a blank line becomes an empty text and is skipped,
            // since the empty text is kept for the call after the last line.
            const QString text = QString::fromLatin1(line).remove(u'\r');
            if (!text.isEmpty())
                call(u"TransDataKopie", MemberKind::Method, {Variant(text)});
        }
        call(u"TransDataKopie", MemberKind::Method, {Variant(QString())});
        // Where no dialog came up the timer is still pending; it has to fire here, while the
        // locals it holds by reference exist. It then finds no dialog, and seen stays false.
        QApplication::processEvents();
        EXPECT_TRUE(seen);
    }
    /// The cover and line data of the report as the control saves it.
    QStringList savedData()
    {
        const QString file = path(QStringLiteral("data.bfr"));
        call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
        QStringList out;
        // Only these three kinds of record are compared, so differences elsewhere in the saved
        // file do not count. Each MERK= record is one entry, which lets a test count added lines
        // by the size of the list.
        for (const QByteArray& line : bytesOf(file).split('\n'))
            if (line.startsWith("MERK=") || line.startsWith("KOPFDATA=") || line.startsWith("BERICHT="))
                out << QString::fromLatin1(line).trimmed();
        return out;
    }
    QString file(const QString& name)
    {
        // Creates a file of one byte, so that an attachment named in a report exists on disk, and
        // returns its full path.
        const QString p = path(name);
        writeBytes(p, "x");
        return p;
    }
};

TEST_F(HxZarpEditingDialogs, ThePropertiesButtonShowsTheReportAndItsHistory)
{
    // The fields of the record are separated by ^. The thirty q are a text long enough to show
    // whether the list gives the field in full.
    open({}, {QStringLiteral("HIST=6^12.12.26^09:00:00^Kern^") + QString(30, u'q') + u'^'});
    QString id, more;
    // These start values differ from the expected ones, so the test fails if the dialog never
    // appears.
    int rows = -1;
    bool closedShown = true;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != u"frmProp")
            return;
        id = d->findChild<QLineEdit*>(QStringLiteral("txtId"))->text();
        // isVisibleTo asks whether the label would show with the dialog, so the answer is about
        // the label itself and not about the state of the window.
        closedShown = d->findChild<QLabel*>(QStringLiteral("lblSperre"))->isVisibleTo(d);
        d->findChild<QPushButton*>(QStringLiteral("btnMore"))->click();
        auto* list = d->findChild<QTreeWidget*>(QStringLiteral("lstView"));
        // Counted after the click on btnMore, so the list is seen as that click leaves it; the
        // added record is expected in the last row.
        rows = list->topLevelItemCount();
        more = list->topLevelItem(rows - 1)->text(4);
        d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    // The expectations follow without processEvents, so this call has to run the dialog's event
    // loop itself and return after Cancel.
    call(u"DisplayPropertys", MemberKind::Method);
    EXPECT_EQ(id, QStringLiteral("20261124_0912"));
    EXPECT_FALSE(closedShown);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(more, QStringLiteral("Generated from: ") + QString(30, u'q'));
}

TEST_F(HxZarpEditingDialogs, TheAttachmentsButtonShowsTwentyFourTilesAndAcceptKeepsAllThirty)
{
    QStringList paths;
    // The number is padded to two digits, anlage01.pdf to anlage30.pdf, so the names are distinct
    // and sort in the order they are attached.
    for (int i = 1; i <= 30; ++i)
        paths << file(QStringLiteral("anlage%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    open(paths);
    zarp::testing::TestPrompter prompter;
    // The answer has to be waiting before the button is clicked, as the message comes while the
    // click is being handled. Its text is checked afterwards through seen().
    prompter.answerMessage(Answer::Ok);
    int tiles = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != u"frmOLE_Objekte")
            return;
        tiles = int(d->findChildren<QToolButton*>().size());
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"))->click();
    QApplication::processEvents();
    EXPECT_EQ(tiles, 24);
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen()[0].text, QStringLiteral("Maximum number of objects exceeded."));
    // Accepting must not cut the list down to the 24 tiles shown: all thirty paths come back in
    // their order.
    EXPECT_EQ(savedAttachments(), paths);
}

TEST_F(HxZarpEditingDialogs, InTheDesktopProgramTheAttachmentsDialogOffersOnlyCancel)
{
    const QStringList paths{file(QStringLiteral("a.pdf"))};
    open(paths);
    // The desktop program switches attachments on (OLE_Event) and is the
    // stand-alone host.
    call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
    QStringList usable;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != u"frmOLE_Objekte")
            return;
        // Every named widget is tested, not only the buttons; nameless ones and Qt's internal
        // children, whose names start with qt_, are left out. isEnabled is also false for a widget
        // inside a disabled parent.
        for (auto* part : d->findChildren<QWidget*>())
            if (!part->objectName().isEmpty() && !part->objectName().startsWith(u"qt_") && part->isEnabled())
                usable << part->objectName();
        d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"))->click();
    QApplication::processEvents();
    // Comparing the joined names checks the whole list at once: an extra enabled part fails, and
    // so does an empty list from a dialog that never came.
    EXPECT_EQ(usable.join(u' ').toStdString(), "btnCancel");
    EXPECT_EQ(savedAttachments(), paths);
}

TEST_F(HxZarpEditingDialogs, CancelInTheAttachmentsDialogLeavesTheListAfterADeletion)
{
    const QStringList paths{file(QStringLiteral("a.pdf")), file(QStringLiteral("b.pdf"))};
    open(paths);
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto* first = d->findChild<QToolButton*>(QStringLiteral("OLEObject1"));
        first->setFocus();
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // sendEvent delivers the key at once and leaves the event with the caller, so it may live
        // on the stack and the key has been handled before Cancel is clicked.
        QApplication::sendEvent(first, &del);
        d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"))->click();
    QApplication::processEvents();
    EXPECT_EQ(savedAttachments(), paths);
}

QTreeWidgetItem* node(QDialog& d, const char* tree, const QString& text, int nth = 0)
{
    // Searches all levels of the tree for items whose first column starts with the text. value()
    // gives null where there are fewer than nth + 1 hits, so callers have to allow for that.
    const auto found = d.findChild<QTreeWidget*>(QLatin1String(tree))->findItems(text, Qt::MatchRecursive | Qt::MatchStartsWith);
    return found.value(nth);
}

void click(QDialog& d, const char* tree, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ASSERT_NE(item, nullptr);
    auto* t = d.findChild<QTreeWidget*>(QLatin1String(tree));
    // An item's rectangle is only valid while it is laid out in view; scrolling also expands
    // collapsed parents. The click goes to the viewport because that is the widget receiving an
    // item view's mouse events.
    t->scrollToItem(item);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, modifiers, t->visualItemRect(item).center());
}

QStringList childTexts(QTreeWidgetItem* item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

// The dialog shows its marking as a pure blue background, so this reads the colour and not the
// tree's own selection.
bool marked(QTreeWidgetItem* item) { return item->background(0).color() == QColor(0, 0, 255); }

const QString kMaster = QStringLiteral(ZARP_SOURCE_DIR "/resources/install/daten/Beispiel2.bfr");
// The part report "Maßprüfung" of master and report, as the dialog shows it
// in the user's language.
const QString kMasse = QStringLiteral("Dimensional Test");

TEST_F(HxZarpEditingDialogs, CopyFromTheMasterInsertsMarkedLinesAfterTheTargetAndRenumbers)
{
    open({});
    const QStringList before = savedData();
    QStringList master, inserted;
    QList<bool> marks;
    kopie(kMaster, [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtArt0"))->text(), QStringLiteral("VDA25"));
        EXPECT_NE(node(d, "tvTreeQuell", QStringLiteral("Cover")), nullptr);
        QTreeWidgetItem* part = node(d, "tvTreeQuell", kMasse);
        ASSERT_NE(part, nullptr);
        // Children up to index 5 are used below.
        ASSERT_GE(part->childCount(), 6);
        master = childTexts(part);
        // Line 3 alone, then Ctrl on line 6: 4 and 5 follow up to the marked 3.
        click(d, "tvTreeQuell", part->child(2));
        // The part is looked up anew after each click, so the test does not rely on tree items
        // outliving the click.
        click(d, "tvTreeQuell", node(d, "tvTreeQuell", kMasse)->child(5), Qt::ControlModifier);
        part = node(d, "tvTreeQuell", kMasse);
        for (int i = 0; i < 6; ++i)
            marks << marked(part->child(i));
        // Child 1 is the second line, so the four copied lines are expected at indexes 2 to 5,
        // which mid(2, 4) reads.
        QTreeWidgetItem* target = node(d, "tvTreeZiel", kMasse)->child(1);
        click(d, "tvTreeZiel", target);
        d.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        const QStringList now = childTexts(node(d, "tvTreeZiel", kMasse));
        // In source order, right after the target (their text lists the
        // fields as the master line holds them; the first is the position).
        for (const QString& t : now.mid(2, 4))
            inserted << t.section(u' ', 0, 0);
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // Index 2 was clicked and index 5 clicked with Ctrl; 3 and 4 between them are marked as well,
    // while 0 and 1 stay unmarked.
    EXPECT_EQ(marks, (QList<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(inserted, (QStringList{"3", "4", "5", "6"}));
    const QStringList after = savedData();
    EXPECT_EQ(after.size(), before.size() + 4);
    EXPECT_NE(after, before);
}

TEST_F(HxZarpEditingDialogs, CancelBackAndNewLeaveTheReportAsItWas)
{
    open({});
    const QStringList before = savedData();
    zarp::testing::TestPrompter prompter;
    // 2213 (cover onto a part report), 2214 Yes, 2215, then New: Yes.
    prompter.answerMessage(Answer::Ok).answerMessage(Answer::Yes).answerMessage(Answer::Ok).answerMessage(Answer::Yes);
    // The answers are used up in order: adding the cover to a part report takes the first, adding
    // it to the cover the second, the repeated add the third and New the fourth.
    kopie(kMaster, [&](QDialog& d) {
        click(d, "tvTreeQuell", node(d, "tvTreeQuell", QStringLiteral("Cover")));
        click(d, "tvTreeZiel", node(d, "tvTreeZiel", kMasse));
        d.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        click(d, "tvTreeZiel", node(d, "tvTreeZiel", QStringLiteral("Cover")));
        d.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        d.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        d.findChild<QPushButton*>(QStringLiteral("btnNeu"))->click();
        // After New the report's own data come back: Copy writes nothing new.
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // Has to stop the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(prompter.seen().size(), 4);
    EXPECT_EQ(prompter.seen()[0].text, QStringLiteral("Unable to copy cover to other part reports."));
    EXPECT_EQ(prompter.seen()[1].text, QStringLiteral("Overwrite the data in the cover ?"));
    EXPECT_EQ(prompter.seen()[2].text, QStringLiteral("Data already available in the cover."));
    EXPECT_EQ(savedData(), before);
    // Cancel after a copy step, and Back, change nothing either.
    for (const char* button : {"btnCancel", "cmdZurueck"}) {
        SCOPED_TRACE(button);
        kopie(kMaster, [&](QDialog& d) {
            // A copy is made first, so that leaving the dialog has something to discard.
            click(d, "tvTreeQuell", node(d, "tvTreeQuell", kMasse));
            click(d, "tvTreeZiel", node(d, "tvTreeZiel", kMasse));
            d.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
            // The QByteArray makes this a comparison of the text and not of two pointers. The
            // timer is armed before the click below, as the window that opens would otherwise hold
            // that click.
            if (QByteArray(button) == "cmdZurueck") {
                // Back opens the wizard again: leave it.
                QTimer::singleShot(0, [] {
                    if (auto* w = QApplication::activeModalWidget())
                        if (auto* dlg = qobject_cast<QDialog*>(w))
                            dlg->done(0);
                });
            }
            d.findChild<QPushButton*>(QLatin1String(button))->click();
        });
        EXPECT_EQ(savedData(), before);
    }
}

TEST_F(HxZarpEditingDialogs, AMasterOfAnotherTypeOffersNoCoverAndTheDesktopOnlyBackAndCancel)
{
    open({});
    QStringList parts;
    kopie(QStringLiteral(ZARP_SOURCE_DIR "/examples/tulvor_neu_nester.bfr"), [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtArt0"))->text(), QStringLiteral("TULVOR_NEU"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtArt1"))->text(), QStringLiteral("VDA25"));
        // Both halves are captioned in the user's language.
        EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(), QStringLiteral("Current report"));
        parts = childTexts(d.findChild<QTreeWidget*>(QStringLiteral("tvTreeQuell"))->topLevelItem(0));
    });
    // An empty list would pass the two checks below without showing anything.
    EXPECT_FALSE(parts.isEmpty());
    EXPECT_FALSE(parts.contains(QStringLiteral("Cover")));
    EXPECT_FALSE(parts.contains(QStringLiteral("Material data sheet")));
    // Switched with the same report still open. The master used next has the report's own type, so
    // what is disabled comes from the stand-alone mode and not from differing types.
    call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
    QStringList enabled;
    kopie(kMaster, [&](QDialog& d) {
        for (auto* b : d.findChildren<QPushButton*>())
            if (b->isEnabled())
                enabled << b->objectName();
        EXPECT_FALSE(d.findChild<QTreeWidget*>(QStringLiteral("tvTreeQuell"))->isEnabled());
    });
    // findChildren follows the order in which the widgets were built; sorting makes the comparison
    // independent of it.
    enabled.sort();
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("btnCancel"), QStringLiteral("cmdZurueck")}));
}

}  // namespace
