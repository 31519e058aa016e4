#pragma once

#include "platform/ui/FlexGrid.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zarp::platform {
class Prompter;
}

namespace zarp::values {

/// A colour as the grid keeps it (&H00BBGGRR).
constexpr int32_t analyseRgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

/// The analysis dialog, headless: the report control fills its column and
/// row lists, picks a filter and shows it; the user filters the rows,
/// toggles marks ("x"), compares values with the tolerances (characteristic
/// mode) and accepts or cancels. Accepting hands every grid row back through
/// datatransport. The window (AnalyseWindow) shows the grid and forwards
/// the user's steps to the members below.
///
/// Two modes, chosen first through m_bAlleFormulare: characteristic mode
/// (true: one column per header but the last free slot, marks in the ok,
/// bok and nok columns, one mark per row) and cavity mode (false: every
/// header is a column, marks from column 7 on, the defect-type picture in
/// column 7 of a 14-column grid).
class frmAnalyse : public QObject {
    Q_OBJECT
public:
    static constexpr int32_t kWhite = analyseRgb(255, 255, 255);
    static constexpr int32_t kLightYellow = analyseRgb(255, 255, 192);
    static constexpr int32_t kLightGrey = analyseRgb(211, 211, 211);
    static constexpr int32_t kLightBlue = analyseRgb(0, 192, 255);
    static constexpr int32_t kBlue = analyseRgb(0, 0, 255);
    static constexpr int32_t kRed = analyseRgb(255, 0, 0);
    static constexpr int32_t kNearWhite = analyseRgb(241, 255, 255);
    static constexpr int32_t kBlack = 0;
    /// The mouse pointer over the defect-type picture.
    static constexpr int16_t kCustomPointer = 99;
    /// The picture index of the defect-type cells.
    static constexpr int16_t kDefectPicture = 1;

    /// prompter: what the analysis asks the user through.
    explicit frmAnalyse(platform::Prompter& prompter, QObject* parent = nullptr);
    ~frmAnalyse() override;

    /// Who shows the dialog modally: the widget library installs its window
    /// (AnalyseWindow::install); tests replace it with a hook that acts as
    /// the user. Without one the dialog closes at once, handing nothing back.
    static void setShowHook(std::function<void(frmAnalyse&)> hook);

    // --- public fields ---
    int16_t m_iAktRow = 0;
    int16_t m_iAktCol = 0;
    bool m_bOk = false;
    int16_t m_iOptionIndex = 0;
    int16_t result = 0;
    bool m_bAlleFormulare = false;

    // --- column and row lists ---
    /// Stores Text at Index (the list keeps its size; outside: error 9).
    void Text_ColArray(const QString& Text, int16_t Index);
    /// Stores strText in the free last slot and adds a new free slot.
    void AddValue_ColArray(const QString& strText);
    void redim_ColArray(int16_t nr);
    int16_t Ubound_ColArray() const { return int16_t(m_cols.size() - 1); }
    /// The "^"-list of the column symbols: positions of "ok", "bok", "nok".
    void AddSymString(const QString& strText);
    void Text_RowArray(const QString& Text, int16_t Index);
    void redim_RowArray(int16_t nr);
    void AddValue_RowArray(int16_t value);
    int16_t Ubound_RowArray() const { return int16_t(m_rows.size() - 1); }

    /// Selects filter option Index (0 all, 1 defective characteristics,
    /// 2 not measurable, 3 defective cavities) and fills the grid; asks to
    /// keep toggled marks when the option changes.
    void OptionButton_Click(int16_t Index);
    /// Writes sStr into the current cell (the defect-type catalog's answer).
    void SetFeld(const QString& sStr);
    /// The open report is locked: view only (set before the first fill).
    void setBerichtGesperrt(bool locked) { m_bGesperrt = locked; }

    /// Shows the dialog modally through the show hook.
    void showModal();

    // --- the user's steps ---
    void ButtonOk_Click();
    void ButtonAbbrechen_Click();
    /// Closing from the title bar: no rows handed back.
    void closeFromTitleBar();
    /// Compares the value column with nominal and tolerances (characteristic mode).
    void btnErgebnis_Click();
    void FlexGridAnalyse_DblClick();
    void FlexGridAnalyse_Click();
    /// Enter toggles, Esc asks to cancel (key codes 13 and 27).
    void FlexGridAnalyse_KeyDown(int16_t keyCode);
    /// Button 1 left, 2 right (the context menu is asked for).
    void FlexGridAnalyse_MouseDown(int16_t button);
    void FlexGridAnalyse_MouseUp();
    /// The mouse is over cell (row, col).
    void FlexGridAnalyse_MouseMove(int row, int col);
    void mnuallenester_Click() { markCavities(QStringLiteral("x")); }
    void mnuleernester_Click() { markCavities(QString()); }
    void mnualle_Click() { markColumn(QStringLiteral("x")); }
    void mnuleer_Click() { markColumn(QString()); }
    void mnumark_Click() { markSelection(QStringLiteral("x")); }
    void mnumarkleer_Click() { markSelection(QString()); }
    /// The window was resized to width x height (twips); may snap it larger.
    void Form_Resize(int32_t width, int32_t height);

