// The Excel schema lines as the host feeds them (AddSchema called by name)
// and as the control reads them from the library folder's schema files;
// the part-report look-up of the open report's type and the choice of an
// export template on them. What the reader makes of each line is tested in
// reportlib/formats/excel/tests.
#include "ControlTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/formats/excel/ExcelSchemaReader.h"
#include "reportlib/control/exchange/ExcelExchange.h"

#include <QFile>
#include <QFileInfo>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;

namespace {

const QString kSyntaxError = QStringLiteral("Error found in syntax file.");
// Only the wording shared by the refusals, without a file name, so that one text serves for each
// name the tests try.
const QString kNotPlain = QStringLiteral("is not a plain file name of the template folder");

/// A report control on the recording mask, fed schema lines by name.
class ExcelSchemas : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;

    // Creates the bare control and no more. Tests that need the desktop's start, an installation
    // folder or a report type arrange that themselves, because setting the type is what reads the
    // schema files.
    void SetUp() override
    {
        ControlTest::SetUp();
        c = makeControl();
    }
    void TearDown() override
    {
        // Some handlers hold references to a test's local variables, so none may stay installed
        // once the test has ended.
        dialogs::frmKatalog::setShower({});
        c.reset();
        ControlTest::TearDown();
    }
    // Sends the lines one call at a time. The reader keeps its parsing state between calls, so a
    // block may be left open by one feed() and continued by the next.
    void feed(const QStringList& lines)
    {
        for (const QString& line : lines)
            c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(line)});
    }
    const model::ExcelSchemaReader& schemata() const { return c->excel().schemata(); }
    // Schemas are numbered from 1, so the count is also the number of the newest one. At least one
    // must have been fed before the result is used.
    std::shared_ptr<model::SchemaSyntax> last() const { return schemata().schema(schemata().anzSchemas()); }

    /// A pick list that must not be shown.
    void noPickList()
    {
        // Stays in force until another handler is set, so a test can call this halfway, after a
        // part in which the list was expected.
        dialogs::frmKatalog::setShower([](dialogs::frmKatalog&) { ADD_FAILURE() << "the pick list was shown"; });
    }
    void writeLatin1(const QString& file, const QString& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
    }
};

}  // namespace

TEST_F(ExcelSchemas, TheEndOfTheControlDropsTheSchemasFedByName)
{
    feed({QStringLiteral("<IMPORT>"), QStringLiteral("NAME=Supplier"), QStringLiteral("END"), QStringLiteral("<EXPORT>"),
          QStringLiteral("NAME=Buyer"), QStringLiteral("AUSWERTUNG=ID^l_b_nr^"), QStringLiteral("END")});
    EXPECT_EQ(schemata().anzSchemas(), 2);
    // Each name in the list is followed by "^", the last one too, and the export schema "Buyer" is
    // left out although it counts in anzSchemas().
    EXPECT_EQ(schemata().importSchemas(), QStringLiteral("Supplier^"));
    EXPECT_EQ(c->excel().auswertung(), QStringLiteral("ID^l_b_nr^"));
    // Ends the control as a host would, by name, while c still holds the object, so that the
    // emptied tables can be looked at afterwards.
    c->invoke(u"UserControl_Terminate", com::MemberKind::Method);
    EXPECT_EQ(schemata().anzSchemas(), 0);
    EXPECT_EQ(schemata().schema(1), nullptr);
}

TEST_F(ExcelSchemas, TheServerEndLineFedByNameSwitchesTheFilesOff)
{
    feed({QStringLiteral("TYP=vda25"), QStringLiteral("<ENDE>")});
    // "<ENDE>" inside a block only closes it.
    EXPECT_FALSE(c->invoke(u"m_bServerSyntaxFile", com::MemberKind::PropertyGet).toBool());
    // The same line as before, but now no block is open, so it sets the flag that keeps the
    // installation's schema files unread.
    feed({QStringLiteral("<ENDE>")});
    EXPECT_TRUE(c->invoke(u"m_bServerSyntaxFile", com::MemberKind::PropertyGet).toBool());
}

