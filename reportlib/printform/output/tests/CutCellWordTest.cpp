// A word a hair wider than its grid column is cut after its last letter:
// the cell's end mark goes to a line of its own, which counts as empty. The
// word must still print as the word on screen, on paper and in PDF; a
// kind of characteristic such as "Perpendicularity" is also the name of a
// tolerance symbol, and read without its end mark it would print as a
// tolerance frame with the line's nominal value instead.
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "reportlib/printform/output/PrintFormOutput.h"
#include "reportlib/printform/output/ui/QPrinterDevice.h"
#include "reportlib/printform/output/tests/PdfWords.h"
#include "reportlib/printform/view/tests/RecordingSurface.h"
#include "reportlib/printform/view/tests/SampleReportFixture.h"

#include "platform/text/StringTable.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QPainter>
#include <QPrinter>

namespace zarp::printform {
namespace {

constexpr int16_t kCutRow = 4;

class CutCellWord : public testenv::SampleReportFixture {
protected:
    PrintForm* dims = nullptr;

    void SetUp() override
    {
        SampleReportFixture::SetUp();
        dims = &bind(2);
        SheetParts::view(*dims).m_bAlleFormenPrint = false;
        dims->Display();  // loads the form picture and its geometry
    }

    /// The sheet's column sym made `width` wide (a column of its own: the
    /// sheets of one definition share their positions).
    void setColumnWidth(const QString& sym, int32_t width)
    {
        for (int16_t i = 0; i < dims->definition().m_nAnzScrollPos; ++i)
            if (dims->definition().m_aScrollPos.at(size_t(i))->sSym == sym) {
                auto own = std::make_shared<FrmPosi>(*dims->definition().m_aScrollPos.at(size_t(i)));
                own->lngWidth = width;
                SheetParts::definition(*dims).m_aScrollPos.at(size_t(i)) = std::move(own);
                return;
            }
        throw std::runtime_error("no column " + sym.toStdString());
    }

    /// Row kCutRow's kind of characteristic is `word`, in a column just too
    /// narrow for it.
    void cutAtItsEnd(const QString& word)
    {
        model::TeilBericht* tb = dims->pagination().m_zrpAktZarp->teilBericht(2);
        ASSERT_TRUE(tb->SetSymString(kCutRow, QStringLiteral("art"), word));
        const int32_t width = int32_t(std::lround(dims->TextWidth(word))) - 1;
        QString line = word + QStringLiteral("§°"), rest;
        dims->WrapText(line, rest, width, 0);
        ASSERT_EQ(line, word);
        ASSERT_EQ(rest, QStringLiteral("§°")) << "the cut falls after the last letter";
        setColumnWidth(QStringLiteral("art"), width);
        dims->set_m_bFormLoad(true);
        dims->LocFormular(0);
        ASSERT_EQ(tb->Posi(kCutRow)->Page(), 1);
    }

    QStringList onScreen()
    {
        dims->setFormPrintPage(1);
        QImage image(800, 1130, QImage::Format_RGB32);
        QPainter painter(&image);
        testenv::RecordingSurface surface(painter, PictureBox::kDpi, PictureBox::kDpi);
        dims->DisplayOn(surface);
        QStringList texts;
        for (const auto& p : surface.printed)
            texts << p.text.split(u' ', Qt::SkipEmptyParts);
        return texts;
    }
    QStringList onPaper()
    {
        const QString file = dir.filePath(QStringLiteral("printed.pdf"));
        QPrinter printer;
        testenv::printToA4Pdf(printer, file);
        QPrinterDevice device(printer);
        if (!printSheetPages({{dims, 1, 0}}, device, false))
            return {};
        return wordsOfPage1(file);
    }
    QStringList inPdf()
    {
        const QString file = dir.filePath(QStringLiteral("written.pdf"));
        if (!writePdf(file, {{dims, 1, 0}}, {}, zarp::platform::Prompter::installed()))
            return {};
        return wordsOfPage1(file);
    }
    static QStringList wordsOfPage1(const QString& file)
    {
        QStringList words;
        for (const testenv::Word& w : testenv::wordsOf(file, 1))
            words << w.text;
        return words;
    }
};

TEST_F(CutCellWord, AToleranceNameCutAfterItsLastLetterPrintsAsTheWord)
{
    // Perpendicularity, Position, Flatness: long and short names.
    for (const int n : {2157, 2159, 2150}) {
        const QString word = platform::ownStringTable().ResText(n);
        SCOPED_TRACE(word.toStdString());
        cutAtItsEnd(word);
        const struct {
            const char* output;
            std::function<QStringList()> words;
        } outputs[] = {
            {"screen", [this] { return onScreen(); }},
            {"paper", [this] { return onPaper(); }},
            {"PDF", [this] { return inPdf(); }},
        };
        for (const auto& o : outputs) {
            SCOPED_TRACE(o.output);
            const QStringList words = o.words();
            ASSERT_FALSE(words.isEmpty());
            EXPECT_TRUE(words.contains(word)) << words.join(u' ').toStdString();
        }
    }
}

}  // namespace
}  // namespace zarp::printform
