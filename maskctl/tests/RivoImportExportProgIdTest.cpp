// The transfer-file control's file import and picked export as a host uses
// them: made by ProgID from the built library, called late-bound by name;
// the test answers the picker, the selection list and the messages as the
// user would, and sees the events the host gets.
#include "HostedControlTest.h"

#include "platform/testsupport/EachModalDialog.h"
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <deque>
#include <functional>

using zarp::com::MemberKind;
using zarp::testing::TestPrompter;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

// A named namespace: the test files are compiled as one unit.
namespace rivo_import_export_tests {

/// The windows the control opens, answered in order by the handlers queued;
/// a window nobody expected is cancelled and fails the test.
class Windows {
public:
    // The handler is moved out and popped before it runs, so the queue already stands at the next
    // window while this one is being answered, and a handler that leads to a further window cannot
    // be served twice.
    Windows()
        : m_each([this](QDialog& d) {
              // Rejecting closes the window, so the control's modal call returns and the test goes
              // on to report the failure instead of waiting for a user.
              if (m_handlers.empty()) {
                  ADD_FAILURE() << "unexpected window " << d.windowTitle().toStdString();
                  d.reject();
                  return;
              }
              auto handler = std::move(m_handlers.front());
              m_handlers.pop_front();
              handler(d);
          })
    {
    }
    // Runs at the end of the scope that holds the object. In a table test that is the end of each
    // case, so a window that failed to open is reported under that case's trace.
    ~Windows() { EXPECT_TRUE(m_handlers.empty()) << m_handlers.size() << " windows did not open"; }
    // Returns the object so that windows opening one after the other can be chained. More handlers
    // may be queued later on the same object, before the next call that opens windows.
    Windows& then(std::function<void(QDialog&)> handler)
    {
        m_handlers.push_back(std::move(handler));
        return *this;
    }

private:
    // Declared before m_each on purpose: members are destroyed in reverse order, so the callback
    // is gone before the queue it reads.
    std::deque<std::function<void(QDialog&)>> m_handlers;
    zarp::testing::EachModalDialog m_each;
};

// Looks for the object name first and only then for the shown text. The text is compared whole, so
// a mnemonic's ampersand has to be given too, as in "&Importieren".
QPushButton* button(QDialog& d, const QString& nameOrText)
{
    if (auto* b = d.findChild<QPushButton*>(nameOrText))
        return b;
    for (auto* b : d.findChildren<QPushButton*>())
        if (b->text() == nameOrText)
            return b;
    ADD_FAILURE() << "no button " << nameOrText.toStdString();
    return nullptr;
}

/// The picker's label shows its whole text beside the path box.
void expectLabelWhole(QDialog& d, const char* text)
{
    auto* label = d.findChild<QLabel*>(QStringLiteral("Label2"));
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtDateiPfad"));
    ASSERT_TRUE(label && box);
    EXPECT_EQ(label->text().toStdString(), text);
    // Both checks are needed: the first fails when the label is too narrow for its text, the
    // second when the label is wide enough but reaches under the path box. A label at x 10 that is
    // 50 wide ends at 59, so the box may start at 60.
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_LT(label->geometry().right(), box->x());
}

/// The picker's answer: the path typed into its box, then OK.
std::function<void(QDialog&)> typePath(const QString& path)
{
    // The path is captured by value because the handler runs later, when the picker opens, long
    // after the caller's argument may have gone.
    return [path](QDialog& d) {
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtDateiPfad"));
        ASSERT_NE(box, nullptr);
        box->setText(path);
        button(d, QStringLiteral("OKButton"))->click();
    };
}

/// The picker's answer: its title and label seen, its browse key pressed
/// (the file dialog that opens is the prompter's), then its closing key.
std::function<void(QDialog&)> browseInPicker(const char* title, const char* label, const char* browseKey, const char* closeKey)
{
    // Copies only the pointers, which is enough for the string literals passed here; text built at
    // run time would have to live until the picker opens. The browse key opens a file dialog, so
    // its answer must be queued with the prompter before the import or export is called.
    return [=](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), title);
        expectLabelWhole(d, label);
        button(d, QString::fromLatin1(browseKey))->click();
        button(d, QString::fromLatin1(closeKey))->click();
    };
}

