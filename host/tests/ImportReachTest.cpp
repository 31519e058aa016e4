// The imports of the open report as a desktop user reaches them on the
// bundled installation: the wizard from the File menu, its toolbar key or
// Ctrl+I, the import dialog filled in and confirmed, the drawing window
// accepted; then what the saved report holds.
#include "host/tests/DeskTestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using zarp::com::MemberKind;
using zarp::host::MainWindow;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

namespace {

const QString kImported = QStringLiteral("Data imported successfully.");
// Has to match an entry of the import dialog's part report list word for word, since importFile
// looks it up by text.
const QString kDrawingPart = QStringLiteral("Zeichnungsmerkmale");
// Compared with the dialog name that throughDialogs passes on, just as "frmImport" is, to
// recognise the list of schemas.
const QString kSchemaList = QStringLiteral("ZARP Catalogue");

class ImportReach : public DeskWindowTest {
protected:
    /// Answers what no step expects, so that a failing step cannot leave a
    /// question waiting.
    TestPrompter stray;

    // The base fixture is set up first. The library is registered here, before a test creates its
    // window.
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
    }

    /// The ways a desktop user starts the wizard.
    enum class Start { Menu, ToolbarKey, CtrlI };
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function,
    // and the caller carries on and then finds no wizard among the dialogs seen.
    static void startWizard(MainWindow& w, Start how)
    {
        switch (how) {
        case Start::Menu:
            w.item(QStringLiteral("mnuFileAssistent"))->trigger();
            break;
        case Start::ToolbarKey: {
            auto* key = w.findChild<QToolButton*>(QStringLiteral("tbMAIL"));
            ASSERT_NE(key, nullptr);
            // The key has to carry the very action whose visibility the tests check as "tb:MAIL",
            // otherwise key and action could drift apart.
            ASSERT_EQ(key->defaultAction(), w.item(QStringLiteral("tb:MAIL")));
            ASSERT_TRUE(key->isVisible());
            QTest::mouseClick(key, Qt::LeftButton);
            break;
        }
        case Start::CtrlI:
            // Typed where the caret is, in the window the user works in.
            w.activateWindow();
            // Shortcuts are matched only in the active window, so a key sent before activation
            // could be lost.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            // Without a focus widget the key goes to the window itself, as keyClick needs a widget
            // to send to.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_I, Qt::ControlModifier);
            break;
        }
    }

    /// The wizard's "external data", the file typed into the part-report
    /// import with its part report chosen, Import; `drawing` works the
    /// drawing window before its Accept. Returns the dialogs seen.
    static QStringList importFile(MainWindow& w, Start how, const QString& file, const QString& part,
                                  const std::function<void(QDialog*)>& drawing = {})
    {
        // The first callback opens the wizard, the second is called for the dialogs that follow
        // and picks its step by their name. A dialog with another name is rejected, so the run
        // goes on, and it shows up in the returned list, which the tests compare.
        return throughDialogs([&] { startWizard(w, how); }, [&](QDialog* d, const QString& name) {
            if (name == u"frmAssistent") {
                chooseExternalData(d);
            } else if (name == u"frmImport") {
                typeFileFor(d, "optTeilImport", "DateiPfadTeilImport", file);
                auto* parts = d->findChild<QComboBox*>(QStringLiteral("ComboTeilberichtImport"));
                const int index = parts->findText(part);
                EXPECT_GE(index, 0) << part.toStdString();
                parts->setCurrentIndex(index);
                // Changing the index in code does not emit activated(), which Qt sends only for a
                // choice by the user. It is emitted by hand so that the dialog reacts as it would
                // to a click.
                emit parts->activated(index);
                d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            } else if (name == u"frmCAD") {
                // An empty std::function would throw when called. Without a `drawing` step the
                // window is accepted as it opened.
                if (drawing)
                    drawing(d);
                d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            } else {
                d->reject();
            }
        });
    }

