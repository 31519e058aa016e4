#pragma once

#include "reportlib/printform/print/PrintOutputs.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSaveFile>

#include <memory>

class QPainter;
class QPdfWriter;

namespace zarp::printform {

/// A PDF document on QPdfWriter: A4 pages (portrait or landscape as the
/// sheet's FORMAT=) with the sheet's page painted at zoom 1. The document is
/// built in memory and written to its target through a temporary file that
/// replaces it only on Close, so a failed or dropped document leaves no
/// file behind.
class QPdfDocumentOutput : public IPdfDocument {
public:
    QPdfDocumentOutput();
    ~QPdfDocumentOutput() override;

    bool open_file(const QString& path) override;
    void set_info(const QString& key, const QString& value) override;
    void Close() override;
    void discard() override;
    int pagesWritten() const override { return m_pages; }
    bool pageFailed() const override { return m_failed; }
    void outputPage(PrintForm& sheet, bool withForm) override;
    QString deviceName() const override { return QStringLiteral("PDF"); }

    /// Adds an entry to the document information dictionary of a finished
    /// PDF (a key QPdfWriter cannot set), moving the cross-reference table's
    /// offsets after it. False when the PDF has no such dictionary.
    static bool addInfoEntry(QByteArray& pdf, const QString& key, const QString& value);

private:
    std::unique_ptr<QSaveFile> m_file;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    QList<QPair<QString, QString>> m_info;
    int m_pages = 0;
    bool m_failed = false;
};

}  // namespace zarp::printform
