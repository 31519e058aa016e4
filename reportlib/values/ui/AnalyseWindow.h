#pragma once

#include <QDialog>

class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zarp::platform {
class FlexGridView;
}

namespace zarp::values {

class frmAnalyse;

/// The analysis dialog's window: the filter options, the grid, the
/// comparison, accept and cancel buttons and the grid's context menu over
/// a frmAnalyse, which holds every rule. The window only shows what the
/// dialog holds and passes the user's steps on.
class AnalyseWindow : public QDialog {
    Q_OBJECT
public:
    explicit AnalyseWindow(frmAnalyse& dialog, QWidget* parent = nullptr);
    ~AnalyseWindow() override;

    /// Shows a window over the dialog modally until the dialog hides.
    static void run(frmAnalyse& dialog);
    /// Makes this window the one that shows analysis dialogs.
    static void install();

    platform::FlexGridView* gridView() const { return m_view; }
    QMenu* contextMenu() const { return m_menu; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class Input;
    void applyLooks();
    void applyGeometry();

    frmAnalyse& m_dialog;
    std::unique_ptr<Input> m_input;
    QWidget* m_options = nullptr;
    QRadioButton* m_option[4] = {};
    platform::FlexGridView* m_view = nullptr;
    QPushButton *m_ergebnis = nullptr, *m_ok = nullptr, *m_abbrechen = nullptr;
    QMenu* m_menu = nullptr;
    bool m_applying = false;
    bool m_fitting = false;
    bool m_closing = false;
};

}  // namespace zarp::values