    /// The wizard's "external data", the workbook typed into the Excel
    /// import, Import, and `schema` chosen from the list of import schemas
    /// the import then offers. Returns the dialogs seen.
    static QStringList importWorkbook(MainWindow& w, const QString& file, const QString& schema)
    {
        // Works like importFile, with one more step: the schema list opens after Import has been
        // confirmed, and its choice decides how the workbook is read.
        return throughDialogs([&] { startWizard(w, Start::Menu); }, [&](QDialog* d, const QString& name) {
            if (name == u"frmAssistent") {
                chooseExternalData(d);
            } else if (name == u"frmImport") {
                typeFileFor(d, "optExcelimport", "txtboxExcelPfad", file);
                d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            } else if (name == kSchemaList) {
                chooseFromList(d, schema);
            } else {
                d->reject();
            }
        });
    }
    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        // Selecting everything first makes the typed text replace what the box held. Real key
        // events also emit textEdited, which setText would not do.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void chooseExternalData(QDialog* wizard)
    {
        wizard->findChild<QRadioButton*>(QStringLiteral("optImpDat"))->click();
        wizard->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    }
    /// The import dialog's option chosen and the file typed into its box.
    static void typeFileFor(QDialog* import, const char* option, const char* box, const QString& file)
    {
        auto* button = import->findChild<QRadioButton*>(QString::fromLatin1(option));
        // click() does nothing on a disabled button, so without this check the import would run
        // with another option and fail further on for no visible reason.
        EXPECT_TRUE(button->isEnabled()) << option;
        button->click();
        typeInto(import->findChild<QLineEdit*>(QString::fromLatin1(box)), file);
    }

    /// The lines of a part report in its own column order, as the mask holds them.
    static QStringList lines(MainWindow& w, int16_t part = 1)
    {
        // Reads rows from 1 upward until the control answers "-1" or a row with nothing but
        // separators, such as "^^^". An empty row therefore ends the list, even if filled ones
        // came after it. The limit of 999 rows keeps the loop finite.
        QStringList out;
        for (int16_t row = 1; row < 1000; ++row) {
            const QString l = w.reportControl()->invoke(u"get_merkmal_wert", MemberKind::Method, {Variant(part), Variant(row)}).toString();
            if (l == u"-1" || QString(l).remove(u'^').isEmpty())
                break;
            out << l;
        }
        return out;
    }
    /// The attachments of the report as File > Save writes them.
    static QStringList savedAttachments(MainWindow& w)
    {
        // Saves the open report as a side effect and reads the written file, so the result is what
        // is on disk. From "OLE=/x/Foto.jpg" with a trailing carriage return it keeps
        // "/x/Foto.jpg", in the order of the file.
        w.mnuFileSave_Click();
        QFile f(w.fileName());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList out;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("OLE="))
                out << QString::fromLocal8Bit(l.trimmed().mid(4));
        return out;
    }
    QString copyOf(const char* source, const QString& name)
    {
        const QString target = path(name);
        // QFile::copy refuses to overwrite, so an earlier copy has to go first. Working on a copy
        // also keeps the stamped pictures, which are written beside the drawing, out of the source
        // tree.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZARP_SOURCE_DIR "/") + QString::fromLatin1(source), target));
        return target;
    }
};

TEST_F(ImportReach, TheWizardIsOfferedForTheOpenReportOnlyByMenuToolbarKeyAndCtrlI)
{
    MainWindow w;
    w.Form_Load();
    EXPECT_FALSE(w.item(QStringLiteral("mnuFileAssistent"))->isEnabled());
    EXPECT_FALSE(w.item(QStringLiteral("tb:MAIL"))->isVisible());
    EXPECT_EQ(w.item(QStringLiteral("mnuFileAssistent"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
    EXPECT_TRUE(w.item(QStringLiteral("mnuFileAssistent"))->isEnabled());
    // The toolbar of New and Open goes; the wizard key shows in the menu bar.
    EXPECT_FALSE(w.toolbar()->isVisible());
    EXPECT_TRUE(w.item(QStringLiteral("tb:MAIL"))->isVisible());
    EXPECT_TRUE(w.findChild<QToolButton*>(QStringLiteral("tbMAIL"))->isVisible());
    // Each way has to open the wizard exactly once; a second opening would add a second name to
    // the list.
    for (const Start how : {Start::Menu, Start::ToolbarKey, Start::CtrlI}) {
        SCOPED_TRACE(int(how));
        QStringList seen;
        // startWizard does not return while the wizard is open, so the timer rejects it from
        // within the wizard's own event loop.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen << d->objectName();
                d->reject();
            }
        });
        poll.start(20);
        startWizard(w, how);
        QApplication::processEvents();
        // Stopped before the comparison, so that no later tick adds to `seen`.
        poll.stop();
        EXPECT_EQ(seen, QStringList{QStringLiteral("frmAssistent")});
    }
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Cancel processing?"));
        w.mnuFileClose_Click();
    }
    // Closing the report reverses the change made by opening it: the wizard key goes and the
    // toolbar of New and Open returns.
    EXPECT_FALSE(w.findChild<QToolButton*>(QStringLiteral("tbMAIL"))->isVisible());
    EXPECT_TRUE(w.toolbar()->isVisible());
}

