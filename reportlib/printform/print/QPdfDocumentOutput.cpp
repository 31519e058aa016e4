/*
 * Builds a PDF in memory with QPdfWriter and puts it on disk in one step at the end. open_file
 * prepares the save file, the buffer and the writer, outputPage paints one sheet page per call,
 * and Close ends the painting, patches further information entries into the finished bytes and
 * commits them. set_info and outputPage need an open document and throw without one, while discard
 * may come at any time.
 */
#include "reportlib/printform/print/QPdfDocumentOutput.h"

#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/print/SheetPagePainter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <stdexcept>

namespace zarp::printform {

namespace {

/// A PDF text string in UTF-16BE with its byte-order mark, as hex.
QByteArray pdfTextString(const QString& s)
{
    // The hex form needs no escaping of brackets or backslashes: "A" becomes <FEFF0041>.
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : s) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

}  // namespace

QPdfDocumentOutput::QPdfDocumentOutput() = default;

QPdfDocumentOutput::~QPdfDocumentOutput() { discard(); }

bool QPdfDocumentOutput::open_file(const QString& path)
{
    discard();
    const QFileInfo target(path);
    if (path.isEmpty() || !target.absoluteDir().exists() || target.isDir())
        return false;
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return false;
    // The member is set only once the file is open, so after a failed open_file Close still throws
    // instead of writing.
    m_file = std::move(file);
    m_buffer.setData(QByteArray());
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(600);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // Page count and failure flag are reset here and not in discard, so they can still be read
    // after the document is closed or dropped.
    m_pages = 0;
    m_failed = false;
    m_info.clear();
    return true;
}

void QPdfDocumentOutput::set_info(const QString& key, const QString& value)
{
    if (!m_writer)
        throw std::runtime_error("no PDF document is open");
    // QPdfWriter has setters for these two keys; the others wait in m_info until Close has the
    // finished bytes.
    if (key == u"Title")
        m_writer->setTitle(value);
    else if (key == u"Creator")
        m_writer->setCreator(value);
    else
        m_info.append({key, value});
}

void QPdfDocumentOutput::outputPage(PrintForm& sheet, bool withForm)
{
    if (!m_writer)
        throw std::runtime_error("no PDF document is open");
    try {
        const auto orientation = sheet.m_nFormat == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
        // A change of orientation takes effect with the next page started, so it must come before
        // begin or newPage.
        m_writer->setPageOrientation(orientation);
        // begin already opens the first page; newPage is for the second page on, or the file would
        // start with a blank one.
        if (!m_painter) {
            m_painter = std::make_unique<QPainter>();
            if (!m_painter->begin(m_writer.get()))
                throw std::runtime_error("the PDF page cannot be painted");
        } else if (!m_writer->newPage()) {
            throw std::runtime_error("no new PDF page");
        }
        paintSheetPage(sheet, *m_painter, m_writer->resolution(), m_writer->resolution(), withForm);
        ++m_pages;
    } catch (...) {
        m_failed = true;
        throw;
    }
}

void QPdfDocumentOutput::Close()
{
    if (!m_file)
        throw std::runtime_error("no PDF document is open");
    if (m_painter)
        m_painter->end();
    else {
        // A document without pages still gets its one (empty) page, so that
        // it is a valid PDF file.
        QPainter empty(m_writer.get());
    }
    // The painter works on the writer and the writer on the buffer, so they go in this order.
    m_painter.reset();
    m_writer.reset();
    m_buffer.close();
    QByteArray pdf = m_buffer.data();
    for (const auto& [key, value] : std::as_const(m_info))
        addInfoEntry(pdf, key, value);
    // A short write skips commit, and a QSaveFile destroyed without commit leaves the target as it
    // was.
    const bool written = m_file->write(pdf) == pdf.size() && m_file->commit();
    m_file.reset();
    if (!written)
        throw std::runtime_error("the PDF file cannot be written");
}

void QPdfDocumentOutput::discard()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_buffer.isOpen())
        m_buffer.close();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

bool QPdfDocumentOutput::addInfoEntry(QByteArray& pdf, const QString& key, const QString& value)
{
    // The trailer names the information dictionary: "/Info n 0 R".
    static const QRegularExpression infoRef(QStringLiteral("/Info (\\d+) 0 R"));
    const auto ref = infoRef.match(QString::fromLatin1(pdf.right(1024)));
    if (!ref.hasMatch())
        return false;
    // The leading line break keeps object 5 from matching inside "15 0 obj".
    const QByteArray objHead = '\n' + ref.captured(1).toLatin1() + " 0 obj";
    const qsizetype obj = pdf.indexOf(objHead);
    if (obj < 0)
        return false;
    const qsizetype dict = pdf.indexOf("<<", obj);
    if (dict < 0)
        return false;
    const qsizetype at = dict + 2;
    const QByteArray entry = "\n/" + key.toLatin1() + ' ' + pdfTextString(value);
    pdf.insert(at, entry);
    const qsizetype delta = entry.size();

    // Offsets of the cross-reference table behind the insertion move on.
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    if (xref < 0)
        return false;
    qsizetype line = pdf.indexOf('\n', xref + 6);  // after the "0 n" subsection line
    if (line < 0)
        return false;
    ++line;
    // A table entry has 20 bytes: ten digits of offset, a space, five of generation, a space, the
    // kind at position 17 and a two-byte line end.
    while (line + 20 <= pdf.size()) {
        const char kind = pdf.at(line + 17);
        if (kind != 'n' && kind != 'f')
            break;
        if (kind == 'n') {
            const qint64 offset = pdf.mid(line, 10).toLongLong();
            // With 20 bytes inserted at 480, offset 500 becomes 0000000520 and offset 470 stays.
            // The padding keeps the entry's length, so the table itself does not shift.
            if (offset > at) {
                const QByteArray moved = QByteArray::number(offset + delta).rightJustified(10, '0');
                pdf.replace(line, 10, moved);
            }
        }
        line += 20;
    }
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return false;
    const qsizetype numberAt = pdf.indexOf('\n', start) + 1;
    const qsizetype numberEnd = pdf.indexOf('\n', numberAt);
    const qint64 old = pdf.mid(numberAt, numberEnd - numberAt).trimmed().toLongLong();
    // The table stands behind the insertion, so its own start moves by the same amount.
    pdf.replace(numberAt, numberEnd - numberAt, QByteArray::number(old + delta));
    return true;
}

}  // namespace zarp::printform
