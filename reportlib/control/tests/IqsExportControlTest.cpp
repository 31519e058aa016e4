// The IQS export as a host reaches it: the mapping rows through
// IQS_Daten_Event, then the mask's IQS command with export chosen.
#include "ControlTestEnv.h"

#include "common/SystemClock.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/zip/ZipArchive.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/formats/iqs/frmIQS_ImportExport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

const QString kFixtures = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/control/tests/data/iqs/");

class IqsExportControl : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;

    void SetUp() override
    {
        ControlTest::SetUp();
        // Numbers are judged in the user's locale: the golden files are made in C.
        QLocale::setDefault(QLocale::c());
        foundation::SystemClock::setForTesting([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30)); });
        c = makeControl();
        desktopStart(*c);
        c->setUser(QStringLiteral("kvogt^1^1^Karin Vogt^QS"));
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_erstmuster.bfr"))));
        iqs::frmIQS_ImportExport::setShower([](iqs::frmIQS_ImportExport& d) { d.m_iResult = 2; });
    }
    void TearDown() override
    {
        iqs::frmIQS_ImportExport::setShower({});
        c.reset();
        foundation::SystemClock::setForTesting({});
        QLocale::setDefault(QLocale::c());
        ControlTest::TearDown();
    }
    model::Zarp& zarp() const { return *c->bericht()->zrpZarp(); }
    /// The host's table: UnixMode empties it, then one call per line.
    void supply(const QString& mapFile)
    {
        c->invoke(u"UnixMode", com::MemberKind::PropertyLet, {vb::Variant(true)});
        const QStringList lines = QString::fromUtf8(readAll(kFixtures + mapFile)).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << mapFile.toStdString();
        for (const QString& line : lines)
            c->invoke(u"IQS_Daten_Event", com::MemberKind::Method, {vb::Variant(line)});
    }
    /// The IQS command with export chosen; the message the user gets.
    QString exportTo(const QString& target)
    {
        foundation::lib().MessModule.IqsExportPfad = target;
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok);
        com::Args none;
        c->maskEvent(QStringLiteral("IqsImportExport"), none);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass stayed";
        return prompter.seen().isEmpty() ? QString() : prompter.seen().last().text;
    }
    /// Compares with the golden file, or rewrites it when asked to.
    void expectGolden(const QString& written, const QString& golden)
    {
        const QByteArray bytes = readAll(written);
        if (qEnvironmentVariableIsSet("ZARP_WRITE_GOLDEN")) {
            writeBytes(kFixtures + golden, bytes);
            return;
        }
        EXPECT_EQ(bytes.toStdString(), readAll(kFixtures + golden).toStdString());
    }
};

}  // namespace

TEST_F(IqsExportControl, TheCoverSheetAndTheFilesGiveTheGoldenFile)
{
    // Any path holding "igs" or "cal" counts as a drawing, the folder's included.
    if (path(QString()).contains(QStringLiteral("igs")) || path(QString()).contains(QStringLiteral("cal")))
        GTEST_SKIP() << "the test folder's own name marks every attachment as a drawing";
    // Cyrillic is not in windows-1250: it travels as character references.
    zarp().SetVariSym(QStringLiteral("Жуков Łukasz"), QStringLiteral("l_name_lief"));
    zarp().SetVariSym(QStringLiteral("ja"), QStringLiteral("l_grund_prozess"));
    QDir().mkpath(path(QStringLiteral("Anlagen")));
    writeBytes(path(QStringLiteral("Anlagen/plan.pdf")), "PDF");
    writeBytes(path(QStringLiteral("Anlagen/Zeichnung.igs")), "IGES");
    writeBytes(path(QStringLiteral("Anlagen/Pruefmittel.cal")), "CAL");
    model::OLEClass& ole = c->bericht()->ole();
    ole.Clear();
    for (const char* name : {"plan.pdf", "Zeichnung.igs", "Pruefmittel.cal"})
        ole.AddOLE(path(QStringLiteral("Anlagen/") + QString::fromLatin1(name)), QString());
    supply(QStringLiteral("deckblatt.map"));
    // 23 rows of 24 lines: the short line adds none; the spare row follows.
    ASSERT_EQ(controlState().IQSDaten->size(), 24);

    EXPECT_EQ(exportTo(path(QStringLiteral("deckblatt.xml"))), QStringLiteral("Data exported successfully."));
    expectGolden(path(QStringLiteral("deckblatt.xml")), QStringLiteral("deckblatt.xml"));
    EXPECT_TRUE(readAll(path(QStringLiteral("deckblatt.xml"))).contains("<LIEF_NAME>'&#1046;&#1091;&#1082;&#1086;&#1074; \xA3ukasz'</LIEF_NAME>"));
}

