#pragma once

#include <QDialog>

#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace zarp::dialogs {

class frmFormat;

/// The window of the field-format dialog frmFormat: the format box, one
/// button per token, Delete, Accept (Enter) and Cancel (Escape). Ctrl+Enter
/// breaks the line in the box.
class FormatDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormatDialog(frmFormat& format, QWidget* parent = nullptr);

    QPlainTextEdit* formatBox() const { return m_box; }
    /// The token button of an index (hidden ones included).
    QPushButton* tokenButton(int index) const { return m_tokens.at(size_t(index)); }

    void done(int result) override;

    /// Makes the library's format dialogs show in this window.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showModel();

    frmFormat& m_model;
    QPlainTextEdit* m_box;
    std::vector<QPushButton*> m_tokens;
    bool m_showing = false;
};

}  // namespace zarp::dialogs
