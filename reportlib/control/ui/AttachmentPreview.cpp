/*
 * Shows an attachment as a scrollable column of pages, or as a message when there is no preview.
 * setFile() loads the file and settles the kind, then render() turns kind and viewport size into
 * page sizes and tops and sizes the sheet. A PDF page is drawn only when page() is asked for it,
 * as the sheet's paint event does for pages in sight. A resize runs render() again, which drops
 * the images kept for the old sizes.
 */
#include "reportlib/control/ui/AttachmentPreview.h"

#include "platform/text/ResourceModule.h"
#include "common/MessModuleDocuments.h"
#include "common/modTextFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QRect>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zarp::control {

namespace {

constexpr int kTextNoPreview = 2582;
constexpr int kPageGap = 8;
/// Pages kept drawn: those in sight at once, with room to scroll back.
constexpr int kDrawnPagesKept = 8;

}  // namespace

/// The sheet of pages inside the scroll area: as high as all pages, it
/// draws only the pages in sight.
class AttachmentPreview::PageSheet : public QWidget {
public:
    explicit PageSheet(const AttachmentPreview& preview) : m_preview(preview) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter painter(this);
        painter.fillRect(e->rect(), palette().color(QPalette::Dark));
        for (int i = 0; i < m_preview.pageCount(); ++i) {
            const QRect place = m_preview.pageRect(i);
            // Tested before page() is called, since page() does the costly drawing: asking it for
            // every page would render the whole file on one paint.
            if (place.intersects(e->rect()))
                painter.drawImage(place.topLeft(), m_preview.page(i));
        }
    }

private:
    const AttachmentPreview& m_preview;
};

AttachmentPreview::AttachmentPreview(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("picVorschau"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_sheet = new PageSheet(*this);
    m_scroll->setWidget(m_sheet);
    // The sheet keeps the size render() gives it, so the scroll bars follow the height of the
    // pages.
    m_scroll->setWidgetResizable(false);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblKeineVorschau"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->hide();
    layout->addWidget(m_scroll);
    layout->addWidget(m_message);
}

// Defined here because the header only forward-declares QPdfDocument, and the unique_ptr needs the
// full type to delete it.
AttachmentPreview::~AttachmentPreview() = default;

QString AttachmentPreview::noPreviewText() const
{
    // The hidden label keeps its last text, so the kind decides and not the label.
    return m_kind == Kind::NoPreview ? m_message->text() : QString();
}

QRect AttachmentPreview::pageRect(int i) const
{
    if (i < 0 || i >= pageCount())
        return {};
    const QSize size = m_pageSizes[i];
    // Centred on the sheet's width, so the result holds only once render() has resized the sheet
    // to the widest page.
    return QRect(QPoint((m_sheet->width() - size.width()) / 2, m_pageTops[i]), size);
}

QImage AttachmentPreview::page(int i) const
{
    if (i < 0 || i >= pageCount() || m_pageSizes[i].isEmpty())
        return {};
    // A picture shown at its own size needs no scaled copy and stays out of m_drawn.
    if (m_kind == Kind::Picture && m_picture.size() == m_pageSizes[i])
        return m_picture;
    if (auto it = m_drawn.constFind(i); it != m_drawn.cend())
        return *it;
    QImage paper;
    if (m_kind == Kind::Picture) {
        // Scaled once per layout, not on every paint.
        paper = m_picture.scaled(m_pageSizes[i], Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else if (m_kind == Kind::Pdf && m_pdf) {
        // A page that fails to draw is not kept, so the next paint tries it again.
        const QImage drawn = m_pdf->render(i, m_pageSizes[i]);
        if (drawn.isNull())
            return {};
        // Transparent page backgrounds show as paper.
        paper = QImage(drawn.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        // The unnamed painter ends with this statement, so paper is no longer being painted on
        // when it is stored.
        QPainter(&paper).drawImage(0, 0, drawn);
    } else {
        return {};
    }
    // The store is emptied as a whole when a ninth page comes; pages still in sight are drawn
    // again at their next paint.
    if (m_drawn.size() >= kDrawnPagesKept)
        m_drawn.clear();
    m_drawn.insert(i, paper);
    return paper;
}

void AttachmentPreview::setFile(const QString& path)
{
    m_path = path;
    // The old document, picture and kind go first, so a failed load leaves nothing of the previous
    // file behind.
    m_pdf.reset();
    m_picture = QImage();
    m_kind = Kind::None;
    if (path.isEmpty()) {
        // With kind None this lays out no pages, hides the message and leaves an empty sheet.
        render();
        return;
    }
    const QString native = common::modTextFile::nativePath(path);
    const QString suffix = QFileInfo(native).suffix().toLower();
    if (suffix == u"pdf") {
        m_pdf = std::make_unique<QPdfDocument>();
        // A document without pages counts as unreadable, so render() can rely on page 0 for the
        // kind Pdf.
        if (m_pdf->load(native) == QPdfDocument::Error::None && m_pdf->pageCount() > 0) {
            m_kind = Kind::Pdf;
        } else {
            m_pdf.reset();
            m_kind = Kind::NoPreview;
        }
    } else {
        QImageReader reader(native);
        if (reader.canRead()) {
            m_picture = reader.read();
            // canRead() does not promise that decoding succeeds, so the image itself is checked
            // too.
            m_kind = m_picture.isNull() ? Kind::NoPreview : Kind::Picture;
        } else {
            m_kind = Kind::NoPreview;
        }
    }
    render();
}

void AttachmentPreview::render()
{
    m_pageSizes.clear();
    m_pageTops.clear();
    m_drawn.clear();
    // The first page or the picture fits the area as a whole; further pages
    // follow below it at the same width.
    const QSize area(std::max(100, m_scroll->viewport()->width() - 20), std::max(100, m_scroll->viewport()->height() - 10));
    if (m_kind == Kind::Pdf) {
        const QSizeF first = m_pdf->pagePointSize(0);
        const double aspect = first.height() > 0 ? first.width() / first.height() : 0.707;
        // In an area of 780 x 600 a first page of 600 x 800 points has the aspect 0.75 and gets a
        // width of 450, thus a height of 600. A later page of 800 x 600 points keeps the width 450
        // and becomes 337 high.
        const int width = std::max(100, std::min(area.width(), int(area.height() * aspect)));
        for (int i = 0; i < m_pdf->pageCount(); ++i) {
            const QSizeF points = m_pdf->pagePointSize(i);
            m_pageSizes << (points.width() > 0 ? QSize(width, int(points.height() * width / points.width())) : QSize());
        }
    } else if (m_kind == Kind::Picture) {
        // A small picture is never enlarged. One of 1600 x 1200 in an area of 780 x 600 shrinks to
        // 780 x 585.
        const bool fits = m_picture.width() <= area.width() && m_picture.height() <= area.height();
        m_pageSizes << (fits ? m_picture.size() : m_picture.size().scaled(area, Qt::KeepAspectRatio));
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
    for (const QSize& size : m_pageSizes) {
        // A page of empty size still gets a top, so both lists share one index, but it takes no
        // height. Heights of 600, empty and 337 give the tops 0, 608 and 608.
        m_pageTops << height;
        if (!size.isEmpty())
            height += size.height() + kPageGap;
        maxWidth = std::max(maxWidth, size.width());
    }
    m_sheet->resize(maxWidth, std::min(height, QWIDGETSIZE_MAX));
    // A new file may give the sheet the same size as before, and then the resize alone would not
    // repaint it.
    m_sheet->update();
}

void AttachmentPreview::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_kind == Kind::Pdf || m_kind == Kind::Picture)
        render();
}

}  // namespace zarp::control
