#pragma once

#include "reportlib/values/MerkmalBewertung.h"

#include "platform/com/MemberTable.h"
#include "platform/gauge/GaugeServer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace zarp::platform {
class Prompter;
}

namespace zarp::model {
class TeilBericht;
}

namespace zarp::values {

class WerteMask;

/// The measured-value entry window frmZarpWerte without its widgets: the
/// inputs the report control sets, the state of the window's controls
/// (named after them), the value strings it reads and builds, the grid
/// editor it drives, the cursor of taken-over values, the gauge session,
/// the auto-save tick and what the three displays show. Questions reach the
/// user through the prompter. The window (frmZarpWerte) shows this state and
/// forwards the user's actions.
class ZarpWerteModel : public QObject {
    Q_OBJECT
public:
    /// What the window takes from the report control and the library.
    struct Options {
        bool standAlone = false;     ///< stand-alone desktop mode: no gauge
        bool okNokTexte = false;     ///< flag 30: OK/NOK texts in the grid
        bool ioButtons = false;      ///< flag 38: the appr./rej. buttons
        QString berichtsTyp;         ///< report-type key of the open report
        int16_t aktTeilBericht = 0;  ///< part report being worked on
    };

    /// What a chart shows: its values in order, the nominal value (none
    /// before the first characteristic) and the two limits (none: that side
    /// shows no limit).
    struct Chart {
        QList<double> values;
        std::optional<double> soll;
        std::optional<double> lower, upper;
    };

    /// What the raw-value display shows: the value text, whether it is in
    /// tolerance (none until the first value), and the nominal value and
    /// the signed deviations it scales against (none: not known or open).
    struct RawValue {
        QString text;
        std::optional<bool> inTolerance;
        std::optional<double> soll, ot, ut;
    };

    enum class StatusColour { Default, Red, Black };

    /// The window's controls as the model sets them.
    struct Controls {
        QString caption;
        QString txtNr, txtBez, txtSoll, txtOt, txtUt;
        /// The selected one of optEiner, optXQuer, optNest (1 .. 3).
        int16_t optSelected = 1;
        /// optEiner, optXQuer, optNest, txtStp and lblUmfang.
        bool modeChoiceEnabled = true;
        bool frmStpEnabled = true;
        QString txtStp = QStringLiteral("8");
        bool lblUmfangVisible = true;
        /// LabelNavigation, Optionnav(0) and Optionnav(1).
        bool navVisible = false;
        std::array<bool, 2> optionnav{};
        std::array<QString, 2> optionnavText;
        bool lastWertVisible = true;
        /// btnIO and btnNIO.
        bool ioButtonsVisible = false;
        bool frmMuxEnabled = true;
        /// The labels, boxes and buttons inside the gauge frame.
        bool muxControlsEnabled = true;
        QString txtKanal = QStringLiteral("1");
        QStringList comSteckerItems;
        QString comStecker;
        QString txtStatus;
        StatusColour statusColour = StatusColour::Default;
        /// The grid editor is shown (after its first build).
        bool gridVisible = false;
        /// Grid and window width in twips from the last build.
        int gridWidth = 0;
        int windowWidth = 0;
    };

    /// prompter: what the entry asks the user through; server: the
    /// measuring-data server, none when not installed.
    ZarpWerteModel(const Options& options, platform::Prompter& prompter, std::unique_ptr<platform::gauge::IGaugeServer> server = nullptr,
                   QObject* parent = nullptr);
    /// Unloads: mask, gauge session and the library flag.
    ~ZarpWerteModel() override;

    // --- public members, in slot order -----------------------------------------
    void setAutoSave(int16_t mode);
    void setInterval(int32_t interval);
    void setGridModeAlle(int16_t nMode);
    void setGridMode(int16_t nMode);
    void setMaxStp(int16_t& nMax);
    void vollbild();
    /// Re-arms the grid; also on every activation of the window.
    void Work();
    void InitMerkMal(const model::TeilBericht& tbTeil, int16_t nRow);
    void WerteStrAlleMerkmale(const QString& sText, const QString& sMerkmal, int16_t nRow);
    void setWerteStr(QString& sText);
    /// After accepting the built text, otherwise the text received.
    QString WerteStr() const { return m_bAccepted ? m_sResult : m_sReceived; }
    void setAktMerkNr(int16_t nMerk) { m_nMerkNr = nMerk; }
    void AddItem(int32_t, const QString&) {}
    void Clear();

    int16_t m_iCheckMode = 0;
    bool m_bFehler = false;
    QString setwerte;
    int16_t m_iMaxLength = 0;

    /// Optionnav(0).Value.
    bool optionnav0() const { return m_controls.optionnav[0]; }
    void setOptionnav0(bool value);

