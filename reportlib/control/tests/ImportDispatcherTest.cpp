// The import dialog and its dispatcher under the report control, called by
// name as a host calls it, with the dialog answered by a scripted presenter.
#include "ControlTestEnv.h"

#include "platform/com/ComError.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/import/wizard/frmAssistent.h"
#include "reportlib/control/exchange/ImportExchange.h"

#include <QLocale>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using import::frmImport;
using Answer = platform::Prompter::Answer;

namespace {

const QString kMasse = QStringLiteral("Ma\u00dfpr\u00fcfung");
const QChar kField(20);  // between value, attribute and date of one slot
const QChar kSlot(15);   // between the characteristics' slots

class ImportDispatcher : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    std::vector<std::function<void(frmImport&)>> scripts;
    int shown = 0;

    void SetUp() override
    {
        ControlTest::SetUp();
        QLocale::setDefault(QLocale::c());
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        ASSERT_TRUE(load(example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        frmImport::setPresenter([this](frmImport& d) {
            if (shown >= int(scripts.size())) {
                ADD_FAILURE() << "the import dialog was shown once more than expected";
                d.cmdCancel_Click();
                return;
            }
            scripts[size_t(shown++)](d);
        });
    }
    void TearDown() override
    {
        frmImport::setPresenter({});
        c.reset();
        ControlTest::TearDown();
    }
    /// Opened as the desktop opens it; the import then runs in a host that
    /// is not the stand-alone desktop.
    bool load(const QString& file)
    {
        c->setZarpwinapp(true);
        const bool ok = testenv::loadAsTheDesktop(*c, file);
        c->setZarpwinapp(false);
        return ok;
    }
    void run() { c->imports().ImportExterneDaten(); }
    /// Option 3 with file and target part report, then Import.
    static std::function<void(frmImport&)> chooseFile(const QString& file, const QString& target = kMasse)
    {
        return [file, target](frmImport& d) {
            d.optionClick(3);
            d.DateiPfadTeilImport.text = file;
            d.ComboTeilberichtImport.index = int(d.ComboTeilberichtImport.items.indexOf(target));
            d.ComboTeilbericht_Click(d.ComboTeilberichtImport);
            d.cmdOK_Click();
        };
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    /// A DFQ transfer file with one characteristic (position pos) and one value.
    static QByteArray dfq(const QString& pos, const QString& value)
    {
        const QString slot = value + kField + u'0' + kField + QStringLiteral("14.12.2026/10:00:00") + kSlot;
        return (QStringLiteral("K0100 1\r\nK2001 ") + pos + QStringLiteral("\r\nK2002 Lagersitz\r\n") + slot + QStringLiteral("\r\n")).toLatin1();
    }
    void protocolTypes(std::initializer_list<const char*> patterns)
    {
        for (const char* p : patterns) {
            c->AddMessProtokoll(QStringLiteral("NAME=") + QString::fromLatin1(p));
            c->AddMessProtokoll(QStringLiteral("TYP=") + QString::fromLatin1(p));
            c->AddMessProtokoll(QStringLiteral("SEARCH=pos"));
            c->AddMessProtokoll(QStringLiteral("END"));
        }
    }
};

TEST_F(ImportDispatcher, AChosenFileGoesWhereItsOwnExtensionSays)
{
    protocolTypes({"*.dfq", "*.dxf", "*.igs", "*.dwg", "*.jpg", "*.xml", "*.doc", "*.docx"});
    const struct {
        const char* name;
        const char* file;
        bool viewer;
        const char* notAvailable;  // the import that is not there yet
        const char* message;       // else: the message told
    } cases[] = {
        // The drawing and CAD-XML imports take the file, where the protocol
        // import reads it: the drawing imports refuse the dimensions part
        // report, which is not laid out for drawings, the CAD-XML import
        // the file's contents (a DFQ transfer file).
        {"dxf in capitals", "zeichnung.DXF", true, nullptr, "is not laid out for drawings."},
        {"dxf without viewer", "zeichnung.dxf", false, nullptr, "Spicer Viewer is not installed."},
        {"iges", "teil.igs", true, nullptr, "is not laid out for drawings."},
        {"picture", "bild.jpg", true, nullptr, "is not laid out for drawings."},
        {"picture without viewer", "bild.jpg", false, nullptr, "Spicer Viewer is not installed."},
        {"cad xml", "teil.xml", false, nullptr, "Error while importing data."},
        // Not a Word document: the Word table import tells its failure (a
        // ".doc" is converted first where LibreOffice is installed).
        {"word", "tabelle.doc", false, nullptr, ""},
        {"word docx", "tabelle.docx", false, nullptr, "Error while importing data."},
        // The measuring-protocol import knows no ".dwg" lines.
        {"dwg without CAD control", "teil.dwg", true, nullptr, "No data found."},
        {"dfq in a folder named like a drawing", "x.dxf/lauf.dfq", false, nullptr, "Data imported successfully."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        controlState().SpicerVorhanden = k.viewer;
        const QString file = write(QString::fromLatin1(k.file), dfq(QStringLiteral("5"), QStringLiteral("0.0031")));
        scripts = {chooseFile(file)};
        shown = 0;
        if (k.notAvailable) {
            try {
                run();
                ADD_FAILURE() << "no error";
            } catch (const com::ComError& e) {
                EXPECT_TRUE(e.description().contains(QString::fromLatin1(k.notAvailable) + QStringLiteral(" is not available")))
                    << e.description().toStdString();
            }
        } else {
            zarp::testing::TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, QString::fromLatin1(k.message));
            run();
            EXPECT_TRUE(prompter.allAnswered());
        }
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(ImportDispatcher, AMissingFileIsToldAndTheDialogComesAgainWithTheChoicesKept)
{
    protocolTypes({"*.dfq"});
    const QString missing = path(QStringLiteral("fehlt.dfq"));
    scripts = {chooseFile(missing), [&](frmImport& d) {
                   EXPECT_TRUE(d.optTeilImport.value);
                   EXPECT_EQ(d.m_iResult, 3);
                   EXPECT_EQ(d.DateiPfadTeilImport.text, missing);
                   EXPECT_TRUE(d.m_sProtokoll.contains(QStringLiteral("|*.dfq|")));
                   d.cmdCancel_Click();
               }};
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("File not found."));
    run();
    EXPECT_EQ(shown, 2);
    // Cancel keeps the option for the next dialog.
    EXPECT_EQ(c->m_iOption, 3);
}

TEST_F(ImportDispatcher, ARejectedFileTypeShowsTheDialogAgainWithAnEmptyPath)
{
    protocolTypes({"*.dfq"});
    const QString other = write(QStringLiteral("lauf.txt"), "1;A;;;;;2\r\n");
    scripts = {[&](frmImport& d) {
                   chooseFile(other)(d);
                   EXPECT_TRUE(d.hidden);
               },
               [](frmImport& d) {
                   EXPECT_TRUE(d.DateiPfadTeilImport.text.isEmpty());
                   d.cmdCancel_Click();
               }};
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("File type not available."));
    run();
    EXPECT_EQ(shown, 2);
}

TEST_F(ImportDispatcher, SpcDataAsksTheHostForThePartNumber)
{
    controlState().QDEImport = true;
    scripts = {[](frmImport& d) {
        d.optionClick(5);
        d.txtArtikelNr.text = QStringLiteral("4711");
        d.cmdOK_Click();
    }};
    events.clear();
    run();
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand(715, 4711)"))) << events.join(u'\n').toStdString();
    EXPECT_EQ(c->m_iOption, 5);
}

TEST_F(ImportDispatcher, BackLeadsToTheWizard)
{
    // Back shows the wizard's start page with the last choice; Cancel there ends both.
    int wizardShown = 0;
    int16_t preselected = -1;
    import::frmAssistent::setShower([&](import::frmAssistent& page) {
        ++wizardShown;
        preselected = page.result;
        page.cancel();
    });
    scripts = {[](frmImport& d) { d.cmdZurueck_Click(); }};
    run();
    import::frmAssistent::setShower({});
    EXPECT_EQ(wizardShown, 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(ImportDispatcher, AnExcelWorkbookGoesToTheTakeOverForAllGridTypes)
{
    // The installation's several import schemas: the Excel import would
    // offer them in its pick list, the take-over uses the one chosen here.
    const QString workbook = write(QStringLiteral("tabelle.xlsx"), "x");
    foundation::lib<foundation::HostModes>().GridModeAlle = 1;
    scripts = {[&](frmImport& d) {
        d.optionClick(2);
        d.txtboxExcelPfad.text = workbook;
        d.ComboSchema.text = QStringLiteral("VDA 2 Masse");
        d.cmdOK_Click();
    }};
    dialogs::frmKatalog::setShower([](dialogs::frmKatalog& k) {
        ADD_FAILURE() << "the schema pick list was shown";
        k.cancel();
    });
    {
        // The workbook the stand-in cannot read is named with its cause.
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("tabelle.xlsx"));
        run();
        EXPECT_TRUE(prompter.allAnswered());
    }
    dialogs::frmKatalog::setShower({});
    EXPECT_EQ(c->m_iOption, 2);
}

TEST_F(ImportDispatcher, AnImdsFileGoesToTheHostThroughTheHandOver)
{
    const QString imds = write(QStringLiteral("Company.dat"), "x\r\n");
    scripts = {[&](frmImport& d) {
        d.optionClick(4);
        d.txtEDSPfad.text = imds;
        d.cmdOK_Click();
    }};
    events.clear();
    run();
    EXPECT_TRUE(events.join(u'\n').contains(QStringLiteral("VarCommand(600"))) << events.join(u'\n').toStdString();
    EXPECT_EQ(c->m_iOption, 4);
}

TEST_F(ImportDispatcher, AReportFileWithUnsavedChangesAndEmptyMandatoryFieldsIsNotOpened)
{
    mask.change = true;
    mask.pflicht = false;
    scripts = {[&](frmImport& d) {
        d.optionClick(1);
        d.DateipfadImport.text = example(QStringLiteral("vda25_deckblatt.bfr"));
        d.cmdOK_Click();
    }};
    calls.calls.clear();
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Save changes?"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("Fill in all mandatory fields."));
        run();
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(prompter.seen().value(0).title, QStringLiteral("Tessaro. Dialog."));
    }
    EXPECT_TRUE(mask.change);
    EXPECT_FALSE(calls.calls.contains(QStringLiteral("SendeAlleDaten")));
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("CheckPflicht")));
    EXPECT_EQ(foundation::lib<foundation::DialogMemory>().ImportBerichtPfad, example(QStringLiteral("vda25_deckblatt.bfr")));
}

}  // namespace