TEST_F(ExcelSchemas, PartReportNumberByNameInTheBlockOfTheTypeTheHostSet)
{
    desktopStart(*c);
    // The host feeds the lines: the installation's files stay unread.
    c->invoke(u"m_bServerSyntaxFile", com::MemberKind::PropertyLet, {vb::Variant(true)});
    // Must come after the flag, because setting the type would otherwise read the files and mix
    // their blocks with the fed ones.
    c->invoke(u"berichtstyp", com::MemberKind::PropertyLet, {vb::Variant(QStringLiteral("VDA25"))});
    ASSERT_EQ(c->berichtstyp(), QStringLiteral("VDA25"));
    // The block is named in small letters while the type was set in capitals; the look-up has to
    // find it all the same.
    feed({QStringLiteral("TYP=vda25"), QStringLiteral("BERICHT=Results^1"), QStringLiteral("TBSYM=pos^ok^"), QStringLiteral("BERICHT=Dimensions^2"),
          QStringLiteral("TBSYM=pos^merkbez^")});
    // Besides returning the number after "Dimensions^", the call selects that part report's TBSYM
    // line, which SchemaTbSymZeile then gives out. The order of these two calls therefore matters.
    EXPECT_EQ(c->excel().SchemaTeilberichtNr(QStringLiteral("Dimensions")), 2);
    EXPECT_EQ(c->excel().SchemaTbSymZeile(), QStringLiteral("pos^merkbez^"));
    // A report type without a block: 0, and the symbol line stays as it was.
    c->invoke(u"berichtstyp", com::MemberKind::PropertyLet, {vb::Variant(QStringLiteral("vda25eng"))});
    EXPECT_EQ(c->excel().SchemaTeilberichtNr(QStringLiteral("Results")), 0);
    EXPECT_EQ(c->excel().SchemaTbSymZeile(), QStringLiteral("pos^merkbez^"));
}

TEST_F(ExcelSchemas, OneExportTemplateIsTakenWithoutThePickList)
{
    // Three schemas result: 1 is an import schema and does not count despite its template, 2 is an
    // export schema without one, and 3 qualifies. "NAME=out" needs no second "<EXPORT>", as END
    // closes the schema but not the section.
    feed({QStringLiteral("<IMPORT>"), QStringLiteral("NAME=in"), QStringLiteral("VORLAGE=import.xltx"), QStringLiteral("END"),
          QStringLiteral("<EXPORT>"), QStringLiteral("NAME=no template"), QStringLiteral("END"), QStringLiteral("NAME=out"),
          QStringLiteral("VORLAGE=report.xltx"), QStringLiteral("END")});
    noPickList();
    QString vorlage;
    int16_t schema = 0;
    EXPECT_EQ(c->excel().GetExcelVorlage(vorlage, schema, QString()), 1);
    EXPECT_EQ(vorlage, QStringLiteral("report.xltx"));
    // The number counts through all schemas, import ones included, so the only candidate is 3 and
    // not 1.
    EXPECT_EQ(schema, 3);
}

// No export schema with a template: text 2340 ("Edit"), or 2339 ("Restore")
// for a wanted name, as the library's string tables hold them.
TEST_F(ExcelSchemas, WithoutAnExportTemplateTheChoiceSaysSo)
{
    // One way to have no usable export template: the lines fed, the name wished for, and the
    // message expected. Whether a name is wished for decides between the two texts.
    struct Case {
        const char* name;
        QStringList lines;
        QString wunsch;
        QString shown;
    };
    const QString restore = QStringLiteral("Restore");
    const QString edit = QStringLiteral("Edit");
    const QList<Case> cases{
        {"no schema", {}, {}, edit},
        {"no schema, a wanted name", {}, QStringLiteral("report.xltx"), restore},
        {"template in capitals", {QStringLiteral("<EXPORT>"), QStringLiteral("NAME=out"), QStringLiteral("VORLAGE=report.XLT")}, {}, edit},
        {"only an import schema", {QStringLiteral("<IMPORT>"), QStringLiteral("NAME=in"), QStringLiteral("VORLAGE=report.xlt")}, {}, edit},
        {"only an import schema, a wanted name", {QStringLiteral("<IMPORT>"), QStringLiteral("NAME=in"), QStringLiteral("VORLAGE=report.xlt")},
         QStringLiteral("report.xlt"), restore},
    };
    noPickList();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new control for each case, since schemas fed for the one before would still be in the
        // tables.
        c = makeControl();
        feed(k.lines);
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok);
        // Marker values: a choice that ends with -1 must leave both output arguments as the caller
        // set them.
        QString vorlage = QStringLiteral("kept");
        int16_t schema = 9;
        EXPECT_EQ(c->excel().GetExcelVorlage(vorlage, schema, k.wunsch), -1);
        EXPECT_TRUE(prompter.allAnswered());
        ASSERT_EQ(prompter.seen().size(), 1);
        EXPECT_EQ(prompter.seen()[0].text, k.shown);
        EXPECT_EQ(vorlage, QStringLiteral("kept"));
        EXPECT_EQ(schema, 9);
    }
}