std::function<void(QDialog&)> cancelPicker()
{
    return [](QDialog& d) { button(d, QStringLiteral("CancelButton"))->click(); };
}

/// A transfer-file control made by ProgID in a shown window.
class RivoImportExport : public maskctl_testenv::HostedControlTest {
protected:
    // The base class comes first because the folder is made below the path it provides. The folder
    // starts empty, which the tests that expect no output rely on. A fatal failure in
    // createControl ends SetUp before the window is used.
    void SetUp() override
    {
        HostedControlTest::SetUp();
        QDir().mkpath(files());
        ASSERT_NO_FATAL_FAILURE(createControl(QStringLiteral("HxMenue.Rivo")));
        window->show();
    }
    QString files() const { return path(QStringLiteral("files")); }
    QString file(const QString& name) const { return QDir(files()).filePath(name); }
    // Hands back the full path, ready for typePath. Export tests also use it to put an old file
    // with the content "alt" where the target will be, so that replacing it can be seen.
    QString write(const QString& name, const QByteArray& bytes)
    {
        writeBytes(file(name), bytes);
        return file(name);
    }
    // The picker and any list open inside this call, so their handlers must be queued before it;
    // the events can be compared as soon as it returns. Column count and types matter to the
    // workbook list; the other tests pass 0 and an empty string.
    void importFile(int16_t columns, const QString& types, int16_t mode)
    {
        call(u"Import_File_Event", {Variant(columns), Variant(types), Variant(mode)});
    }
    // One call per line, as the host sends them. The control gathers the lines until an export; a
    // "FileType=" line chooses the kind and does not end up in the written file. The text is
    // decoded as UTF-8 because some lines hold umlauts or ß.
    void transfer(std::initializer_list<const char*> lines)
    {
        for (const char* l : lines)
            call(u"File_Data_Transfer_Event", {Variant(QString::fromUtf8(l))});
    }
    void exportPicked() { call(u"Create_Export_File_Event"); }
};

// The literals are split after \x14 because a hex escape takes in every hex digit that follows:
// "\x140" would be one character code, not the separator and a zero.
const QByteArray kExample = QByteArray("K1022 Lieferant\r\nK1053 A-17\r\nK1061 Kunde\r\nK2001/1 10\r\nK2002/1 Bohrung\r\n"
                                       "K2101/1 10.0\r\nK2110/1 9.9\r\nK2111/1 10.2\r\nK8500/1 2\r\n")
                            + "10.01\x14" "0\r\n10.02\x14" "0\r\n10.03\x14" "0\x14" "12.03.2015/08:15:00\x14" "0\x14" "0\r\n";

TEST_F(RivoImportExport, DfqFilePickedIsSentAsCharacteristicLines)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList heard;
        const char* message;  ///< the message the user sees first, if any
    } cases[] = {
        {"the worked example", kExample,
         {"SendData 12.03.15^08:15^Lieferant$A-17 Kunde$10$Bohrung$10$0.2$-0.1$1$2$nein$F3$2$nein$^10.01$10.02$^10.03$", "ende"},
         nullptr},
        {"a block without K2110 takes no lower deviation over",
         "K2001/1 A\r\nK2101/1 10\r\nK2110/1 9.5\r\nK2001/2 B\r\nK2101/2 20\r\n1\x0F" "2\r\n",
         {"SendData $$A$$10$0$-0.5$1$2$nein$F3$0$nein$^^1$", "SendData $$B$$20$0$0$1$2$nein$F3$0$nein$^^2$", "ende"}, nullptr},
        {"without value lines every characteristic is sent", "K2001/1 A\r\nK2001/2 B\r\n",
         {"SendData $$A$$0$0$0$1$2$nein$F3$0$nein$", "SendData $$B$$0$0$0$1$2$nein$F3$0$nein$", "ende"}, nullptr},
        {"a value that is no number is a failure the host hears", "K2001/1 A\r\n1.5\r\nabc\r\n",
         {"SendData Abbruch", "ende"}, "Fehler beim Lesen der Datei"},
    };
    // All cases run on one control and overwrite the same m.dfq, so a case also shows that nothing
    // of the one before is carried over. In the last case 1.5 is readable, yet no characteristic
    // line goes out before the Abbruch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        const QString dfq = write(QStringLiteral("m.dfq"), c.bytes);
        TestPrompter prompts;
        if (c.message)
            prompts.answerMessage(Answer::Ok, QString::fromUtf8(c.message));
        Windows windows;
        windows.then(typePath(dfq));
        importFile(0, QString(), 2);
        EXPECT_EQ(events, c.heard);
        EXPECT_TRUE(prompts.allAnswered());
    }
}

