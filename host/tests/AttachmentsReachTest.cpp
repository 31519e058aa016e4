// The attachments of a report as a user of the desktop program reaches
// them: the attachment button and Ctrl+D open the attachments dialog, where
// files are added, opened and removed.
#include "host/tests/DeskTestEnv.h"

#include "platform/testsupport/EachModalDialog.h"
#include "platform/testsupport/TestPrompter.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>

using zarp::host::MainWindow;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace {

/// Stands in for the desktop's opener of files: notes the file it was
/// asked to open and opens nothing.
class AttachmentOpener : public QObject {
    Q_OBJECT
public:
    AttachmentOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~AttachmentOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class AttachmentsReachTest : public DeskWindowTest {
protected:
    static QToolButton* attachmentButton(MainWindow& w) { return w.reportContainer()->findChild<QToolButton*>(QStringLiteral("toolbarAnhang")); }
    /// The entries of the attachment button's menu, as the user opens it.
    static QStringList menuEntries(MainWindow& w)
    {
        QToolButton* bar = attachmentButton(w);
        emit bar->menu()->aboutToShow();
        QStringList texts;
        for (QAction* a : bar->menu()->actions())
            texts << a->text();
        return texts;
    }
    static QToolButton* tile(QDialog& d, int k) { return d.findChild<QToolButton*>(QStringLiteral("OLEObject%1").arg(k)); }
};

}  // namespace

TEST_F(AttachmentsReachTest, TheSampleReportsAttachmentsAreFilesOfTheInstallation)
{
    int checked = 0;
    QDirIterator it(QStringLiteral(ZARP_SOURCE_DIR "/examples"), {QStringLiteral("*.bfr")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromLatin1(raw).trimmed();
            // Document links (";"-separated fields) name no file.
            if (!line.startsWith(u"OLE=") || line.contains(u';'))
                continue;
            const QString stored = line.mid(4);
            SCOPED_TRACE((it.fileName() + u' ' + stored).toStdString());
            EXPECT_FALSE(QDir::isAbsolutePath(QString(stored).replace(u'\\', u'/')) || stored.contains(u':'));
            EXPECT_TRUE(QFileInfo(install() + u'/' + QString(stored).replace(u'\\', u'/')).isFile());
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
}

TEST_F(AttachmentsReachTest, AttachmentsAreAddedOpenedAndRemovedFromTheDesktop)
{
    AttachmentOpener opener;
    const QString added = path(QStringLiteral("Werkstoffzeugnis.txt"));
    writeBytes(added, "Werkstoffzeugnis 3.1 EN-AC 46000\n");
    MainWindow w;
    openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
    QToolButton* bar = attachmentButton(w);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisibleTo(&w));
    const QString drawing = QFileInfo(install() + QStringLiteral("/anlagen/Z-301-117_C.pdf")).absoluteFilePath();

    {
    TestPrompter prompter;
    int dialogs = 0;
    zarp::testing::EachModalDialog work([&](QDialog& d) {
        ++dialogs;
        ASSERT_EQ(d.objectName(), QStringLiteral("frmOLE_Objekte"));
        // Everything is offered, and the sample's files are found.
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("btnOK"));
        auto* network = d.findChild<QPushButton*>(QStringLiteral("cmdNetzLaufwerk"));
        ASSERT_TRUE(ok && network);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_TRUE(network->isEnabled());
        ASSERT_NE(tile(d, 1), nullptr);
        ASSERT_NE(tile(d, 2), nullptr);
        EXPECT_TRUE(tile(d, 1)->isEnabled());
        EXPECT_EQ(d.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblFrage"))).size(), 0) << "a sample attachment is missing";
        // Open: a file that came with the report is named before it opens.
        prompter.answerMessage(Prompter::Yes, QStringLiteral("Z-301-117_C.pdf"));
        QTest::mouseDClick(tile(d, 1), Qt::LeftButton);
        // Add through the open-file dialog.
        prompter.answerFileDialog(Prompter::FileResult{{added}, 1});
        network->click();
        // Remove the measuring protocol.
        ASSERT_NE(tile(d, 2), nullptr);
        tile(d, 2)->setFocus();
        QTest::keyClick(tile(d, 2), Qt::Key_Delete);
        QApplication::processEvents();
        ok->click();
    });
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(4, bar->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(drawing));
    EXPECT_EQ(menuEntries(w), (QStringList{QStringLiteral("1) anlagen\\Z-301-117_C.pdf"), QStringLiteral("2) ") + added}));
    }

    // Ctrl+D in the mask opens the same dialog (the window active again
    // once the dialog is gone).
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TestPrompter again;
    int shown = 0;
    zarp::testing::EachModalDialog cancel([&](QDialog& d) {
        ++shown;
        EXPECT_NE(d.findChild<QToolButton*>(QStringLiteral("OLEObject2")), nullptr);
        d.reject();
    });
    QWidget* field = nullptr;
    for (QWidget* box : w.reportContainer()->findChildren<QWidget*>())
        if (!field && box->isVisibleTo(&w) && QLatin1String(box->metaObject()->className()) == "zarp::mask::CtrlTextbox")
            field = box;
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(shown, 1);
}

#include "AttachmentsReachTest.moc"