TEST_F(ExcelSchemas, SeveralTemplatesAreOfferedInAPickListAndAWantedOneIsTakenDirectly)
{
    feed({QStringLiteral("<EXPORT>"), QStringLiteral("NAME=a"), QStringLiteral("VORLAGE=first.xltx"), QStringLiteral("END"),
          QStringLiteral("NAME=b"), QStringLiteral("VORLAGE=second.xls"), QStringLiteral("END")});
    QStringList offered;
    QString caption;
    dialogs::frmKatalog::setShower([&](dialogs::frmKatalog& k) {
        offered = k.entries();
        caption = k.caption();
        // The list counts from 0 while schemas count from 1: entry 1 is "second.xls", which
        // belongs to schema 2.
        k.select(1);
        k.choose();
    });
    QString vorlage;
    int16_t schema = 0;
    EXPECT_EQ(c->excel().GetExcelVorlage(vorlage, schema, QString()), 1);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("first.xltx"), QStringLiteral("second.xls")}));
    EXPECT_EQ(caption, QStringLiteral("Select Excel Export Template"));
    EXPECT_EQ(vorlage, QStringLiteral("second.xls"));
    EXPECT_EQ(schema, 2);

    dialogs::frmKatalog::setShower([](dialogs::frmKatalog& k) { k.cancel(); });
    vorlage.clear();
    // A cancelled list gives 0, distinct from the -1 for having nothing to choose from, and it
    // shows no message.
    EXPECT_EQ(c->excel().GetExcelVorlage(vorlage, schema, QString()), 0);
    EXPECT_EQ(vorlage, QString());

    // A wanted name: its own schema, or the first schema with a template.
    noPickList();
    EXPECT_EQ(c->excel().GetExcelVorlage(vorlage, schema, QStringLiteral("second.xls")), 1);
    EXPECT_EQ(schema, 2);
    // "third.xltx" appears in no schema. The wanted name is still handed back as the template,
    // paired with schema 1, that of "first.xltx".
    EXPECT_EQ(c->excel().GetExcelVorlage(vorlage, schema, QStringLiteral("third.xltx")), 1);
    EXPECT_EQ(vorlage, QStringLiteral("third.xltx"));
    EXPECT_EQ(schema, 1);
}

TEST_F(ExcelSchemas, ATemplateNameMustBeAPlainFileNameOfTheTemplateFolder)
{
    // The forms cover steps to the parent folder with either slash, a subfolder, absolute paths
    // with and without a drive, a leading dot, and "^", which separates entries in the schema
    // lines.
    const QStringList refused{QStringLiteral("../report.xltx"), QStringLiteral("..\\report.xltx"), QStringLiteral("sub/report.xltx"),
                              QStringLiteral("C:\\vorlagen\\report.xltx"), QStringLiteral("/etc/report.xlsx"), QStringLiteral(".."),
                              QStringLiteral(".hidden.xltx"), QStringLiteral("a^b.xltx")};
    feed({QStringLiteral("<EXPORT>"), QStringLiteral("NAME=out")});
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, kNotPlain);
        // No END is fed in the loop, so each name is tried on the same open schema; a refusal must
        // leave its template name empty.
        feed({QStringLiteral("VORLAGE=") + name});
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(last()->m_sVorlageDatei, QString());
        // A wanted name from the data of a batch import is refused the same way.
        prompter.answerMessage(Answer::Ok, kNotPlain);
        QString vorlage;
        int16_t schema = 0;
        EXPECT_EQ(c->excel().GetExcelVorlage(vorlage, schema, name), -1);
        EXPECT_TRUE(prompter.allAnswered());
        // The path look-up refuses the name too, by an empty result; both queued answers are used
        // up by now, so it has to do so without a message.
        EXPECT_FALSE(c->excel().ExcelVorlagePfad(name));
    }
    // Spaces and brackets are allowed, and the refusals before have not spoilt the open schema.
    feed({QStringLiteral("VORLAGE=Bericht 2 (neu).xltx")});
    EXPECT_EQ(last()->m_sVorlageDatei, QStringLiteral("Bericht 2 (neu).xltx"));
}