// Three imports on one control, whose order matters: the first leaves its path behind although the
// file was refused, the second finds it in the box and cancels, the third finds the box empty.
TEST_F(RivoImportExport, PickerStartsAtTheLastSourceAndItsCancelIsAnAbbruch)
{
    const QString txt = write(QStringLiteral("notiz.txt"), "x");
    Windows windows;
    // Another ending reads nothing: the user is told the ending the DFQ
    // picker wants, and the host hears a cancel, not an empty import.
    TestPrompter prompts;
    // The quotes belong to the text looked for, so the message has to name the ending itself in
    // quotes.
    prompts.answerMessage(Answer::Ok, QStringLiteral("\".dfq\""));
    windows.then(typePath(txt));
    importFile(0, QString(), 2);
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(events, (QStringList{"SendData Abbruch", "ende"}));

    events.clear();
    QString shown;
    // Capturing by reference works because the handler runs inside importFile, while the local
    // string is still alive.
    windows.then([&shown](QDialog& d) {
        shown = d.findChild<QLineEdit*>(QStringLiteral("txtDateiPfad"))->text();
        button(d, QStringLiteral("CancelButton"))->click();
    });
    importFile(0, QString(), 2);
    EXPECT_EQ(shown, txt);
    EXPECT_EQ(events, (QStringList{"SendData Abbruch", "ende"}));

    // The cancel emptied the remembered source.
    windows.then([&shown](QDialog& d) {
        shown = d.findChild<QLineEdit*>(QStringLiteral("txtDateiPfad"))->text();
        button(d, QStringLiteral("CancelButton"))->click();
    });
    importFile(0, QString(), 2);
    EXPECT_EQ(shown, QString());
}

TEST_F(RivoImportExport, ModeChoosesThePickersFileKind)
{
    const std::pair<int16_t, const char*> cases[] = {
        {1, "Excel Datei (*.xls *.xlsx)"},
        {2, "Meßunsicherheitsanalyse Datei (*.dfq)"},
        {3, "Tarvenwerk Rivo-XML (*.xml)"},
        {4, "Hx MeasureVarir XML Datei(*.xml)"},
    };
    for (const auto& [mode, filter] : cases) {
        SCOPED_TRACE(mode);
        TestPrompter prompts;
        // No value stands for a cancelled file dialog. The picker stays open after it and is
        // closed by its own cancel key; only the request it made is of interest here.
        prompts.answerFileDialog(std::nullopt);
        Windows windows;
        windows.then(browseInPicker("Import", "aus Datei:", "CmdImport", "CancelButton"));
        importFile(0, QString(), mode);
        // The filters are joined before the comparison, so an additional one would fail the test
        // as well as a wrong one.
        EXPECT_EQ(prompts.lastFileRequest().filters.join(u';').toStdString(), filter);
        EXPECT_FALSE(prompts.lastFileRequest().save);
    }
}

// The host hears the data, then the pad count, then the path with its "XML:" prefix, then the end.
// The first event is only counted here; its content is not compared.
TEST_F(RivoImportExport, XmlFilePickedIsSentInChunksWithItsPath)
{
    const QString good = write(QStringLiteral("g.xml"), "<a/>");
    Windows windows;
    windows.then(typePath(good));
    importFile(0, QString(), 3);
    // Four bytes: one chunk, two pad bytes.
    ASSERT_EQ(events.size(), 4) << events.join(u'|').toStdString();
    EXPECT_EQ(events[1], QStringLiteral("SendData 2"));
    EXPECT_EQ(events[2], QStringLiteral("SendFileName XML:") + good);
    EXPECT_EQ(events[3], QStringLiteral("ende"));

    events.clear();
    const QString broken = write(QStringLiteral("b.xml"), "<a>");
    TestPrompter prompts;
    // Two messages in this order: the parser's own with the place of the error, then the general
    // one. The unclosed element is found before any chunk goes out, so the host hears only the
    // Abbruch.
    prompts.answerMessage(Answer::Ok, QStringLiteral("ParseError Line = ")).answerMessage(Answer::Ok, QStringLiteral("Fehler beim Lesen der Datei"));
    windows.then(typePath(broken));
    importFile(0, QString(), 3);
    EXPECT_EQ(events, (QStringList{"SendData Abbruch", "ende"}));
    EXPECT_TRUE(prompts.allAnswered());
}

