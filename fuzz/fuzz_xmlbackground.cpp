// XML form backgrounds: any bytes become the template drawn on a PDF page;
// drawing must leave the page's graphics state as it found it.
#include "fuzz/FuzzEnv.h"

#include "platform/pdf/PdfDocument.h"
#include "reportlib/printform/output/CForm2PDF.h"
#include "reportlib/printform/output/CPDFUnicode.h"

#include <memory>

namespace {

/// One document with its code pages and fonts for many inputs (starting
/// them is most of the work); renewed now and then so the pages drawn so
/// far do not pile up.
struct Writer {
    std::unique_ptr<zarp::pdf::PdfDocument> pdf;
    std::unique_ptr<zarp::printform::CPDFUnicode> unicode;
    int uses = 0;
};

Writer& writer()
{
    static Writer w;
    if (!w.pdf || ++w.uses > 500) {
        w.unicode.reset();
        w.pdf = std::make_unique<zarp::pdf::PdfDocument>();
        w.pdf->open_file(zarp::fuzz::workDir() + QStringLiteral("/background.pdf"));
        w.unicode = std::make_unique<zarp::printform::CPDFUnicode>();
        if (!w.unicode->Init(w.pdf.get()))
            zarp::fuzz::fail("no code page registered");
        w.uses = 0;
    }
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    Writer& w = writer();
    zarp::pdf::PdfDocument& pdf = *w.pdf;
    pdf.begin_page(596, 842);
    zarp::printform::CForm2PDF form;
    form.PageWidth = 596;
    form.PageHeight = 842;
    form.setPath(zarp::fuzz::installDir() + QStringLiteral("/vorlagen/"));
    form.GenerateFormFromBytes(w.unicode.get(), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        pdf.restore();
        zarp::fuzz::fail("the template left a saved graphics state behind");
    } catch (const zarp::pdf::PdfError&) {
    }
    pdf.end_page();
    return 0;
}
