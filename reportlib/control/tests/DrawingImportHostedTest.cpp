// A DXF drawing from the wizard into the drawing part report of the sample
// report, in a test host that is not the stand-alone desktop (the desktop
// offers only Back and Cancel in the import dialog): the control created by
// ProgID in a window, the wizard, the import dialog and the drawing window
// worked through their widgets; then the drawing stamped again from the
// attachment bar. With ZARP_SCENARIO_SHOTS set (and an X display) the
// drawing window is captured there.
#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/ControlTestEnv.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/model/ReportFileFormat.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

/// The wizard's "external data" and the import dialog's drawing for the
/// named part report, chosen as a user chooses them (a report type's only
/// part report is not preselected); false for any other dialog.
bool chooseDrawingImport(QDialog* d, const QString& drawing, const QString& partReport)
{
    if (d->objectName() == u"frmAssistent") {
        d->findChild<QRadioButton*>(QStringLiteral("optImpDat"))->click();
        d->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        return true;
    }
    if (d->objectName() != u"frmImport")
        return false;
    d->findChild<QRadioButton*>(QStringLiteral("optTeilImport"))->click();
    auto* box = d->findChild<QLineEdit*>(QStringLiteral("DateiPfadTeilImport"));
    box->selectAll();
    box->insert(drawing);
    auto* parts = d->findChild<QComboBox*>(QStringLiteral("ComboTeilberichtImport"));
    const int index = parts->findText(partReport);
    parts->setCurrentIndex(index);
    emit parts->activated(index);
    d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    return true;
}

using zarp::com::MemberKind;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

const QString kDxf = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf");

class HostedDrawingImport : public zarp::control::testenv::HostedWindowControl {
protected:
    /// Answers what no step expects, so that a failing step cannot leave a
    /// question waiting for a user.
    zarp::testing::TestPrompter stray;

    void SetUp() override
    {
        HostedWindowControl::SetUp();
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
        startInWindow(QStringLiteral("zeichnung"));
        openReport(QStringLiteral(ZARP_SOURCE_DIR "/examples/zeichnung_merkmale.bfr"));
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(false)});
        for (const char* line : {"NAME=DXF drawing", "TYP=*.dxf", "END"})
            call(u"AddMessProtokoll", MemberKind::Method, {Variant(QString::fromLatin1(line))});
    }

    /// The characteristic lines of the report as saved.
    QList<QByteArray> characteristicLines(const QString& name)
    {
        const QString saved = path(name);
        call(u"SendMessWerte", MemberKind::Method, {Variant(saved)});
        QFile f(saved);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("MERK="))
                lines << l.trimmed();
        return lines;
    }
    QStringList attachments()
    {
        QStringList out;
        for (QAction* a : attachmentMenu()->actions())
            if (a->text().contains(u") "))
                out << a->text();
        return out;
    }
    /// The drop-down menu of the attachment bar's button.
    /// The drop-down menu is filled as it opens.
    QMenu* attachmentMenu() const
    {
        QMenu* menu = surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"))->menu();
        emit menu->aboutToShow();
        return menu;
    }
    QString attachmentLabel() const { return surface->findChild<QLabel*>(QStringLiteral("lblAnhang"))->text(); }
    static void capture(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ZARP_SCENARIO_SHOTS");
        const QString display = qEnvironmentVariable("DISPLAY");
        if (folder.isEmpty() || display.isEmpty() || !QTest::qWaitForWindowExposed(w))
            return;
        QTest::qWait(400);
        QDir().mkpath(folder);
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xwd -silent -id %1 -display %2 | xwdtopnm 2>/dev/null | pnmtopng > '%3/%4.png'")
                                                                        .arg(QString::number(w->winId()), display, folder, name)});
    }
    /// The balloon numbers shown in the drawing window's tree.
    static QStringList balloons(QDialog* d)
    {
        QStringList out;
        auto* tree = d->findChild<QTreeView*>();
        const QAbstractItemModel* m = tree->model();
        const QModelIndex root = m->index(0, 0);
        for (int r = 0; r < m->rowCount(root); ++r)
            out << m->index(r, 0, root).data().toString();
        return out;
    }
    /// Selects the balloon of that number and deletes it by the balloon menu.
    static void deleteBalloon(QDialog* d, const QString& number)
    {
        auto* tree = d->findChild<QTreeView*>();
        const QAbstractItemModel* m = tree->model();
        const QModelIndex root = m->index(0, 0);
        for (int r = 0; r < m->rowCount(root); ++r) {
            const QModelIndex i = m->index(r, 0, root);
            if (i.data().toString() != number)
                continue;
            tree->scrollTo(i);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(i).center());
            d->findChild<QAction*>(QStringLiteral("mnu_delete"))->trigger();
            return;
        }
        ADD_FAILURE() << "no balloon " << number.toStdString();
    }
};

