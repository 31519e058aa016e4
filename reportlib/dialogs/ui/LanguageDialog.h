#pragma once

#include <QDialog>

class QListWidget;

namespace zarp::dialogs {

class frmLanguage;

/// The window of the language choice frmLanguage: a double click on the
/// list is its only way to close.
class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    explicit LanguageDialog(frmLanguage& model, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    static void install();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmLanguage& m_model;
    QListWidget* m_list;
    bool m_chosen = false;
};

}  // namespace zarp::dialogs
