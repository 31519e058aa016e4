// The IQS import as the mask's IQS command reaches it: the mapping rows
// through IQS_Daten_Event, the dialog's choice, an archive unpacked first.
#include "ControlTestEnv.h"

#include "reportlib/formats/iqs/tests/IqsImportRows.h"

#include "platform/testsupport/TestPrompter.h"
#include "platform/zip/ZipArchive.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/formats/iqs/frmIQS_ImportExport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QDir>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using namespace zarp::iqs::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

// Brings a control to the state in which the mask's IQS command can run: an English sample loaded
// and checked, the mapping rows handed over and the dialog answered by a callback. The tests then
// vary the file they give to import() and look at the report it leaves behind.
class IqsImportCommand : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;

    void SetUp() override
    {
        ControlTest::SetUp();
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        c->Clear();
        // The English type: the dialog offers all its part reports, where the
        // German one leaves out those the import fills by their names.
        c->Set_Language_Event(QStringLiteral("eng"));
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25eng_bearing_housing.bfr"))));
        c->DoPruef();
        // This has to come before the mapping rows. A later call leaves the control without a
        // mapping table, which WithoutAMappingTableNothingIsImported relies on.
        c->setUnixMode(true);
        for (const char* line : kMapping)
            c->IQS_Daten_Event(QString::fromUtf8(line));
        // The callback runs in place of the dialog and sets the result and the choice itself, so
        // no window waits for a user. The index is one below the part report's number: 1 picks
        // part report 2.
        iqs::frmIQS_ImportExport::setShower([](iqs::frmIQS_ImportExport& d) {
            d.m_iResult = 1;
            d.chooseTeilBericht(1);  // "Dimensions", part report 2
        });
    }
    void TearDown() override
    {
        // The callback belongs to the dialog class and not to one dialog object, so it would still
        // answer dialogs in later tests if it were left set.
        iqs::frmIQS_ImportExport::setShower({});
        c.reset();
        ControlTest::TearDown();
    }
    // Fetched from the control at each call, not kept, so the checks after an import read the
    // report the control holds then. A report must be open.
    model::Zarp* zarp() const { return c->bericht()->zrpZarp().get(); }
    model::TeilBericht* part(int16_t n) const { return zarp()->teilBericht(n); }
    QString write(const QString& name, const QString& text, const char* encoding = "latin1")
    {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Exactly "utf8" selects UTF-8; other encoding names fall through to Latin-1. The file is
        // closed when f goes out of scope, so the import finds it complete.
        f.write(QByteArray(encoding) == "utf8" ? text.toUtf8() : text.toLatin1());
        return file;
    }
    /// Runs the mask's IQS command on file; `messages` are the texts told, in order.
    void import(const QString& file, const QStringList& messages)
    {
        // The command itself carries no file name (its argument list is empty), so the path has to
        // be in the dialog memory before the event is raised.
        foundation::lib<foundation::DialogMemory>().IqsImportPfad = file;
        TestPrompter prompter;
        for (const QString& m : messages)
            prompter.answerMessage(Answer::Ok, m);
        com::Args none;
        c->maskEvent(QStringLiteral("IqsImportExport"), none);
        // Catches the opposite case to a surprise message: an expected text that was not told.
        EXPECT_TRUE(prompter.allAnswered());
    }
    QString cell(int16_t t, int16_t row, const char* sym) const { return part(t)->GetSymString(row, QString::fromLatin1(sym)); }
};

}  // namespace