TEST_F(HostedDrawingImport, ADxfDrawingFromTheWizardIsStampedAcceptedAndStampedAgainFromTheAttachmentBar)
{
    QDir().mkpath(path(QStringLiteral("zeichnungen")));
    const QString drawing = path(QStringLiteral("zeichnungen/Welle.dxf"));
    ASSERT_TRUE(QFile::copy(kDxf, drawing));
    const QList<QByteArray> before = characteristicLines(QStringLiteral("before.bfr"));
    ASSERT_EQ(before.size(), 2);

    // Wizard: external data; import dialog: the drawing for the drawing part
    // report; drawing window: read_all, balloon 2 deleted, Accept.
    QStringList seen;
    QStringList shown;
    QTimer poll;
    const auto first = QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || seen.contains(d->objectName()))
            return;
        seen << d->objectName();
        if (chooseDrawingImport(d, drawing, QStringLiteral("Zeichnungsmerkmale")))
            return;
        if (d->objectName() == u"frmCAD") {
            d->findChild<QAction*>(QStringLiteral("read_all"))->trigger();
            capture(d, QStringLiteral("1-read-all"));
            shown = balloons(d);
            deleteBalloon(d, QStringLiteral("2"));
            capture(d, QStringLiteral("2-balloon-2-deleted"));
            d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        }
    });
    poll.start(20);
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        call(u"vmsdialog_toolbar", MemberKind::PropertyLet, {Variant(QStringLiteral("ASSISTENT"))});
        QApplication::processEvents();
        EXPECT_TRUE(prompter.allAnswered());
    }
    poll.stop();
    QObject::disconnect(first);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmImport"), QStringLiteral("frmCAD")}));
    ASSERT_GE(shown.size(), 3);

    const QList<QByteArray> after = characteristicLines(QStringLiteral("after.bfr"));
    EXPECT_EQ(after.mid(0, 2), before) << "the lines of the other drawing stay";
    ASSERT_EQ(after.size(), 2 + shown.size() - 1);
    for (qsizetype i = 2; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        // The host's column order: wert_1 to wert_4 are its columns 19 to 22.
        const QList<QByteArray> cells = after.at(i).mid(5).split('^');
        EXPECT_NE(cells.value(0), "2");
        EXPECT_FALSE(cells.value(19).isEmpty());
        EXPECT_FALSE(cells.value(20).isEmpty());
        EXPECT_FALSE(cells.value(21).isEmpty());
        EXPECT_EQ(cells.value(22), "Welle.dxf");
    }
    const QString smf = path(QStringLiteral("zeichnungen/Welle_stempel_1.smf"));
    EXPECT_TRUE(QFileInfo::exists(smf));
    EXPECT_EQ(attachments(), (QStringList{QStringLiteral("1) ") + drawing, QStringLiteral("2) ") + smf}));
    EXPECT_EQ(attachmentLabel(), QStringLiteral("Attachment: 2  Documents"));

    // Again from the attachment bar: its lines come as balloons; one deleted
    // deletes its line only.
    QStringList again;
    seen.clear();
    QString gone;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->objectName() == u"mnuAnsicht") {
            // "CAD import", the fourth entry, clicked once the menu is up.
            QAction* cadImport = menu->actions().value(3);
            if (menu->isVisible() && cadImport)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(cadImport).center());
            return;
        }
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != u"frmCAD" || seen.contains(d->objectName()))
            return;
        seen << d->objectName();
        again = balloons(d);
        EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("cmdZurueck"))->isEnabled());
        capture(d, QStringLiteral("3-stamped-again"));
        gone = again.value(0);
        deleteBalloon(d, gone);
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    poll.start(20);
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        QAction* entry = nullptr;
        for (QAction* a : attachmentMenu()->actions())
            if (a->text() == QStringLiteral("1) ") + drawing)
                entry = a;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(prompter.allAnswered());
    }
    poll.stop();
    QStringList expected = shown;
    expected.removeAll(QStringLiteral("2"));
    EXPECT_EQ(again, expected);
    const QList<QByteArray> last = characteristicLines(QStringLiteral("again.bfr"));
    EXPECT_EQ(last.size(), after.size() - 1);
    EXPECT_EQ(last.mid(0, 2), before);
    for (const QByteArray& l : last)
        EXPECT_FALSE(l.startsWith("MERK=" + gone.toLatin1() + '^') && l.contains("Welle.dxf"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("zeichnungen/Welle_stempel_2.smf"))));
}

