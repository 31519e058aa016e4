/*
 * Tests how MessModule opens documents, tells programs from documents, words shell failures, loads
 * pictures, measures text and asks yes/no questions. The document tests swap the desktop opener
 * for a recorder or a fake desktop, and a TestPrompter takes the messages a call puts up, so a
 * test can check both what reached the desktop and what the user was told. The picture tests write
 * files into the temporary folder, load them through BildLaden and compare pixel addresses to see
 * whether two images share one decoded copy. Most expected pixels come from a direct QImageReader
 * read or a known fill colour.
 */
#include "CommonTestEnv.h"

#include "platform/testsupport/TestPrompter.h"
#include "common/MessModuleDocuments.h"
#include "platform/gdi/SharedPictures.h"
#include "platform/text/FilePass.h"
#include "platform/text/StringTable.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/testsupport/FakeDesktopOpener.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstdio>
#include <functional>

using namespace zarp::common;
using zarp::platform::Prompter;
using zarp::testing::TestPrompter;

namespace {

// Puts a recorder in place of the desktop opener for the length of one test. The handler adds each
// URL to opened and answers with openSucceeds, so a test sees what would have been opened and
// chooses whether the start works.
class DateiOeffnenTest : public testenv::CommonTest {
protected:
    void SetUp() override
    {
        CommonTest::SetUp();
        // replace hands back the handler that was in place, which TearDown needs. The lambda holds
        // this, so it must not stay installed once the fixture is gone.
        m_previous = zarp::platform::DocumentOpener::replace([this](const QUrl& url) {
            opened << url;
            return openSucceeds;
        });
    }
    void TearDown() override
    {
        zarp::platform::DocumentOpener::replace(m_previous);
        CommonTest::TearDown();
    }

    QList<QUrl> opened;
    // Read at each call and not when the handler is installed, so a test can change it between two
    // openings.
    bool openSucceeds = true;

private:
    zarp::platform::DocumentOpener::Handler m_previous;
};

using MessModuleUtilities = testenv::CommonTest;

}  // namespace

// The name has an umlaut and a space, so the URL must carry both through its encoding and still
// equal the one built straight from the path.
TEST_F(DateiOeffnenTest, OpensDocumentsByFileUrl)
{
    const QString doc = path(QStringLiteral("Prüfbericht 1.pdf"));
    writeBytes(doc, "%PDF-1.4\n");
    MessModule::DateiOeffnen(doc, Prompter::installed());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(doc));
    EXPECT_TRUE(opened[0].isLocalFile());

    // A missing file or a folder: nothing is opened and nothing shown.
    MessModule::DateiOeffnen(path(QStringLiteral("fehlt.pdf")), Prompter::installed());
    MessModule::DateiOeffnen(dir.path(), Prompter::installed());
    MessModule::DateiOeffnen(QString(), Prompter::installed());
    // Still the one URL from the first call: the missing file, the folder and the empty path added
    // none.
    EXPECT_EQ(opened.size(), 1);

    // The desktop could not open it.
    openSucceeds = false;
    TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("No association for file extension"));
    MessModule::DateiOeffnen(doc, prompter);
    // value(0) gives an empty entry when no message was shown, so the test then fails on the title
    // instead of reading past the end of the list.
    EXPECT_EQ(prompter.seen().value(0).title, QStringLiteral("HxZarp"));
}

