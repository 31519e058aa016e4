#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPdfDocument;
class QScrollArea;

namespace zarp::control {

/// The preview of an attachment in place of the form view: every page of a
/// PDF file (Qt Pdf), one below the other, a picture (the image plugins Qt
/// has, TIFF where one reads it), and for every other kind (drawings,
/// spreadsheets) a clear "no preview" state naming the file. Pages are
/// drawn as they come into sight, so a long file costs no more memory than
/// a short one.
class AttachmentPreview : public QWidget {
    Q_OBJECT
public:
    enum class Kind { None, Pdf, Picture, NoPreview };

    explicit AttachmentPreview(QWidget* parent = nullptr);
    ~AttachmentPreview() override;

    /// Shows a file; an empty path shows nothing.
    void setFile(const QString& path);
    const QString& file() const { return m_path; }
    Kind kind() const { return m_kind; }
    /// The pages shown: every page of a PDF file, one for a picture.
    int pageCount() const { return int(m_pageSizes.size()); }
    /// Page i as it is shown (drawn when asked for); null outside the pages.
    QImage page(int i) const;
    /// Where page i lies on the sheet of pages (in pixels).
    QRect pageRect(int i) const;
    /// The sheet that carries the pages, inside the scroll area.
    QWidget* sheet() const { return m_sheet; }
    /// The text of the "no preview" state (empty otherwise).
    QString noPreviewText() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    class PageSheet;
    void render();

    QString m_path;
    Kind m_kind = Kind::None;
    std::unique_ptr<QPdfDocument> m_pdf;
    QImage m_picture;
    /// The size each page is shown at, and the top of each on the sheet.
    QList<QSize> m_pageSizes;
    QList<int> m_pageTops;
    /// The pages drawn last (a few, those in sight).
    mutable QHash<int, QImage> m_drawn;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_sheet = nullptr;
    QLabel* m_message = nullptr;
};

}  // namespace zarp::control
