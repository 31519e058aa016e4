#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zarp::foundation::MessModule {
class DownloadProgress;
}

namespace zarp::foundation {

/// The window of a DownloadProgress: the file, a bar of its bytes (moving
/// without end while the size is not announced) and Cancel. It is
/// application-modal, so that while the download waits for the network
/// only Cancel takes the user's input; closing the window cancels too.
class DownloadDialog : public QDialog {
    Q_OBJECT
public:
    explicit DownloadDialog(MessModule::DownloadProgress& model, QWidget* parent = nullptr);
    ~DownloadDialog() override;

    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }
    void reject() override;

    /// Makes the library's downloads show in this window.
    static void install();

private:
    void follow();

    MessModule::DownloadProgress& m_model;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

}  // namespace zarp::foundation