TEST_F(IqsExportControl, CharacteristicsNestsAndActualValuesGiveTheGoldenFile)
{
    // The sample's dimensions are variable lines; the last becomes attributive.
    model::TeilBericht* masse = zarp().teilBericht(2);
    masse->SetSymString(masse->anzmerk(), QStringLiteral("format"), QStringLiteral("#attr"));
    supply(QStringLiteral("merkmale.map"));

    EXPECT_EQ(exportTo(path(QStringLiteral("merkmale.xml"))), QStringLiteral("Data exported successfully."));
    expectGolden(path(QStringLiteral("merkmale.xml")), QStringLiteral("merkmale.xml"));
}

TEST_F(IqsExportControl, TheGoldenFilesAreWellFormedWithTheirDeclaration)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    for (const QString& golden : {QStringLiteral("deckblatt.xml"), QStringLiteral("merkmale.xml")}) {
        SCOPED_TRACE(golden.toStdString());
        const QByteArray bytes = readAll(kFixtures + golden);
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"));
        QProcess p;
        p.start(xmllint, {QStringLiteral("--noout"), kFixtures + golden});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
}

TEST_F(IqsExportControl, AFailedExportSaysWhyAndLeavesTheTargetAsItWas)
{
    struct Case {
        const char* name;
        QStringList lines;  ///< null: no table supplied
        bool supplied;
        const char* reason;
    };
    const Case cases[] = {
        {"no table", {}, false, "No IQS mapping table has been supplied."},
        {"an empty table", {}, true, "The first row of the IQS mapping table must be its row of level 1 (the root element)."},
        {"two roots", {"0#A##char#0#muss#1##", "0#B##char#0#muss#2##"}, true, "Row 2 of the IQS mapping table is a second row of level 1"},
        {"a missing attachment",
         {"0#A##char#0#muss#1##", "0#D#datei#char#0#mehrfach#1.1##", "0#DI#datei_id#int#1#muss#1.1.1##", "0#DN#datei_name#char#1#muss#1.1.2##"},
         true,
         "The attachment C:\\Zarp\\Anlagen\\weg.igs cannot be found."},
    };
    c->bericht()->ole().Clear();
    c->bericht()->ole().AddOLE(QStringLiteral("C:\\Zarp\\Anlagen\\weg.igs"), QString());
    const QString target = path(QStringLiteral("alt.xml"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        controlState().IQSDaten.reset();
        if (k.supplied)
            c->invoke(u"UnixMode", com::MemberKind::PropertyLet, {vb::Variant(true)});
        for (const QString& line : k.lines)
            c->invoke(u"IQS_Daten_Event", com::MemberKind::Method, {vb::Variant(line)});
        writeBytes(target, "old");
        const QString message = exportTo(target);
        EXPECT_TRUE(message.startsWith(QStringLiteral("The IQS export failed.\n") + QString::fromUtf8(k.reason))) << message.toStdString();
        EXPECT_EQ(readAll(target), QByteArray("old"));
    }
}

TEST_F(IqsExportControl, AZipCarriesTheXmlAndTheDrawingsAndTouchesNoFileBesideIt)
{
    if (path(QString()).contains(QStringLiteral("igs")) || path(QString()).contains(QStringLiteral("cal")))
        GTEST_SKIP() << "the test folder's own name marks every attachment as a drawing";
    supply(QStringLiteral("deckblatt.map"));
    QDir().mkpath(path(QStringLiteral("Anlagen")));
    writeBytes(path(QStringLiteral("Anlagen/plan.pdf")), "PDF");
    writeBytes(path(QStringLiteral("Anlagen/Zeichnung.IGS")), "IGES");
    model::OLEClass& ole = c->bericht()->ole();
    ole.Clear();
    ole.AddOLE(path(QStringLiteral("Anlagen/plan.pdf")), QString());
    ole.AddOLE(path(QStringLiteral("Anlagen/Zeichnung.IGS")), QString());
    // The user's own file of the name the archive's XML gets.
    QDir().mkpath(path(QStringLiteral("out.zip.d")));
    const QString own = path(QStringLiteral("out.zip.d/iqs.xml"));
    writeBytes(own, "the user's own file");
    const QString zip = path(QStringLiteral("out.zip.d/iqs.zip"));

    EXPECT_EQ(exportTo(zip), QStringLiteral("Data exported successfully."));
    EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tq"), zip}), 0);
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(zip), (QStringList{QStringLiteral("iqs.xml"), QStringLiteral("Zeichnung.IGS")}));
    EXPECT_EQ(readAll(own), QByteArray("the user's own file"));
    EXPECT_EQ(QDir(path(QStringLiteral("out.zip.d"))).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("iqs.xml"), QStringLiteral("iqs.zip")}));

    // A drawing that is gone: named, and neither archive nor file changed.
    const QByteArray archived = readAll(zip);
    QFile::remove(path(QStringLiteral("Anlagen/Zeichnung.IGS")));
    const QString message = exportTo(zip);
    EXPECT_EQ(message, QStringLiteral("The IQS export failed.\nThe attachment %1 cannot be found.").arg(path(QStringLiteral("Anlagen/Zeichnung.IGS"))));
    EXPECT_EQ(readAll(zip), archived);
    EXPECT_EQ(readAll(own), QByteArray("the user's own file"));
    EXPECT_EQ(QDir(path(QStringLiteral("out.zip.d"))).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("iqs.xml"), QStringLiteral("iqs.zip")}));
}

