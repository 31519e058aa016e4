#pragma once

#include "reportlib/values/ChartDisplay.h"
#include "reportlib/values/DisplayUrwert.h"
#include "reportlib/values/MerkmalBewertung.h"

#include "platform/com/MemberTable.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace zarp::model {
class TeilBericht;
}
namespace zarp::platform::gauge {
class IGaugeServer;
}

namespace zarp::values {

class PictureBox;
class WerteMask;

/// The measured-value entry window: the values of the samples and cavities
/// of one characteristic, or of all characteristics of a part report, typed
/// into a grid of its own mask control or taken from a gauge, with the last
/// raw value, a value chart and a histogram beside the grid. The report
/// control sets its inputs, shows it modally, reads the value string (or
/// setwerte) back and discards it.
class frmZarpWerte : public QDialog {
    Q_OBJECT
public:
    /// What the window takes from the report control and the library.
    struct Options {
        bool standAlone = false;   ///< stand-alone desktop mode: no gauge
        bool okNokTexte = false;   ///< flag 30: OK/NOK texts in the grid
        bool ioButtons = false;    ///< flag 38: the appr./rej. buttons
        QString berichtsTyp;       ///< report-type key of the open report
        int16_t aktTeilBericht = 0;  ///< part report being worked on
    };
    using GaugeFactory = std::function<std::unique_ptr<platform::gauge::IGaugeServer>()>;
    /// How the window makes its gauge server (none: "No Valdex available").
    static void setGaugeFactory(GaugeFactory factory);
    /// Replaces the modal show: the hook acts as the user (tests, demos).
    static void setShowHook(std::function<void(frmZarpWerte&)> hook);

    explicit frmZarpWerte(const Options& options, QWidget* parent = nullptr);
    /// Unloads: displays, mask, gauge session and the library flag.
    ~frmZarpWerte() override;

    // --- public members, in slot order ---
    void setAutoSave(int16_t mode);
    void setInterval(int32_t interval);
    void setGridModeAlle(int16_t nMode);
    void setGridMode(int16_t nMode);
    void setMaxStp(int16_t& nMax);
    void vollbild();
    void Work();
    void InitMerkMal(const model::TeilBericht& tbTeil, int16_t nRow);
    void WerteStrAlleMerkmale(const QString& sText, const QString& sMerkmal, int16_t nRow);
    void setWerteStr(QString& sText);
    QString WerteStr() const { return m_bAccepted ? m_sResult : m_sReceived; }
    void setAktMerkNr(int16_t nMerk) { m_nMerkNr = nMerk; }
    void AddItem(int32_t, const QString&) {}
    void Clear();

    int16_t m_iCheckMode = 0;
    bool m_bFehler = false;
    QString setwerte;
    int16_t m_iMaxLength = 0;

    /// Optionnav(0).Value.
    bool optionnav0() const;
    void setOptionnav0(bool value);

    /// Shows the window modally (or runs the show hook).
    void showModal();

    // --- the user's steps ---
    void btnOK_Click();
    void btnCancel_Click();
    void btnIO_Click() { writeEvaluation(1636); }
    void btnNIO_Click() { writeEvaluation(1637); }
    void Optionnav_Click(int index);
    void TimerAutoSave_Timer();
    void btnMux_Click();
    void bntMuxReset_Click();
    /// One event of the gauge server.
    void gaugeEvent(int32_t nEventID, const QString& strEvent);
    /// Enters a value into the current cell and moves the cursor.
    void enterValue(const QString& v);
    /// The grid editor reports a row (SendScrollStr).
    void onSendScrollStr(int16_t nBereich, int16_t nRow, const QString& sStr);

    /// Tolerance test of a value text against the current characteristic.
    bool inTolerance(const QString& value) const;