// The dimensions part report of the VDA sample is laid out for measured
// values, not for drawings: a balloon's line, which goes into the columns by
// place, would put the nominal value into "Dimension type" and the drawing
// coordinates into "Gauge" and "Remarks". Chosen as the target of a DXF
// drawing in the import dialog, it is refused before the drawing window
// with a message that names the columns it lacks; nothing is written,
// stamped or attached.
class HostedDrawingIntoMeasuredValues : public HostedDrawingImport {
protected:
    void SetUp() override
    {
        HostedWindowControl::SetUp();
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
        startInWindow(QStringLiteral("vda25"));
        openReport(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(false)});
        for (const char* line : {"NAME=DXF drawing", "TYP=*.dxf", "END"})
            call(u"AddMessProtokoll", MemberKind::Method, {Variant(QString::fromLatin1(line))});
    }
};

TEST_F(HostedDrawingIntoMeasuredValues, ADxfDrawingForAPartReportNotLaidOutForDrawingsIsRefusedWithTheColumnsItLacks)
{
    QDir().mkpath(path(QStringLiteral("zeichnungen")));
    const QString drawing = path(QStringLiteral("zeichnungen/Welle.dxf"));
    ASSERT_TRUE(QFile::copy(kDxf, drawing));
    const QList<QByteArray> before = characteristicLines(QStringLiteral("before.bfr"));
    const QStringList attachedBefore = attachments();

    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || seen.contains(d->objectName()))
            return;
        seen << d->objectName();
        if (chooseDrawingImport(d, drawing, QStringLiteral("Ma\u00dfpr\u00fcfung")))
            return;
        if (d->objectName() == u"frmCAD") {
            d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        }
    });
    poll.start(20);
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("The part report 'Ma\u00dfpr\u00fcfung' is not laid out for drawings."));
    call(u"vmsdialog_toolbar", MemberKind::PropertyLet, {Variant(QStringLiteral("ASSISTENT"))});
    QApplication::processEvents();
    poll.stop();
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmImport")})) << "no drawing window";
    ASSERT_EQ(prompter.seen().size(), 1);
    const QString told = prompter.seen().at(0).text;
    for (const char* column : {"column 3: sollwert (here: mass)", "column 4: ot (here: art)", "column 6: mass/einheit (here: ot)",
                               "column 12: wert_1 (here: pmittel)", "column 13: wert_2 (here: bem1)", "column 15: wert_4 (here: \u2013)",
                               "Nothing was imported."})
        EXPECT_TRUE(told.contains(QString::fromUtf8(column))) << column << "\n" << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("column 1:"))) << "pos is in its place";

    EXPECT_EQ(characteristicLines(QStringLiteral("after.bfr")), before);
    EXPECT_EQ(attachments(), attachedBefore);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("zeichnungen/Welle_stempel_1.smf"))));
}

// A report of two part reports with drawing columns (report type
// zeichnung2 of data/zwei_zeichnungen, added to a copy of the sample
// installation): the line of "Gehaeuse" carries Gehaeuse.dxf, that of
// "Deckel" Deckel.dxf, and Neu.dxf is attached without a line of its own.
class HostedDrawingOfSeveralParts : public HostedDrawingImport {
protected:
    void SetUp() override
    {
        HostedDrawingImport::SetUp();
        const QString install = path(QStringLiteral("install"));
        zarp::control::testenv::copyTree(zarp::platform::Installation::root(), install);
        zarp::control::testenv::copyTree(QStringLiteral(ZARP_SOURCE_DIR "/reportlib/control/tests/data/zwei_zeichnungen"), install);
        // The desktop names the installation.
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
        call(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(install + u'\\')});
        QDir().mkpath(path(QStringLiteral("zeichnungen")));
        for (const char* name : {"Gehaeuse.dxf", "Deckel.dxf", "Neu.dxf"})
            ASSERT_TRUE(QFile::copy(kDxf, drawing(QString::fromLatin1(name))));
        const QString symbols = QStringLiteral("pos^merkbez^sollwert^ot^ut^mass^ist1^ist2^ok^pmittel^bem1^wert_1^wert_2^wert_3^wert_4^");
        // The lines in the desktop's column order, as it saves them.
        auto line = [&](const char* values) { return QStringLiteral("MERK=") + zarp::model::testenv::inDesktopOrder(QString::fromLatin1(values), symbols); };
        const QStringList lines{QStringLiteral("TYP=zeichnung2"), QStringLiteral("ID=20261215_0900"), QStringLiteral("VERSION=2.2"),
                                QStringLiteral("SEP=;"), QStringLiteral("ANL=0"), QStringLiteral("KOPFSYM=l_b_nr^"), QStringLiteral("KOPFDATA=ZZ-1^"),
                                QStringLiteral("BERICHT=Gehaeuse"), QStringLiteral("TBSYM=") + symbols,
                                line("1^Laenge^148^0.2^-0.2^mm^^^^^^120.5^40^1^Gehaeuse.dxf^"),
                                QStringLiteral("BERICHT=Deckel"), QStringLiteral("TBSYM=") + symbols,
                                line("1^Bohrung^12^0.1^0^mm^^^^^^30^20^1^Deckel.dxf^"),
                                QStringLiteral("OLE=") + drawing(QStringLiteral("Gehaeuse.dxf")), QStringLiteral("OLE=") + drawing(QStringLiteral("Deckel.dxf")),
                                QStringLiteral("OLE=") + drawing(QStringLiteral("Neu.dxf")), QStringLiteral("END")};
        QFile f(report());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }
    QString report() const { return path(QStringLiteral("zwei.bfr")); }
    QString drawing(const QString& name) const { return path(QStringLiteral("zeichnungen/") + name); }
    /// Opens the report as the desktop does.
    void open()
    {
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
        openReport(report());
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(false)});
    }

    struct Chosen {
        bool offered = false;  // "Edit/Import CAD" enabled in the view menu
        bool window = false;   // the drawing window came up (and was accepted)
    };
    /// The attachment's entry of the attachment menu, then "Edit/Import CAD"
    /// of the view menu; a drawing window that comes up is accepted.
    Chosen stamp(const QString& file)
    {
        Chosen chosen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->objectName() == u"mnuAnsicht") {
                QAction* cadImport = nullptr;
                for (QAction* a : menu->actions())
                    if (a->text() == u"Edit/Import CAD")
                        cadImport = a;
                if (!menu->isVisible() || !cadImport)
                    return;
                chosen.offered = cadImport->isEnabled();
                if (chosen.offered)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(cadImport).center());
                else
                    menu->close();
                return;
            }
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != u"frmCAD" || chosen.window)
                return;
            chosen.window = true;
            d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        poll.start(20);
        QAction* entry = nullptr;
        for (QAction* a : attachmentMenu()->actions())
            if (a->text().endsWith(QStringLiteral(") ") + file))
                entry = a;
        EXPECT_NE(entry, nullptr) << file.toStdString();
        if (entry)
            entry->trigger();
        QApplication::processEvents();
        return chosen;
    }
    /// The drawing imports the control started, as its call log names them
    /// (file name and part report).
    QStringList importsStarted() const
    {
        QFile f(logFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList started;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(".ImportDXF "))
                started << QString::fromLatin1(line.trimmed()).remove(path(QStringLiteral("zeichnungen/")));
        return started;
    }
};

