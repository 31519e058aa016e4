// The Word table import run directly on a report loaded by the report file
// engine: the characteristics of every third table of a document appended
// to a part report of the sample report, placed by the part report's
// symbols.
#include "reportlib/formats/word/WordTabellenImport.h"

#include "platform/testsupport/LibreOfficeWriter.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/tests/ReportFileFixture.h"

#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zarp;
using namespace zarp::model::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kFixtures = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/word/tests/");

class WordTableImport : public ReportFileFixture {
protected:
    model::TeilBericht* ziel = nullptr;

    void SetUp() override
    {
        ReportFileFixture::SetUp();
        // Tolerances are numbers in the user's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(loadAsTheDesktop(engine, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        // The dimensions part report, emptied: its columns are not in the
        // order of the table's columns.
        ziel = typ.bericht()->zrpZarp()->teilBericht(2);
        ASSERT_EQ(ziel->Symbols(), QStringLiteral("pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^"));
        ziel->Clear();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        ReportFileFixture::TearDown();
    }
    void import(const QString& file, const QStringList& messages, const QString& part = QStringLiteral("Ma\u00dfpr\u00fcfung"))
    {
        TestPrompter prompter;
        for (const QString& m : messages)
            prompter.answerMessage(Answer::Ok, m);
        wordimport::WordTabellenImport(engine, typ, control).ImportWordTabelle(file, part);
        EXPECT_TRUE(prompter.allAnswered());
    }
    /// The lines, each without the empty columns at its end.
    QStringList lines() const { return model::testenv::partReportLines(*ziel, true); }
};

// Each value at its symbol: position, description, nominal value and
// tolerances, actual value, evaluation ("ok") and remark ("bem1").
const QStringList kExpected{
    // Table 3: a tolerance split, column 4 and 5 beside column 1.
    QStringLiteral("10^^^^10.5^0.1^-0.1^10.52^^^A^^E1^"),
    QStringLiteral("20^Gewinde M8^^^^^^^^^^^E2^"),
    // Column 4 without column 1 is not carried; "x±y" is no tolerance.
    QString::fromUtf8("^x\u00b1y^^^^^^7.5^"),
    // Table 6: its empty column 3 gives empty values.
    QStringLiteral("30^^^^5^0.2^-0.2^^^^C30^"),
    QStringLiteral("40^Bohrung^"),
};

}  // namespace

TEST_F(WordTableImport, EveryThirdTableGivesItsCharacteristics)
{
    import(kFixtures + QStringLiteral("tabellen.docx"), {QStringLiteral("Data imported successfully.")});
    EXPECT_EQ(lines(), kExpected);
    // A second import appends after the lines there are.
    import(kFixtures + QStringLiteral("tabellen.docx"), {QStringLiteral("Data imported successfully.")});
    EXPECT_EQ(lines().size(), 2 * kExpected.size());
}

TEST_F(WordTableImport, WhatCannotBeReadWritesNothing)
{
    const struct {
        const char* name;
        QString file;
        QString part;
        QStringList messages;
    } cases[] = {
        {"two tables", kFixtures + QStringLiteral("zwei.docx"), QStringLiteral("Ma\u00dfpr\u00fcfung"), {QStringLiteral("No data found.")}},
        {"a table of two rows", kFixtures + QStringLiteral("zweizeilig.docx"), QStringLiteral("Ma\u00dfpr\u00fcfung"),
         {QStringLiteral("Error while importing data.")}},
        {"not a document", example(QStringLiteral("vda25_lagergehaeuse.bfr")), QStringLiteral("Ma\u00dfpr\u00fcfung"),
         {QStringLiteral("Error while importing data.")}},
        {"unknown part report", kFixtures + QStringLiteral("tabellen.docx"), QStringLiteral("ma\u00dfpr\u00fcfung"),
         {QStringLiteral("'ma\u00dfpr\u00fcfung' Part report not found."), QStringLiteral("Error while importing data.")}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        import(k.file, k.messages, k.part);
        EXPECT_TRUE(lines().isEmpty()) << lines().join(u'|').toStdString();
    }
}

TEST_F(WordTableImport, AnOldWordDocumentGivesTheSameLinesWhereLibreOfficeConvertsIt)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!zarp::testing::libreOfficeLoadsTextDocuments(soffice))
        GTEST_SKIP() << "LibreOffice with its Writer part is not installed";
    QTemporaryDir profile;
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                      QStringLiteral("doc"), QStringLiteral("--outdir"), dir.path(), kFixtures + QStringLiteral("tabellen.docx")});
    ASSERT_TRUE(p.waitForFinished(180000));
    ASSERT_TRUE(QFileInfo::exists(tmp(QStringLiteral("tabellen.doc")))) << p.readAllStandardError().toStdString();
    import(tmp(QStringLiteral("tabellen.doc")), {QStringLiteral("Data imported successfully.")});
    EXPECT_EQ(lines(), kExpected);
}
