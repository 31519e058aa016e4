#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace zarp::dialogs {

/// Progress while a report type loads: the caller writes the type's name
/// into lblTyp and drives the bar itself.
class frmLoad : public QDialog {
    Q_OBJECT
public:
    explicit frmLoad(QWidget* parent = nullptr);
    QLabel* lblTyp() const { return m_typ; }
    /// The bar the caller drives (range, value, visibility) while it loads.
    QProgressBar* ProgressBar1() const { return m_bar; }

private:
    QLabel* m_typ;
    QProgressBar* m_bar;
};

}  // namespace zarp::dialogs
