/*
 * Shows label pages and sends them to the printer or into a PDF file. The constructor does the
 * loading: it passes the request and the report to the model, which fills the arrangement, and
 * then draws the first page. Preview, printing and export all work on that one arrangement, so
 * they show the same labels. Printing turns into a PDF export when the current printer is the PDF
 * entry.
 */
#include "reportlib/printform/print/ui/frmArrangment.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "common/ui/FormSprache.h"
#include "reportlib/printform/print/ui/FormTags.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/printform/print/PrintOutputs.h"
#include "reportlib/printform/print/ui/QtPrintDialogs.h"
#include "reportlib/printform/print/ui/frmPrintAnwahl.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zarp::printform {

namespace {

using forms::tagged;

/// Preview resolution of a label page.
constexpr int kPreviewDpi = 60;

}  // namespace

// The request's path goes to the arrangement at construction, before the model fills it. The
// prompter is kept by reference and must outlive the window.
frmArrangment::frmArrangment(const LabelRequest& request, const model::Bericht* bericht, platform::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_arrangement(request.m_sPfad)
{
    tagged(this, 2239);
    resize(660, 820);
    auto* top = new QVBoxLayout(this);
    auto* scroll = new QScrollArea;
    m_preview = new QLabel;
    m_preview->setAlignment(Qt::AlignCenter);
    scroll->setWidget(m_preview);
    scroll->setWidgetResizable(true);
    top->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("<"));
    auto* next = new QPushButton(QStringLiteral(">"));
    m_pageLabel = new QLabel;
    auto* print = tagged(new QPushButton, 1167);
    auto* pdf = tagged(new QPushButton, 2401);
    auto* close = tagged(new QPushButton, 1017);
    buttons->addWidget(back);
    buttons->addWidget(m_pageLabel);
    buttons->addWidget(next);
    buttons->addStretch();
    buttons->addWidget(pdf);
    buttons->addWidget(print);
    buttons->addWidget(close);
    top->addLayout(buttons);
    // The tagged widgets are part of the window by now, so FormSprache can reach them from here.
    common::ResourceModule::FormSprache(this);
    connect(back, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(print, &QPushButton::clicked, this, &frmArrangment::printLabels);
    connect(pdf, &QPushButton::clicked, this, &frmArrangment::savePdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // All work happens while the window loads.
    m_model.request = request;
    // The report may be null; the model then works from the request alone.
    if (bericht)
        m_model.setBericht(*bericht);
    m_model.view(m_arrangement);
    // A load error is reported, yet the window still opens and shows whatever page the arrangement
    // can paint.
    if (!m_arrangement.error().isEmpty())
        m_prompter.message(m_arrangement.error(), QString(), platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Warning);
    showPage(0);
}

void frmArrangment::showPage(int page)
{
    // Without any page the count is taken as 1, which keeps the clamp range valid and shows "1 /
    // 1". With three pages, a step beyond the last asks for page 3, is held at 2 and shows "3 /
    // 3".
    const int pages = std::max(m_arrangement.pageCount(), 1);
    m_page = std::clamp(page, 0, pages - 1);
    // An A4 sheet of 210 by 297 mm at 60 dpi: 210 / 25.4 * 60 gives 496 pixels and 297 / 25.4 * 60
    // gives 701, both cut to whole numbers.
    QImage image(int(210 / 25.4 * kPreviewDpi), int(297 / 25.4 * kPreviewDpi), QImage::Format_RGB32);
    // The image must carry its resolution, 60 / 0.0254 = 2362 dots per metre, so that a painter
    // working in physical units meets the scale of the sheet.
    image.setDotsPerMeterX(int(kPreviewDpi / 0.0254));
    image.setDotsPerMeterY(int(kPreviewDpi / 0.0254));
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted to a pixmap.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        m_arrangement.paintPage(p, m_page);
    }
    m_preview->setPixmap(QPixmap::fromImage(image));
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_page + 1).arg(pages));
}

bool frmArrangment::exportPdf(const QString& path) { return m_arrangement.writePdf(path); }

void frmArrangment::printLabels()
{
    const QString device = currentPrinterName();
    // The PDF entry is no system printer that QPrinterInfo could find, so it is handled before a
    // QPrinter is made.
    if (device == frmPrintAnwahl::pdfFilePrinter()) {
        savePdf();
        return;
    }
    QPrinter printer(QPrinterInfo::printerInfo(device), QPrinter::HighResolution);
    // Failure comes back as false, and the user is told here.
    if (!m_arrangement.print(printer))
        m_prompter.message(platform::ResourceModule::ResText(2781), QString(), platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Critical);
}

void frmArrangment::savePdf()
{
    const QString path = m_prompter.saveFile(platform::ResourceModule::ResText(2401), QString(),
                                                                QStringLiteral("PDF (*.pdf)"), QStringLiteral("labels.pdf"));
    // A cancelled file dialog ends quietly, without a message.
    if (path.isEmpty())
        return;
    if (!exportPdf(path))
        m_prompter.message(pdfNotCreatedText(path), QString());
}

}  // namespace zarp::printform
