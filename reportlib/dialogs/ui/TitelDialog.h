#pragma once

#include <QDialog>

class QListWidget;

namespace zarp::dialogs {

class frmTitel;

/// The window of the title line and selection list dialog frmTitel: the
/// available variables by label on the left, the chosen list on the right,
/// ">>", "<<", "Default" and "New" between them, Accept and Cancel below.
/// No button is the default, so Enter accepts nothing; Escape and the close
/// box cancel. Accept closes only a list that holds every mandatory symbol.
class TitelDialog : public QDialog {
    Q_OBJECT
public:
    explicit TitelDialog(frmTitel& model, QWidget* parent = nullptr);

    QListWidget* quellList() const { return m_quell; }
    QListWidget* zielList() const { return m_ziel; }

    void done(int result) override;

    /// Makes the library's title line dialogs show in this window.
    static void install();

private:
    void showModel();

    frmTitel& m_model;
    QListWidget* m_quell;
    QListWidget* m_ziel;
};

}  // namespace zarp::dialogs
