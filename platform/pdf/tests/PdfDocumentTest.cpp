/*
 * Drives PdfDocument through its public calls and checks the outcome in two ways: by asking the
 * document itself (textX, stringwidth, thrown PdfError) and by writing a file to a temporary
 * folder and reading it back with command-line tools. The order of calls is open_file, begin_page,
 * drawing, end_page, close, and the file is read back after close has returned true. Drawing
 * coordinates count upwards from the lower left corner, whereas rendered images and word boxes
 * count downwards from the top, so the checks turn a height y into page height minus y. No test
 * relies on a document or folder of another one.
 */
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/tests/PdfTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using zarp::pdf::PdfDocument;
using zarp::pdf::PdfError;
using zarp::pdf::testtools::pdfText;
using zarp::pdf::testtools::runTool;

namespace {

// Only puts the path together: a missing table shows up when set_parameter loads it, which throws
// PdfError.
QString codePage(const char* name) { return QDir(QStringLiteral(ZARP_CODEPAGE_DIR)).filePath(QString::fromLatin1(name)); }

/// The byte codes of a text in a code page (Latin-1 for the test's own texts).
QString bytesOf(const QByteArray& raw) { return QString::fromLatin1(raw); }

// Renders one page, counted from 1, at 72 dpi, so that one pixel is one point and page coordinates
// serve as pixel coordinates once y is flipped. The image is null if the tool wrote nothing, so
// callers check isNull before they read pixels.
QImage renderPage(const QString& pdf, int page, const QString& folder)
{
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    // With -singlefile the tool adds no page number to the name, so the result is exactly
    // page.png. A later call in the same folder overwrites it, which does no harm because the
    // image has been loaded into memory by then.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                                         pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

}  // namespace

TEST(PdfDocumentTest, TextPositionMovesByEachTextInTheFontAndSpacingItWasShownIn)
{
    QTemporaryDir dir;
    PdfDocument pdf;
    pdf.open_file(dir.filePath(QStringLiteral("position.pdf")));
    pdf.begin_page(596, 842);
    const int sans = pdf.findfont(QStringLiteral("Helvetica"), QStringLiteral("winansi"), 0);
    const int mono = pdf.findfont(QStringLiteral("Courier"), QStringLiteral("winansi"), 0);
    ASSERT_GE(sans, 0);
    ASSERT_GE(mono, 0);
    // The spacing is part of the state that stringwidth measures with, so the width of the first
    // text is taken while it is still 1.
    pdf.set_value(QStringLiteral("charspacing"), 1);
    pdf.setfont(sans, 12);
    const double first = pdf.stringwidth(QStringLiteral("Wert 1,5"), sans, 12);
    pdf.show_xy(QStringLiteral("Wert 1,5"), 10, 500);
    // Font, size and spacing change after a text: the next one still starts
    // where the first ended in its own font.
    pdf.set_value(QStringLiteral("charspacing"), 0);
    pdf.setfont(mono, 8);
    // Measured after the spacing went back to 0, as this text is shown without it. Taking both
    // widths under one spacing would make the expected sum wrong.
    const double second = pdf.stringwidth(QStringLiteral("mm"), mono, 8);
    pdf.show(QStringLiteral("mm"));
    // Choosing a font after show must not measure the text already shown again: the position stays
    // at 10 + first + second although the current size is now 30.
    pdf.setfont(sans, 30);
    EXPECT_NEAR(pdf.textX(), 10 + first + second, 1e-9);
    pdf.show(QStringLiteral("Wert 1,5"));
    EXPECT_NEAR(pdf.textX(), 10 + first + second + pdf.stringwidth(QStringLiteral("Wert 1,5"), sans, 30), 1e-9);
    // An explicit position replaces the running one instead of adding to it.
    pdf.set_text_pos(200, 300);
    EXPECT_EQ(pdf.textX(), 200);
    // An empty text has no width and must leave the position where it is.
    pdf.show(QString());
    EXPECT_EQ(pdf.textX(), 200);
    pdf.end_page();
    // The positions were read from the document itself, so no file is needed.
    pdf.abort();
}

// Numbers are measured glyph by glyph: the width is the one the text has
// within any other text, in every face and size.
TEST(PdfDocumentTest, ANumberIsAsWideAsWithinAnyOtherText)
{
    // No file is opened and no page begun: findfont and stringwidth work without either.
    PdfDocument pdf;
    const QStringList numbers{QStringLiteral("10.00002"), QStringLiteral("-0,125"), QStringLiteral("+ 1 234.5"),
                              QStringLiteral("0"),        QStringLiteral("1111"),   QStringLiteral("7.-,+ 9")};
    for (const char* face : {"Helvetica", "Courier", "Arial", "Times-Roman", "Liberation Serif"}) {
        SCOPED_TRACE(face);
        const int font = pdf.findfont(QString::fromLatin1(face), QStringLiteral("winansi"), 0);
        ASSERT_GE(font, 0);
        for (const double size : {6.0, 8.0, 12.5}) {
            const double x = pdf.stringwidth(QStringLiteral("x"), font, size);
            // The added x makes the number part of an ordinary text. Taking off the width of x
            // alone leaves the room the number takes up there, which must equal its width when
            // measured by itself. Signs, blanks, commas and points are among the samples, so they
            // are held to the same rule as the digits.
            for (const QString& n : numbers)
                EXPECT_NEAR(pdf.stringwidth(n, font, size), pdf.stringwidth(n + u'x', font, size) - x, 1e-9) << n.toStdString();
        }
    }
}

// Widths measured once serve every later document: each face keeps its
// own, whichever faces were measured before and in which order.
TEST(PdfDocumentTest, ATextIsAsWideInEveryDocumentAsInTheFirst)
{
    const QStringList faces{QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold"), QStringLiteral("Helvetica-Oblique"),
                            QStringLiteral("Courier"), QStringLiteral("Times-Roman"), QStringLiteral("Times-Bold")};
    const QStringList texts{QStringLiteral("Bohrung 7 H7"), QStringLiteral("12.5"), QStringLiteral("WAVE")};
    // Measures every text in every face with a new document for each call, so that the second call
    // shows whether widths depend on what an earlier document measured. The keys have the form
    // "Courier|12.5".
    auto widths = [&](const QStringList& order) {
        PdfDocument pdf;
        QHash<QString, double> w;
        for (const QString& face : order) {
            const int font = pdf.findfont(face, QStringLiteral("winansi"), 0);
            // EXPECT and not ASSERT, since a failing ASSERT returns without a value, which a
            // lambda that returns a hash cannot do.
            EXPECT_GE(font, 0) << face.toStdString();
            for (const QString& t : texts)
                w.insert(face + u'|' + t, pdf.stringwidth(t, font, 10));
        }
        return w;
    };
    const QHash<QString, double> first = widths(faces);
    QStringList reversed = faces;
    std::reverse(reversed.begin(), reversed.end());
    // Compared exactly, without a tolerance: the same text in the same face must give the same
    // double. The order of insertion plays no part when two hashes are compared.
    EXPECT_EQ(widths(reversed), first);
    // A face measures as itself, not as one measured before it.
    for (const QString& t : {texts.at(0), texts.at(2)}) {
        // The number at index 1 is left out of these checks: digits and the point are equally wide
        // in the regular and the bold face, so it could not tell the two apart.
        EXPECT_NE(first.value(QStringLiteral("Helvetica|") + t), first.value(QStringLiteral("Helvetica-Bold|") + t)) << t.toStdString();
        EXPECT_NE(first.value(QStringLiteral("Helvetica|") + t), first.value(QStringLiteral("Courier|") + t)) << t.toStdString();
        EXPECT_NE(first.value(QStringLiteral("Times-Roman|") + t), first.value(QStringLiteral("Times-Bold|") + t)) << t.toStdString();
    }
}

// Draws one text per case in a column, each with its own state, then finds each word in the
// finished file and compares its box with that state. The order of the cases matters, as each one
// differs from its neighbour in what could leak: Charlie at 12 follows Bravo at 24, and Echo
// without spacing follows Delta with 3.
TEST(PdfDocumentTest, EachTextKeepsItsSizeSpacingAndPlaceWhateverWasDrawnBefore)
{
    // Texts take turns between fonts, sizes, spacings and turned systems:
    // each must come out as its own state says, not as the one before.
    const struct {
        const char* text;
        bool symbol;
        double size;
        double spacing;
        // Draws a large text in a shifted and turned system first, which must leave no trace after
        // restore.
        bool turnedBefore;
    } cases[] = {
        {"Alpha", false, 12, 0, false},
        {"Bravo", false, 24, 0, false},
        {"Charlie", false, 12, 0, false},
        {"Delta", false, 12, 3, false},
        {"Echo", false, 12, 0, false},
        {"Foxtrot", false, 12, 0, true},
        {"abc", true, 12, 0, false},
        {"Golf", false, 24, 0, true},
        {"Hotel", false, 12, 0, false},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("turns.pdf"));
    PdfDocument pdf;
    pdf.open_file(file);
    pdf.begin_page(596, 842);
    const int sans = pdf.findfont(QStringLiteral("Helvetica"), QStringLiteral("winansi"), 0);
    const int symbol = pdf.findfont(QStringLiteral("Symbol"), QStringLiteral("builtin"), 0);
    ASSERT_GE(sans, 0);
    ASSERT_GE(symbol, 0);
    // Filled in the order of the cases, so that widths[i] belongs to cases[i] when the file is
    // read back.
    std::vector<double> widths;
    double y = 800;
    for (const auto& c : cases) {
        const int font = c.symbol ? symbol : sans;
        // The font of size 30 is chosen between save and restore. The case then sets its own
        // spacing, font and size after the restore, so only the writer's leftovers from the turned
        // text could spoil it.
        if (c.turnedBefore) {
            pdf.save();
            pdf.translate(400, 400);
            pdf.rotate(90);
            pdf.setfont(sans, 30);
            pdf.show_xy(QStringLiteral("Turned"), 0, 0);
            pdf.restore();
        }
        pdf.set_value(QStringLiteral("charspacing"), c.spacing);
        pdf.setfont(font, c.size);
        // Taken once spacing and font are set, because the width depends on both.
        widths.push_back(pdf.stringwidth(QString::fromLatin1(c.text), font, c.size));
        pdf.show_xy(QString::fromLatin1(c.text), 50, y);
        y -= 60;
    }
    pdf.end_page();
    ASSERT_TRUE(pdf.close());

    const auto pages = zarp::pdf::testtools::wordsByPage(file);
    ASSERT_EQ(pages.size(), 1u);
    y = 800;
    // The height y runs down along with i, from 800 in steps of 60, exactly as it did while
    // drawing.
    for (size_t i = 0; i < std::size(cases); ++i, y -= 60) {
        const auto& c = cases[i];
        // The symbol font's "abc" are Greek letters.
        const QString text = c.symbol ? QStringLiteral("\u03b1\u03b2\u03c7") : QString::fromLatin1(c.text);
        SCOPED_TRACE(text.toStdString());
        // Looked up by its text and not by its index, since the order of the words in the file's
        // listing is not what is tested. The texts of the cases are all different, so the match is
        // unique; "Turned" is simply passed over.
        const auto word = std::find_if(pages[0].begin(), pages[0].end(), [&](const auto& w) { return w.text == text; });
        ASSERT_NE(word, pages[0].end());
        EXPECT_NEAR(word->xMin, 50, 1);
        if (c.spacing == 0)  // the writer places spaced glyphs as unspaced ones
            EXPECT_NEAR(word->xMax - word->xMin, widths[i], 1.5);
        // The baseline lies 842 - y below the top edge, and the lower edge of the box may lie up
        // to half the font size below it. For Alpha, with y = 800 and size 12, that is 42 + 3 with
        // a tolerance of 3, so 42 to 48.
        EXPECT_NEAR(word->yMax, 842 - y + 0.25 * c.size, 0.25 * c.size);
        // The tolerance is tight enough to tell the sizes apart: at 12 it admits 8.4 to 15.6, so a
        // text drawn at 24 by mistake fails.
        EXPECT_NEAR(word->yMax - word->yMin, c.size, 0.3 * c.size);
    }
}

TEST(PdfDocumentTest, PagesTextsEncodingsFontsAndInformation)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.pdf"));
    PdfDocument pdf;
    pdf.set_info(QStringLiteral("Title"), QStringLiteral("Prüfbericht"));
    // The Ł is not in Latin-1, so the information entries must carry full Unicode.
    pdf.set_info(QStringLiteral("Author"), QStringLiteral("Jürgen Łukasz"));
    pdf.set_info(QStringLiteral("Creator"), QStringLiteral("Zarpdesk"));
    pdf.open_file(file);
    // The value is a name and the path of a table, joined by "==". The name can then be given to
    // findfont as an encoding, so this has to come before the fonts that use it.
    pdf.set_parameter(QStringLiteral("Encoding"), QStringLiteral("cyr==") + codePage("cp1251.cpg"));
    pdf.set_parameter(QStringLiteral("Encoding"), QStringLiteral("greek==") + codePage("iso8859-7.cpg"));
    // A table that cannot be read is reported at once, not when a font first asks for the
    // encoding.
    EXPECT_THROW(pdf.set_parameter(QStringLiteral("Encoding"), QStringLiteral("none==/nonexistent.cpg")), PdfError);

