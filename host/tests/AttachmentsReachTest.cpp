// The attachments of a report as a user of the desktop program reaches
// them: the attachment button and Ctrl+D open the attachments dialog, where
// files are added, opened and removed.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/EachModalDialog.h"
#include "platform/testsupport/FakeDesktopOpener.h"
#include "platform/testsupport/TestPrompter.h"

#include <QDir>
#include <QDirIterator>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>

using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace {

// Reaches the mask's widgets by object name below the report container, so a report has to be open
// before the helpers are used.
class AttachmentsReachTest : public DeskWindowTest {
protected:
    static QToolButton* attachmentButton(MainWindow& w) { return w.reportContainer()->findChild<QToolButton*>(QStringLiteral("toolbarAnhang")); }
    /// The entries of the attachment button's menu, as the user opens it.
    static QStringList menuEntries(MainWindow& w)
    {
        QToolButton* bar = attachmentButton(w);
        // The signal is raised by hand, so whatever fills the menu on opening has run before the
        // actions are read, and no popup has to be shown.
        emit bar->menu()->aboutToShow();
        QStringList texts;
        for (QAction* a : bar->menu()->actions())
            texts << a->text();
        return texts;
    }
    // Null when the dialog has no tile with number k.
    static QToolButton* tile(QDialog& d, int k) { return d.findChild<QToolButton*>(QStringLiteral("OLEObject%1").arg(k)); }
};

}  // namespace

TEST_F(AttachmentsReachTest, TheSampleReportsAttachmentsAreFilesOfTheInstallation)
{
    // Counts the entries really checked, so that the test cannot pass on an empty folder or on
    // samples without attachments.
    int checked = 0;
    QDirIterator it(QStringLiteral(ZARP_SOURCE_DIR "/examples"), {QStringLiteral("*.bfr")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray& raw : f.readAll().split('\n')) {
            // Trimming also drops the carriage return that splitting at the line feed leaves
            // behind.
            const QString line = QString::fromLatin1(raw).trimmed();
            // Document links (";"-separated fields) name no file.
            if (!line.startsWith(u"OLE=") || line.contains(u';'))
                continue;
            // Skips the four characters of "OLE=": "OLE=anlagen\a.pdf" gives "anlagen\a.pdf".
            const QString stored = line.mid(4);
            SCOPED_TRACE((it.fileName() + u' ' + stored).toStdString());
            // `replace` changes its string in place, hence the copy of `stored`. The colon is
            // tested separately because a drive path such as "C:\a.pdf" does not count as absolute
            // on every platform.
            EXPECT_FALSE(QDir::isAbsolutePath(QString(stored).replace(u'\\', u'/')) || stored.contains(u':'));
            EXPECT_TRUE(QFileInfo(install() + u'/' + QString(stored).replace(u'\\', u'/')).isFile());
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
}

TEST_F(AttachmentsReachTest, TheDesktopShowsNoAttachmentBarAndItsDialogOffersOnlyCancel)
{
    // Stands in for the desktop's file opening and records the requests, which are checked at the
    // end.
    zarp::testing::FakeDesktopOpener opener;
    MainWindow w;
    openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
    QToolButton* bar = attachmentButton(w);
    ASSERT_NE(bar, nullptr);
    // Asks whether the button itself is hidden relative to the window, whatever the window's own
    // state.
    EXPECT_FALSE(bar->isVisibleTo(&w));

    // Ctrl+D in the mask opens the attachments dialog: the report's files
    // are listed, and only Cancel can be used.
    TestPrompter prompter;  // nothing is asked
    int shown = 0;
    // The checks run while the modal dialog is open. The key press below returns only after the
    // dialog has closed, so the callback has to end it itself through Cancel.
    zarp::testing::EachModalDialog look([&](QDialog& d) {
        ++shown;
        EXPECT_EQ(d.objectName(), QStringLiteral("frmOLE_Objekte"));
        ASSERT_NE(tile(d, 2), nullptr);
        QStringList enabled;
        // Tiles are buttons too, so a visible tile that could be used would appear in this list
        // and fail the comparison.
        for (QWidget* part : d.findChildren<QWidget*>())
            if (part->isEnabled() && part->isVisibleTo(&d) && (qobject_cast<QAbstractButton*>(part) || qobject_cast<QLineEdit*>(part)))
                enabled << part->objectName();
        EXPECT_EQ(enabled, QStringList{QStringLiteral("btnCancel")});
        // A double click on the first tile must have no effect; the empty list of opened files
        // below proves it.
        QTest::mouseDClick(tile(d, 1), Qt::LeftButton);
        d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    QWidget* field = nullptr;
    // Takes the first visible text box of the mask, compared by its full class name, namespace
    // included.
    for (QWidget* box : w.reportContainer()->findChildren<QWidget*>())
        if (!field && box->isVisibleTo(&w) && QLatin1String(box->metaObject()->className()) == "zarp::mask::CtrlTextbox")
            field = box;
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The key goes to the widget that holds the focus after the click, which may be a child of the
    // clicked box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    // Exactly one dialog: neither a missing shortcut nor a second dialog passes.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(opener.opened().isEmpty());
    // Read after the dialog has closed, so both attachments must still be there, numbered from 1
    // and in their stored form with backslashes.
    EXPECT_EQ(menuEntries(w), (QStringList{QStringLiteral("1) anlagen\\Z-301-117_C.pdf"), QStringLiteral("2) anlagen\\KMG-Protokoll_EMPB-2026-1142.pdf")}));
}