TEST_F(DateiOeffnenTest, AnOpenerThatFindsNoProgramIsAFailingStart)
{
    // The desktop's own opener process: it starts, finds no program for the
    // type and ends with an error, which the user is told.
    const auto mine = zarp::platform::DocumentOpener::replace({});
    const QString doc = path(QStringLiteral("zeichnung.qxd"));
    writeBytes(doc, "QXD");
    {
        // Each fake desktop lives in its own block, so the failing one is gone before the
        // succeeding one is set up.
        zarp::testing::FakeDesktopOpener desktop(3, "xdg-open: no method available for opening");
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("No association for file extension"));
        MessModule::DateiOeffnen(doc, prompter);
        // The opener was started with the document although it then failed: the message comes from
        // how the process ended, not from a check beforehand.
        EXPECT_EQ(desktop.opened(), QStringList{doc});
    }
    {
        zarp::testing::FakeDesktopOpener desktop;
        TestPrompter prompter;  // opened: nothing to say
        MessModule::DateiOeffnen(doc, prompter);
        EXPECT_EQ(desktop.opened(), QStringList{doc});
    }
    zarp::platform::DocumentOpener::replace(mine);
}

TEST_F(DateiOeffnenTest, RefusesProgramsAndScripts)
{
    struct Case {
        const char* name;
        QByteArray content;
    };
    // setup.exe, install.SH, start.desktop and tool.py carry a telling extension, in either case
    // of letters; notes.txt and bild.png have harmless names and are known by their first bytes,
    // "#!" and the ELF mark. The ELF literal is split because E is a hex digit: written in one
    // piece, the escape would be read as \x7FE.
    const Case cases[] = {
        {"setup.exe", "MZ\x90"},
        {"install.SH", "echo"},
        {"start.desktop", "[Desktop Entry]\nExec=rm -rf ~\n"},
        {"notes.txt", "#!/bin/sh\nrm -rf ~\n"},
        {"bild.png", "\x7F" "ELF\x02\x01"},
        {"tool.py", "print(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromUtf8(c.name));
        writeBytes(file, c.content);
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("not opened"));
        MessModule::DateiOeffnen(file, prompter);
        EXPECT_TRUE(MessModule::IstProgrammDatei(file));
    }
    // The recorder would have taken any URL and reported success, so an empty list shows that the
    // refusal comes before the opener is called.
    EXPECT_TRUE(opened.isEmpty());
    // The counterpart to notes.txt: the same extension, but plain text. Its umlauts are bytes
    // above 127 in the file, which must not make it count as a program.
    writeBytes(path(QStringLiteral("maße.txt")), "Länge 12,5 mm\n");
    EXPECT_FALSE(MessModule::IstProgrammDatei(path(QStringLiteral("maße.txt"))));
}

