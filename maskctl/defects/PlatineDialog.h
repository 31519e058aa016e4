#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSlider;

namespace zarp::mask::defects {

class frmPlatine;

/// The board form's window over frmPlatine: the picture view with its
/// selection frame and scroll bars, the defect entry frame and the
/// calibration frame in its place. Every user action goes to the form's
/// engine; the window shows what the engine holds.
class PlatineDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlatineDialog(frmPlatine& form, QWidget* parent = nullptr);
    ~PlatineDialog() override;

    void reject() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void sync();
    void applyLayout();
    void chooseColour();

    frmPlatine& m_form;
    bool m_syncing = false;
    QGroupBox* m_fraVoll = nullptr;
    QWidget* m_picVoll = nullptr;
    QScrollBar* m_scrHori = nullptr;
    QScrollBar* m_scrVert = nullptr;
    QGroupBox* m_fraBedien = nullptr;
    QGroupBox* m_fraKal = nullptr;
    QLabel* m_lblAnz = nullptr;
    QWidget* m_picDetail = nullptr;
    QListWidget* m_lstBox = nullptr;
    QLineEdit* m_txtSelNr = nullptr;
    QLineEdit* m_txtSelBez = nullptr;
    QLineEdit* m_txtMrp = nullptr;
    QLabel* m_lblZahl = nullptr;
    QListWidget* m_lstFehler = nullptr;
    QLabel* m_lblKoordX = nullptr;
    QLabel* m_lblKoordY = nullptr;
    QPushButton* m_btnKal = nullptr;
    QPushButton* m_btnSeite = nullptr;
    QSlider* m_sldZoom = nullptr;
    QPushButton* m_btnRueck = nullptr;
    std::array<QLineEdit*, 6> m_kal{};
    QLineEdit* m_txtBildX = nullptr;
    QLineEdit* m_txtBildY = nullptr;
    QCheckBox* m_chkAll = nullptr;
};

/// Makes the board form show in this window when the defect history opens it.
void installPlatineDialog();

}  // namespace zarp::mask::defects
