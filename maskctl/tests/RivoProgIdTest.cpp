// The transfer-file control as a host uses it: made by ProgID from the
// built library, placed in a window, driven late-bound by name; the user
// clicks its buttons and lists, and the host sees the control's events.
#include "HostedControlTest.h"

#include "platform/com/ComError.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

using zarp::com::Args;
using zarp::com::MemberKind;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

// A named namespace: the test files are compiled as one unit.
namespace rivo_tests {

constexpr MemberKind Method = MemberKind::Method;

/// A transfer-file control made by ProgID in a shown window, its browser
/// starting in the test's own folder "files" (the remembered folder).
class RivoByProgId : public maskctl_testenv::HostedControlTest {
protected:
    void SetUp() override
    {
        HostedControlTest::SetUp();
        QDir().mkpath(files());
        for (const char* name : {"a.hxp", "b.HXP", "c.txt", "d.xls", "e.xlsx", "g"})
            writeBytes(QDir(files()).filePath(QString::fromLatin1(name)), "x");
        QDir().mkpath(QDir(files()).filePath(QStringLiteral("sub")));
        QDir().mkpath(path(QStringLiteral("state")));
        rememberFolder(files());
    }
    /// The control in a new window of the host's.
    void create()
    {
        window = std::make_unique<QWidget>();
        window->resize(760, 520);
        ASSERT_NO_FATAL_FAILURE(createControl(QStringLiteral("HxMenue.Rivo"), QSize(760, 520)));
        window->show();
    }
    QString files() const { return path(QStringLiteral("files")); }
    QString hxpmv() const { return path(QStringLiteral("state/hxpmv")); }
    void rememberFolder(const QString& folder)
    {
        QByteArray bytes("\xFF\xFE");
        const QString line = folder + QStringLiteral("\r\n");
        bytes.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
        writeBytes(hxpmv(), bytes);
    }

