#include "reportlib/control/ui/AttachmentPreview.h"

#include "platform/text/ResourceModule.h"
#include "common/MessModuleDocuments.h"
#include "common/modTextFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarp::control {

namespace {

constexpr int kTextNoPreview = 2582;
constexpr int kMaxPdfPages = 20;
constexpr int kPageGap = 8;

}  // namespace

AttachmentPreview::AttachmentPreview(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("picVorschau"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel;
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblKeineVorschau"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->hide();
    layout->addWidget(m_scroll);
    layout->addWidget(m_message);
}

QString AttachmentPreview::noPreviewText() const
{
    return m_kind == Kind::NoPreview ? m_message->text() : QString();
}

QList<QImage> AttachmentPreview::renderPdf(const QString& path, int width, int maxPages)
{
    QList<QImage> pages;
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return pages;
    const int count = std::min(doc.pageCount(), maxPages);
    for (int i = 0; i < count; ++i) {
        const QSizeF points = doc.pagePointSize(i);
        if (points.width() <= 0)
            continue;
        const QSize size(width, int(points.height() * width / points.width()));
        QImage page = doc.render(i, size);
        if (page.isNull())
            continue;
        // Transparent page backgrounds show as paper.
        QImage paper(page.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, page);
        pages << paper;
    }
    return pages;
}

void AttachmentPreview::setFile(const QString& path)
{
    m_path = path;
    m_pages.clear();
    m_picture = QImage();
    m_kind = Kind::None;
    if (path.isEmpty()) {
        render();
        return;
    }
    const QString native = common::modTextFile::nativePath(path);
    const QString suffix = QFileInfo(native).suffix().toLower();
    if (suffix == u"pdf") {
        m_kind = Kind::Pdf;
    } else {
        QImageReader reader(native);
        if (reader.canRead()) {
            m_picture = reader.read();
            m_kind = m_picture.isNull() ? Kind::NoPreview : Kind::Picture;
        } else {
            m_kind = Kind::NoPreview;
        }
    }
    render();
}

void AttachmentPreview::render()
{
    // The first page or the picture fits the area as a whole; further pages
    // follow below it.
    const QSize area(std::max(100, m_scroll->viewport()->width() - 20), std::max(100, m_scroll->viewport()->height() - 10));
    if (m_kind == Kind::Pdf) {
        const QString native = common::modTextFile::nativePath(m_path);
        QPdfDocument doc;
        double aspect = 0.707;
        if (doc.load(native) == QPdfDocument::Error::None && doc.pageCount() > 0 && doc.pagePointSize(0).height() > 0)
            aspect = doc.pagePointSize(0).width() / doc.pagePointSize(0).height();
        const int width = std::max(100, std::min(area.width(), int(area.height() * aspect)));
        m_pages = renderPdf(native, width, kMaxPdfPages);
        if (m_pages.isEmpty())
            m_kind = Kind::NoPreview;
    } else if (m_kind == Kind::Picture) {
        const bool fits = m_picture.width() <= area.width() && m_picture.height() <= area.height();
        m_pages = {fits ? m_picture : m_picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)};
    }
    if (m_kind == Kind::NoPreview) {
        QString text = platform::ResourceModule::ResText(kTextNoPreview) + u'\n' + m_path;
        if (!QFileInfo::exists(common::modTextFile::nativePath(m_path)))
            text += u'\n' + common::MessModule::ShellFehlerText(2);
        m_message->setText(text);
        m_message->show();
        m_scroll->hide();
        return;
    }
    m_message->hide();
    m_scroll->show();
    int height = 0;
    int maxWidth = 0;
    for (const QImage& p : m_pages) {
        height += p.height() + kPageGap;
        maxWidth = std::max(maxWidth, p.width());
    }
    if (m_pages.isEmpty()) {
        m_view->setPixmap(QPixmap());
        m_view->resize(0, 0);
        return;
    }
    QImage sheet(maxWidth, height, QImage::Format_RGB32);
    sheet.fill(palette().color(QPalette::Dark));
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage& p : m_pages) {
        painter.drawImage((maxWidth - p.width()) / 2, y, p);
        y += p.height() + kPageGap;
    }
    painter.end();
    m_view->setPixmap(QPixmap::fromImage(sheet));
    m_view->resize(sheet.size());
}

void AttachmentPreview::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_kind == Kind::Pdf || m_kind == Kind::Picture)
        render();
}

}  // namespace zarp::control