    pdf.begin_page(596, 842);
    const int latin = pdf.findfont(QStringLiteral("Helvetica"), QStringLiteral("winansi"), 0);
    const int cyr = pdf.findfont(QStringLiteral("Times-Bold"), QStringLiteral("cyr"), 0);
    const int greek = pdf.findfont(QStringLiteral("Courier"), QStringLiteral("greek"), 0);
    ASSERT_GE(latin, 0);
    ASSERT_GE(cyr, 0);
    ASSERT_GE(greek, 0);
    // An unknown encoding gives -1 and no exception, unlike an unreadable table above.
    EXPECT_EQ(pdf.findfont(QStringLiteral("Helvetica"), QStringLiteral("nosuch"), 0), -1);
    EXPECT_EQ(pdf.findfont(QStringLiteral("Helvetica"), QStringLiteral("winansi"), 0), latin);  // cached
    pdf.setfont(latin, 12);
    // The literal is split before the "e" because a hex escape takes in every hex digit after it:
    // "\xdfe" would be read as one number. Each byte reaches the document as the character with
    // the same value, and the font's encoding decides what it stands for.
    pdf.show_xy(bytesOf("Gr\xfc\xdf" "e \x80"), 50, 800);  // winansi 0x80 is the euro sign
    const double afterLatin = pdf.textX();
    EXPECT_NEAR(afterLatin, 50 + pdf.stringwidth(bytesOf("Gr\xfc\xdf" "e \x80"), latin, 12), 1e-6);
    pdf.setfont(cyr, 12);
    // The same kind of bytes read through cp1251: 0xCF is П here, where winansi would give Ï. The
    // text is placed by show alone, so it has to start where the Latin font stopped.
    pdf.show(bytesOf(" \xcf\xf0\xe8\xe2\xe5\xf2"));  // continues on the same line
    EXPECT_GT(pdf.textX(), afterLatin);
    pdf.setfont(greek, 12);
    pdf.show_xy(bytesOf("\xe1\xe2\xe3 \xc4"), 50, 700);
    pdf.end_page();
    pdf.begin_page(842, 596);
    pdf.setfont(latin, 20);
    pdf.show_xy(QStringLiteral("Landscape"), 100, 100);
    pdf.end_page();
    ASSERT_TRUE(pdf.close());