TEST_F(ImportReach, ADxfDrawingIsStampedAttachedAndStampedAgainFromTheAttachmentMenuOfTheReopenedReport)
{
    MainWindow w;
    openShown(w, sample(QStringLiteral("zeichnung_merkmale.bfr"), QStringLiteral("zeichnung.bfr")));
    ASSERT_TRUE(w.docOpen());
    // The name matters below: it appears in the new lines, and the stamped picture's name is built
    // from it.
    const QString drawing = copyOf("reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf", QStringLiteral("Welle.dxf"));
    // Taken before the import, so that the lines from this count onward are the ones the drawing
    // added.
    const QStringList before = lines(w);
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kImported);
        // The callback triggers the window's read_all action before importFile presses btnOK, and
        // the lines checked below come from that.
        const QStringList seen = importFile(w, Start::CtrlI, drawing, kDrawingPart,
                                            [](QDialog* d) { d->findChild<QAction*>(QStringLiteral("read_all"))->trigger(); });
        EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmImport"), QStringLiteral("frmCAD")}));
        EXPECT_TRUE(prompter.allAnswered());
    }
    const QStringList after = lines(w);
    // Has to stop the test on failure: with no new line the loop below would check nothing and
    // pass.
    ASSERT_GT(after.size(), before.size());
    for (qsizetype i = before.size(); i < after.size(); ++i)
        EXPECT_TRUE(after.at(i).contains(u"^Welle.dxf")) << after.at(i).toStdString();
    const QString stamped = path(QStringLiteral("Welle_stempel_1.smf"));
    EXPECT_TRUE(QFileInfo::exists(stamped));
    // Expects the drawing first and its stamped picture second. The call also saves the report,
    // which the second half of the test relies on when it opens the file again.
    EXPECT_EQ(savedAttachments(w), (QStringList{drawing, stamped}));

    // Opened again, the report has no stamp records of this session: its
    // lines name the part report, and the drawing window shows them.
    const QString file = w.fileName();
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Cancel processing?"));
        w.mnuFileClose_Click();
    }
    // A second window starts without anything the first one held in memory, so what it knows of
    // the drawing comes from the saved file.
    MainWindow again;
    openShown(again, file);
    auto* bar = again.reportContainer()->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"));
    ASSERT_NE(bar, nullptr);
    // The menu is not really opened here, so the signal that normally comes with opening is sent
    // by hand before its entries are read.
    emit bar->menu()->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* a : bar->menu()->actions())
        if (a->text() == QStringLiteral("1) ") + drawing)
            entry = a;
    ASSERT_NE(entry, nullptr);
    QStringList seen;
    bool cadEntryEnabled = false;
    QTimer poll;
    // Serves two stages of one trigger() call. While the attachment's popup menu is up, a tick
    // clicks its fourth entry; once a dialog is modal, a tick accepts the drawing window or
    // rejects whatever else appeared.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->objectName() == u"mnuAnsicht") {
            // value(3) yields null when the menu has fewer than four entries, where at(3) would
            // assert.
            QAction* cadImport = menu->actions().value(3);
            cadEntryEnabled = cadImport && cadImport->isEnabled();
            // Clicks at the place where the entry is drawn instead of triggering the action, so
            // the menu closes the way it does for a user.
            if (menu->isVisible() && cadImport)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(cadImport).center());
            return;
        }
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A dialog can still be open at the next tick. Skipping names already seen keeps it from
        // being listed or confirmed twice.
        if (!d || seen.contains(d->objectName()))
            return;
        seen << d->objectName();
        if (d->objectName() == u"frmCAD")
            d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        else
            d->reject();
    });
    // Has to run before entry->trigger(), which hands control to the popup menu and the drawing
    // window.
    poll.start(20);
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kImported);
        entry->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(prompter.allAnswered());
    }
    poll.stop();
    EXPECT_TRUE(cadEntryEnabled);
    EXPECT_EQ(seen, QStringList{QStringLiteral("frmCAD")});
    // Every balloon still matches its line: none added, none deleted.
    EXPECT_EQ(lines(again), after);
    // The second stamping writes a file with the next number, 2, beside the first one.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Welle_stempel_2.smf"))));
}