TEST_F(RivoImportExport, ExcelListShowsItsRowsAndSendsTheChosenOnes)
{
    // TRANSFER_FIXTURES must be a string literal given by the build, since it is joined to the
    // file name at compile time.
    const QString liste = QStringLiteral(TRANSFER_FIXTURES "/liste.xlsx");
    Windows windows;
    windows.then(typePath(liste)).then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Import");
        auto* list = d.findChild<QTreeWidget*>();
        ASSERT_NE(list, nullptr);
        QStringList titles;
        // Hidden columns are skipped for the titles but still count as indexes: the date, first
        // among the visible columns, is read with text(1) below.
        for (int c = 0; c < list->columnCount(); ++c)
            if (!list->isColumnHidden(c))
                titles << list->headerItem()->text(c);
        EXPECT_EQ(titles, (QStringList{"Datum", "Teil", "Menge"}));
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
        EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "01.03.03");
        // The rows come selected. Taking the first one out leaves the second, which is sent
        // although nobody clicked it: 12.05.03, Nabe, 2.5.
        list->topLevelItem(0)->setSelected(false);
        button(d, QStringLiteral("&Importieren"))->click();
    });
    importFile(3, QStringLiteral("D^"), 1);
    EXPECT_EQ(events, (QStringList{"SendData 12.05.03^Nabe^2.5^", "ende"}));

    // Cancelling the list is an Abbruch.
    events.clear();
    windows.then(typePath(liste)).then([](QDialog& d) { button(d, QStringLiteral("Abbrechen"))->click(); });
    importFile(3, QString(), 1);
    EXPECT_EQ(events, (QStringList{"SendData Abbruch", "ende"}));
}

// Three windows in a row: picker, list, picker again. The file's ending decides how it is read,
// not the mode: a workbook typed into the picker of mode 4 opens the list, and a .dfq file typed
// into the workbook picker is sent as characteristic lines. The host hears a single "ende" for
// both rounds.
TEST_F(RivoImportExport, BackFromTheExcelListRestartsWithTheExcelPickerAndOneEndeClosesAll)
{
    const QString liste = QStringLiteral(TRANSFER_FIXTURES "/liste.xlsx");
    const QString dfq = write(QStringLiteral("m.dfq"), "K2001/1 A\r\n");
    TestPrompter prompts;
    prompts.answerFileDialog(std::nullopt);
    Windows windows;
    windows.then(typePath(liste))
        .then([](QDialog& d) { button(d, QStringLiteral("&Zurück"))->click(); })
        .then([dfq](QDialog& d) {
            // The picker is the one of mode 1 whatever the first call's mode was.
            button(d, QStringLiteral("CmdImport"))->click();
            // Builds the usual handler and runs it at once on the window already open, instead of
            // queueing it for another one.
            typePath(dfq)(d);
        });
    importFile(2, QStringLiteral("D^"), 4);
    EXPECT_EQ(prompts.lastFileRequest().title.toStdString(), "Import aus XLS-Datei");
    EXPECT_EQ(events, (QStringList{"SendData $$A$$0$0$0$1$2$nein$F3$0$nein$", "ende"}));
}

// A file that cannot be opened reads as empty, so this cannot tell a missing file from an empty
// one; tests that expect no file ask for its existence or look at the folder.
QByteArray readBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only a cancel sends "VarKommand 4" before the end; an export that fails after OK sends "ende"
// alone.
TEST_F(RivoImportExport, CancelledExportPickerWritesNothingAndSaysVarKommand4)
{
    transfer({"FileType=HXP", "a^b"});
    Windows windows;
    windows.then(cancelPicker());
    exportPicked();
    EXPECT_EQ(events, (QStringList{"VarKommand 4", "ende"}));
    EXPECT_TRUE(QDir(files()).isEmpty());
}