// Edit/Import CAD is offered for every drawing attachment. A drawing that
// no stamp record names has no part report, even where the report has
// several made for drawings: the import says so and changes nothing. A
// drawing named by the records read with its lines reaches their part
// report, the second one here. Under flag 31 a drawing is matched by its
// full path, which the records of a report file do not hold: it finds none.
TEST_F(HostedDrawingOfSeveralParts, EditImportCadStampsADrawingIntoThePartReportOfItsRecordsAndNeverGuessesOne)
{
    for (const bool fullPath : {false, true}) {
        SCOPED_TRACE(fullPath ? "matched by the full path" : "matched by the file name");
        if (fullPath)
            call(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(31))});
        open();
        const QList<QByteArray> before = characteristicLines(QStringLiteral("before.bfr"));
        ASSERT_EQ(before.size(), 2);
        {
            zarp::testing::TestPrompter prompter;
            prompter.answerMessage(Answer::Ok).answerMessage(Answer::Ok);
            const Chosen neu = stamp(drawing(QStringLiteral("Neu.dxf")));
            EXPECT_TRUE(neu.offered);
            EXPECT_FALSE(neu.window);
            EXPECT_TRUE(prompter.allAnswered());
            ASSERT_EQ(prompter.seen().size(), 2);
            EXPECT_EQ(prompter.seen().at(0).text, QStringLiteral("'' Part report not found."));
            EXPECT_EQ(prompter.seen().at(1).text, QStringLiteral("Error while importing data.\r\n"));
        }
        EXPECT_EQ(characteristicLines(QStringLiteral("unchanged.bfr")), before);
        zarp::testing::TestPrompter prompter;
        if (fullPath)
            prompter.answerMessage(Answer::Ok, QStringLiteral("'' Part report not found.")).answerMessage(Answer::Ok);
        else
            prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        const Chosen deckel = stamp(drawing(QStringLiteral("Deckel.dxf")));
        EXPECT_TRUE(deckel.offered);
        EXPECT_EQ(deckel.window, !fullPath);
        EXPECT_TRUE(prompter.allAnswered());
    }
    const QString neu = QStringLiteral(".ImportDXF \"Neu.dxf\", \"\", 1");
    const QString deckel = QStringLiteral(".ImportDXF \"Deckel.dxf\", \"Deckel\", 1");
    const QString deckelNotFound = QStringLiteral(".ImportDXF \"Deckel.dxf\", \"\", 1");
    EXPECT_EQ(importsStarted().join(u'\n').toStdString(), QStringList({neu, deckel, neu, deckelNotFound}).join(u'\n').toStdString());
}

}  // namespace

