/*
 * Collects sheet pages in a PDF document that reaches its file on Close. open_file sets m_doc and
 * m_unicode together, and set_info, outputPage and Close throw while no document is open. Close
 * and discard both drop the pair, after which open_file can start a new document.
 */
#include "reportlib/printform/print/PdfDocumentOutput.h"

#include "platform/pdf/PdfDocument.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/CPDFUnicode.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace zarp::printform {

PdfDocumentOutput::PdfDocumentOutput() = default;

PdfDocumentOutput::~PdfDocumentOutput() { discard(); }

bool PdfDocumentOutput::open_file(const QString& path)
{
    discard();
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir())
        return false;
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return false;
    // Both objects stay local until everything has worked, so a failed open leaves no half set up
    // document in the members.
    auto doc = std::make_unique<pdf::PdfDocument>();
    auto unicode = std::make_unique<CPDFUnicode>();
    try {
        doc->open_file(path);
        if (!unicode->Init(doc.get())) {
            doc->abort();
            return false;
        }
    } catch (const std::exception&) {
        doc->abort();
        return false;
    }
    m_doc = std::move(doc);
    m_unicode = std::move(unicode);
    m_pages = 0;
    m_failed = false;
    return true;
}

void PdfDocumentOutput::set_info(const QString& key, const QString& value)
{
    if (!m_doc)
        throw std::runtime_error("no PDF document is open");
    m_doc->set_info(key, value);
}

void PdfDocumentOutput::outputPage(PrintForm& sheet, bool /*withForm*/)
{
    if (!m_doc)
        throw std::runtime_error("no PDF document is open");
    // The sheet borrows m_unicode for this page only. The guard takes the pointer back even when
    // MakePDF fails, so that the sheet does not keep it after Close has destroyed the object.
    struct Detach {
        PrintForm& s;
        ~Detach() { s.setPDFUnicode(nullptr); }
    } detach{sheet};
    sheet.setPDFUnicode(m_unicode.get());
    if (!sheet.MakePDF()) {
        m_failed = true;
        throw std::runtime_error("The PDF page could not be written.");
    }
    ++m_pages;
}

void PdfDocumentOutput::Close()
{
    if (!m_doc)
        throw std::runtime_error("no PDF document is open");
    if (m_pages == 0) {
        // A document without pages still gets its one (empty) page, so that
        // it is a valid PDF file.
        m_doc->begin_page(595, 842);
        m_doc->end_page();
    }
    const bool written = m_doc->close();
    // Goes before the document it was initialised with. Both are gone before the throw, so a
    // failed Close cannot be repeated.
    m_unicode.reset();
    m_doc.reset();
    if (!written)
        throw std::runtime_error("the PDF file cannot be written");
}

void PdfDocumentOutput::discard()
{
    if (m_doc)
        m_doc->abort();
    m_unicode.reset();
    m_doc.reset();
}

}  // namespace zarp::printform