TEST_F(ImportReach, EveryFileKindReachesItsImportThroughTheDialog)
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString picture = path(QStringLiteral("Foto.jpg"));
    ASSERT_TRUE(image.save(picture, "JPG"));
    // The plan gets a folder of its own so that the drawing it names can be found only beside the
    // plan, not beside the report.
    QDir().mkpath(path(QStringLiteral("plan")));
    const QString plan = path(QStringLiteral("plan/plan.xml"));
    {
        QFile f(plan);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The fields of the one characteristic turn into one line: number 7, Bohrung, 12.5, upper
        // tolerance 0.1, lower tolerance -0.05 and mm become "7^Bohrung^12.5^0.1^-0.05^mm". The
        // plan names its drawing without a folder.
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cad_xml><test_plan_head><drawing_file>teil.dxf</drawing_file></test_plan_head>"
                "<characteristic_level><characteristic><characteristic_no>7</characteristic_no>"
                "<characteristic_denotation>Bohrung</characteristic_denotation><nominal_dimension>12.5</nominal_dimension>"
                "<upper_tol>0.1</upper_tol><lower_tol>-0.05</lower_tol><unit>mm</unit><drawing_position><x_pos>1</x_pos><y_pos>2</y_pos>"
                "<z_pos>0</z_pos><viewobject_id>3</viewobject_id></drawing_position></characteristic></characteristic_level></cad_xml>\n");
    }
    // Must lie in the plan's folder, because the test expects exactly this path as the new
    // attachment.
    copyOf("reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf", QStringLiteral("plan/teil.dxf"));
    // One row for each kind of file, with the dialogs it should pass through and what it should
    // leave in the report. Drawings and pictures go through frmCAD; the test plan and the Word
    // table end after the import dialog. A null lineHolds skips the search for a new line.
    const struct {
        const char* name;
        QString file;
        Start how;
        QStringList dialogs;
        // Added to the report; the desktop packs archives (host flag 21), so
        // a stamped IGES drawing brings its picture as TIFF too.
        QStringList attachments;
        const char* lineHolds;    // in a new line of the part report, or nothing
    } kinds[] = {
        {"iges drawing", copyOf("reportlib/formats/cad/iges/tests/fixtures/coordinates.igs", QStringLiteral("Halter.igs")), Start::Menu,
         {QStringLiteral("frmAssistent"), QStringLiteral("frmImport"), QStringLiteral("frmCAD")},
         {path(QStringLiteral("Halter.igs")), path(QStringLiteral("Halter_stempel_1.smf")), path(QStringLiteral("Halter_stempel_1.tif"))}, nullptr},
        {"picture", picture, Start::ToolbarKey, {QStringLiteral("frmAssistent"), QStringLiteral("frmImport"), QStringLiteral("frmCAD")},
         {picture, path(QStringLiteral("Foto_stempel_1.smf"))}, nullptr},
        {"test plan", plan, Start::CtrlI, {QStringLiteral("frmAssistent"), QStringLiteral("frmImport")}, {path(QStringLiteral("plan/teil.dxf"))},
         "7^Bohrung^12.5^0.1^-0.05^mm"},
        {"word table", copyOf("reportlib/formats/word/tests/tabellen.docx", QStringLiteral("tabellen.docx")), Start::Menu,
         {QStringLiteral("frmAssistent"), QStringLiteral("frmImport")}, {}, "20^Gewinde M8^"},
    };
    // One window and one report serve all rows, so what earlier imports added stays in place.
    MainWindow w;
    openShown(w, sample(QStringLiteral("zeichnung_merkmale.bfr"), QStringLiteral("zeichnung.bfr")));
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        // Read anew in each round, because the report already holds the attachments of the rows
        // before.
        const QStringList attachmentsBefore = savedAttachments(w);
        const QStringList before = lines(w);
        {
            TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, kImported);
            EXPECT_EQ(importFile(w, k.how, k.file, kDrawingPart), k.dialogs);
            EXPECT_TRUE(prompter.allAnswered());
        }
        const QStringList after = lines(w);
        // The import may only append: the lines from before must still lead the list, unchanged
        // and in the same order.
        EXPECT_EQ(after.mid(0, before.size()), before);
        if (k.lineHolds) {
            bool found = false;
            for (const QString& l : after.mid(before.size()))
                found = found || l.contains(QString::fromUtf8(k.lineHolds));
            EXPECT_TRUE(found) << k.lineHolds;
        }
        // The whole list is compared, so a lost, doubled or unexpected attachment fails as well.
        // For the Word table the list has to stay as it was.
        EXPECT_EQ(savedAttachments(w), attachmentsBefore + k.attachments);
    }
}

}  // namespace

