// The transfer-file control's file pickers without their window: what the
// browse button asks for, and what the caller reads after OK or cancel.
#include "maskctl/transfer/RivoPicker.h"
#include "platform/testsupport/TestPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zarp::mask::transfer::RivoPicker;
using zarp::testing::TestPrompter;
using Kind = RivoPicker::Kind;
using Answer = zarp::platform::Prompter::Answer;

namespace rivo_picker_tests {

// Wraps one path as the result of a file dialog. The tests queue it as the prompter's answer,
// where std::nullopt stands for a dialog closed without a choice.
std::optional<zarp::platform::Prompter::FileResult> picked(const QString& path)
{
    zarp::platform::Prompter::FileResult r;
    r.files << path;
    return r;
}

// Runs every row against a dialog that is closed without a choice, so only the request the picker
// made is examined and no path is taken.
TEST(RivoPicker, EachKindAsksForItsFiles)
{
    struct Case {
        Kind kind;
        const char* exportKind;
        int16_t mode;
        const char *title, *filter, *fileName;
        bool save;
    };
    // Export rows differ by exportKind and keep mode 0, while the import rows differ by mode. Mode
    // 3 tells the two import kinds apart: Import offers the Rivo XML filter, RudImport expects
    // empty texts. Import with mode 9 covers a mode without file type and expects empty texts too.
    const Case cases[] = {
        {Kind::Export, "XML", 0, "Export als XML-Datei", "Tarvenwerk Rivo-XML (*.xml)", "*.xml", true},
        {Kind::Export, "HXP", 0, "Export als HXP-Datei", "Measure Varir Edition (*.hxp)", "*.hxp", true},
        {Kind::Export, "", 0, "Export als XLS-Datei", "Excel Datei (*.xls *.xlsx)", "*.xls", true},
        {Kind::Import, "", 1, "Import aus XLS-Datei", "Excel Datei (*.xls *.xlsx)", "*.xls", false},
        {Kind::Import, "", 2, "Import aus DFQ-Datei", "Meßunsicherheitsanalyse Datei (*.dfq)", "*.dfq", false},
        {Kind::Import, "", 3, "Import aus XML-Datei", "Tarvenwerk Rivo-XML (*.xml)", "*.xml", false},
        {Kind::Import, "", 4, "Import aus XML-Datei", "Hx MeasureVarir XML Datei(*.xml)", "*.xml", false},
        {Kind::RudImport, "", 3, "", "", "", false},
        {Kind::RudImport, "", 4, "Import aus XML-Datei", "Hx MeasureVarir XML Datei(*.xml)", "*.xml", false},
        {Kind::Import, "", 9, "", "", "", false},
    };
    for (const Case& c : cases) {
        RivoPicker p(c.kind, zarp::platform::Prompter::installed(), QString::fromLatin1(c.exportKind));
        // Mode and start path are set before load(), the order in which a caller hands them over.
        p.m_iMode = c.mode;
        p.m_sFilePfad = QStringLiteral("/data/start/x.dfq");
        p.load();
        TestPrompter prompts;
        prompts.answerFileDialog(std::nullopt);
        EXPECT_FALSE(p.browse());
        const auto& req = prompts.lastFileRequest();
        // Names the failing row in the test output, for example "XML 0" for the first one.
        const std::string label = std::string(c.exportKind) + " " + std::to_string(c.mode);
        EXPECT_EQ(req.title.toStdString(), c.title) << label;
        EXPECT_EQ(req.filters.join(u';').toStdString(), c.filter) << label;
        EXPECT_EQ(req.proposedName.toStdString(), c.fileName) << label;
        EXPECT_EQ(req.save, c.save) << label;
        // No picker asks before an existing file is taken.
        EXPECT_FALSE(req.overwritePrompt) << label;
        // The text box, unchanged, is where the dialog starts.
        EXPECT_EQ(req.folder.toStdString(), c.kind == Kind::Export ? "" : "/data/start/x.dfq") << label;
    }
}

TEST(RivoPicker, TypedOrBrowsedPathIsReturnedAndCancelEmptiesIt)
{
    // The typed path neither exists nor ends in .dfq, the file type of mode 2, and is still handed
    // back as it stands.
    RivoPicker typed(Kind::Import, zarp::platform::Prompter::installed());
    typed.m_iMode = 2;
    typed.load();
    typed.setText(QStringLiteral("/no/such/file.txt"));
    EXPECT_TRUE(typed.ok());
    EXPECT_EQ(typed.m_iResult, 1);
    EXPECT_EQ(typed.m_sFilePfad.toStdString(), "/no/such/file.txt");

    RivoPicker browsed(Kind::Export, zarp::platform::Prompter::installed(), QStringLiteral("XML"));
    TestPrompter prompts;
    // The pattern coming back unchanged is a cancelled dialog; a path is taken.
    prompts.answerFileDialog(picked(QStringLiteral("/tmp/*.xml"))).answerFileDialog(picked(QStringLiteral("/tmp/out.xml")));
    // Answers are used up in the order they were queued: the first browse() gets the pattern and
    // leaves the text empty, the second gets the real path.
    EXPECT_FALSE(browsed.browse());
    EXPECT_EQ(browsed.text(), QString());
    EXPECT_TRUE(browsed.browse());
    EXPECT_EQ(browsed.text().toStdString(), "/tmp/out.xml");
    EXPECT_TRUE(browsed.ok());
    EXPECT_EQ(browsed.m_sFilePfad.toStdString(), "/tmp/out.xml");

    RivoPicker cancelled(Kind::Import, zarp::platform::Prompter::installed());
    // m_sFilePfad carries the start path in and the chosen path out. Cancelling must therefore
    // clear it, or the caller would take the start path for a choice.
    cancelled.m_sFilePfad = QStringLiteral("/tmp/a.dfq");
    cancelled.load();
    cancelled.cancel();
    EXPECT_EQ(cancelled.m_iResult, 0);
    EXPECT_TRUE(cancelled.m_sFilePfad.isEmpty());
}

TEST(RivoPicker, EmptyPathIsRefusedAndThePickerStaysOpen)
{
    RivoPicker p(Kind::Export, zarp::platform::Prompter::installed());
    TestPrompter prompts;
    // The queued answer also states the message expected, and allAnswered() below proves that it
    // was really shown.
    prompts.answerMessage(Answer::Ok, QStringLiteral("Keine Datei ausgewählt"));
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.m_iResult, 0);
    EXPECT_TRUE(prompts.allAnswered());
}

// Covers an existing file, a typed .xls beside an existing .xlsx, an existing file of another type
// and a new file. All are returned letter for letter, so neither an extension nor a similar name
// on disk changes the path.
TEST(RivoPicker, ExportTakesAnExistingTargetAsTypedWithoutAQuestion)
{
    QTemporaryDir dir;
    for (const char* name : {"a.hxp", "c.xlsx", "e.txt"}) {
        // Opening for writing is enough to create the empty file, and the QFile closes it at the
        // end of each pass.
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The test prompter fails the test on any question.
    TestPrompter prompts;
    for (const char* typed : {"a.hxp", "c.xls", "e.txt", "neu.hxp"}) {
        RivoPicker p(Kind::Export, zarp::platform::Prompter::installed());
        p.setText(dir.filePath(QString::fromLatin1(typed)));
        EXPECT_TRUE(p.ok()) << typed;
        EXPECT_EQ(p.m_iResult, 1) << typed;
        EXPECT_EQ(p.m_sFilePfad, dir.filePath(QString::fromLatin1(typed)));
    }
}

}  // namespace rivo_picker_tests
