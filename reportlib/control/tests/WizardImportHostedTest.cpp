// The imports of the open report as a host of the control reaches them:
// the mask's wizard command, the import dialog filled in and confirmed, the
// drawing window accepted; then what the saved report holds.
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/ExchangeHost.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>

namespace {

using zarp::com::MemberKind;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

const QString kImported = QStringLiteral("Data imported successfully.");
const QString kDrawingPart = QStringLiteral("Zeichnungsmerkmale");
const QString kSchemaList = QStringLiteral("ZARP Catalogue");

class HostedWizardImport : public zarp::control::testenv::ExchangeHost {
protected:
    /// Answers what no step expects, so that a failing step cannot leave a
    /// question waiting.
    TestPrompter stray;

    HostedWizardImport() : ExchangeHost(true) {}

    /// The wizard's "external data", the file typed into the part-report
    /// import with its part report chosen, Import; `drawing` works the
    /// drawing window before its Accept. Returns the dialogs seen.
    QStringList importFile(const QString& file, const QString& part, const std::function<void(QDialog*)>& drawing = {})
    {
        return throughDialogs([&] { command(QStringLiteral("ASSISTENT")); }, [&](QDialog* d, const QString& name) {
            if (name == u"frmAssistent") {
                chooseExternalData(d);
            } else if (name == u"frmImport") {
                typeFileFor(d, "optTeilImport", "DateiPfadTeilImport", file);
                auto* parts = d->findChild<QComboBox*>(QStringLiteral("ComboTeilberichtImport"));
                const int index = parts->findText(part);
                EXPECT_GE(index, 0) << part.toStdString();
                parts->setCurrentIndex(index);
                emit parts->activated(index);
                d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            } else if (name == u"frmCAD") {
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
    QStringList importWorkbook(const QString& file, const QString& schema)
    {
        return throughDialogs([&] { command(QStringLiteral("ASSISTENT")); }, [&](QDialog* d, const QString& name) {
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
    static void chooseExternalData(QDialog* wizard)
    {
        wizard->findChild<QRadioButton*>(QStringLiteral("optImpDat"))->click();
        wizard->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    }
    /// The import dialog's option chosen and the file typed into its box.
    static void typeFileFor(QDialog* import, const char* option, const char* box, const QString& file)
    {
        auto* button = import->findChild<QRadioButton*>(QString::fromLatin1(option));
        EXPECT_TRUE(button->isEnabled()) << option;
        button->click();
        typeInto(import->findChild<QLineEdit*>(QString::fromLatin1(box)), file);
    }

    /// The attachments of the report as the host stores it.
    QStringList savedAttachments()
    {
        const QString file = path(QStringLiteral("saved.bfr"));
        save(file);
        QStringList out;
        for (const QByteArray& l : bytesOf(file).split('\n'))
            if (l.startsWith("OLE="))
                out << QString::fromLocal8Bit(l.trimmed().mid(4));
        return out;
    }
    QString copyOf(const char* source, const QString& name)
    {
        const QString target = path(name);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZARP_SOURCE_DIR "/") + QString::fromLatin1(source), target));
        return target;
    }
    QString symbol(const char* sym) { return call(u"ZarpSymValue", MemberKind::PropertyGet, {Variant(QString::fromLatin1(sym))}).toString(); }
};

TEST_F(HostedWizardImport, ADxfDrawingIsStampedAttachedAndStampedAgainFromTheAttachmentMenuOfTheReopenedReport)
{
    ASSERT_NO_FATAL_FAILURE(openReport(sample(QStringLiteral("zeichnung_merkmale.bfr"), QStringLiteral("zeichnung.bfr"))));
    const QString drawing = copyOf("reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf", QStringLiteral("Welle.dxf"));
    const QStringList before = lines();
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kImported);
        const QStringList seen =
            importFile(drawing, kDrawingPart, [](QDialog* d) { d->findChild<QAction*>(QStringLiteral("read_all"))->trigger(); });
        EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmImport"), QStringLiteral("frmCAD")}));
        EXPECT_TRUE(prompter.allAnswered());
    }
    const QStringList after = lines();
    ASSERT_GT(after.size(), before.size());
    for (qsizetype i = before.size(); i < after.size(); ++i)
        EXPECT_TRUE(after.at(i).contains(u"^Welle.dxf")) << after.at(i).toStdString();
    const QString stamped = path(QStringLiteral("Welle_stempel_1.smf"));
    EXPECT_TRUE(QFileInfo::exists(stamped));
    EXPECT_EQ(savedAttachments(), (QStringList{drawing, stamped}));

    // Opened again in a new control, the report has no stamp records of this
    // session: its lines name the part report, and the drawing window shows them.
    const QString file = path(QStringLiteral("zeichnung.bfr"));
    save(file);
    endHost();
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_NO_FATAL_FAILURE(openReport(file));
    auto* bar = surface->findChild<QToolButton*>(QStringLiteral("toolbarAnhang"));
    ASSERT_NE(bar, nullptr);
    emit bar->menu()->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* a : bar->menu()->actions())
        if (a->text() == QStringLiteral("1) ") + drawing)
            entry = a;
    ASSERT_NE(entry, nullptr);
    QStringList seen;
    bool cadEntryEnabled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->objectName() == u"mnuAnsicht") {
            QAction* cadImport = menu->actions().value(3);
            cadEntryEnabled = cadImport && cadImport->isEnabled();
            if (menu->isVisible() && cadImport)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(cadImport).center());
            return;
        }
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || seen.contains(d->objectName()))
            return;
        seen << d->objectName();
        if (d->objectName() == u"frmCAD")
            d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        else
            d->reject();
    });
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
    EXPECT_EQ(lines(), after);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Welle_stempel_2.smf"))));
}