// The command hands the file to the import with the part report chosen in
// the dialog; formats/iqs/tests hold what the import makes of a file.
TEST_F(IqsImportCommand, TheFileGoesIntoThePartReportChosenInTheDialog)
{
    // The quotes around EMPB-7 are part of the file text but not of the value expected in l_b_nr.
    // The single MERKMAL block has to give exactly one row.
    const QString xml = QStringLiteral("<IQS_EXPORT>\n") + element(QStringLiteral("BERICHT_NR"), QStringLiteral("'EMPB-7'"))
                        + QStringLiteral("<MERKMAL>\n") + element(QStringLiteral("POS"), QStringLiteral("10")) + QStringLiteral("</MERKMAL>\n")
                        + QStringLiteral("</IQS_EXPORT>\n");
    import(write(QStringLiteral("bericht.xml"), xml), {QStringLiteral("Data imported successfully.")});
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_b_nr")), QStringLiteral("EMPB-7"));
    ASSERT_EQ(part(2)->anzmerk(), 1);
    EXPECT_EQ(cell(2, 1, "pos"), QStringLiteral("10"));
    // The sample's own values are gone: a new report.
    EXPECT_TRUE(zarp()->VariSym(QStringLiteral("l_kunde")).isEmpty());
    // Part report 1 was not chosen, so it must end up without rows.
    EXPECT_EQ(part(1)->anzmerk(), 0);
}

TEST_F(IqsImportCommand, TheDrawingsAndCalibrationFilesOfAnArchiveBecomeAttachments)
{
    QDir().mkpath(path(QStringLiteral("src")));
    // QMap iterates in key order, so the archive is filled as auftrag.xml, lehre.cal, notiz.txt,
    // welle.IGS. The text file is the counter-example that must not become an attachment, and the
    // capital IGS checks that such an ending is accepted.
    const QMap<QString, QByteArray> files{{QStringLiteral("auftrag.xml"), (QStringLiteral("<IQS_EXPORT>\n") + element(QStringLiteral("BERICHT_NR"), QStringLiteral("'Z'")) + QStringLiteral("</IQS_EXPORT>\n")).toLatin1()},
                                          {QStringLiteral("lehre.cal"), "CAL"},
                                          {QStringLiteral("welle.IGS"), "IGES"},
                                          {QStringLiteral("notiz.txt"), "TXT"}};
    platform::zip::ZipArchive zip;
    zip.createArchive(path(QStringLiteral("iqs.zip")));
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile f(path(QStringLiteral("src/") + it.key()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
        // addFile gets the file by its name, so the buffered bytes have to be on disk first.
        f.close();
        zip.addFile(f.fileName(), QString());
    }
    zip.closeArchive();
    // The kept copies go below the test's own data folder.
    foundation::lib<foundation::LibraryPaths>().DatenPfad = path(QStringLiteral("data/"));
    import(path(QStringLiteral("iqs.zip")), {QStringLiteral("Data imported successfully.")});

    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_b_nr")), QStringLiteral("Z"));
    const model::OLEClass& ole = c->bericht()->ole();
    // Four files went in; without the order file and the text file two attachments remain. OLEItem
    // counts from 1.
    ASSERT_EQ(ole.Count(), 2);
    QStringList names;
    for (int i = 1; i <= ole.Count(); ++i) {
        EXPECT_TRUE(QFileInfo::exists(ole.OLEItem(i))) << ole.OLEItem(i).toStdString();
        EXPECT_TRUE(ole.OLEItem(i).startsWith(path(QStringLiteral("data/iqsanlagen/")))) << ole.OLEItem(i).toStdString();
        names << QFileInfo(ole.OLEItem(i)).fileName();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("lehre.cal"), QStringLiteral("welle.IGS")}));
}

TEST_F(IqsImportCommand, WithoutAMappingTableNothingIsImported)
{
    // SetUp has already handed over the mapping rows; this second call takes them away again, and
    // the command answers with the message below.
    c->setUnixMode(true);
    const QString before = zarp()->VariSym(QStringLiteral("l_b_nr"));
    import(write(QStringLiteral("x.xml"), QStringLiteral("<IQS_EXPORT>\n</IQS_EXPORT>\n")), {QStringLiteral("No IQS mapping table")});
    EXPECT_EQ(zarp()->VariSym(QStringLiteral("l_b_nr")), before);
}