TEST_F(ExcelSchemas, TheSampleInstallationsSchemasAreReadAtSetUpAndNameItsTemplates)
{
    desktopStart(*c);
    c->setBerichtstyp(QStringLiteral("vda25"));  // the set-up reads the files; no message
    const model::ExcelSchemaReader& s = schemata();
    ASSERT_GT(s.anzSchemas(), 0);
    QStringList kinds;
    for (int16_t i = 1; i <= s.anzSchemas(); ++i) {
        // A copy, because the loop below moves artindex, and the reader's own schema should keep
        // its position.
        model::SchemaSyntax schema = *s.schema(i);
        SCOPED_TRACE(schema.m_sName.toStdString());
        // Kinds in step with the rows.
        ASSERT_EQ(schema.uboundTransArrayArt(), schema.uboundTransArrayRow());
        if (schema.m_sType != u"export")
            continue;
        const auto file = c->excel().ExcelVorlagePfad(schema.m_sVorlageDatei);
        ASSERT_TRUE(file);
        EXPECT_TRUE(QFileInfo(*file).isFile()) << file->toStdString();
        // The upper bound is the last index, not a count, hence the "<=": a schema with two rows
        // gives 1. TransArrayArt() takes no argument and answers for the row that artindex points
        // at.
        for (int16_t r = 0; r <= schema.uboundTransArrayRow(); ++r) {
            schema.artindex = r;
            kinds << schema.TransArrayArt();
        }
    }
    // Kinds repeat from row to row and turn up in the order of the files, so they are reduced to a
    // sorted set. The samples together must use each kind in the expected list.
    kinds.removeDuplicates();
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                  QStringLiteral("5")}));
    // The import schemas read back the export schemas' workbooks.
    for (const QString& name : s.importSchemas().split(u'^', Qt::SkipEmptyParts)) {
        bool exported = false;
        for (int16_t i = 1; i <= s.anzSchemas(); ++i)
            exported = exported || (s.schema(i)->m_sType == u"export" && s.schema(i)->m_sName == name);
        EXPECT_TRUE(exported) << name.toStdString();
    }
    EXPECT_EQ(c->excel().SchemaTeilberichtNr(QStringLiteral("Ma\u00dfpr\u00fcfung")), 2);
    EXPECT_EQ(c->excel().SchemaTbSymZeile(), QStringLiteral("pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^ok^pmittel^bem1^"));
    // The tables are built once per control.
    const int16_t count = s.anzSchemas();
    // Setting the same type again must not append the files' schemas a second time.
    c->setBerichtstyp(QStringLiteral("vda25"));
    EXPECT_EQ(s.anzSchemas(), count);
}

TEST_F(ExcelSchemas, AnEnglishReportTakesTheEnglishTemplateWhereThereIsOne)
{
    desktopStart(*c);
    c->setBerichtstyp(QStringLiteral("vda25"));
    // A reference, so assigning to it changes the library's setting itself, which ExcelVorlagePfad
    // consults at each call.
    auto& language = foundation::lib<foundation::ReportTypeSettings>().SprachZusatz;
    const struct {
        const char* suffix;
        const char* wanted;
        const char* taken;
    } cases[] = {
        {"", "vda25_masse.xltx", "vda25_masse.xltx"},
        {"eng", "vda25_masse.xltx", "vda25_masse_eng.xltx"},
        {"eng", "vda25_deckblatt.xltx", "vda25_deckblatt_eng.xltx"},
        {"eng", "tulvor_nester.xltx", "tulvor_nester.xltx"},  // no English one: the installation's own
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.wanted);
        // With "eng" the look-up tries the name with "_eng" before the extension: vda25_masse.xltx
        // becomes vda25_masse_eng.xltx. Where no such file exists, as for tulvor_nester.xltx, the
        // plain name is taken.
        language = QString::fromLatin1(t.suffix);
        const auto file = c->excel().ExcelVorlagePfad(QString::fromLatin1(t.wanted));
        ASSERT_TRUE(file);
        EXPECT_EQ(QFileInfo(*file).fileName(), QString::fromLatin1(t.taken));
        EXPECT_TRUE(QFileInfo(*file).isFile());
    }
    // The setting is reached through foundation::lib and not through c, so it is put back by hand.
    language.clear();
}