TEST_F(HostedWizardImport, EveryFileKindReachesItsImportThroughTheDialog)
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString picture = path(QStringLiteral("Foto.jpg"));
    ASSERT_TRUE(image.save(picture, "JPG"));
    QDir().mkpath(path(QStringLiteral("plan")));
    const QString plan = path(QStringLiteral("plan/plan.xml"));
    writeBytes(plan, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cad_xml><test_plan_head><drawing_file>teil.dxf</drawing_file></test_plan_head>"
                     "<characteristic_level><characteristic><characteristic_no>7</characteristic_no>"
                     "<characteristic_denotation>Bohrung</characteristic_denotation><nominal_dimension>12.5</nominal_dimension>"
                     "<upper_tol>0.1</upper_tol><lower_tol>-0.05</lower_tol><unit>mm</unit><drawing_position><x_pos>1</x_pos><y_pos>2</y_pos>"
                     "<z_pos>0</z_pos><viewobject_id>3</viewobject_id></drawing_position></characteristic></characteristic_level></cad_xml>\n");
    copyOf("reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf", QStringLiteral("plan/teil.dxf"));
    const QStringList withDrawingWindow{QStringLiteral("frmAssistent"), QStringLiteral("frmImport"), QStringLiteral("frmCAD")};
    const QStringList dialogOnly{QStringLiteral("frmAssistent"), QStringLiteral("frmImport")};
    const struct {
        const char* name;
        QString file;
        QStringList dialogs;
        // Added to the report; the host packs archives (flag 21), so a
        // stamped IGES drawing brings its picture as TIFF too.
        QStringList attachments;
        const char* lineHolds;  // in a new line of the part report, or nothing
    } kinds[] = {
        {"iges drawing", copyOf("reportlib/formats/cad/iges/tests/fixtures/coordinates.igs", QStringLiteral("Halter.igs")), withDrawingWindow,
         {path(QStringLiteral("Halter.igs")), path(QStringLiteral("Halter_stempel_1.smf")), path(QStringLiteral("Halter_stempel_1.tif"))}, nullptr},
        {"picture", picture, withDrawingWindow, {picture, path(QStringLiteral("Foto_stempel_1.smf"))}, nullptr},
        {"test plan", plan, dialogOnly, {path(QStringLiteral("plan/teil.dxf"))}, "7^Bohrung^12.5^0.1^-0.05^mm"},
        {"word table", copyOf("reportlib/formats/word/tests/tabellen.docx", QStringLiteral("tabellen.docx")), dialogOnly, {}, "20^Gewinde M8^"},
    };
    ASSERT_NO_FATAL_FAILURE(openReport(sample(QStringLiteral("zeichnung_merkmale.bfr"), QStringLiteral("zeichnung.bfr"))));
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const QStringList attachmentsBefore = savedAttachments();
        const QStringList before = lines();
        {
            TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, kImported);
            EXPECT_EQ(importFile(k.file, kDrawingPart), k.dialogs);
            EXPECT_TRUE(prompter.allAnswered());
        }
        const QStringList after = lines();
        EXPECT_EQ(after.mid(0, before.size()), before);
        if (k.lineHolds) {
            bool found = false;
            for (const QString& l : after.mid(before.size()))
                found = found || l.contains(QString::fromUtf8(k.lineHolds));
            EXPECT_TRUE(found) << k.lineHolds;
        }
        // Joined, so that a difference reads as the paths it is.
        EXPECT_EQ(savedAttachments().join(u'\n').toStdString(), (attachmentsBefore + k.attachments).join(u'\n').toStdString());
    }
}