// The German sample through a mapping of every cover symbol and every
// column of one part report at a time: the file the export writes imports
// into a new report with the same values.
TEST_F(IqsExportControl, TheGermanSampleExportedImportsBackWithEveryHeaderValueAndCharacteristic)
{
    const QString sample = example(QStringLiteral("vda25_lagergehaeuse.bfr"));
    QStringList cover;
    {
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, sample));
        cover = zarp().SymString().split(u'^', Qt::SkipEmptyParts);
    }
    ASSERT_GT(cover.size(), 30);
    for (int16_t part = 1; part <= 4; ++part) {
        SCOPED_TRACE(part);
        // The sample afresh, with this part report's lines alone: the import
        // puts every characteristic into the part report chosen.
        c->Clear();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, sample));
        for (int16_t t = 1; t <= zarp().m_nAnzTeilberichte; ++t)
            if (t != part)
                zarp().teilBericht(t)->Clear();
        const model::TeilBericht* tb = zarp().teilBericht(part);
        const QStringList columns = tb->Symbols().split(u'^', Qt::SkipEmptyParts);
        bool unevaluated = false;
        for (int16_t k = 1; k <= tb->anzmerk(); ++k)
            unevaluated = unevaluated || (tb->SymPosi(QStringLiteral("ok")) >= 0 && tb->GetSymString(k, QStringLiteral("ok")).isEmpty());

        QStringList table{QStringLiteral("0#IQS_ERSTMUSTER##char#0#muss#1##")};
        for (qsizetype i = 0; i < cover.size(); ++i)
            table << QStringLiteral("0#K_%1#%2#char#250#kann#1.%3##").arg(cover[i].toUpper(), cover[i]).arg(i + 1);
        table << QStringLiteral("0#MERKMAL#merkmal#char#0#mehrfach#1.127##") << QStringLiteral("0#MERKMAL_ID#merkmal_id#int#5#muss#1.127.1##");
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i] != u"pos")
                table << QStringLiteral("0#M_%1#merkmal_%2#char#250#kann#1.127.%3##").arg(columns[i].toUpper(), columns[i]).arg(i + 2);
        table << QStringLiteral("0#POS#merkmal_pos#int#5#muss#1.127.99##") << QStringLiteral("0#ENDE##char#0#muss#1.130#1#");
        c->invoke(u"UnixMode", com::MemberKind::PropertyLet, {vb::Variant(true)});
        for (const QString& line : std::as_const(table))
            c->invoke(u"IQS_Daten_Event", com::MemberKind::Method, {vb::Variant(line)});
        const QString file = path(QStringLiteral("sample%1.xml").arg(part));
        foundation::lib().MessModule.IqsExportPfad = file;
        {
            // A line without an evaluation is exported as "n.i.O." once the user agrees.
            TestPrompter prompter;
            if (unevaluated)
                prompter.answerMessage(platform::Prompter::Yes, QStringLiteral("n.i.O."));
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Data exported successfully."));
            com::Args none;
            c->maskEvent(QStringLiteral("IqsImportExport"), none);
            EXPECT_TRUE(prompter.allAnswered());
        }
        // The values the file was written from.
        QStringList coverBefore;
        for (const QString& sym : cover)
            coverBefore << zarp().VariSym(sym);
        QList<QStringList> linesBefore;
        for (int16_t k = 1; k <= tb->anzmerk(); ++k) {
            QStringList line;
            for (const QString& sym : columns)
                line << tb->GetSymString(k, sym);
            linesBefore << line;
        }
        ASSERT_GT(linesBefore.size(), 2);

        iqs::frmIQS_ImportExport::setShower([part](iqs::frmIQS_ImportExport& d) {
            d.m_iResult = 1;
            d.chooseTeilBericht(part - 1);
        });
        foundation::lib().MessModule.IqsImportPfad = file;
        {
            TestPrompter prompter;
            prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Data imported successfully."));
            com::Args none;
            c->maskEvent(QStringLiteral("IqsImportExport"), none);
            EXPECT_TRUE(prompter.allAnswered());
        }
        iqs::frmIQS_ImportExport::setShower([](iqs::frmIQS_ImportExport& d) { d.m_iResult = 2; });

        // A text's line breaks come back as blanks, as the IQS system reads them.
        const auto oneLine = [](QString text) { return text.replace(u'\r', u' ').replace(u'\n', u' '); };
        for (qsizetype i = 0; i < cover.size(); ++i)
            EXPECT_EQ(zarp().VariSym(cover[i]), oneLine(coverBefore[i])) << cover[i].toStdString();
        const model::TeilBericht* back = zarp().teilBericht(part);
        ASSERT_EQ(back->anzmerk(), linesBefore.size());
        for (int16_t k = 1; k <= back->anzmerk(); ++k)
            for (qsizetype i = 0; i < columns.size(); ++i)
                EXPECT_EQ(back->GetSymString(k, columns[i]), oneLine(linesBefore[k - 1][i])) << "line " << k << ' ' << columns[i].toStdString();
    }
}