TEST_F(DateiOeffnenTest, TheRefusalIsSaidInTheCurrentLanguage)
{
    const QString file = path(QStringLiteral("install.sh"));
    writeBytes(file, "#!/bin/sh\n");
    const struct {
        int language;
        QString text;
    } cases[] = {
        {1033, QStringLiteral("Programs and scripts are not opened:\n")},
        {1031, QStringLiteral("Programme und Skripte werden nicht ge\u00f6ffnet:\n")},
        {1036, QStringLiteral("Les programmes et les scripts ne sont pas ouverts :\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the call, because the message is worded in the language that holds at that
        // moment.
        zarp::platform::ownStringTable().LangNr = c.language;
        TestPrompter prompter;
        // No expected text is given here; the whole message is compared below, with the file's
        // absolute path after the line break.
        prompter.answerMessage(Prompter::Ok);
        MessModule::DateiOeffnen(file, prompter);
        // Ends the test when the count is wrong, since the next line reads entry 0 without a
        // check.
        ASSERT_EQ(prompter.seen().size(), 1);
        EXPECT_EQ(prompter.seen()[0].text, c.text + QFileInfo(file).absoluteFilePath());
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MessModuleUtilities, ProgramNamesAreKnownWithoutTheFile)
{
    struct Case {
        const char* name;
        bool program;
    };
    // None of these files exists, so the name alone decides. A shared library counts with version
    // numbers behind its .so, as in libhxzarp.so.1.2. The false cases mark the limits: so.1 has no
    // dot before the so, and .sonst merely begins with those letters.
    const Case cases[] = {
        {"setup.EXE", true}, {"libhxzarp.so", true}, {"libhxzarp.so.1", true}, {"libhxzarp.so.1.2", true},
        {"start.desktop", true}, {"vda25.zrp", false}, {"vda25_logo.svg", false}, {"so.1", false},
        {"bericht.sonst", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessModule::IstProgrammName(QString::fromUtf8(c.name)), c.program);
    }
}

TEST_F(MessModuleUtilities, ShellFailureTexts)
{
    struct Case {
        int32_t code;
        const char* text;
    };
    // A code without a text of its own is shown in hexadecimal with capital digits and no leading
    // zeros: 1234 = 4 * 256 + 13 * 16 + 2 gives 0x4D2, and 33 = 2 * 16 + 1 gives 0x21.
    const Case cases[] = {
        {2, "File not found"},
        {31, "No association for file extension"},
        {11, "Invalid EXE file or error in EXE image"},
        {0, "Unknown error 0x0"},
        {33, "Unknown error 0x21"},
        {1234, "Unknown error 0x4D2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessModule::ShellFehlerText(c.code), QLatin1String(c.text)) << c.code;
}

TEST_F(MessModuleUtilities, LoadsPicturesWhateverTheCaseOfTheirName)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path(QStringLiteral("logo.png"))));
    EXPECT_EQ(MessModule::BildLaden(path(QStringLiteral("logo.png"))).size(), QSize(4, 3));
    // Both the backslash and the capitals differ from the file on disk, so on a case-sensitive
    // file system the path cannot be opened as it stands and has to be matched to the real name.
    EXPECT_EQ(MessModule::BildLaden(dir.path() + QStringLiteral("\\LOGO.PNG")).size(), QSize(4, 3));
    EXPECT_TRUE(MessModule::BildLaden(path(QStringLiteral("fehlt.png"))).isNull());
    EXPECT_TRUE(MessModule::BildLaden(QString()).isNull());
    // The extension promises a picture but the bytes hold none: the result is a null image, the
    // same as for a missing file.
    writeBytes(path(QStringLiteral("kaputt.png")), "kein Bild");
    EXPECT_TRUE(MessModule::BildLaden(path(QStringLiteral("kaputt.png"))).isNull());
}

// Every sheet of a report type names the same logo: the sheets that hold it
// share one decoded picture, and a file written anew is read anew.
TEST_F(MessModuleUtilities, PicturesInUseAreDecodedOnce)
{
    const QString logo = path(QStringLiteral("logo.png"));
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(logo));
    const QImage first = MessModule::BildLaden(logo);
    const QImage second = MessModule::BildLaden(dir.path() + QStringLiteral("\\LOGO.PNG"));
    // Needed before the addresses are compared: two null images both give a null pointer and would
    // pass as shared.
    ASSERT_FALSE(first.isNull());
    // Equal addresses mean one pixel buffer. constBits reads without detaching, whereas bits()
    // could give an image its own copy and spoil the comparison.
    EXPECT_EQ(second.constBits(), first.constBits());

    QImage blue(5, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(logo));
    const QImage rewritten = MessModule::BildLaden(logo);
    EXPECT_EQ(rewritten.size(), QSize(5, 2));
    EXPECT_EQ(rewritten.pixelColor(0, 0), QColor(Qt::blue));
    // The image loaded earlier keeps its red pixels: rewriting the file leads to a new picture and
    // does not change the buffer that holders of the old one still use.
    EXPECT_EQ(first.pixelColor(0, 0), QColor(Qt::red));
}

// The next report opened finds the pictures of the last one decoded, even
// when nothing holds them any more; a file changed in any way is read anew:
// written in place with its old time put back, another file renamed over
// it, both at the same size and time, or only its size or time changed.
TEST_F(MessModuleUtilities, PicturesLetGoAreKeptUntilTheirFileChanges)
{
    const QString logo = path(QStringLiteral("logo.bmp"));
    const QDateTime written = QDateTime::currentDateTime().addSecs(-60);
    // Writes the bytes and then sets the modification time, which needs an open file. ReadWrite
    // leaves the content in place, while WriteOnly alone would empty the file just written. The
    // ASSERT macros work here because the lambda returns nothing; a failure leaves only the
    // lambda, not the test.
    const auto stamped = [](const QString& file, const QByteArray& bytes, const QDateTime& modified) {
        writeBytes(file, bytes);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    // Uncompressed: pictures of one size are files of one size.
    const auto bmp = [](const QSize& size, Qt::GlobalColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    };
    stamped(logo, bmp(QSize(4, 3), Qt::red), written);
    // The image is a temporary that ends with this statement, so the test itself holds no
    // reference to the pixels. The pointer serves only for the comparison below and must not be
    // read through.
    const uchar* const kept = MessModule::BildLaden(logo).constBits();
    EXPECT_EQ(MessModule::BildLaden(logo).constBits(), kept);
    // Shows that the shared picture is a real one; two null images would have passed the address
    // check.
    EXPECT_EQ(MessModule::BildLaden(logo).pixelColor(0, 0), QColor(Qt::red));

    const QString other = path(QStringLiteral("other.bmp"));
    struct Case {
        const char* change;
        std::function<void()> make;
        QSize size;  // 0 x 0: the bytes are no picture
        QColor colour;
    };
    // The cases run in order on the same file, each starting from what the last one left. The
    // final one relies on this: it writes as many bytes as the 5 x 2 bitmap of the case before it,
    // so the size stays and only the time moves, by two seconds. Its bytes are all 'x', so a null
    // image proves that the file was read anew.
    const Case cases[] = {
        {"written in place, size and time kept", [&] { stamped(logo, bmp(QSize(4, 3), Qt::green), written); }, QSize(4, 3), Qt::green},
        {"another file renamed over it, size and time kept",
         [&] {
             stamped(other, bmp(QSize(4, 3), Qt::blue), written);
             // std::rename replaces an existing target in one step; QFile::rename would refuse
             // because the logo is already there.
             ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(logo).constData()), 0);
         },
         QSize(4, 3), Qt::blue},
        {"size", [&] { stamped(logo, bmp(QSize(5, 2), Qt::red), written); }, QSize(5, 2), Qt::red},
        {"time", [&] { stamped(logo, QByteArray(bmp(QSize(5, 2), Qt::red).size(), 'x'), written.addSecs(2)); }, QSize(0, 0), QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The change comes before load is created, and load ends with the loop body, so each
        // change falls between two passes and not inside one.
        c.make();
        // Each change between two report loads, which ask about a file once.
        const zarp::platform::FilePass load;
        const QImage read = MessModule::BildLaden(logo);
        // Within one pass the second call must give the same buffer. For the case that is no
        // picture both pointers are null, which also compares equal.
        EXPECT_EQ(MessModule::BildLaden(logo).constBits(), read.constBits());
        EXPECT_EQ(read.size(), c.size);
        if (!read.isNull()) {
            EXPECT_EQ(read.pixelColor(0, 0), c.colour);
        }
    }
}

// A sheet's form is drawn in black on white: it is kept with one byte a
// pixel and paints exactly as the picture read whole; a drawing in colour
// or on a transparent ground is kept as read.
TEST_F(MessModuleUtilities, DrawnFormsAreKeptInGreyAndPaintAsReadWhole)
{
    // An empty ground leaves out the background rectangle, so the page stays transparent. The view
    // box has about 56.7 units to the millimetre both ways (11906 / 210 and 16838 / 297), so
    // nothing is distorted, and a stroke of 14 units is about 0.25 mm wide.
    const auto drawing = [](const char* ground, const char* ink) {
        return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="210mm" height="297mm" viewBox="0 0 11906 16838">)") +
               (*ground ? QByteArray(R"(<rect x="0" y="0" width="11906" height="16838" fill=")") + ground + R"("/>)" : QByteArray()) +
               R"(<g fill="none" stroke=")" + ink + R"(" stroke-width="14"><rect x="850" y="680" width="10205" height="15000"/>)" +
               R"(<line x1="850" y1="3000" x2="11055" y2="9000" stroke-width="10"/><circle cx="5000" cy="8000" r="700"/></g>)" +
               R"(<text x="5386" y="1077" font-family="Arial" font-size="200" fill=")" + ink + R"(">Deckblatt nach VDA Band 2</text></svg>)";
    };
    struct Case {
        const char* name;
        QByteArray svg;
        bool grey;
    };
    const Case cases[] = {
        {"form.svg", drawing("#ffffff", "#000000"), true},
        {"colour.svg", drawing("#ffffff", "#c00000"), false},
        {"transparent.svg", drawing("", "#000000"), false},
    };
    for (const Case& c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        writeBytes(file, c.svg);
        // The reference is read directly by Qt and not through BildLaden, so it has the format and
        // pixels of the drawing before any conversion to grey.
        const QImage whole = QImageReader(file).read();
        ASSERT_FALSE(whole.isNull()) << c.name;
        const QImage kept = MessModule::BildLaden(file);
        ASSERT_EQ(kept.size(), whole.size()) << c.name;
        EXPECT_EQ(kept.format(), c.grey ? QImage::Format_Grayscale8 : whole.format()) << c.name;
        // Four bytes a pixel become one. QImage pads each line to a multiple of four bytes, so the
        // grey copy is exactly a quarter only when the width in pixels divides by four; keep to
        // that when changing the size of the drawing.
        EXPECT_EQ(kept.sizeInBytes(), c.grey ? whole.sizeInBytes() / 4 : whole.sizeInBytes()) << c.name;
        int differing = 0;
        // pixel() gives colour and alpha in one form for each format, so a grey and a 32-bit image
        // can be compared. Differences are counted, so a mismatch gives one failure and not one
        // for each pixel.
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differing += kept.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.name;
        // Painting with and without smoothing scales the picture in different ways, and the grey
        // copy must match the full one in both.
        for (const bool smooth : {false, true}) {
            const auto painted = [&](const QImage& picture) {
                QImage page(531, 751, QImage::Format_RGB32);
                page.fill(Qt::lightGray);
                QPainter painter(&page);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
                // The fractional position and size make the painter resample the picture instead
                // of copying its pixels, and the light grey page shows through wherever the
                // drawing is transparent.
                painter.drawImage(QRectF(3.5, 2.25, 520.4, 735.9), picture);
                return page;
            };
            EXPECT_TRUE(painted(kept) == painted(whole)) << c.name << " smooth " << smooth;
        }
    }
}

// The start prepares the installation's drawings while its window waits:
// only drawings, none once the time is up, and what a sheet then shows is
// the one prepared copy with the pixels of the drawing decoded on first
// use; a drawing written anew after it was prepared shows as written.
TEST_F(MessModuleUtilities, DrawingsPreparedAheadShowAsReadAndFollowTheirFile)
{
    using zarp::gdi::SharedPictures::prepare;
    const auto drawing = [](const char* ink) {
        return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="105mm" height="74mm" viewBox="0 0 5953 4195">)"
                          R"(<rect x="0" y="0" width="5953" height="4195" fill="#ffffff"/><g fill="none" stroke=")") +
               ink + R"(" stroke-width="14"><rect x="425" y="340" width="5100" height="3500"/></g><text x="600" y="900" font-size="200" fill=")" +
               ink + R"(">Massblatt</text></svg>)";
    };
    const QString form = path(QStringLiteral("b_form.svg"));
    const QString cover = path(QStringLiteral("a_cover.svg"));
    writeBytes(form, drawing("#000000"));
    writeBytes(cover, drawing("#404040"));
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(path(QStringLiteral("logo.png"))));

    EXPECT_EQ(prepare(dir.path(), [] { return false; }), 0);
    int asked = 0;
    // The callback says yes to the first question and no after that, so one drawing is prepared.
    // The next call says yes throughout and returns 2: the drawing already prepared counts again,
    // and logo.png does not count.
    EXPECT_EQ(prepare(dir.path(), [&] { return ++asked == 1; }), 1);
    EXPECT_EQ(prepare(dir.path(), [] { return true; }), 2);

    // Compares colours whatever the format; QImage's own == is false for images of different
    // formats, and a kept drawing may be grey where the direct read is not. The sizes come first
    // so that pixel() is not asked for a point outside b.
    const auto samePixels = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    };
    for (const QString& file : {form, cover}) {
        const QImage shown = MessModule::BildLaden(file);
        EXPECT_TRUE(samePixels(shown, QImageReader(file).read())) << qPrintable(file);
        EXPECT_EQ(MessModule::BildLaden(file).constBits(), shown.constBits()) << qPrintable(file);
        // The picture asked for directly from SharedPictures is the same buffer that BildLaden
        // returned, so both ways lead to one copy.
        EXPECT_EQ(zarp::gdi::SharedPictures::picture(file).constBits(), shown.constBits()) << qPrintable(file);
    }
    // Held while the file is rewritten, so the old drawing is still in use when the new one is
    // asked for and must not be handed out in its place.
    const QImage before = MessModule::BildLaden(form);
    writeBytes(form, drawing("#c00000"));
    const QImage rewritten = MessModule::BildLaden(form);
    EXPECT_TRUE(samePixels(rewritten, QImageReader(form).read()));
    EXPECT_FALSE(samePixels(rewritten, before));
}