namespace {

// A DFQ file into the dimensions of the German sample: position 1's nest
// cell takes the new sample apart from its last value, and the bearing seat,
// whose new value lies over its upper limit, fails.
TEST_F(ImportReach, ADfqFileMergesIntoTheSampleAndItsRowsAreJudgedAgain)
{
    const QString dfq = path(QStringLiteral("lauf.dfq"));
    {
        QFile f(dfq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("K0100 2\r\nK2001/1 1\r\nK2001/2 4\r\nK0001/1 148.01\r\nK0001/2 62.035\r\n");
    }
    MainWindow w;
    openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kImported);
        EXPECT_EQ(importFile(w, Start::Menu, dfq, QStringLiteral("Ma\u00dfe")), (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmImport")}));
        EXPECT_TRUE(prompter.allAnswered());
    }
    // The dimensions grid is the mask's second: its lines in their own order.
    const auto row = [&](int16_t n) {
        // The explicit int16_t gives the Variant the same number type as in lines(), where the
        // literal 2 alone would be an int.
        return w.reportControl()->invoke(u"get_merkmal_wert", MemberKind::Method, {Variant(int16_t(2)), Variant(n)}).toString();
    };
    // The new value 148.01 stands at the end of the last group, after 148.03, and the values
    // before it are unchanged.
    EXPECT_TRUE(row(1).contains(QStringLiteral("*3/2*148.00:147.86;147.95:147.93;147.98:148.03;148.01^"))) << row(1).toStdString();
    EXPECT_TRUE(row(4).contains(QStringLiteral(";62.035^"))) << row(4).toStdString();
    // section() counts from 0, so this is the eleventh field of the line, the one with the
    // verdict.
    EXPECT_EQ(row(4).section(u'^', 10, 10), QStringLiteral("n.i.O.")) << row(4).toStdString();
}

// A workbook written by the wizard's Excel export comes back through its
// Excel import with the schema of the same name: the cover sheet restores
// the header a user changed, the dimensions sheet fills a new report.
TEST_F(ImportReach, WorkbooksExportedFromTheSampleComeBackThroughTheWizardsExcelImport)
{
    const auto value = [](MainWindow& w, const char* sym) {
        return w.reportControl()->invoke(u"ZarpSymValue", MemberKind::PropertyGet, {Variant(QString::fromLatin1(sym))}).toString();
    };
    // The prompter lives only as long as this call, so its expected message cannot be used up by a
    // later step.
    const auto exportWorkbook = [](MainWindow& w, const QString& target, const QString& templateName) {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data export successful."));
        exportToFile(w, target, templateName);
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
    };
    // The header values differ from the workbook's: the import asks first.
    const auto importBack = [](MainWindow& w, const QString& workbook, const QString& schema) {
        TestPrompter prompter;
        // Both answers are required by allAnswered(), so this helper fits only an import that
        // finds header values to replace. In the order of events the question comes first and the
        // success message last.
        prompter.answerMessage(Answer::Yes, QStringLiteral("Replace all modified fields?"));
        prompter.answerMessage(Answer::Ok, kImported);
        EXPECT_EQ(importWorkbook(w, workbook, schema), (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmImport"), kSchemaList}));
        EXPECT_TRUE(prompter.allAnswered());
    };
    // The order counts: the checks on the new report at the end take l_b_nr, l_sach_nr and
    // l_benennung from positions 0, 2 and 3.
    const QStringList header = {QStringLiteral("l_b_nr"), QStringLiteral("l_lieferant"), QStringLiteral("l_sach_nr"),
                                QStringLiteral("l_benennung"), QStringLiteral("l_menge"), QStringLiteral("l_datum_lief")};
    const QString cover = path(QStringLiteral("deckblatt.xlsx"));
    const QString sheet = path(QStringLiteral("masse.xlsx"));

    MainWindow w;
    openShown(w, sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr")));
    QStringList before;
    for (const QString& sym : header)
        before << value(w, sym.toLatin1().constData());
    // Kept for two comparisons: the cover sheet import must leave these lines alone, and the
    // dimensions sheet must reproduce them in a new report.
    const QStringList sampleDimensions = lines(w, 2);
    ASSERT_FALSE(sampleDimensions.isEmpty());
    // Both workbooks are written before the header is altered, so they hold the sample's original
    // values.
    exportWorkbook(w, cover, QStringLiteral("vda25_deckblatt.xltx"));
    exportWorkbook(w, sheet, QStringLiteral("vda25_masse.xltx"));

    auto* c = w.reportControl();
    // One value is replaced and one is emptied, so the import has to restore an altered field as
    // well as a blank one.
    c->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_benennung")), Variant(QStringLiteral("Deckel"))});
    c->invoke(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_b_nr")), Variant(QString())});
    // Makes sure the change took effect; otherwise the comparison with `before` would hold without
    // any import.
    ASSERT_EQ(value(w, "l_benennung"), QStringLiteral("Deckel"));
    importBack(w, cover, QStringLiteral("VDA 2 Deckblatt"));
    QStringList after;
    for (const QString& sym : header)
        after << value(w, sym.toLatin1().constData());
    EXPECT_EQ(after, before);
    EXPECT_EQ(lines(w, 2), sampleDimensions);
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Cancel processing?"));
        prompter.answerMessage(Answer::No, QStringLiteral("Save changes?"));
        w.mnuFileClose_Click();
    }

    MainWindow fresh;
    newThroughFileMenu(fresh, QStringLiteral("vda25.zrp"));
    ASSERT_NE(fresh.reportControl(), nullptr);
    fresh.show();
    // The dimensions sheet also carries header values, which the next checks look for, and the new
    // report's differing ones lead to the same question as before.
    importBack(fresh, sheet, QStringLiteral("VDA 2 Masse"));
    EXPECT_EQ(value(fresh, "l_b_nr"), before.at(0));
    EXPECT_EQ(value(fresh, "l_sach_nr"), before.at(2));
    EXPECT_EQ(value(fresh, "l_benennung"), before.at(3));
    const QStringList imported = lines(fresh, 2);
    // Stops the test when the counts differ, since the loop below reads both lists with the same
    // index.
    ASSERT_EQ(imported.size(), sampleDimensions.size());
    // A workbook keeps numbers as numbers: "+0.2" comes back as 0.2.
    const auto sameValue = [](const QString& a, const QString& b) {
        bool numberA = false, numberB = false;
        const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
        return numberA && numberB ? x == y : a == b;
    };
    for (qsizetype i = 0; i < imported.size(); ++i) {
        const QStringList got = imported.at(i).split(u'^'), want = sampleDimensions.at(i).split(u'^');
        // A different number of columns already counts as unequal, and `same` in the loop
        // condition then keeps want.at(k) from reading past the end.
        bool same = got.size() == want.size();
        for (qsizetype k = 0; same && k < got.size(); ++k)
            same = sameValue(got.at(k), want.at(k));
        EXPECT_TRUE(same) << imported.at(i).toStdString() << "\n" << sampleDimensions.at(i).toStdString();
    }
}

}  // namespace