// A report exported with a mapping used in both directions, written in the
// line layout the IQS system uses, imports back to the same values.
TEST_F(IqsExportControl, AnExportedReportImportsBackToTheSameValues)
{
    // Only the dimensions keep lines: the import puts every characteristic
    // into the part report chosen.
    for (int16_t t = 1; t <= zarp().m_nAnzTeilberichte; ++t)
        if (t != 2)
            zarp().teilBericht(t)->Clear();
    model::TeilBericht* masse = zarp().teilBericht(2);
    zarp().SetVariSym(QStringLiteral("Łukasz & Söhne <Werk 2>"), QStringLiteral("l_name_lief"));
    // A coded value travels only for the first entry of its list ("1=ja").
    zarp().SetVariSym(QStringLiteral("ja"), QStringLiteral("l_anf_erfuellt"));
    const QStringList cover{QStringLiteral("l_b_nr"), QStringLiteral("l_b_datum"), QStringLiteral("l_lieferant"), QStringLiteral("l_name_lief"),
                            QStringLiteral("l_menge"), QStringLiteral("l_gewicht"), QStringLiteral("l_anf_erfuellt")};
    QStringList coverBefore;
    for (const QString& sym : cover)
        coverBefore << zarp().VariSym(sym);
    struct Line {
        QString merkbez, sollwert, ist1, ok;
    };
    QList<Line> before;
    for (int16_t k = 1; k <= masse->anzmerk(); ++k)
        before << Line{masse->GetSymString(k, QStringLiteral("merkbez")), masse->GetSymString(k, QStringLiteral("sollwert")),
                       masse->GetSymString(k, QStringLiteral("ist1")), masse->GetSymString(k, QStringLiteral("ok"))};
    ASSERT_GT(before.size(), 2);

    // Cover rows whose values map both ways, and the characteristic rows.
    c->invoke(u"UnixMode", com::MemberKind::PropertyLet, {vb::Variant(true)});
    const QStringList deck = QString::fromUtf8(readAll(kFixtures + QStringLiteral("deckblatt.map"))).split(u'\n', Qt::SkipEmptyParts);
    const QStringList merk = QString::fromUtf8(readAll(kFixtures + QStringLiteral("merkmale.map"))).split(u'\n', Qt::SkipEmptyParts);
    QStringList table{deck.first()};
    for (const QString& line : deck)
        if (cover.contains(line.section(u'#', 2, 2)))
            table << line;
    table << merk.mid(2);
    for (const QString& line : std::as_const(table))
        c->invoke(u"IQS_Daten_Event", com::MemberKind::Method, {vb::Variant(line)});
    ASSERT_EQ(exportTo(path(QStringLiteral("out.xml"))), QStringLiteral("Data exported successfully."));

    // Every tag and every value on a line of its own.
    QString text = QString::fromLatin1(readAll(path(QStringLiteral("out.xml"))));
    static const QRegularExpression leaf(QStringLiteral(R"(<(\w+)>([^<]*)</\1>)"));
    text.replace(leaf, QStringLiteral("\n<\\1>\n\\2\n</\\1>\n"));
    static const QRegularExpression tagGap(QStringLiteral(R"(>\s*<)"));
    text.replace(tagGap, QStringLiteral(">\n<"));
    writeBytes(path(QStringLiteral("in.xml")), text.toLatin1());

    iqs::frmIQS_ImportExport::setShower([](iqs::frmIQS_ImportExport& d) {
        d.m_iResult = 1;
        d.chooseTeilBericht(1);
    });
    foundation::lib().MessModule.IqsImportPfad = path(QStringLiteral("in.xml"));
    {
        TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Data imported successfully."));
        com::Args none;
        c->maskEvent(QStringLiteral("IqsImportExport"), none);
        EXPECT_TRUE(prompter.allAnswered());
    }

    QStringList coverAfter;
    for (const QString& sym : cover)
        coverAfter << zarp().VariSym(sym);
    EXPECT_EQ(coverAfter, coverBefore);
    ASSERT_EQ(masse->anzmerk(), before.size());
    // The values of a cell; a sample's mean ("*2/" form) does not travel.
    auto numbers = [](QString cell) {
        QList<double> out;
        static const QRegularExpression header(QStringLiteral(R"(^\*(\d)/\d+\*)"));
        const bool meanFirst = header.match(cell).captured(1) == u"2";
        cell.remove(header);
        for (const QString& sample : cell.split(u';', Qt::SkipEmptyParts)) {
            QStringList values = sample.split(u':', Qt::SkipEmptyParts);
            if (meanFirst && !values.isEmpty())
                values.removeFirst();
            for (const QString& v : std::as_const(values))
                out << QString(v).replace(u',', u'.').toDouble();
        }
        return out;
    };
    for (int16_t k = 1; k <= masse->anzmerk(); ++k) {
        SCOPED_TRACE(k);
        const Line& b = before.at(k - 1);
        EXPECT_EQ(masse->GetSymString(k, QStringLiteral("pos")), QString::number(k));
        EXPECT_EQ(masse->GetSymString(k, QStringLiteral("merkbez")).remove(QRegularExpression(QStringLiteral("~\\d+~"))).simplified(),
                  QString(b.merkbez).remove(QRegularExpression(QStringLiteral("~\\d+~"))).simplified());
        EXPECT_EQ(numbers(masse->GetSymString(k, QStringLiteral("sollwert"))), numbers(b.sollwert));
        EXPECT_EQ(numbers(masse->GetSymString(k, QStringLiteral("ist1"))), numbers(b.ist1));
        EXPECT_EQ(masse->GetSymString(k, QStringLiteral("ok")), b.ok);
    }
}