TEST_F(RivoImportExport, TypedExportTargetIsTakenAsTypedAndReplacedWithoutAQuestion)
{
    const QString target = write(QStringLiteral("t.hxp"), "alt");
    transfer({"FileType=HXP", "a^b", "Maß"});
    TestPrompter prompts;
    prompts.answerMessage(Answer::Ok, QStringLiteral("Datei exportiert"));
    Windows windows;
    windows.then(typePath(target));
    exportPicked();
    EXPECT_TRUE(prompts.allAnswered());
    // Each line ends in CR LF, the kind line is left out, and ß is written as the single byte DF,
    // not as its two UTF-8 bytes.
    EXPECT_EQ(readBytes(target), QByteArray("a^b\r\nMa\xDF\r\n"));
    EXPECT_EQ(events, QStringList{"ende"});
}

TEST_F(RivoImportExport, BrowsedExportTargetIsTakenWithoutAnOverwriteQuestion)
{
    const QString target = write(QStringLiteral("x.xml"), "alt");
    // The two lines are joined without a break between them. The bare ampersand of the second is
    // escaped on writing, while the one already written as &amp; is not escaped again.
    transfer({"FileType=XML", "<a>x &amp; y", " & z</a>"});
    TestPrompter prompts;
    zarp::platform::Prompter::FileResult picked;
    picked.files << target;
    prompts.answerFileDialog(picked).answerMessage(Answer::Ok, QStringLiteral("Datei exportiert"));
    Windows windows;
    windows.then(browseInPicker("Export", "in Datei:", "CmdExport", "OKButton"));
    exportPicked();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(prompts.lastFileRequest().save);
    EXPECT_FALSE(prompts.lastFileRequest().overwritePrompt);
    EXPECT_EQ(prompts.lastFileRequest().title.toStdString(), "Export als XML-Datei");
    const QByteArray written = readBytes(target);
    EXPECT_TRUE(written.contains("<a>x &amp; y &amp; z</a>")) << written.toStdString();
    // The reader also reports its end after an error, so the loop finishes on malformed text too,
    // and hasError then tells the two apart.
    QXmlStreamReader reader(written);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(events, QStringList{"ende"});
}

TEST_F(RivoImportExport, FailedExportKeepsTheLinesForTheNextTry)
{
    transfer({"FileType=HXP", "eins", "zwei"});
    TestPrompter prompts;
    // The folder "fehlt" is never made, so the file cannot be opened for writing. Two messages
    // follow; the first may have any text.
    prompts.answerMessage(Answer::Ok).answerMessage(Answer::Ok, QStringLiteral("Fehler beim Schreiben in die HXP-Datei"));
    Windows windows;
    windows.then(typePath(file(QStringLiteral("fehlt/t.hxp"))));
    exportPicked();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(events, QStringList{"ende"});

    events.clear();
    // No transfer before this second try: both lines, and the HXP kind that allows the .hxp
    // ending, must have survived the failure.
    prompts.answerMessage(Answer::Ok, QStringLiteral("Datei exportiert"));
    windows.then(typePath(file(QStringLiteral("t.hxp"))));
    exportPicked();
    EXPECT_EQ(readBytes(file(QStringLiteral("t.hxp"))), QByteArray("eins\r\nzwei\r\n"));
    EXPECT_EQ(events, QStringList{"ende"});
}

TEST_F(RivoImportExport, WorkbookExportIsWrittenBesideAsXlsx)
{
    // No kind set: the picker offers workbooks.
    const QString target = file(QStringLiteral("w.xls"));
    write(QStringLiteral("w.xlsx"), "alt");
    transfer({"007^x^"});
    TestPrompter prompts;
    prompts.answerMessage(Answer::Ok, QStringLiteral("Datei exportiert"));
    Windows windows;
    windows.then(typePath(target));
    exportPicked();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_FALSE(QFile::exists(target));
    // An .xlsx workbook is a zip archive and starts with "PK". The old content "alt" does not, so
    // this also proves that the existing w.xlsx was replaced.
    EXPECT_TRUE(readBytes(target + u'x').startsWith("PK"));
    EXPECT_EQ(events, QStringList{"ende"});
}