    bool shown(const char* name) const { return part(name)->isVisibleTo(window.get()); }
    QStringList listed(const char* list) const
    {
        QStringList out;
        auto* l = part<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    void clickButton(const char* name)
    {
        QTest::mouseClick(part<QPushButton>(name), Qt::LeftButton);
        QApplication::processEvents();
    }
    void doubleClick(const char* list, const QString& item)
    {
        auto* l = part<QListWidget>(list);
        const auto found = l->findItems(item, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << item.toStdString();
        const QPoint at = l->visualItemRect(found.first()).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
};

TEST_F(RivoByProgId, MembersAndEventsCarryTheirDispatchIdentifiers)
{
    create();
    const std::pair<const char16_t*, int32_t> members[] = {
        {u"SetLanguage", 0x6003003A}, {u"Import_File_Event", 0x6003003B}, {u"Import_XML_File_Event", 0x6003003C},
        {u"Create_XMLExport_File_Event", 0x60030040}, {u"Create_Export_File_Event", 0x60030041}, {u"ShellWait", 0x60030046},
        {u"File_Save_Event", 0x60030047}, {u"File_Data_Transfer_Event", 0x60030048}, {u"TransMode", 0x68030039},
        {u"FestePosi", 0x68030038}, {u"FestePosiSym", 0x68030037}, {u"ScrollPosi", 0x68030036}, {u"ScrollPosiSym", 0x68030035},
        {u"AddData", 0x6003004A}, {u"User", 0x68030034}, {u"Pass", 0x68030033}, {u"Server", 0x68030032}, {u"Mode", 0x68030031},
        {u"Work", 0x60030057}, {u"AddProto", 0x60030060}, {u"UserControl_Terminate", 0x60030062},
    };
    for (const auto& [name, id] : members)
        EXPECT_EQ(control->dispIdOf(name), id) << QString::fromUtf16(name).toStdString();
    QStringList eventNames;
    for (const auto& e : control->classInfo().table->events())
        eventNames << QStringLiteral("%1=%2").arg(e.name).arg(e.dispId);
    EXPECT_EQ(eventNames.join(u' ').toStdString(), "SendData=1 ende=2 VarKommand=3 SendFileName=4 SendLineal=5");
    // The properties have no reading side.
    Args none;
    EXPECT_NE(control->tryInvoke(0x68030031, MemberKind::PropertyGet, none), zarp::com::hr::S_OK);
}

TEST_F(RivoByProgId, EachModeShowsItsParts)
{
    // Modes set in order; what the surface shows after the last one.
    struct Case {
        std::vector<int16_t> modes;
        bool frmWrite, btnSave, btnRead, frame, btnCancel, lblPrg, prgBar, txtWrite;
    };
    const Case cases[] = {
        {{0}, false, false, true, true, true, false, false, true},
        {{1}, true, true, false, true, true, false, false, true},
        {{2}, true, true, false, true, true, false, false, true},
        {{3}, false, false, false, false, false, true, true, true},
        {{4}, false, false, false, false, false, false, false, true},
        {{-1}, false, false, true, true, true, false, false, true},
        {{1, 12}, true, true, false, true, true, false, false, true},
        {{1, 11}, true, true, false, true, true, false, false, false},
        // Read mode brings back its button only; the bar stays.
        {{3, 0}, false, false, true, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        create();
        std::string label;
        for (int16_t m : c.modes) {
            let(u"Mode", Variant(m));
            label += std::to_string(m) + " ";
        }
        QApplication::processEvents();
        EXPECT_EQ(shown("frmWrite"), c.frmWrite) << label;
        EXPECT_EQ(shown("btnSave"), c.btnSave) << label;
        EXPECT_EQ(shown("btnRead"), c.btnRead) << label;
        EXPECT_EQ(shown("Frame1"), c.frame) << label;
        EXPECT_EQ(shown("btnCancel"), c.btnCancel) << label;
        EXPECT_EQ(shown("lblPrg"), c.lblPrg) << label;
        EXPECT_EQ(shown("prgBar"), c.prgBar) << label;
        EXPECT_EQ(part("txtWrite")->isVisible(), c.txtWrite && c.frame) << label;
        control.reset();
    }
}

TEST_F(RivoByProgId, TransferDisplayCentresItsFixedLabelAboveTheBar)
{
    create();
    let(u"Mode", Variant(int16_t(3)));
    auto* label = part<QLabel>("lblPrg");
    auto* bar = part("prgBar");
    EXPECT_EQ(label->text().toStdString(), "Datei wird übetragen");
    EXPECT_NEAR(label->x() + bar->width() / 2, surface->width() / 2, 2);
    EXPECT_NEAR(label->y(), surface->height() / 2, 2);
    EXPECT_EQ(bar->x(), label->x());
    EXPECT_GT(bar->y(), label->y());
}

TEST_F(RivoByProgId, WriteModeProposesTheFirstFreeName)
{
    const QDate today = QDate::currentDate();
    writeBytes(QDir(files()).filePath(QStringLiteral("Exp_1_%1.hxp").arg(today.toString(u"MM-dd-yyyy"))), "x");
    create();
    let(u"Mode", Variant(int16_t(1)));
    EXPECT_EQ(part<QLineEdit>("txtWrite")->text(), QStringLiteral("Exp_2_%1.hxp").arg(today.toString(u"MM-dd-yyyy")));
    let(u"Mode", Variant(int16_t(2)));
    EXPECT_EQ(part<QLineEdit>("txtWrite")->text(), QStringLiteral("1%1%2.hxp").arg(today.toString(u"ddMM")).arg(today.year() % 100, 2, 10, QLatin1Char('0')));
}

TEST_F(RivoByProgId, SpaceRequiredCountsTheBytesOfTheFile)
{
    create();
    let(u"Mode", Variant(int16_t(1)));
    // Byte order mark, two bytes per character and CR LF: 204002 bytes.
    const QString line(100, u'x');
    for (int i = 0; i < 1000; ++i)
        call(u"AddData", {Variant(line)});
    EXPECT_EQ(part<QLineEdit>("txtPlatz")->text().toStdString(), " 200");
    call(u"AddData", {Variant(QString())});
    EXPECT_EQ(part<QLineEdit>("txtPlatz")->text().toStdString(), " 200");
}

TEST_F(RivoByProgId, ProtocolShowsCollectedLinesOnceAndStartsAnew)
{
    create();
    for (const char* s : {"a", "b", ""})
        call(u"AddProto", {Variant(QString::fromLatin1(s))});
    EXPECT_EQ(part<QTextEdit>("rtfBox")->toPlainText().toStdString(), "a\nb\n");
    EXPECT_TRUE(shown("rtfBox"));
    for (const char* hidden : {"Label1", "lblFiles", "File1", "Dir1", "Drive1"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (const char* s : {"c", ""})
        call(u"AddProto", {Variant(QString::fromLatin1(s))});
    EXPECT_EQ(part<QTextEdit>("rtfBox")->toPlainText().toStdString(), "c\n");
    call(u"AddProto", {Variant(QString())});
    EXPECT_EQ(part<QTextEdit>("rtfBox")->toPlainText().toStdString(), "");
}

TEST_F(RivoByProgId, BrowserStartsInTheRememberedFolderAndListsExchangeFiles)
{
    create();
    EXPECT_EQ(listed("File1"), (QStringList{"a.hxp", "b.HXP"}));
    EXPECT_TRUE(listed("Dir1").contains(QStringLiteral("sub")));
    // Clearing the box shows every file; a folder change brings the pattern back.
    auto* nur = part<QCheckBox>("chkNur");
    QTest::mouseClick(nur, Qt::LeftButton, {}, QPoint(6, nur->height() / 2));
    EXPECT_EQ(listed("File1"), (QStringList{"a.hxp", "b.HXP", "c.txt", "d.xls", "e.xlsx", "g"}));
    writeBytes(QDir(files()).filePath(QStringLiteral("sub/f.hxp")), "x");
    doubleClick("Dir1", QStringLiteral("sub"));
    EXPECT_EQ(listed("File1"), (QStringList{"f.hxp"}));
    EXPECT_FALSE(part<QCheckBox>("chkNur")->isChecked());
    // The folder is remembered for the next control, as UTF-16 with CR LF.
    const QString sub = QDir(files()).filePath(QStringLiteral("sub"));
    const QString line = sub + QStringLiteral("\r\n");
    EXPECT_EQ(bytesOf(hxpmv()), QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(line.utf16()), line.size() * 2));
}

TEST_F(RivoByProgId, ExcelTableModeListsWorkbooks)
{
    create();
    let(u"TransMode", Variant(int16_t(2)));
    EXPECT_EQ(listed("File1"), (QStringList{"d.xls", "e.xlsx"}));
}

TEST_F(RivoByProgId, CancelRaisesEndAndLanguageSetsCaptions)
{
    create();
    call(u"SetLanguage", {Variant(int32_t(1031))});
    EXPECT_EQ(part<QPushButton>("btnCancel")->text().toStdString(), "&Schließen");
    call(u"SetLanguage", {Variant(int32_t(1033))});
    EXPECT_EQ(part<QPushButton>("btnCancel")->text().toStdString(), "&Quit");
    clickButton("btnCancel");
    EXPECT_EQ(events, QStringList{"ende"});
}

TEST_F(RivoByProgId, DoubleClickAndNetworkButtonActOnlyInTheirModes)
{
    create();
    // The double-click reads only in mode 0, the network button acts only
    // in modes 0 and 1.
    TestPrompter prompts;
    let(u"Mode", Variant(int16_t(-1)));
    doubleClick("File1", QStringLiteral("a.hxp"));
    let(u"Mode", Variant(int16_t(2)));
    clickButton("cmdNetzLaufwerk");
    prompts.answerFileDialog(std::nullopt);
    let(u"Mode", Variant(int16_t(1)));
    clickButton("cmdNetzLaufwerk");
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(prompts.lastFileRequest().overwritePrompt);
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
}

QByteArray readBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// An exchange file of lines: byte order mark, UTF-16LE, CR LF.
QByteArray exchangeBytes(const QStringList& lines)
{
    QByteArray out("\xFF\xFE");
    for (const QString& l : lines) {
        const QString line = l + QStringLiteral("\r\n");
        out.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    }
    return out;
}

TEST_F(RivoByProgId, SaveButtonWritesTheAddedLinesAndAFailedSaveHidesTheProgress)
{
    create();
    let(u"Mode", Variant(int16_t(1)));
    for (const char* s : {"Kopf^1", "", "Zeile ä"})
        call(u"AddData", {Variant(QString::fromUtf8(s))});
    QApplication::processEvents();
    const QString target = QDir(files()).filePath(part<QLineEdit>("txtWrite")->text());
    ASSERT_FALSE(QFile::exists(target));
    clickButton("btnSave");
    const QByteArray written = exchangeBytes({QStringLiteral("Kopf^1"), QString(), QStringLiteral("Zeile ä")});
    EXPECT_EQ(readBytes(target), written);
    EXPECT_EQ(events, QStringList{"VarKommand 1"});
    // The progress shows a step per line written and goes two seconds on.
    QApplication::processEvents();
    EXPECT_TRUE(shown("prgBar"));
    EXPECT_TRUE(shown("lblPrg"));
    EXPECT_EQ(part<QProgressBar>("prgBar")->value(), 3);
    QTest::qWait(2300);
    EXPECT_FALSE(shown("prgBar"));
    EXPECT_FALSE(shown("lblPrg"));

    // The same name again replaces the file without a question.
    writeBytes(target, "alt");
    events.clear();
    TestPrompter prompts;
    clickButton("btnSave");
    EXPECT_EQ(readBytes(target), written);
    EXPECT_EQ(events, QStringList{"VarKommand 1"});
    QTest::qWait(2300);

    // A save that fails (a folder of the name) says 1025 and takes the
    // progress display away at once.
    events.clear();
    QDir(files()).mkpath(QStringLiteral("d.hxp/inside"));
    auto* name = part<QLineEdit>("txtWrite");
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("d.hxp"));
    prompts.answerMessage(Answer::Ok, QStringLiteral("Error occurred while writing data"));
    clickButton("btnSave");
    EXPECT_TRUE(prompts.allAnswered());
    QApplication::processEvents();
    EXPECT_FALSE(shown("prgBar"));
    EXPECT_FALSE(shown("lblPrg"));
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
}

TEST_F(RivoByProgId, ReadModeSendsTheLinesOfAFileOnceAndRefusesItThen)
{
    writeBytes(QDir(files()).filePath(QStringLiteral("a.hxp")), exchangeBytes({QStringLiteral("eins"), QStringLiteral("zwei")}));
    create();
    let(u"Mode", Variant(int16_t(0)));
    doubleClick("File1", QStringLiteral("a.hxp"));
    EXPECT_EQ(events, (QStringList{"SendData eins", "SendData zwei", "VarKommand 1"}));
    QApplication::processEvents();
    EXPECT_TRUE(shown("prgBar"));
    EXPECT_EQ(part<QProgressBar>("prgBar")->value(), 2);
    events.clear();
    TestPrompter prompts;
    prompts.answerMessage(Answer::Ok, QStringLiteral("already been transferred"));
    doubleClick("File1", QStringLiteral("a.hxp"));
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
}

TEST_F(RivoByProgId, FtpSettingsTurnReadingIntoAnUploadAndRefuseControlCharacters)
{
    create();
    TestPrompter prompts;
    // A line break in a setting is refused and the old value kept.
    prompts.answerMessage(Answer::Ok);
    let(u"Server", Variant(QStringLiteral("127.0.0.1\r\nQUIT")));
    EXPECT_TRUE(prompts.allAnswered());
    // With user and password the file goes to the server instead of the
    // host; nobody listens on port 1, so the failure is said and nothing raised.
    let(u"Server", Variant(QStringLiteral("127.0.0.1:1")));
    let(u"User", Variant(QStringLiteral("hans")));
    let(u"Pass", Variant(QStringLiteral("geheim")));
    let(u"Mode", Variant(int16_t(0)));
    prompts.answerMessage(Answer::Ok);
    doubleClick("File1", QStringLiteral("a.hxp"));
    for (int i = 0; i < 300 && !prompts.allAnswered(); ++i)
        QTest::qWait(50);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
    QApplication::processEvents();
    EXPECT_FALSE(shown("prgBar"));
    EXPECT_FALSE(shown("lblPrg"));
}

TEST_F(RivoByProgId, TransferLinesAreWrittenToTheNamedExportFile)
{
    create();
    const QString xml = QDir(files()).filePath(QStringLiteral("out.xml"));
    const QString dfq = QDir(files()).filePath(QStringLiteral("out.dfq"));
    // Key lines set the kind only; an empty line is dropped; a key in
    // another spelling is a line like any other.
    for (const char* s : {"FileType=XML", "<a>", "", "x &amp; y & z", "</a>"})
        call(u"File_Data_Transfer_Event", {Variant(QString::fromUtf8(s))});
    // A failed write keeps the lines, so the host can try again.
    TestPrompter prompts;
    prompts.answerMessage(Answer::Ok, QStringLiteral("does not exist")).answerMessage(Answer::Ok, QStringLiteral("Fehler beim Schreiben der Datei"));
    call(u"Create_XMLExport_File_Event", {Variant(QDir(files()).filePath(QStringLiteral("missing/out.xml")))});
    EXPECT_TRUE(prompts.allAnswered());
    call(u"Create_XMLExport_File_Event", {Variant(xml)});
    const QByteArray written = readBytes(xml);
    EXPECT_TRUE(written.contains("<a>x &amp; y &amp; z</a>")) << written.toStdString();
    // Written lines are gone: the next export holds only the new ones.
    for (const char* s : {"fileType=xml", "K1001/1 Welle"})
        call(u"File_Data_Transfer_Event", {Variant(QString::fromUtf8(s))});
    call(u"Create_XMLExport_File_Event", {Variant(dfq)});
    EXPECT_EQ(readBytes(dfq), QByteArray("fileType=xml\r\nK1001/1 Welle\r\n"));
    // Each call closes with ende, the failed one too.
    EXPECT_EQ(events, (QStringList{"ende", "ende", "ende"}));
}

TEST_F(RivoByProgId, XmlImportSendsTheFileInEncodedChunksThenEnds)
{
    create();
    // 4096 bytes: one full chunk of 4095 (5460 characters), one byte left
    // (4 characters and a pad count of 2), then the end.
    QByteArray doc("<a>");
    doc.append(QByteArray(4096 - 7, 'x')).append("</a>");
    const QString good = QDir(files()).filePath(QStringLiteral("g.xml"));
    writeBytes(good, doc);
    call(u"Import_XML_File_Event", {Variant(good)});
    ASSERT_EQ(events.size(), 4) << events.join(u' ').toStdString();
    EXPECT_EQ(events[0].size(), QStringLiteral("SendData ").size() + 5460);
    EXPECT_EQ(events[1].size(), QStringLiteral("SendData ").size() + 4);
    EXPECT_EQ(events[2], QStringLiteral("SendData 2"));
    EXPECT_EQ(events[3], QStringLiteral("ende"));
    // A file declaring a document type is refused: said, nothing raised.
    events.clear();
    const QString dtd = QDir(files()).filePath(QStringLiteral("d.xml"));
    writeBytes(dtd, "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>");
    TestPrompter prompts;
    prompts.answerMessage(Answer::Ok, QStringLiteral("ParseError Line = "));
    call(u"Import_XML_File_Event", {Variant(dtd)});
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
}

// --- the Excel-table import -------------------------------------------------------

/// A folder holding only the workbook of the import example (openpyxl, see
/// the fixtures' make_fixtures.py): B2 1 March 2003, A5 7, C5 "ok", row 6 empty.
class RivoExcelByProgId : public RivoByProgId {
protected:
    void SetUp() override
    {
        RivoByProgId::SetUp();
        QDir().mkpath(books());
        QFile::copy(QStringLiteral(TRANSFER_FIXTURES "/w.xlsx"), QDir(books()).filePath(QStringLiteral("w.xlsx")));
        rememberFolder(books());
    }
    QString books() const { return path(QStringLiteral("books")); }
    /// TransMode 2 with the example's cells, May 2003 chosen in the lists.
    void prepare()
    {
        create();
        let(u"TransMode", Variant(int16_t(2)));
        let(u"FestePosi", Variant(QStringLiteral("M^J^N^DB2^")));
        let(u"FestePosiSym", Variant(QStringLiteral("A^B^")));
        let(u"ScrollPosi", Variant(QStringLiteral("XA5^XC^")));
        let(u"ScrollPosiSym", Variant(QStringLiteral("C^D^")));
        emit part<QComboBox>("comMonat")->activated(4);
        emit part<QComboBox>("comJahr")->activated(13);
    }
};

TEST_F(RivoExcelByProgId, TransModeTwoOffersMonthAndYear)
{
    create();
    let(u"TransMode", Variant(int16_t(2)));
    EXPECT_TRUE(shown("lblMonat"));
    EXPECT_EQ(part<QLabel>("lblMonat")->text().toStdString(), "Accept month/year");
    EXPECT_FALSE(shown("chkNur"));
    auto* months = part<QComboBox>("comMonat");
    auto* years = part<QComboBox>("comJahr");
    ASSERT_EQ(months->count(), 12);
    EXPECT_EQ(months->itemText(4).toStdString(), "May");
    ASSERT_EQ(years->count(), 100);
    EXPECT_EQ(years->itemText(0).toStdString(), "1990");
    EXPECT_EQ(years->itemText(99).toStdString(), "2089");
    const QDate today = QDate::currentDate();
    EXPECT_EQ(months->currentIndex(), today.month() - 1);
    EXPECT_EQ(years->currentIndex(), today.year() - 1990);
    // Set again, the lists hold their entries twice.
    let(u"TransMode", Variant(int16_t(2)));
    EXPECT_EQ(months->count(), 24);
    EXPECT_EQ(years->count(), 200);
    EXPECT_EQ(months->currentIndex(), today.month() - 1);
}

TEST_F(RivoExcelByProgId, EachButtonReadsTheWorkbooksOfTheList)
{
    // The read button in a read mode, the save button in a write mode.
    for (const auto& [mode, button] : {std::pair{int16_t(0), "btnRead"}, std::pair{int16_t(1), "btnSave"}}) {
        SCOPED_TRACE(button);
        events.clear();
        prepare();
        let(u"Mode", Variant(mode));
        clickButton(button);
        EXPECT_EQ(events, (QStringList{"SendLineal A^B^C^D^", "SendData 5^13^w.xlsx^01.03.03^7^ok^", "SendData 5^13^w.xlsx^01.03.03^^^",
                                       "VarKommand 45"}));
        EXPECT_TRUE(shown("lblFertig"));
        EXPECT_EQ(part<QLabel>("lblFertig")->text().toStdString(), "Number of files imported: 1");
        EXPECT_FALSE(shown("Frame1"));
        EXPECT_FALSE(part(button)->isEnabled());
        EXPECT_FALSE(part("btnCancel")->isEnabled());
        control.reset();
    }
}

TEST_F(RivoExcelByProgId, AnEntryOfTheRepeatedListsMeansItsMonthAndYear)
{
    prepare();
    let(u"TransMode", Variant(int16_t(2)));
    // May and 2003 of the second round.
    emit part<QComboBox>("comMonat")->activated(12 + 4);
    emit part<QComboBox>("comJahr")->activated(100 + 13);
    let(u"Mode", Variant(int16_t(0)));
    clickButton("btnRead");
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events[1].toStdString(), "SendData 5^13^w.xlsx^01.03.03^7^ok^");
}

TEST_F(RivoExcelByProgId, NetworkButtonReadsOneWorkbookUnderItsFullPath)
{
    prepare();
    let(u"Mode", Variant(int16_t(0)));
    const QString book = QDir(books()).filePath(QStringLiteral("w.xlsx"));
    TestPrompter prompts;
    prompts.answerFileDialog(zarp::platform::Prompter::FileResult{{book}, 1});
    clickButton("cmdNetzLaufwerk");
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(events, (QStringList{"SendLineal A^B^C^D^", QStringLiteral("SendData 5^13^%1^01.03.03^7^ok^").arg(book),
                                   QStringLiteral("SendData 5^13^%1^01.03.03^^^").arg(book), "VarKommand 45"}));
    EXPECT_EQ(part<QLabel>("lblFertig")->text().toStdString(), "Number of files imported: 1");
}

TEST_F(RivoExcelByProgId, OnlyTheSelectedWorkbookAfterModeElevenAndNoneInAnEmptyFolder)
{
    writeBytes(QDir(books()).filePath(QStringLiteral("other.xlsx")), "not a workbook");
    prepare();
    let(u"Mode", Variant(int16_t(0)));
    let(u"Mode", Variant(int16_t(11)));
    // Nothing selected: nothing read, the run still ends.
    clickButton("btnRead");
    EXPECT_EQ(events, (QStringList{"SendLineal A^B^C^D^", "VarKommand 45"}));
    EXPECT_EQ(part<QLabel>("lblFertig")->text().toStdString(), "Number of files imported: 0");
    control.reset();

    // A damaged workbook is counted but sends nothing.
    events.clear();
    prepare();
    clickButton("btnRead");
    EXPECT_EQ(events.size(), 4) << events.join(u' ').toStdString();
    EXPECT_EQ(part<QLabel>("lblFertig")->text().toStdString(), "Number of files imported: 2");
    control.reset();

    // An empty list is said and starts nothing.
    events.clear();
    const QString empty = path(QStringLiteral("empty"));
    QDir().mkpath(empty);
    rememberFolder(empty);
    prepare();
    TestPrompter prompts;
    prompts.answerMessage(Answer::Ok, QStringLiteral("No Excel Sheets found"));
    clickButton("btnRead");
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
    EXPECT_TRUE(shown("Frame1"));
}

// --- starting programs and the converter run ------------------------------------

/// Stub programs written into the test's folder: each records its arguments,
/// one line each, in "args" beside it.
class RivoProgramsByProgId : public RivoByProgId {
protected:
    QString script(const char* name, const QByteArray& body)
    {
        const QString file = path(QString::fromLatin1(name));
        writeBytes(file, "#!/bin/sh\nhere=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" >> \"$here/args\"\n" + body);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
    QString recorded() const { return QString::fromUtf8(bytesOf(path(QStringLiteral("args")))); }
    void transfer(const QStringList& lines)
    {
        for (const QString& line : lines)
            call(u"File_Data_Transfer_Event", {Variant(line)});
    }
};

TEST_F(RivoProgramsByProgId, ShellWaitRunsTheProgramWithoutAShell)
{
    create();
    const QString rec = script("rec", "exit 3\n");
    // Quotes group, and nothing else of a shell line means anything.
    const Variant result = call(u"ShellWait", {Variant(rec + QStringLiteral(" a \"b c\" $HOME x|y >out ;true"))});
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(recorded().toStdString(), "a\nb c\n$HOME\nx|y\n>out\n;true\n");
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("out"))));
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
}

TEST_F(RivoProgramsByProgId, AProgramThatCannotStartIsSaidAtOnce)
{
    create();
    writeBytes(path(QStringLiteral("plain")), "not a program");
    TestPrompter prompts;
    // A missing program, a file that is no program, no program at all.
    for (const QString& line : {path(QStringLiteral("missing")) + QStringLiteral(" a"), path(QStringLiteral("plain")), QString()}) {
        SCOPED_TRACE(line.toStdString());
        prompts.answerMessage(Answer::Ok, QStringLiteral("could not be started"));
        EXPECT_TRUE(call(u"ShellWait", {Variant(line)}).isEmpty());
        EXPECT_TRUE(prompts.allAnswered());
    }
    // The converter run says it too and ends with no result sent.
    transfer({QStringLiteral("<a/>")});
    prompts.answerMessage(Answer::Ok, QStringLiteral("could not be started"));
    const QString xml = path(QStringLiteral("out/a.xml"));
    call(u"File_Save_Event", {Variant(path(QStringLiteral("missing")) + QStringLiteral(" RL2 ") + xml)});
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(bytesOf(xml), QByteArray("<a/>\r\n"));
    EXPECT_EQ(events, QStringList{"VarKommand 3"});
}

TEST_F(RivoProgramsByProgId, ConverterRunSendsItsResultBetweenTwoAndThree)
{
    create();
    // The converter gives its input back as its result, with a last line
    // that has no line end.
    const QString conv = script("conv", "d=$(dirname \"$2\")\nmkdir -p \"$d/XMLDST\"\n"
                                        "{ cat \"$2\"; printf 'end'; } > \"$d/XMLDST/$(basename \"$2\")\"\n");
    transfer({QStringLiteral("FileType=XML"), QStringLiteral("<a>"), QStringLiteral("Maß ä"), QStringLiteral("</a>")});
    const QString xml = path(QStringLiteral("out/a.xml"));
    const QString line = conv + QStringLiteral(" RL2 ") + xml + QStringLiteral(" --fast");
    call(u"File_Save_Event", {Variant(line)});
    // The folder was made, the lines written in the ANSI code page.
    EXPECT_EQ(bytesOf(xml), QByteArray("<a>\r\nMa\xDF \xE4\r\n</a>\r\n"));
    // The line runs as it was given.
    EXPECT_EQ(recorded(), QStringLiteral("RL2\n%1\n--fast\n").arg(xml));
    EXPECT_EQ(events, (QStringList{"VarKommand 2", "SendData <a>", QStringLiteral("SendData Maß ä"), "SendData </a>", "SendData end",
                                   "VarKommand 3"}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out/XMLDST/a.xml"))));
    EXPECT_EQ(part<QLabel>("lblPrg")->text().toStdString(), "Warten");
    EXPECT_FALSE(shown("prgBar"));

    // The lines went into that run; a run without a new result hears only the end.
    events.clear();
    QFile::remove(path(QStringLiteral("args")));
    const QString idle = script("idle", "");
    call(u"File_Save_Event", {Variant(idle + QStringLiteral(" RL2 ") + xml)});
    EXPECT_EQ(bytesOf(xml), QByteArray());
    EXPECT_EQ(events, QStringList{"VarKommand 3"});
}

TEST_F(RivoProgramsByProgId, ConverterRunRefusesACommandLineWithoutItsXmlPath)
{
    create();
    const struct {
        const char* name;
        QString line;
        const char* said;
    } cases[] = {
        {"empty", QString(), "Kein XML-Dateipfad gefunden: "},
        {"no RL2", QStringLiteral("conv rl2 /x/a.xml"), "Kein XML-Dateipfad gefunden: conv rl2 /x/a.xml"},
        {"capital extension", QStringLiteral("conv RL2 /x/a.XML"), "Kein XML-Dateiformat angegeben: /x/a.XML"},
        {"no folder", QStringLiteral("conv RL2 a.xml"), "Fehler beim öffnen der Datei: a.xml"},
        {"folder two levels missing", QStringLiteral("conv RL2 ") + path(QStringLiteral("m/n/a.xml")), "Fehler beim öffnen der Datei: "},
    };
    transfer({QStringLiteral("kept")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompter prompts;
        prompts.answerMessage(Answer::Ok, QString::fromUtf8(c.said));
        call(u"File_Save_Event", {Variant(c.line)});
        EXPECT_TRUE(prompts.allAnswered());
    }
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
    // Nothing ran, so the line is still there for the next run.
    const QString idle = script("idle", "");
    const QString xml = path(QStringLiteral("a.xml"));
    call(u"File_Save_Event", {Variant(idle + QStringLiteral(" RL2 ") + xml)});
    EXPECT_EQ(bytesOf(xml), QByteArray("kept\r\n"));
}

TEST_F(RivoProgramsByProgId, ASecondCallWhileAProgramRunsIsRefused)
{
    create();
    // Runs until the test lets it end (bounded, so that a failing test ends too).
    const QString hold = script("hold", "i=0\nwhile [ ! -e \"$here/go\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n");
    transfer({QStringLiteral("first")});
    const QString first = path(QStringLiteral("a.xml")), second = path(QStringLiteral("b.xml"));
    TestPrompter prompts;
    prompts.answerMessage(Answer::Ok, QStringLiteral("still running")).answerMessage(Answer::Ok, QStringLiteral("still running"));
    bool tried = false;
    QTimer::singleShot(0, [&] {
        // The host calls again from its message loop while the first waits.
        transfer({QStringLiteral("second")});
        call(u"File_Save_Event", {Variant(hold + QStringLiteral(" RL2 ") + second)});
        call(u"ShellWait", {Variant(hold)});
        tried = true;
        writeBytes(path(QStringLiteral("go")), "");
    });
    call(u"File_Save_Event", {Variant(hold + QStringLiteral(" RL2 ") + first)});
    EXPECT_TRUE(tried);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(recorded(), QStringLiteral("RL2\n%1\n").arg(first));
    EXPECT_EQ(bytesOf(first), QByteArray("first\r\n"));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(events, QStringList{"VarKommand 3"});
    // Once it has ended, the refused line is still there and a new call runs.
    QFile::remove(path(QStringLiteral("args")));
    call(u"File_Save_Event", {Variant(hold + QStringLiteral(" RL2 ") + second)});
    EXPECT_EQ(bytesOf(second), QByteArray("second\r\n"));
    EXPECT_EQ(recorded(), QStringLiteral("RL2\n%1\n").arg(second));
}

TEST_F(RivoProgramsByProgId, TheHostMayReleaseTheControlWhileItsConverterRuns)
{
    create();
    const QString hold = script("hold", "i=0\nwhile [ ! -e \"$here/go\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                                        "mkdir -p \"$here/XMLDST\"\necho late > \"$here/XMLDST/a.xml\"\n");
    QTimer::singleShot(0, [&] {
        // The user closes the host's form while "Warten" shows.
        control.reset();
        window.reset();
        writeBytes(path(QStringLiteral("go")), "");
    });
    auto* raw = control.get();
    Args args{Variant(hold + QStringLiteral(" RL2 ") + path(QStringLiteral("a.xml")))};
    raw->invoke(u"File_Save_Event", Method, args);
    EXPECT_FALSE(control);
    // The program's result is left alone: nobody is there to hear it.
    EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("XMLDST/a.xml"))));
}

}  // namespace rivo_tests