    const QString text = pdfText(file);
    // Finding both parts as one string proves the decoding of each and also that the Cyrillic text
    // follows on the same line.
    EXPECT_TRUE(text.contains(QStringLiteral("Grüße € Привет"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("αβγ Δ"))) << text.toStdString();
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Prüfbericht\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Jürgen Łukasz\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Zarpdesk\\n")))) << info.toStdString();
    // Given a page range, pdfinfo lists the size of each page; without one it gives a single size
    // for the document.
    const QString pages = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), file});
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("Page    1 size:\\s+596 x 842")))) << pages.toStdString();
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("Page    2 size:\\s+842 x 596")))) << pages.toStdString();
    // The first two lines are the column titles and the rule below them.
    const QStringList fonts = runTool(QStringLiteral("pdffonts"), {file}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_GE(fonts.size(), 3);
    for (const QString& line : fonts) {
        // The columns are counted from the end, because a font type such as "CID TrueType"
        // contains a blank and shifts those after it. The last five are emb, sub, uni and the two
        // numbers of the object ID.
        const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(cols.value(cols.size() - 5), u"yes") << line.toStdString();  // "emb"
    }
    EXPECT_TRUE(fonts.join(u'\n').contains(QStringLiteral("LiberationSerif-Bold")));
}

// Reads back the size of every page of two documents written one after the other by the same
// PdfDocument, which must be ready for open_file again after close.
TEST(PdfDocumentTest, EveryPageHasItsOwnSizeInEveryDocumentOfTheWriter)
{
    // Runs of equal pages, a change back to the first size, and a second
    // document on the same writer that starts with the size the first ended
    // with and then changes.
    QTemporaryDir dir;
    const QList<QList<QSize>> documents{{{596, 842}, {596, 842}, {842, 596}, {842, 596}, {596, 842}}, {{596, 842}, {300, 400}, {300, 400}}};
    PdfDocument pdf;
    for (qsizetype d = 0; d < documents.size(); ++d) {
        const QString file = dir.filePath(QStringLiteral("sizes%1.pdf").arg(d));
        pdf.open_file(file);
        for (const QSize& size : documents[d]) {
            pdf.begin_page(size.width(), size.height());
            pdf.end_page();
        }
        ASSERT_TRUE(pdf.close());
        const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                QString::number(documents[d].size()), file});
        for (qsizetype i = 0; i < documents[d].size(); ++i) {
            // The page number is padded to four places as pdfinfo prints it, giving "Page    1
            // size:". The blank at the end of the pattern keeps a longer number, such as 842.5,
            // from passing as 842.
            const QString expected = QStringLiteral("Page %1 size:\\s+%2 x %3 ")
                                         .arg(i + 1, 4)
                                         .arg(documents[d][i].width())
                                         .arg(documents[d][i].height());
            EXPECT_TRUE(info.contains(QRegularExpression(expected))) << "document " << d << " page " << i + 1 << "\n" << info.toStdString();
        }
    }
}

