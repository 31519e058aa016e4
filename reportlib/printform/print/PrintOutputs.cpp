#include "reportlib/printform/print/PrintOutputs.h"

#include "reportlib/printform/print/PdfDocumentOutput.h"

namespace zarp::printform {

namespace {

PrintOutputs defaults()
{
    PrintOutputs o;
    o.pdf = [] { return std::unique_ptr<IPdfDocument>(std::make_unique<PdfDocumentOutput>()); };
    return o;
}

}  // namespace

PrintOutputs& printOutputs()
{
    static PrintOutputs outputs = defaults();
    return outputs;
}

void resetPrintOutputs() { printOutputs() = defaults(); }

}  // namespace zarp::printform
