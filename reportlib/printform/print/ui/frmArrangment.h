#pragma once

#include "reportlib/printform/print/ArrangmentModel.h"
#include "reportlib/printform/print/LabelArrangement.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace zarp::model {
class Bericht;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::printform {

/// The label window: fills the label layout engine from the report when it
/// opens and shows the label pages; they can be printed on the current
/// printer or written to a PDF file. Closing it is the engine's event 1.
class frmArrangment : public QDialog {
    Q_OBJECT
public:
    /// prompter: what the window reports failures and asks for files through.
    frmArrangment(const LabelRequest& request, const model::Bericht* bericht, platform::Prompter& prompter, QWidget* parent = nullptr);

    const LabelArrangement& arrangement() const { return m_arrangement; }
    const ArrangmentModel& labels() const { return m_model; }
    QLabel* preview() const { return m_preview; }
    /// Writes the labels into a PDF file; false when it could not be written.
    bool exportPdf(const QString& path);

private:
    platform::Prompter& m_prompter;
    void showPage(int page);
    void printLabels();
    void savePdf();

    ArrangmentModel m_model;
    LabelArrangement m_arrangement;
    QLabel* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
    int m_page = 0;
};

}  // namespace zarp::printform