TEST(PdfDocumentTest, GraphicsStateStackRestoresColourWidthAndCoordinates)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.pdf"));
    PdfDocument pdf;
    pdf.open_file(file);
    pdf.begin_page(200, 200);
    // With nothing saved, restore throws. The document stays usable, as the rest of the test draws
    // on it.
    EXPECT_THROW(pdf.restore(), PdfError);
    pdf.setcolor(QStringLiteral("fill"), QStringLiteral("rgb"), 0, 0, 1, 0);
    pdf.save();
    // "both" sets the stroke and the fill colour, so the restore below has to bring back the blue
    // fill as well as the origin.
    pdf.setcolor(QStringLiteral("both"), QStringLiteral("rgb"), 1, 0, 0, 0);
    pdf.translate(100, 100);
    pdf.rect(0, 0, 20, 20);  // red square at (100, 100) from the lower left
    pdf.fill();
    pdf.restore();
    pdf.rect(0, 0, 20, 20);  // blue square at the origin again
    pdf.fill();
    pdf.save();
    pdf.translate(150, 20);
    // The turn is about the shifted origin: a point (x, y) lands at (150 - y, 20 + x), so the
    // corner (40, 10) comes out at (140, 60).
    pdf.rotate(90);
    pdf.rect(0, 0, 40, 10);  // turned upwards: x 140..150, y 20..60
    pdf.fill();
    pdf.restore();
    pdf.end_page();
    ASSERT_TRUE(pdf.close());

    const QImage page = renderPage(file, 1, dir.path());
    ASSERT_FALSE(page.isNull());
    // Takes heights from the lower edge, as the drawing does: yUp = 110 reads pixel row 90.
    auto at = [&](int x, int yUp) { return page.pixelColor(x, 200 - yUp); };
    EXPECT_EQ(at(110, 110), QColor(255, 0, 0));
    EXPECT_EQ(at(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(at(145, 50), QColor(0, 0, 255));
    // This point would be blue if the rotation were ignored, as the rectangle would then cover x
    // 150 to 190 and y 20 to 30.
    EXPECT_EQ(at(160, 30), QColor(255, 255, 255));
}

// Gives each case a page of its own, draws the stroke or fill first and a large letter after it,
// then looks at the colours in one pixel row through the letter.
TEST(PdfDocumentTest, TextsAreDrawnInTheFillColourWhateverWasStrokedOrFilledBefore)
{
    // A stroke leaves its pen and a fill no pen at all on the writer: the
    // text after either must still come out in the fill colour.
    enum class Before { Nothing, RedStroke, GreenFill, SameColourStroke };
    const struct {
        const char* name;
        Before before;
        QColor text;
    } cases[] = {
        {"first text", Before::Nothing, QColor(0, 0, 255)},
        {"after a stroke of another colour", Before::RedStroke, QColor(0, 0, 255)},
        {"after a fill", Before::GreenFill, QColor(0, 0, 255)},
        {"after a stroke of its own colour", Before::SameColourStroke, QColor(0, 0, 255)},
        {"in the colour of the stroke before", Before::RedStroke, QColor(255, 0, 0)},
        {"black after a fill, which leaves a black pen of no line", Before::GreenFill, QColor(0, 0, 0)},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("colours.pdf"));
    PdfDocument pdf;
    pdf.open_file(file);
    const int font = pdf.findfont(QStringLiteral("Helvetica-Bold"), QStringLiteral("winansi"), 0);
    ASSERT_GE(font, 0);
    for (const auto& c : cases) {
        pdf.begin_page(200, 200);
        // The text colour is set before the stroke or fill, not just before the text, so it has to
        // survive what is drawn in between.
        pdf.setcolor(QStringLiteral("fill"), QStringLiteral("rgb"), c.text.redF(), c.text.greenF(), c.text.blueF(), 0);
        if (c.before == Before::RedStroke || c.before == Before::SameColourStroke) {
            const QColor stroke = c.before == Before::RedStroke ? QColor(255, 0, 0) : c.text;
            pdf.setcolor(QStringLiteral("stroke"), QStringLiteral("rgb"), stroke.redF(), stroke.greenF(), stroke.blueF(), 0);
            // The line covers y 8 to 12, well below the pixel row that is read later.
            pdf.setlinewidth(4);
            pdf.moveto(10, 10);
            pdf.lineto(190, 10);
            pdf.stroke();
        } else if (c.before == Before::GreenFill) {
            // The pair of save and restore gives the text colour back after the green fill;
            // without it the letter would rightly be green.
            pdf.save();
            pdf.setcolor(QStringLiteral("fill"), QStringLiteral("rgb"), 0, 1, 0, 0);
            // The square starts at y 150, above the row at 100, so green found in that row can
            // only come from the letter.
            pdf.rect(150, 150, 40, 40);
            pdf.fill();
            pdf.restore();
        }
        pdf.setfont(font, 150);
        pdf.show_xy(QStringLiteral("I"), 40, 40);
        pdf.end_page();
    }
    ASSERT_TRUE(pdf.close());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QImage page = renderPage(file, i + 1, dir.path());
        ASSERT_FALSE(page.isNull());
        // A row through the letter's stem, above the line stroked below it.
        QSet<QRgb> row;
        for (int x = 0; x < page.width(); ++x)
            row.insert(page.pixelColor(x, 100).rgb());
        // Asks for the colour among others and not alone, because the row also holds the white
        // page and the blended pixels at the edges of the stem.
        EXPECT_TRUE(row.contains(cases[i].text.rgb()));
        // For black text all three colours must be absent; for the others, the two that are not
        // the text's own.
        for (const QColor other : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)})
            if (other != cases[i].text)
                EXPECT_FALSE(row.contains(other.rgb())) << other.name().toStdString();
    }
}

