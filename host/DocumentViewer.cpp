/*
 * Shows a PDF document in a window of its own, with all pages scrolling at window width.
 */
#include "host/DocumentViewer.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

namespace zarp::host {

// Qt::Window keeps it a separate window even with a parent, which still owns it.
DocumentViewer::DocumentViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDocument"));
    m_document = new QPdfDocument(this);
    m_view = new QPdfView(this);
    m_view->setObjectName(QStringLiteral("pdfView"));
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setDocument(m_document);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(820, 1000);
}

// Path and title are set before loading, so they change even when false is returned.
bool DocumentViewer::open(const QString& path)
{
    m_path = path;
    setWindowTitle(QFileInfo(path).fileName());
    return m_document->load(path) == QPdfDocument::Error::None && m_document->pageCount() > 0;
}

int DocumentViewer::pageCount() const { return m_document->pageCount(); }

}  // namespace zarp::host