// Counterpart to the typed .xls name: a target that already ends in .xlsx is used unchanged, with
// no further "x" added.
TEST_F(RivoImportExport, WorkbookPickedAsXlsxIsWritten)
{
    // The workbook filter offers ".xlsx" files: one picked so is the target.
    const QString target = file(QStringLiteral("neu.xlsx"));
    transfer({"a^b^"});
    TestPrompter prompts;
    zarp::platform::Prompter::FileResult picked;
    picked.files << target;
    prompts.answerFileDialog(picked).answerMessage(Answer::Ok, QStringLiteral("Datei exportiert"));
    Windows windows;
    windows.then([](QDialog& d) {
        button(d, QStringLiteral("CmdExport"))->click();
        button(d, QStringLiteral("OKButton"))->click();
    });
    exportPicked();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_EQ(prompts.lastFileRequest().filters.join(u';').toStdString(), "Excel Datei (*.xls *.xlsx)");
    EXPECT_TRUE(readBytes(target).startsWith("PK"));
    EXPECT_EQ(events, QStringList{"ende"});
}

TEST_F(RivoImportExport, WriterSetsTheBarsMaximumAndHidesTheProgressAfterwards)
{
    control->invoke(u"Mode", MemberKind::PropertyLet, {Variant(int16_t(3))});
    QApplication::processEvents();
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("prgBar"));
    ASSERT_NE(bar, nullptr);
    // The bar has to be visible before the export, otherwise finding it hidden afterwards would
    // prove nothing.
    EXPECT_TRUE(bar->isVisibleTo(window.get()));
    transfer({"K1001/1 a", "K1001/1 b", "K1001/1 c"});
    control->invoke(u"Create_XMLExport_File_Event", MemberKind::Method, {Variant(file(QStringLiteral("m.dfq")))});
    QApplication::processEvents();
    EXPECT_FALSE(bar->isVisibleTo(window.get()));
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("lblPrg"))->isVisibleTo(window.get()));
    // One step for each transferred line: three lines, maximum 3. The value stays after the bar is
    // hidden.
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(events, QStringList{"ende"});
}

// This call takes its target from the host, so no picker opens and no Windows object is needed.
// The kind follows from the ending alone, without a "FileType=" line.
TEST_F(RivoImportExport, ExportToANamedPathTakesItsEndingInAnyCaseAndSaysWhenNothingIsWritten)
{
    const struct {
        const char* name;
        const char* line;
        const char* written;  // null: nothing written, the failure said
    } cases[] = {
        {"OUT.XML", "<a>x</a>", "<a>x</a>"},
        {"out.DFQ", "K1001/1 Welle", "K1001/1 Welle\r\n"},
        {"m.Qdx", "<q>y</q>", "<q>y</q>"},
        {"out.txt", "K1001/1 Welle", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        transfer({c.line});
        TestPrompter prompts;
        if (!c.written)
            prompts.answerMessage(Answer::Ok, QStringLiteral("Fehler beim Schreiben der Datei"));
        const QString target = file(QString::fromLatin1(c.name));
        call(u"Create_XMLExport_File_Event", {Variant(target)});
        EXPECT_TRUE(prompts.allAnswered());
        if (c.written)
            EXPECT_TRUE(readBytes(target).contains(c.written)) << readBytes(target).toStdString();
        else
            EXPECT_FALSE(QFile::exists(target));
        // Compared before the clean-up export below, which raises events of its own; the next case
        // clears them at its start.
        EXPECT_EQ(events, QStringList{"ende"});
        // A failed export keeps the lines; the next case starts empty.
        if (!c.written)
            call(u"Create_XMLExport_File_Event", {Variant(file(QStringLiteral("rest.dfq")))});
    }
}

// The ending must fit the chosen kind: with HXP set, a .txt target is refused with a message, the
// folder stays empty, and the host still gets its "ende".
TEST_F(RivoImportExport, PickedExportWithAnotherEndingSaysNothingWasWritten)
{
    transfer({"FileType=HXP", "a^b"});
    TestPrompter prompts;
    prompts.answerMessage(Answer::Ok, QStringLiteral("Fehler beim Schreiben der Datei"));
    Windows windows;
    windows.then(typePath(file(QStringLiteral("t.txt"))));
    exportPicked();
    EXPECT_TRUE(prompts.allAnswered());
    EXPECT_TRUE(QDir(files()).isEmpty());
    EXPECT_EQ(events, QStringList{"ende"});
}

}  // namespace rivo_import_export_tests