TEST_F(MessModuleUtilities, MeasuresLongTextsInPartsOf500)
{
    QList<qsizetype> parts;
    const auto measure = [&](const QString& s) {
        parts << s.size();
        return s.size() * 10.25;
    };
    // Each part is rounded as it is added: 200 * 10.25 = 2050, 500 * 10.25 = 5125 twice.
    EXPECT_EQ(MessModule::TextBreite(QString(1200, u'x'), measure), 12300);
    EXPECT_EQ(parts, (QList<qsizetype>{500, 500, 200}));
    parts.clear();
    // A text of exactly 500 characters is one part; no empty second part is measured.
    EXPECT_EQ(MessModule::TextBreite(QString(500, u'x'), measure), 5125);
    EXPECT_EQ(parts, QList<qsizetype>{500});
}

TEST_F(MessModuleUtilities, YesNoQuestionUnderTheLibraryTitle)
{
    // Records how the question is put and answers from a list.
    struct Asked : TestPrompter {
        QList<std::pair<Buttons, Icon>> shapes;
        QStringList titles;
        // Notes the buttons, icon and title, then passes the call on, so the base class still
        // checks the text and gives the prepared answer.
        Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon, int defaultButton) override
        {
            shapes.append({buttons, icon});
            titles << title;
            return TestPrompter::message(text, title, buttons, icon, defaultButton);
        }
    } prompter;
    commonState().AppTitle = QStringLiteral("ZARP");
    // The answers are used in the order given: Yes makes the first call true, No the second false.
    prompter.answerMessage(Prompter::Yes, QStringLiteral("Speichern?")).answerMessage(Prompter::No, QStringLiteral("Speichern?"));
    EXPECT_TRUE(MessModule::FrageJaNein(QStringLiteral("Speichern?"), prompter));
    EXPECT_FALSE(MessModule::FrageJaNein(QStringLiteral("Speichern?"), prompter));
    for (const auto& [buttons, icon] : prompter.shapes) {
        EXPECT_EQ(buttons, Prompter::Buttons::YesNo);
        EXPECT_EQ(icon, Prompter::Icon::Question);
    }
    // Two titles also prove that two questions were put; the loop above would pass without a check
    // if nothing had been recorded.
    EXPECT_EQ(prompter.titles, (QStringList{QStringLiteral("ZARP"), QStringLiteral("ZARP")}));
}