TEST(PdfDocumentTest, ImagesArePlacedByTheirLowerLeftCornerFittedAtScaleOneOrScaled)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("images.pdf"));
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    PdfDocument pdf;
    pdf.open_file(file);
    pdf.begin_page(200, 200);
    const int image = pdf.open_image(red);
    ASSERT_GE(image, 0);
    pdf.fit_image(image, 100, 100, QString());  // x 100..120, y 100..110
    pdf.place_image(image, 10, 150, 2);         // x 10..50, y 150..170
    // A number that open_image has not given out throws.
    EXPECT_THROW(pdf.fit_image(image + 1, 0, 0, QString()), PdfError);
    // Closing the image only ends the use of its number: both pictures placed before it must still
    // be in the file.
    pdf.close_image(image);
    EXPECT_THROW(pdf.fit_image(image, 0, 0, QString()), PdfError);
    pdf.end_page();
    ASSERT_TRUE(pdf.close());

    const QImage page = renderPage(file, 1, dir.path());
    ASSERT_FALSE(page.isNull());
    // Uses limits instead of the exact red, so that small shifts of colour from storing or scaling
    // the image do not count.
    auto redAt = [&](int x, int yUp) {
        const QColor c = page.pixelColor(x, 200 - yUp);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    EXPECT_TRUE(redAt(110, 105));
    EXPECT_FALSE(redAt(125, 105));  // scale 1: 20 points wide
    EXPECT_FALSE(redAt(110, 113));  // and 10 high
    // Red only at scale 2: at scale 1 the picture would end at x 30 and y 160.
    EXPECT_TRUE(redAt(45, 165));
    EXPECT_FALSE(redAt(55, 165));
}