TEST_F(ExcelSchemas, TheImportFileSkipsCommentsAndAHostFeedingTheLinesKeepsTheFilesUnread)
{
    QDir().mkpath(path(QStringLiteral("install")));
    // Has to be in place before the report type is set, since that is when the folder's files are
    // read.
    setEnv("ZARP_INSTALL_DIR", path(QStringLiteral("install")));
    // Both files continue one schema: the parsing state lives on between them.
    writeLatin1(path(QStringLiteral("install/excelimp")),
                QStringLiteral("#NAME=not read\r\nNAME=Ma\u00dfe in\r\nROW=a:B1:1^1^1^\r\n"));
    writeLatin1(path(QStringLiteral("install/excelexp")), QStringLiteral("ROW=b:B2:1^1^1^\r\n#ROW=c^1^1^\r\nEND\r\nNAME=out\r\nEND\r\n"));
    c->setBerichtstyp(QStringLiteral("vda25"));
    ASSERT_EQ(schemata().anzSchemas(), 2);
    EXPECT_EQ(schemata().importSchemas(), QStringLiteral("Ma\u00dfe in^"));
    EXPECT_EQ(schemata().schema(1)->uboundTransArrayRow(), 1);
    EXPECT_EQ(schemata().schema(2)->m_sType, QStringLiteral("export"));

    // A host that feeds the lines itself, also before the set-up.
    auto host = makeControl();
    // The folder set above still holds both files, so a count of 2 at the end shows that setting
    // the type passed them by.
    host->invoke(u"m_bServerSyntaxFile", com::MemberKind::PropertyLet, {vb::Variant(true)});
    host->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(QStringLiteral("NAME=fed"))});
    host->setBerichtstyp(QStringLiteral("vda25"));
    // No END came after "NAME=fed", yet a new NAME line begins a schema of its own. Without a
    // section line both count as import schemas.
    host->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(QStringLiteral("NAME=fed later"))});
    ASSERT_EQ(host->excel().schemata().anzSchemas(), 2);
    EXPECT_EQ(host->excel().schemata().importSchemas(), QStringLiteral("fed^fed later^"));
}

// --- as a host reaches it: the built library's control created by ProgID --------------

TEST_F(HostedControl, SchemaLinesFedByNameReportTheLinesTheyCannotTake)
{
    TestPrompter prompter;
    const QStringList lines{QStringLiteral("ART=2"),         // before any schema
                            QStringLiteral("<EXPORT>"),      QStringLiteral("NAME=out"), QStringLiteral("ROW=l_b_nr:B4:1^1"),
                            QStringLiteral("STARTZEILE=x"),  QStringLiteral("ROW=l_b_nr:B4:1^1^1^"), QStringLiteral("VORLAGE=../out.xltx"),
                            QStringLiteral("VORLAGE=out.xltx"), QStringLiteral("END")};
    // The answers follow the faulty lines in order: ART=2 with no schema open, the ROW line that
    // stops after "1^1", STARTZEILE with a letter for a number, and the template name with "../".
    // The other five lines must pass without a message, which also shows that a refused line does
    // not end the schema.
    prompter.answerMessage(Answer::Ok, kSyntaxError)
        .answerMessage(Answer::Ok, kSyntaxError)
        .answerMessage(Answer::Ok, kSyntaxError)
        .answerMessage(Answer::Ok, kNotPlain);
    for (const QString& line : lines)
        call(u"AddSchema", com::MemberKind::Method, {vb::Variant(line)});
    EXPECT_TRUE(prompter.allAnswered());
    // Read after the last call; the entry has to carry the member's name, so that the log shows
    // which call the error came from.
    QFile log(logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(QStringLiteral(".AddSchema")));
}
