#pragma once

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTextEdit;

namespace zarp::mask::transfer {

class Rivo;

/// The transfer-file control's surface: its constituent controls at their
/// design places, showing what the engine holds and handing the user's
/// clicks to it. Nothing here decides anything.
class RivoWidget : public QWidget {
    Q_OBJECT
public:
    RivoWidget(Rivo& control, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void refresh();
    QWidget* place(QWidget* w, const char* name, int x, int y, int width, int height, QWidget* parent = nullptr);

    Rivo& m_control;
    QWidget* m_frame = nullptr;
    QHash<QString, QWidget*> m_parts;
    QComboBox* m_drives = nullptr;
    QListWidget* m_dirs = nullptr;
    QListWidget* m_files = nullptr;
    QCheckBox* m_nur = nullptr;
    QLineEdit* m_platz = nullptr;
    QLineEdit* m_write = nullptr;
    QTextEdit* m_proto = nullptr;
    QProgressBar* m_bar = nullptr;
    QComboBox* m_monat = nullptr;
    QComboBox* m_jahr = nullptr;
    bool m_refreshing = false;
};

/// Lets every transfer-file control of the library show this surface, its
/// file pickers and the selection list of its Excel-list import.
void installRivoWidget();

}  // namespace zarp::mask::transfer
