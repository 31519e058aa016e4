// XML form backgrounds: any bytes become the template drawn on a PDF page;
// drawing must leave the page's graphics state as it found it.
#include "fuzz/FuzzEnv.h"

#include "platform/pdf/PdfDocument.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/printform/output/CForm2PDF.h"
#include "reportlib/printform/output/CPDFUnicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > zarp::fuzz::kMaxInput)
        return -1;
    zarp::fuzz::initialise();
    zarp::pdf::PdfDocument pdf;
    pdf.open_file(zarp::fuzz::workDir() + QStringLiteral("/background.pdf"));
    zarp::printform::CPDFUnicode unicode;
    if (!unicode.Init(&pdf))
        zarp::fuzz::fail("no code page registered");
    pdf.begin_page(596, 842);
    zarp::printform::CForm2PDF form;
    form.PageWidth = 596;
    form.PageHeight = 842;
    form.setPath(zarp::fuzz::installDir() + QStringLiteral("/vorlagen/"));
    form.GenerateFormFromBytes(&unicode, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        pdf.restore();
        zarp::fuzz::fail("the template left a saved graphics state behind");
    } catch (const zarp::pdf::PdfError&) {
    }
    pdf.end_page();
    pdf.abort();
    return 0;
}