    // --- what the window shows (and tests read) ---
    platform::FlexGrid& grid() { return m_grid; }
    const platform::FlexGrid& grid() const { return m_grid; }
    bool loaded() const { return m_bLoaded; }
    /// Hidden by accept, cancel, Esc or a kept filter change.
    bool hidden() const { return m_bHidden; }
    bool geaendert() const { return m_bGeaendert; }
    QString caption() const { return m_caption; }
    QString optionCaption(int i) const { return m_optionCaption[i]; }
    bool optionVisible(int i) const { return m_optionVisible[i]; }
    int16_t checkedOption() const { return m_checkedOption; }
    QString ergebnisCaption() const { return m_ergebnisCaption; }
    QString okCaption() const { return m_okCaption; }
    QString abbrechenCaption() const { return m_abbrechenCaption; }
    bool ergebnisVisible() const { return m_bErgebnisVisible; }
    bool okVisible() const { return m_bOkVisible; }
    /// Window and control places in twips.
    struct Rect {
        int32_t left = 0, top = 0, width = 0, height = 0;
    };
    Rect window() const { return m_window; }
    Rect gridRect() const { return m_gridRect; }
    Rect okRect() const { return m_okRect; }
    Rect abbrechenRect() const { return m_abbrechenRect; }
    Rect ergebnisRect() const { return m_ergebnisRect; }
    void setMaximized(bool b) { m_bMaximized = b; }
    /// Screen size in twips (default: the primary screen).
    void setScreen(int32_t width, int32_t height) { m_screenW = width, m_screenH = height; }
    /// Text width in twips (default: Arial 8.25 pt at 96 dpi).
    void setTextWidth(std::function<int32_t(const QString&)> f) { m_textWidth = std::move(f); }
    /// The mark of a grid row (the hidden last field of its row string).
    QString rowMark(int row) const { return row >= 1 && row < int(m_marks.size()) + 1 ? m_marks[size_t(row - 1)] : QString(); }

signals:
    /// One data row handed back on acceptance (grid row i, its text).
    void datatransport(int16_t& i, QString& transtext);
    /// The defect-type picture was clicked.
    void FUKata();
    /// The right mouse button went down on the grid: show the context menu.
    void contextMenuRequested();
    /// The window is to close (hidden).
    void hideRequested();
    /// Window size or control places changed.
    void geometryChanged();
    /// Captions, visibility or the option in force changed.
    void looksChanged();

private:
    platform::Prompter& m_prompter;
    class Painter;
    void load();
    void FillGrid(int16_t option);
    void fillWithPointer(int16_t option);
    void TransmitRows();
    void hide();
    bool cavityMode() const { return !m_bAlleFormulare; }
    int firstMarkCol() const;
    bool inMarkArea(int col) const;
    bool mayToggle(int col) const;
    void toggle(bool byEnter);
    int32_t fillColor(int row, int col) const;
    void paintCurrent();
    void markColumn(const QString& mark);
    void markCavities(const QString& mark);
    void markSelection(const QString& mark);
    int32_t textWidth(const QString& s) const;

    QStringList m_cols{QString()};
    QStringList m_rows{QString()};
    int16_t m_iColOk = -1, m_iColBok = -1, m_iColNok = -1;
    bool m_bGeaendert = false;
    bool m_bPaint = false;
    int16_t m_iDownRow = 0, m_iDownCol = 0;
    int16_t m_iUpRowSel = 0, m_iUpColSel = 0;
    int16_t m_iMouseCol = -1;

    platform::FlexGrid m_grid{1, 1};
    std::unique_ptr<Painter> m_painter;
    std::vector<QString> m_marks;  // per data row
    bool m_bLoaded = false;
    bool m_bHidden = false;
    bool m_bGesperrt = false;
    bool m_bMaximized = false;
    bool m_bRepainting = false;
    QString m_caption;
    QString m_optionCaption[4];
    bool m_optionVisible[4] = {true, true, true, true};
    int16_t m_checkedOption = 0;
    QString m_ergebnisCaption, m_okCaption, m_abbrechenCaption;
    bool m_bErgebnisVisible = false;
    bool m_bOkVisible = true;
    Rect m_window{0, 0, 8790, 6060};
    Rect m_gridRect{270, 600, 8295, 3975};
    Rect m_okRect{5760, 5640, 1335, 350};
    Rect m_abbrechenRect{7350, 5640, 1335, 350};
    Rect m_ergebnisRect{270, 5640, 1560, 350};
    int32_t m_screenW = 0, m_screenH = 0;
    std::function<int32_t(const QString&)> m_textWidth;
};

}  // namespace zarp::values