    // --- the user's steps ---------------------------------------------------------
    void btnOK_Click();
    void btnCancel_Click();
    void btnIO_Click() { writeEvaluation(1636); }
    void btnNIO_Click() { writeEvaluation(1637); }
    void Optionnav_Click(int index);
    /// A click on optEiner (1), optXQuer (2) or optNest (3).
    void optMode_Click(int16_t mode);
    /// Any change of the sample-size box's text.
    void txtStp_Change(const QString& text);
    void txtKanal_Change(const QString& text);
    void comStecker_Change(const QString& text);
    /// A click on a chart or on the chart tabs gives the grid the focus.
    void chart_Click();
    void TimerAutoSave_Timer();
    void btnMux_Click();
    void bntMuxReset_Click();
    /// One event of the gauge server.
    void gaugeEvent(int32_t nEventID, const QString& strEvent);
    /// Enters a value into the current cell and moves the cursor.
    void enterValue(const QString& v);

    // --- the grid editor's events ---------------------------------------------------
    void SendScrollStr(int16_t nBereich, int16_t nRow, const QString& sStr);
    void CellClick(int16_t nRow, int16_t nCol);
    void AktCol(int16_t nAktCol) { m_nChartCol = nAktCol; }
    void rowcolmove(int16_t nRow);

    /// Tolerance test of a value text against the current characteristic.
    bool inTolerance(const QString& value) const;

    // --- state --------------------------------------------------------------------
    const Controls& controls() const { return m_controls; }
    const Chart& regel() const { return m_regel; }
    const Chart& histo() const { return m_histo; }
    const RawValue& rawValue() const { return m_raw; }
    const Options& options() const { return m_options; }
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
    /// The grid editor; null when the mask control could not be made.
    WerteMask* mask() const { return m_mask.get(); }
    platform::gauge::IGaugeServer* server() const { return m_server.get(); }
    /// Width of the window's control frame in twips; the grid gets what the
    /// screen leaves beside it.
    void setBedienWidth(int twips) { m_bedienWidth = twips; }

signals:
    /// All characteristics: the grid moved to row nRow.
    void InitMerk(int16_t& nRow);
    /// Each auto-save tick: the values entered so far.
    void AutoSaveData(QString& wert);
    /// The controls or the grid's content changed.
    void changed();
    void chartsChanged();
    /// A value was shown in the raw-value display. A new characteristic
    /// changes its scale without redrawing it.
    void rawValueChanged();
    /// The grid was built anew: its width and the window's.
    void gridPlaced();
    /// Accept or cancel: the window hides.
    void hideRequested();

private:
    platform::Prompter& m_prompter;
    /// The caption of a label of the window, as named in a message.
    static QString caption(int textNumber);
    void setUpGauge();
    void readGaugeSettings();
    void maskEvent(const QString& name, com::Args& args);
    void selectOption(int16_t mode);
    void applyMode(int16_t mode);
    void showStp(int16_t n);
    /// A new grid 1 in the grid editor: no toolbar, the mask's one position, no columns yet.
    void startGrid(const QString& maskPos);
    void buildOneGrid();
    void buildAllGrid();
    void placeGrid(int c, int frameGap, int minWidth);
    void columnCharts(int k);
    void rowCharts(int16_t r);
    void acceptStep();
    QString buildAll(const QString& prefix) const;
    void writeEvaluation(int textNumber);
    void showRawValue(QString raw);
    /// The rows of the grid joined as the value column holds them.
    QString joinedRows() const;
    /// True when the joined rows exceed m_iMaxLength; tells the user unless
    /// this very content was told already (a window activated again, or the
    /// rows of one fill reported one by one, is no new action).
    bool checkTooLong(const QString& joined);
    void setLimitsOfCharts();
    void clearCharts();
    void addToCharts(double x);
    bool defaultLayoutType() const;
    /// Width of a text in the window's font, in twips.
    static int textWidth(const QString& s);

    Options m_options;
    std::unique_ptr<WerteMask> m_mask;
    std::unique_ptr<platform::gauge::IGaugeServer> m_server;
    /// The unit column of the characteristic being entered: a gauge reading
    /// with a unit goes in only in that unit.
    QString m_sLineUnit;
    QTimer* m_timer = nullptr;

    Controls m_controls;
    Chart m_regel, m_histo;
    RawValue m_raw;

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
    std::vector<MerkmalBewertung> m_bewertung = std::vector<MerkmalBewertung>(1);
    int16_t m_nLoaded = 0;
    bool m_bAllLayout = false;
    bool m_bNoHide = false;
    bool m_bAutoSave = false;
    int16_t m_nKanal = 1;
    QString m_sStecker;
    /// The joined rows the too-long message was last shown for.
    QString m_sToldTooLong;
    int m_bedienWidth = 4200;
};

}  // namespace zarp::values
