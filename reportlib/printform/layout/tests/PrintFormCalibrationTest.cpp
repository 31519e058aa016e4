/*
 * Checks how a sheet lays the scale, printer and logo lines of its calibration file over its form
 * definition, and how it writes them back. The usual path is that files go to disk first,
 * setSFileName then loads definition and calibration in one go, and the checks read definition()
 * and view(). For the way back, values are changed through SheetParts, WritePrivateData runs, and
 * the lines of the file are compared. Report type and client number are shared state that a load
 * consults, so they have to be set before the sheet is created.
 */
#include "PrintFormTestEnv.h"
#include "reportlib/printform/layout/tests/SheetParts.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/ReportTypeSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QImage>

#include <functional>

namespace zarp::printform {
namespace {

using testenv::PrintFormTest;

class PrintFormCalibrationTest : public PrintFormTest {
protected:
    /// A sheet named "probe" whose definition holds the given lines and whose
    /// calibration file probe.kdn holds kdn (no file when kdn is null).
    std::unique_ptr<PrintForm> sheetWith(const std::optional<QStringList>& kdn, const QStringList& definition = {})
    {
        // Null writes nothing and removes nothing: a calibration file already in place stays and
        // is loaded. The round-trip test relies on this.
        if (kdn)
            writeDataFile(QStringLiteral("daten/probe.kdn"), *kdn);
        // NAME= comes first in each definition made here and ties the sheet to daten/probe.kdn;
        // with another name the calibration written above would not be found.
        writeDefinition(QStringLiteral("probe.frm"), QStringList{QStringLiteral("NAME=probe")} + definition);
        auto sheet = std::make_unique<PrintForm>(zarp::platform::Prompter::installed());
        // Setting the file name is what triggers the load, so both files must be on disk before
        // this line.
        sheet->setSFileName(definitionPath(QStringLiteral("probe.frm")));
        return sheet;
    }
    QStringList kdnLines() const
    {
        // A file that cannot be read gives an empty list, so a comparison fails normally instead
        // of reading an empty optional.
        return platform::TextFile::readLines(path(QStringLiteral("daten/probe.kdn"))).value_or(QStringList{});
    }
    void writeLogo(const QString& file)
    {
        // Unequal sides, so that a picture loaded with width and height exchanged would not pass
        // the size check.
        QImage logo(8, 4, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        // A failed ASSERT leaves only this helper; the calling test runs on and fails later at its
        // own checks.
        ASSERT_TRUE(logo.save(file, "PNG"));
    }
};

TEST_F(PrintFormCalibrationTest, WithoutFileTheDefinitionValuesStay)
{
    auto sheet = sheetWith(std::nullopt, {QStringLiteral("PRINTER=1.1,1.2,5,6")});
    EXPECT_EQ(sheet->definition().m_dblUserXFak, 1.0);
    EXPECT_EQ(sheet->definition().m_dblUserYFak, 1.0);
    EXPECT_EQ(sheet->definition().m_nUserXAdd, 0);
    EXPECT_EQ(sheet->definition().m_nUserYAdd, 0);
    EXPECT_FALSE(sheet->definition().m_bLogo);
    EXPECT_FALSE(sheet->definition().m_bZiziLogo);
    EXPECT_FALSE(sheet->definition().m_bPrinterKdn);
    // The printer numbers are split between two parts of the sheet: the X factor is kept in
    // view(), the shifts in definition(). With 1.1,1.2,5,6 the first number is the X factor and
    // the last the Y shift.
    EXPECT_EQ(sheet->view().m_dblPrnXFak, 1.1);
    EXPECT_EQ(sheet->definition().m_dblPrnYAdd, 6);
}

TEST_F(PrintFormCalibrationTest, ScaleLineReadsWithEitherSeparator)
{
    // Both spellings carry the same four numbers in the order X factor, Y factor, X shift, Y
    // shift; the shifts may be negative.
    for (const char* line : {"SCALE=1.02;0.98;3;-2", "SCALE=1.02,0.98,3,-2"}) {
        SCOPED_TRACE(line);
        auto sheet = sheetWith(QStringList{QString::fromLatin1(line)});
        EXPECT_DOUBLE_EQ(sheet->definition().m_dblUserXFak, 1.02);
        EXPECT_DOUBLE_EQ(sheet->definition().m_dblUserYFak, 0.98);
        EXPECT_EQ(sheet->definition().m_nUserXAdd, 3);
        EXPECT_EQ(sheet->definition().m_nUserYAdd, -2);
    }
}

TEST_F(PrintFormCalibrationTest, PrinterLineOfTheCalibrationReplacesTheDefinitionsValues)
{
    auto sheet = sheetWith(QStringList{QStringLiteral("PRINTER=0.9,0.8,-10,20")}, {QStringLiteral("PRINTER=1,1,0,0")});
    EXPECT_TRUE(sheet->definition().m_bPrinterKdn);
    // The flag of the definition's own line stays set although its values lose: 0.9 replaces 1 and
    // -10 replaces 0.
    EXPECT_TRUE(sheet->definition().m_bPrinterDef);
    EXPECT_EQ(sheet->view().m_dblPrnXFak, 0.9);
    EXPECT_EQ(sheet->definition().m_dblPrnXAdd, -10);
}

TEST_F(PrintFormCalibrationTest, LogosLoadFromTheTemplatesFolderOrTheirOwnPath)
{
    writeLogo(path(QStringLiteral("vorlagen/firm.png")));
    // QImage::save does not create folders, so this one has to exist first.
    QDir().mkpath(path(QStringLiteral("logos")));
    writeLogo(path(QStringLiteral("logos/own.png")));
    // LOGO= with a bare name is looked up in vorlagen, while a full path, as in the second sheet,
    // is taken as it is. The coordinates start with X, Y, width and height.
    auto sheet = sheetWith(QStringList{QStringLiteral("LOGO=firm.png"), QStringLiteral("LOGOKOORD=100;200;300;400;9"),
                                       QStringLiteral("LOGO_ZIZI=firm.png"), QStringLiteral("LOGOKOORD_ZIZI=1,2,3,4,5")});
    EXPECT_TRUE(sheet->definition().m_bLogo);
    EXPECT_EQ(sheet->definition().m_picLogo.size(), QSize(8, 4));
    EXPECT_EQ(sheet->definition().m_sngLogoX, 100.0f);
    EXPECT_EQ(sheet->definition().m_sngLogoHeight, 400.0f);
    EXPECT_TRUE(sheet->definition().m_bZiziLogo);
    // Loading also sets a flag in the shared FormSheetState, so its effect reaches beyond this one
    // sheet.
    EXPECT_TRUE(foundation::lib<foundation::FormSheetState>().g_bZiziLogo);
    EXPECT_FALSE(sheet->definition().m_picZiziLogo.isNull());
    EXPECT_EQ(sheet->definition().m_sngZiziWidth, 3.0f);

    auto own = sheetWith(QStringList{QStringLiteral("LOGO=") + path(QStringLiteral("logos/own.png"))});
    EXPECT_FALSE(own->definition().m_picLogo.isNull());
}

TEST_F(PrintFormCalibrationTest, LogoThatCannotBeLoadedStillCountsAsLoaded)
{
    auto sheet = sheetWith(QStringList{QStringLiteral("LOGO=fehlt.png")});
    // The flag does not tell whether there is a picture to draw; only isNull() on the picture
    // does.
    EXPECT_TRUE(sheet->definition().m_bLogo);
    EXPECT_TRUE(sheet->definition().m_picLogo.isNull());
}

TEST_F(PrintFormCalibrationTest, LogoOfTheLorvigTypesNeedsClientTen)
{
    writeLogo(path(QStringLiteral("vorlagen/firm.png")));
    struct Case {
        const char* typ;
        const char* mandant;
        bool logo;
    } cases[] = {{"Lorvig", "7", false}, {"lorvign", "", false}, {"lorvig", "10", true}, {"vda25", "7", true}};
    // The picture file exists in each case, so a missing logo can only come from type and client.
    // The first case, with its capital letter, shows that the type is compared without regard to
    // case; the second, that a longer type name with the same beginning is covered too.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typ) + "/" + c.mandant);
        foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QString::fromLatin1(c.typ);
        model::controlSession().Mandant = QString::fromLatin1(c.mandant);
        auto sheet = sheetWith(QStringList{QStringLiteral("LOGO=firm.png")});
        EXPECT_EQ(sheet->definition().m_bLogo, c.logo);
    }
}

TEST_F(PrintFormCalibrationTest, UnreadableNumberShowsTheErrorAndKeepsWhatWasRead)
{
    testing::TestPrompter prompter;
    // The message appears during the load itself, so its answer has to be queued before sheetWith
    // runs.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Overflow=6"));
    // 99999 is above 32767, the largest 16-bit value, so the third number of SCALE= overflows.
    // Numbers are stored one by one and not rolled back: the PRINTER= line and the factor 1.5
    // stay, while the LOGOKOORD= line after the failure is not read.
    auto sheet = sheetWith(QStringList{QStringLiteral("PRINTER=2,2,0,0"), QStringLiteral("SCALE=1.5;1;99999;0"),
                                       QStringLiteral("LOGOKOORD=1;1;1;1")});
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_TRUE(sheet->definition().m_bPrinterKdn);
    EXPECT_EQ(sheet->definition().m_dblUserXFak, 1.5);  // read before the failing shift
    EXPECT_EQ(sheet->definition().m_sngLogoX, 0.0f);     // never reached
    // The definition reader went on after the calibration.
    EXPECT_EQ(sheet->sFormName(), dataFolder() + QStringLiteral("vorlagen\\"));
}

TEST_F(PrintFormCalibrationTest, WritingKeepsTheLogoLinesAndRoundTrips)
{
    writeLogo(path(QStringLiteral("vorlagen/firm.png")));
    const QStringList original{QStringLiteral("; calibration of the test printer"), QStringLiteral("PRINTER=1,1,0,0"),
                               QStringLiteral("LOGO=firm.png"), QStringLiteral("SCALE=1;1;0;0"),
                               QStringLiteral("LOGOKOORD=100;200;300;400;0"), QStringLiteral("SCALE=1,1,5,5")};
    auto sheet = sheetWith(original);
    EXPECT_EQ(sheet->definition().m_nUserXAdd, 5);  // the last SCALE= line counts
    SheetParts::definition(*sheet).m_dblUserXFak = 1.02;
    SheetParts::definition(*sheet).m_dblUserYFak = 0.98;
    SheetParts::definition(*sheet).m_nUserXAdd = 3;
    SheetParts::definition(*sheet).m_nUserYAdd = -2;
    SheetParts::view(*sheet).m_dblPrnXFak = 1.25;
    ASSERT_TRUE(sheet->WritePrivateData());
    // The new scale takes the place of the first SCALE= line and the second one is dropped. Left
    // in, it would win at the next load, being the last, and bring back the shifts 5,5. The other
    // lines keep their order and text, and PRINTER= is written with commas, SCALE= with
    // semicolons.
    EXPECT_EQ(kdnLines(), (QStringList{QStringLiteral("; calibration of the test printer"), QStringLiteral("PRINTER=1.25,1,0,0"),
                                       QStringLiteral("LOGO=firm.png"), QStringLiteral("SCALE=1.02;0.98;3;-2"),
                                       QStringLiteral("LOGOKOORD=100;200;300;400;0")}));

    PrintForm::ResetFormGeometrien();
    // Passing null keeps the file that WritePrivateData has just written, so these values come
    // from it.
    auto again = sheetWith(std::nullopt);
    EXPECT_DOUBLE_EQ(again->definition().m_dblUserXFak, 1.02);
    EXPECT_DOUBLE_EQ(again->definition().m_dblUserYFak, 0.98);
    EXPECT_EQ(again->definition().m_nUserXAdd, 3);
    EXPECT_EQ(again->definition().m_nUserYAdd, -2);
    EXPECT_EQ(again->view().m_dblPrnXFak, 1.25);
    EXPECT_TRUE(again->definition().m_bLogo);
    EXPECT_FALSE(again->definition().m_picLogo.isNull());
    EXPECT_EQ(again->definition().m_sngLogoWidth, 300.0f);
}

// Sheets keep the split lines of their definition and calibration files
// between loads: a file changed since (edited in place in the same size, or
// saved anew) is read again, and a file gone is not served.
TEST_F(PrintFormCalibrationTest, ChangedDefinitionAndCalibrationFilesAreReadAgain)
{
    const QString frm = path(QStringLiteral("daten/probe.frm"));
    const QString kdn = path(QStringLiteral("daten/probe.kdn"));
    // Replaces text in a file by text of the same length, in place; its
    // time moves on by a second, as a later edit sets it.
    const auto editInPlace = [](const QString& file, const QByteArray& from, const QByteArray& to) {
        // With equal lengths the file size cannot give the edit away.
        ASSERT_EQ(from.size(), to.size());
        // Taken before the file is opened for writing, because the write itself changes the time.
        const QDateTime before = QFileInfo(file).lastModified();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 at = f.readAll().indexOf(from);
        ASSERT_GE(at, 0);
        // readAll has left the position at the end of the file; without the seek the new text
        // would be appended.
        ASSERT_TRUE(f.seek(at));
        f.write(to);
        // Buffered bytes must reach the file before its time is set, or a later write would
        // replace that time.
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime));
    };
    const auto load = [&] {
        PrintForm::ResetFormGeometrien();
        auto sheet = std::make_unique<PrintForm>(zarp::platform::Prompter::installed());
        sheet->setSFileName(definitionPath(QStringLiteral("probe.frm")));
        return sheet;
    };
    writeDefinition(QStringLiteral("probe.frm"), {QStringLiteral("NAME=probe"), QStringLiteral("TITEL=one"), QStringLiteral("POS=a,,1,2,3")});
    writeDataFile(QStringLiteral("daten/probe.kdn"), {QStringLiteral("SCALE=1;1;1;0")});
    // The cases build on each other: each starts from the files the one before left, so their
    // order matters. For example, "1;0" first occurs at the end of "SCALE=1;1;1;0", the edit gives
    // "SCALE=1;1;7;0", and the X shift stays 7 until the calibration is saved anew with 42.
    // Removing the file brings back the default 0.
    const struct {
        const char* name;
        std::function<void()> change;
        QString title, symbol;
        int16_t xAdd;
    } cases[] = {
        {"unchanged", [] {}, QStringLiteral("one"), QStringLiteral("a"), 1},
        {"definition edited in place", [&] { editInPlace(frm, "TITEL=one", "TITEL=two"); }, QStringLiteral("two"), QStringLiteral("a"), 1},
        {"definition column edited in place", [&] { editInPlace(frm, "POS=a", "POS=b"); }, QStringLiteral("two"), QStringLiteral("b"), 1},
        {"calibration edited in place", [&] { editInPlace(kdn, "1;0", "7;0"); }, QStringLiteral("two"), QStringLiteral("b"), 7},
        {"definition saved anew",
         [&] {
             writeDefinition(QStringLiteral("probe.frm"),
                             {QStringLiteral("NAME=probe"), QStringLiteral("TITEL=three"), QStringLiteral("POS=cc,,1,2,3")});
         },
         QStringLiteral("three"), QStringLiteral("cc"), 7},
        {"calibration saved anew", [&] { writeDataFile(QStringLiteral("daten/probe.kdn"), {QStringLiteral("SCALE=1;1;42;0")}); },
         QStringLiteral("three"), QStringLiteral("cc"), 42},
        {"calibration removed", [&] { ASSERT_TRUE(QFile::remove(kdn)); }, QStringLiteral("three"), QStringLiteral("cc"), 0},
        {"calibration back", [&] { writeDataFile(QStringLiteral("daten/probe.kdn"), {QStringLiteral("SCALE=1;1;5;0")}); },
         QStringLiteral("three"), QStringLiteral("cc"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const auto sheet = load();
        EXPECT_EQ(sheet->Titel(), c.title);
        // Stops the test here on a wrong count, since the next line reads element 0.
        ASSERT_EQ(sheet->definition().m_nAnzPos, 1);
        EXPECT_EQ(sheet->definition().m_aPos[0]->sSym, c.symbol);
        EXPECT_EQ(sheet->definition().m_nUserXAdd, c.xAdd);
    }

    // A definition that is gone is not served from what was read.
    ASSERT_TRUE(QFile::remove(frm));
    // A missing definition is an error, unlike a missing calibration, which merely leaves the
    // defaults.
    EXPECT_THROW(load(), vb::VbError);
}

TEST_F(PrintFormCalibrationTest, SheetWithoutPrinterLineWritesNone)
{
    auto sheet = sheetWith(std::nullopt, {QStringLiteral("PRINTER=1.5,1.5,0,0")});
    ASSERT_TRUE(sheet->WritePrivateData());
    // The definition's 1.5 factors are not copied into the calibration; the new file holds just
    // the neutral scale.
    EXPECT_EQ(kdnLines(), QStringList{QStringLiteral("SCALE=1;1;0;0")});
}

TEST_F(PrintFormCalibrationTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    auto sheet = sheetWith(QStringList{QStringLiteral("SCALE=1;1;0;0")});
    // The calibration file's place is taken by a folder: nothing can be written there.
    QFile::remove(path(QStringLiteral("daten/probe.kdn")));
    // Done after the load, so that only the write meets the folder.
    QDir().mkpath(path(QStringLiteral("daten/probe.kdn")));
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("The calibration file could not be written:"));
    EXPECT_FALSE(sheet->WritePrivateData());
    EXPECT_TRUE(prompter.allAnswered());
    // The writer must not clear away what blocks its path.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("daten/probe.kdn"))).isDir());
}

TEST_F(PrintFormCalibrationTest, NameThatLeavesTheDataFolderIsNoCalibration)
{
    PrintForm sheet{zarp::platform::Prompter::installed()};
    // The calibration path is derived from the sheet's name. For a name that climbs out of the
    // folder there is no path: reading leaves the factor at 1, writing reports a message and
    // returns false.
    sheet.setSName(QStringLiteral("../../etc/probe"));
    EXPECT_FALSE(sheet.calibrationPath().has_value());
    sheet.ReadPrivateData(sheet.sName());
    EXPECT_EQ(sheet.definition().m_dblUserXFak, 1.0);
    testing::TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("could not be written"));
    EXPECT_FALSE(sheet.WritePrivateData());
}

}  // namespace
}  // namespace zarp::printform
