#pragma once

#include "reportlib/values/IEntryWindow.h"
#include "reportlib/values/ui/ChartDisplay.h"
#include "reportlib/values/ui/DisplayUrwert.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace zarp::values {

class PictureBox;
class ZarpWerteModel;

/// The measured-value entry window over its model: the characteristic's
/// header, the grid editor (the model's own mask control), the last raw
/// value, a value chart and a histogram, the entry-mode and sample-size
/// choice, the navigation choice, the gauge area and the two buttons. It
/// shows the model's state and hands the user's actions to it; accept and
/// cancel hide it. The report control creates it over the model before it
/// sets the inputs, so that the grid editor has its place when it is built.
class frmZarpWerte : public QDialog, public IEntryWindow {
    Q_OBJECT
public:
    /// Makes this window the one the report control opens over its model.
    static void install();
    /// Replaces the modal show: the hook acts as the user (tests, demos).
    static void setShowHook(std::function<void(frmZarpWerte&)> hook);

    explicit frmZarpWerte(ZarpWerteModel& model, QWidget* parent = nullptr);
    /// Releases the displays and hands the grid editor's widget back to it.
    ~frmZarpWerte() override;

    ZarpWerteModel& model() const { return m_model; }

    /// Shows the window modally (or runs the show hook).
    void showModal() override;

    // --- the parts, by their names (tests) ---
    DisplayUrwert& urwert() { return m_urwert; }
    DisplayRegel& regel() { return *m_regel; }
    DisplayHisto& histo() { return *m_histo; }
    PictureBox* LastWert() const { return m_lastWert; }
    /// The two chart tabs: the value chart and the histogram.
    QTabWidget* SSTabHisto() const { return m_tabs; }
    /// The evaluation buttons, shown in the nest mode.
    QPushButton* btnIO() const { return m_btnIO; }
    QPushButton* btnNIO() const { return m_btnNIO; }
    QLineEdit* txtStp() const { return m_txtStp; }
    QLineEdit* txtNr() const { return m_txtNr; }
    QLineEdit* txtBez() const { return m_txtBez; }
    QLineEdit* txtSoll() const { return m_txtSoll; }
    QLineEdit* txtOt() const { return m_txtOt; }
    QLineEdit* txtUt() const { return m_txtUt; }
    QLineEdit* txtStatus() const { return m_txtStatus; }
    QLineEdit* txtKanal() const { return m_txtKanal; }
    QComboBox* comStecker() const { return m_comStecker; }
    QGroupBox* frmMux() const { return m_frmMux; }
    QGroupBox* frmStp() const { return m_frmStp; }
    QRadioButton* optEiner() const { return m_opt[0]; }
    QRadioButton* optXQuer() const { return m_opt[1]; }
    QRadioButton* optNest() const { return m_opt[2]; }
    QRadioButton* Optionnav(int i) const { return m_optionnav[i]; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void reject() override;

private:
    void buildWidgets();
    void bindGrid();
    void bindDisplays();
    /// Shows the model's controls; the widgets' own signals are held meanwhile.
    void refresh();
    void refreshCharts();
    void refreshRawValue();
    void placeGrid();

    ZarpWerteModel& m_model;
    DisplayUrwert m_urwert;
    std::unique_ptr<DisplayRegel> m_regel;
    std::unique_ptr<DisplayHisto> m_histo;
    int16_t m_nPopup = -1;
    bool m_syncing = false;

    QLineEdit *m_txtNr = nullptr, *m_txtBez = nullptr, *m_txtSoll = nullptr, *m_txtOt = nullptr, *m_txtUt = nullptr;
    QWidget* m_gridHolder = nullptr;
    QWidget* m_maskWidget = nullptr;
    PictureBox* m_lastWert = nullptr;
    QWidget* m_frmBedien = nullptr;
    QTabWidget* m_tabs = nullptr;
    PictureBox *m_picRegel = nullptr, *m_picHisto = nullptr;
    QGroupBox* m_frmStp = nullptr;
    QRadioButton* m_opt[3] = {};
    QLabel* m_lblUmfang = nullptr;
    QLineEdit* m_txtStp = nullptr;
    QLabel* m_labelNavigation = nullptr;
    QRadioButton* m_optionnav[2] = {};
    QPushButton *m_btnIO = nullptr, *m_btnNIO = nullptr;
    QGroupBox* m_frmMux = nullptr;
    QWidget* m_muxControls[8] = {};
    QLineEdit* m_txtKanal = nullptr;
    QComboBox* m_comStecker = nullptr;
    QLineEdit* m_txtStatus = nullptr;
    QPushButton *m_btnOK = nullptr, *m_btnCancel = nullptr;
};

}  // namespace zarp::values
