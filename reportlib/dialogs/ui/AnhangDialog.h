#pragma once

#include <QDialog>

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace zarp::dialogs {

class frmOLE_Objekte;

/// The window of the attachments dialog frmOLE_Objekte: the places of this
/// machine, their folders and files above, the page of attachment tiles
/// (icon and name; a red "?" with the path as tool tip for a file that
/// cannot be reached) below, and Delete all, Accept and Cancel.
class AnhangDialog : public QDialog {
    Q_OBJECT
public:
    explicit AnhangDialog(frmOLE_Objekte& model, QWidget* parent = nullptr);

    QGroupBox* page() const { return m_frame; }
    /// The tile of place k (from 1), null for a freed or unused place.
    QToolButton* tile(int k) const;
    /// The "?" marker of place k, null when it has none.
    QLabel* marker(int k) const;
    /// The folder whose files are listed.
    const QString& folder() const { return m_folder; }
    void setFolder(const QString& folder);

    void done(int result) override;

    /// Makes the library's attachments dialogs show in this window.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTiles();
    void contextMenu(int k, const QPoint& at);

    frmOLE_Objekte& m_model;
    QComboBox* m_drive;
    QListWidget* m_dirs;
    QListWidget* m_files;
    QGroupBox* m_frame;
    QString m_folder;
    std::vector<QWidget*> m_tileWidgets;
};

}  // namespace zarp::dialogs