// A DFQ file into the dimensions of the German sample: position 1's nest
// cell takes the new sample apart from its last value, and the bearing seat,
// whose new value lies over its upper limit, fails.
TEST_F(HostedWizardImport, ADfqFileMergesIntoTheSampleAndItsRowsAreJudgedAgain)
{
    const QString dfq = path(QStringLiteral("lauf.dfq"));
    // One value line: a slot per characteristic (code 15), value and
    // attribute in it (code 20).
    writeBytes(dfq, "K0100 2\r\nK2001/1 1\r\nK2001/2 4\r\n148.01\x14" "0\x0f" "62.035\x14" "0\x0f\r\n");
    ASSERT_NO_FATAL_FAILURE(openReport(sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"))));
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kImported);
        EXPECT_EQ(importFile(dfq, QStringLiteral("Ma\u00dfpr\u00fcfung")), (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmImport")}));
        EXPECT_TRUE(prompter.allAnswered());
    }
    // The dimensions grid is the mask's second: its lines in their own order.
    const auto row = [this](int16_t n) { return call(u"get_merkmal_wert", MemberKind::Method, {Variant(int16_t(2)), Variant(n)}).toString(); };
    EXPECT_TRUE(row(1).contains(QStringLiteral("*3/2*148.00:147.86;147.95:147.93;147.98:148.03;148.01^"))) << row(1).toStdString();
    EXPECT_TRUE(row(4).contains(QStringLiteral(";62.035^"))) << row(4).toStdString();
    EXPECT_EQ(row(4).section(u'^', 10, 10), QStringLiteral("n.i.O.")) << row(4).toStdString();
}

// A ".wrt" protocol gives each cavity value its rating fields after "°"
// (the entry window's form); the sample workbook of the bundled schema
// "VDA 2 Stichproben" gets the values as numbers, read by a reader nobody
// here wrote.
TEST_F(HostedWizardImport, CavityValuesOfAWrtProtocolReachTheSampleWorkbookAsNumbers)
{
    const QString wrt = path(QStringLiteral("lauf.wrt"));
    writeBytes(wrt, "a^b^c^d^e^f^1^h^i^j^k^l^148.050^147.960^\r\n");
    ASSERT_NO_FATAL_FAILURE(openReport(sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"))));
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kImported);
        importFile(wrt, QStringLiteral("Ma\u00dfpr\u00fcfung"));
        EXPECT_TRUE(prompter.allAnswered());
    }
    const QString first = call(u"get_merkmal_wert", MemberKind::Method, {Variant(int16_t(2)), Variant(int16_t(1))}).toString();
    ASSERT_TRUE(first.contains(QStringLiteral(";148.050\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0\u00b0:147.960\u00b0"))) << first.toStdString();

    const QString workbook = path(QStringLiteral("stichproben.xlsx"));
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data export successful."));
        exportToFile(workbook, QStringLiteral("vda25_stichproben.xltx"));
        EXPECT_TRUE(prompter.allAnswered());
    }
    const std::optional<QString> cells = cellsOf(workbook);
    if (!cells)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // Position 1's two cavities in rows 10 and 11, its fourth sample in J.
    for (const char* cell : {"A10=n:1:", "F10=n:1:", "G10=n:148:", "J10=n:148.05:", "F11=n:2:", "G11=n:147.86:", "J11=n:147.96:"})
        EXPECT_TRUE(cells->contains(QString::fromLatin1(cell))) << cell << "\n" << cells->toStdString();
    // No cell holds rating fields (a description may hold an angle's "°").
    EXPECT_FALSE(cells->contains(QStringLiteral("\u00b0\u00b0"))) << cells->toStdString();
}

// A workbook written by the wizard's Excel export comes back through its
// Excel import with the schema of the same name: the cover sheet restores
// the header a user changed, the dimensions sheet fills a new report.
TEST_F(HostedWizardImport, WorkbooksExportedFromTheSampleComeBackThroughTheWizardsExcelImport)
{
    const auto exportWorkbook = [this](const QString& target, const QString& templateName) {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data export successful."));
        exportToFile(target, templateName);
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
    };
    // The header values differ from the workbook's: the import asks first.
    const auto importBack = [this](const QString& workbook, const QString& schema) {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Replace all modified fields?"));
        prompter.answerMessage(Answer::Ok, kImported);
        EXPECT_EQ(importWorkbook(workbook, schema), (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmImport"), kSchemaList}));
        EXPECT_TRUE(prompter.allAnswered());
    };
    const char* const header[] = {"l_b_nr", "l_lieferant", "l_sach_nr", "l_benennung", "l_menge", "l_datum_lief"};
    const auto headerValues = [&] {
        QStringList values;
        for (const char* sym : header)
            values << symbol(sym);
        return values;
    };
    const QString cover = path(QStringLiteral("deckblatt.xlsx"));
    const QString sheet = path(QStringLiteral("masse.xlsx"));

    ASSERT_NO_FATAL_FAILURE(openReport(sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"))));
    const QStringList before = headerValues();
    const QStringList sampleDimensions = lines(2);
    ASSERT_FALSE(sampleDimensions.isEmpty());
    exportWorkbook(cover, QStringLiteral("vda25_deckblatt.xltx"));
    exportWorkbook(sheet, QStringLiteral("vda25_masse.xltx"));

    call(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_benennung")), Variant(QStringLiteral("Deckel"))});
    call(u"SetFeldValue", MemberKind::Method, {Variant(QStringLiteral("l_b_nr")), Variant(QString())});
    ASSERT_EQ(symbol("l_benennung"), QStringLiteral("Deckel"));
    importBack(cover, QStringLiteral("VDA 2 Deckblatt"));
    EXPECT_EQ(headerValues(), before);
    EXPECT_EQ(lines(2), sampleDimensions);

    // A new report of the same type in a new control.
    endHost();
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_NO_FATAL_FAILURE(newReport(QStringLiteral("vda25")));
    importBack(sheet, QStringLiteral("VDA 2 Masse"));
    EXPECT_EQ(symbol("l_b_nr"), before.at(0));
    EXPECT_EQ(symbol("l_sach_nr"), before.at(2));
    EXPECT_EQ(symbol("l_benennung"), before.at(3));
    const QStringList imported = lines(2);
    ASSERT_EQ(imported.size(), sampleDimensions.size());
    // A workbook keeps numbers as numbers: "+0.2" comes back as 0.2.
    const auto sameValue = [](const QString& a, const QString& b) {
        bool numberA = false, numberB = false;
        const double x = a.toDouble(&numberA), y = b.toDouble(&numberB);
        return numberA && numberB ? x == y : a == b;
    };
    for (qsizetype i = 0; i < imported.size(); ++i) {
        const QStringList got = imported.at(i).split(u'^'), want = sampleDimensions.at(i).split(u'^');
        bool same = got.size() == want.size();
        for (qsizetype k = 0; same && k < got.size(); ++k)
            same = sameValue(got.at(k), want.at(k));
        EXPECT_TRUE(same) << imported.at(i).toStdString() << "\n" << sampleDimensions.at(i).toStdString();
    }
}

}  // namespace
