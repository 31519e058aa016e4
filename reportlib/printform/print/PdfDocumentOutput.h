#pragma once

#include "reportlib/printform/print/PrintOutputs.h"

#include <memory>

namespace zarp::pdf {
class PdfDocument;
}

namespace zarp::printform {

class CPDFUnicode;

/// A PDF document on the PDF writer: every page is the sheet's PDF page
/// (MakePDF: template, head fields and rows in the code pages' text). The
/// document is built in memory and written to its target only on Close,
/// so a failed or dropped document leaves no file behind.
class PdfDocumentOutput : public IPdfDocument {
public:
    PdfDocumentOutput();
    ~PdfDocumentOutput() override;

    /// False when the target cannot be written, or when no code page could
    /// be registered (a PDF without text is not made).
    bool open_file(const QString& path) override;
    void set_info(const QString& key, const QString& value) override;
    void Close() override;
    void discard() override;
    int pagesWritten() const override { return m_pages; }
    bool pageFailed() const override { return m_failed; }
    /// The PDF page always carries its form template: withForm is for paper.
    void outputPage(PrintForm& sheet, bool withForm) override;
    QString deviceName() const override { return QStringLiteral("PDF"); }

private:
    std::unique_ptr<pdf::PdfDocument> m_doc;
    std::unique_ptr<CPDFUnicode> m_unicode;
    int m_pages = 0;
    bool m_failed = false;
};

}  // namespace zarp::printform