    // --- what the window shows and holds (tests, hosts) ---
    int16_t mode() const { return m_nMode; }
    int16_t sampleSize() const { return m_nStp; }
    int16_t currentRow() const { return m_nRow; }
    int16_t currentCol() const { return m_nCol; }
    int16_t navChoice() const { return m_nNav; }
    bool accepted() const { return m_bAccepted; }
    int16_t loadedCharacteristics() const { return m_nLoaded; }
    const MerkmalBewertung& rating(int k) const { return m_bewertung.at(size_t(k)); }
    int timerInterval() const;
    bool timerActive() const;
    DisplayUrwert& urwert() { return m_urwert; }
    DisplayRegel& regel() { return *m_regel; }
    DisplayHisto& histo() { return *m_histo; }
    WerteMask* mask() const { return m_mask.get(); }
    PictureBox* LastWert() const { return m_lastWert; }
    PictureBox* picGrafUrwert() const { return m_picRegel; }
    PictureBox* picGrafHisto() const { return m_picHisto; }
    QTabWidget* SSTabHisto() const { return m_tabs; }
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
    QPushButton* btnIO() const { return m_btnIO; }
    QPushButton* btnNIO() const { return m_btnNIO; }
    platform::gauge::IGaugeServer* server() const { return m_server.get(); }

signals:
    /// All characteristics: the grid moved to row nRow.
    void InitMerk(int16_t& nRow);
    /// Each auto-save tick: the values entered so far.
    void AutoSaveData(QString& wert);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void reject() override;

private:
    static GaugeFactory& gaugeFactoryRef();
    void buildWidgets();
    void load();
    void setUpGauge();
    void readGaugeSettings();
    void maskEvent(const QString& name, com::Args& args);
    void onModeClicked(int16_t mode);
    void applyMode(int16_t mode);
    void onStpChanged(const QString& text);
    void showStp(int16_t n);
    void buildOneGrid();
    void buildAllGrid();
    void placeGrid(int c, int frameGap, int minWidth);
    void columnCharts(int k);
    void rowCharts(int16_t r);
    void acceptStep();
    QString buildAll(const QString& prefix) const;
    void writeEvaluation(int textNumber);
    void showRawValue(QString raw);
    void setLimitsOfCharts();
    int textWidth(const QString& s) const;
    void refreshMirror();
    bool defaultLayoutType() const;

    Options m_options;
    std::unique_ptr<WerteMask> m_mask;
    std::unique_ptr<platform::gauge::IGaugeServer> m_server;
    DisplayUrwert m_urwert;
    std::unique_ptr<DisplayRegel> m_regel;
    std::unique_ptr<DisplayHisto> m_histo;

    // state
    int16_t m_nMode = 0;
    int16_t m_nStp = 8;
    int16_t m_nRow = 0, m_nCol = 0;
    int16_t m_nChartCol = 0;
    int16_t m_nNav = 0;
    int16_t m_nMerkNr = 0;
    QString m_sReceived, m_sResult;
    bool m_bAccepted = false;
    double m_dSoll = 0, m_dUt = 0, m_dOt = 0;
    bool m_bOtOpen = false, m_bUtOpen = false;
    int16_t m_nPopup = -1;
    std::vector<MerkmalBewertung> m_bewertung = std::vector<MerkmalBewertung>(1);
    int16_t m_nLoaded = 0;
    bool m_bAllLayout = false;
    bool m_bNoHide = false;
    bool m_bAutoSave = false;
    int16_t m_nKanal = 1;
    QString m_sStecker;
    bool m_bStpGuard = false;
    bool m_bCreating = false;
    bool m_bSetting = false;  // options are being selected by code
    QStringList m_captions;   // the grid's column captions (for the mirror)

    // widgets
    QLineEdit *m_txtNr = nullptr, *m_txtBez = nullptr, *m_txtSoll = nullptr, *m_txtOt = nullptr, *m_txtUt = nullptr;
    QWidget* m_gridHolder = nullptr;
    QWidget* m_maskWidget = nullptr;
    QTableWidget* m_mirror = nullptr;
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
    QLabel *m_label7 = nullptr, *m_label8 = nullptr, *m_label9 = nullptr;
    QLineEdit* m_txtKanal = nullptr;
    QComboBox* m_comStecker = nullptr;
    QLineEdit* m_txtStatus = nullptr;
    QPushButton *m_bntMuxReset = nullptr, *m_btnMux = nullptr;
    QPushButton *m_btnOK = nullptr, *m_btnCancel = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace zarp::values
