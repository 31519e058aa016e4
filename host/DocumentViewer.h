#pragma once

#include <QWidget>

class QPdfDocument;
class QPdfView;

namespace zarp::host {

/// The program's own window for a PDF document (the user guide): it shows
/// the pages whatever viewer the desktop has, or none.
class DocumentViewer : public QWidget {
    Q_OBJECT
public:
    explicit DocumentViewer(QWidget* parent = nullptr);

    /// Loads the document; false (and the window stays empty) when it is
    /// not a readable PDF file.
    bool open(const QString& path);
    QString path() const { return m_path; }
    int pageCount() const;

private:
    QPdfDocument* m_document = nullptr;
    QPdfView* m_view = nullptr;
    QString m_path;
};

}  // namespace zarp::host
