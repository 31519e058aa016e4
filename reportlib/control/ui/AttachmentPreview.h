#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace zarp::control {

/// The preview of an attachment in place of the form view: the pages of a
/// PDF file (Qt Pdf), a picture (the image plugins Qt has, TIFF where one
/// reads it), and for every other kind (drawings, spreadsheets) a clear
/// "no preview" state naming the file.
class AttachmentPreview : public QWidget {
    Q_OBJECT
public:
    enum class Kind { None, Pdf, Picture, NoPreview };

    explicit AttachmentPreview(QWidget* parent = nullptr);

    /// Shows a file; an empty path shows nothing.
    void setFile(const QString& path);
    const QString& file() const { return m_path; }
    Kind kind() const { return m_kind; }
    /// The rendered pages (one for a picture).
    const QList<QImage>& pages() const { return m_pages; }
    /// The text of the "no preview" state (empty otherwise).
    QString noPreviewText() const;

    /// The pages of a PDF file rendered at a width in pixels (at most
    /// maxPages); empty when the file does not load.
    static QList<QImage> renderPdf(const QString& path, int width, int maxPages);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void render();

    QString m_path;
    Kind m_kind = Kind::None;
    QList<QImage> m_pages;
    QImage m_picture;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QLabel* m_message = nullptr;
};

}  // namespace zarp::control