TEST(PdfDocumentTest, NothingIsWrittenWithoutPagesOrWhenAborted)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.pdf"));
    PdfDocument a;
    a.open_file(empty);
    // A document without pages is no exception: close returns false and leaves no file behind.
    EXPECT_FALSE(a.close());
    EXPECT_FALSE(QFile::exists(empty));

    const QString aborted = dir.filePath(QStringLiteral("aborted.pdf"));
    PdfDocument b;
    b.open_file(aborted);
    b.begin_page(100, 100);
    // Pages do not nest. The refused call leaves the open page as it was, so end_page still works
    // after it.
    EXPECT_THROW(b.begin_page(100, 100), PdfError);
    b.end_page();
    // Aborting discards the file even though a page was finished.
    b.abort();
    EXPECT_FALSE(QFile::exists(aborted));

    // Without open_file there is neither a page to show text on nor a document to begin one in,
    // and both calls throw.
    PdfDocument c;
    EXPECT_THROW(c.show(QStringLiteral("x")), PdfError);
    EXPECT_THROW(c.begin_page(100, 100), PdfError);
}

// The radical has the lower code point, U+2F42 against U+6587, so a text layer that names a glyph
// by the lowest character using it would return the radical.
TEST(PdfDocumentTest, TheTextLayerReadsTheCharactersDrawn)
{
    // 文 shares its glyph with the radical ⽂ (U+2F42) in the CJK faces;
    // the text layer must give back what was drawn, in the font itself and
    // where a Latin font falls back to the CJK face.
    const struct {
        const char* name;
        const char* font;
    } cases[] = {{"CJK font", "Noto Sans CJK SC"}, {"fallback from Arial", "Arial"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("cjk.pdf"));
        PdfDocument pdf;
        pdf.open_file(file);
        pdf.begin_page(596, 842);
        const int font = pdf.findfont(QString::fromLatin1(c.font), QStringLiteral("unicode0"), 0);
        ASSERT_GE(font, 0);
        pdf.setfont(font, 12);
        // Mixes Han and Latin characters in one call, so a fallback has to work within a single
        // text and the ß has to come through next to it.
        pdf.show_xy(QStringLiteral("中文 文本 Maß"), 50, 800);
        // Another font between two texts of the first.
        const int other = pdf.findfont(QStringLiteral("Liberation Serif"), QStringLiteral("unicode0"), 0);
        ASSERT_GE(other, 0);
        pdf.setfont(other, 12);
        pdf.show_xy(QStringLiteral("文 und Maß"), 50, 700);
        pdf.setfont(font, 12);
        // Back in the first font, with a character not shown before, so what is noted for a font
        // has to go on growing after another font was in use.
        pdf.show_xy(QStringLiteral("文字"), 50, 600);
        pdf.end_page();
        ASSERT_TRUE(pdf.close());
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(QStringLiteral("中文 文本 Maß"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("文 und Maß"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("文字"))) << text.toStdString();
        // Checks the whole text, as a single wrong character could otherwise hide behind the
        // matches above.
        EXPECT_FALSE(text.contains(QChar(0x2F42))) << text.toStdString();
    }
}

TEST(PdfDocumentTest, ARecordedHeadReplayedOnTheNextPageDrawsItsWordsInTheSamePlaces)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.pdf"));
    PdfDocument pdf;
    pdf.open_file(file);
    const int font = pdf.findfont(QStringLiteral("Helvetica"), QStringLiteral("winansi"), 0);
    // Empty until the first page has been recorded, which is what sends page 1 into the recording
    // branch.
    std::shared_ptr<const PdfDocument::Recording> head;
    int replayed = 0;
    for (int page = 1; page <= 3; ++page) {
        pdf.begin_page(596, 842);
        // A head drawn on the first page and replayed on the later ones, as
        // a form's template is; the page's own text follows in the state
        // the head left.
        if (head && pdf.replay(head)) {
            ++replayed;
        } else {
            // The font is set inside the recording on purpose: the page text below chooses none,
            // so on pages 2 and 3 it gets size 14 only if replay also restores the state the head
            // left.
            pdf.startRecording();
            pdf.setfont(font, 14);
            pdf.show_xy(QStringLiteral("Kopf"), 40, 500);
            pdf.moveto(40, 490);
            pdf.lineto(300, 490);
            pdf.stroke();
            head = pdf.stopRecording();
            ASSERT_TRUE(head);
        }
        pdf.show_xy(QStringLiteral("Seite %1").arg(page), 60 * page, 300);
        pdf.end_page();
    }
    ASSERT_TRUE(pdf.close());
    // Needed because a refused replay falls back to drawing the head afresh, and the positions
    // below would then agree without a single replay.
    EXPECT_EQ(replayed, 2);
    const auto words = zarp::pdf::testtools::wordsByPage(file);
    ASSERT_EQ(words.size(), 3u);
    for (size_t p = 0; p < words.size(); ++p) {
        // The words are Kopf, Seite and the page number, from top to bottom and left to right; a
        // head drawn twice or left out changes the count.
        ASSERT_EQ(words[p].size(), 3u) << "page " << p + 1;
        EXPECT_EQ(words[p][0].text, QStringLiteral("Kopf"));
        EXPECT_NEAR(words[p][0].xMin, words[0][0].xMin, 0.5);
        EXPECT_NEAR(words[p][0].yMax, words[0][0].yMax, 0.5);
        EXPECT_NEAR(words[p][0].yMax - words[p][0].yMin, words[0][0].yMax - words[0][0].yMin, 0.5);
        EXPECT_EQ(words[p][2].text, QString::number(p + 1));
        // In the head's size, where the page put it.
        EXPECT_NEAR(words[p][1].xMin, 60.0 * double(p + 1), 1);
        EXPECT_NEAR(words[p][1].yMax - words[p][1].yMin, words[0][0].yMax - words[0][0].yMin, 0.5);
        // In the page's content the head comes before what the page drew
        // after it, wherever the two stand.
        const QString page = QString::number(p + 1);
        // With -raw, pdftotext keeps the order of the content stream instead of sorting by
        // position, so this shows the order of drawing.
        const QString inOrder = zarp::pdf::testtools::runTool(
            QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), page, QStringLiteral("-l"), page, file, QStringLiteral("-")});
        const qsizetype head = inOrder.indexOf(QStringLiteral("Kopf"));
        ASSERT_GE(head, 0) << inOrder.toStdString();
        // A missing "Seite" fails here too, as indexOf then gives -1, which is below the head's
        // index of at least 0.
        EXPECT_LT(head, inOrder.indexOf(QStringLiteral("Seite"))) << "page " << p + 1 << ": " << inOrder.toStdString();
    }
}
