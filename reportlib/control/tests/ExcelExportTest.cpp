// The Excel export as the control dispatches it: the installation's export
// schemas read at set-up or schemas fed by name, the template found in the
// data folder's "vorlagen", the writer reached, and its outcome told. What
// the writer writes is tested in reportlib/formats/excel/export/tests.
#include "ControlTestEnv.h"

#include "platform/office/Workbook.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/ControlStart.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/formview/SurfaceLanguage.h"
#include "reportlib/control/exchange/ExcelExchange.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;
using platform::office::Workbook;

namespace {

const QString kTemplates = QStringLiteral(ZARP_SOURCE_DIR "/resources/install/vorlagen/");

/// The control with a report and the templates in its data folder; every
/// export's message boxes answered and recorded.
class ExcelExport : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    QStringList shown;

    void SetUp() override
    {
        ControlTest::SetUp();
        QLocale::setDefault(QLocale::c());
        // A copy of the sample installation as the data folder: the report
        // types and the templates, which the tests add to.
        copyTree(QStringLiteral(ZARP_SOURCE_DIR "/resources/install"), path(QStringLiteral("inst")));
        c = makeControl();
        c->setZarpwinapp(true);
        c->ServerVersionValue_Event(QStringLiteral("4.30e"));
        c->surfaceLanguage().SetLanguage(1033);
        c->setClientInstallPath(path(QStringLiteral("inst")) + u'/');
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(loadAsTheDesktop(*c, example(QStringLiteral("vda25_erstmuster.bfr"))));
    }
    void TearDown() override
    {
        c.reset();
        QLocale::setDefault(QLocale::c());
        ControlTest::TearDown();
    }
    /// One export schema, fed by name, on a copy of a sample template under its own name.
    void schema(const QString& name, const QString& baseTemplate, const QStringList& rows)
    {
        const QString own = name + QStringLiteral(".xltx");
        QFile::copy(kTemplates + baseTemplate, path(QStringLiteral("inst/vorlagen/") + own));
        const QStringList lines = QStringList{QStringLiteral("<EXPORT>"), QStringLiteral("NAME=") + name, QStringLiteral("VORLAGE=") + own}
                                  + rows + QStringList{QStringLiteral("END")};
        for (const QString& line : lines)
            c->invoke(u"AddSchema", com::MemberKind::Method, {vb::Variant(line)});
    }
    /// Runs the export; the messages it is expected to show are answered
    /// with OK and kept in shown.
    QString exportTo(const QString& target, const QString& templateName, int messages = 0)
    {
        TestPrompter prompter;
        for (int n = 0; n < messages; ++n)
            prompter.answerMessage(Answer::Ok);
        const QString result = c->excel().ExcelExport(target, templateName);
        shown.clear();
        for (const auto& s : prompter.seen())
            shown << s.text;
        return result;
    }
};

}  // namespace

TEST_F(ExcelExport, TheInstallationsSchemaReadAtSetUpFillsItsTemplateFromTheOpenReport)
{
    const QString target = path(QStringLiteral("deckblatt.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("vda25_deckblatt.xltx")), QStringLiteral("True")) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    const Workbook wb = Workbook::open(target);
    EXPECT_EQ(wb.cellText(1, QStringLiteral("C4")), c->bericht()->zrpZarp()->VariSym(QStringLiteral("l_b_nr")));
}

TEST_F(ExcelExport, AFailingRowIsShownTheExportSaysFalseAndTheTargetStays)
{
    schema(QStringLiteral("fail"), QStringLiteral("vda25_deckblatt.xltx"), {QStringLiteral("ROW=l_b_nr:B4:1^1^1^"), QStringLiteral("ROW=1:1^1^1^1")});
    const QString target = path(QStringLiteral("fail.xls"));
    writeBytes(path(QStringLiteral("fail.xlsx")), "the old file");
    EXPECT_EQ(exportTo(target, QStringLiteral("fail.xltx"), 1), QStringLiteral("False"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Subscript out of range"))) << shown[0].toStdString();
    EXPECT_EQ(readAll(path(QStringLiteral("fail.xlsx"))), QByteArray("the old file"));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ExcelExport, AWriteTheSheetRefusesIsShownWithOkAndTheExportGoesOn)
{
    // The empty entry gives an address of row digits only; sheet 0 does not exist.
    schema(QStringLiteral("refused"), QStringLiteral("vda25_masse.xltx"), {QStringLiteral("ROW=l_b_nr:B4:0^1^1^")});
    const QString target = path(QStringLiteral("refused.xlsx"));
    ASSERT_EQ(exportTo(target, QStringLiteral("refused.xltx"), 1), QStringLiteral("True"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Bad contents=EMPB-2026-0815\r\nExcel table=0 Excel column=B4")}));
    EXPECT_TRUE(QFileInfo::exists(target));
}

// Without an open report the export ends as a failing row does, with the
// runtime's description of the missing object, and writes nothing.
TEST_F(ExcelExport, WithoutAnOpenReportTheExportTellsTheMissingObject)
{
    c->Clear();
    const QString target = path(QStringLiteral("leer.xlsx"));
    EXPECT_EQ(exportTo(target, QStringLiteral("vda25_deckblatt.xltx"), 1), QStringLiteral("False"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Object variable or With block variable not set")});
    EXPECT_FALSE(QFileInfo::exists(target));
}
