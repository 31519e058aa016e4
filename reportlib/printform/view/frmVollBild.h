#pragma once

#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/printform/view/ViewScrollBar.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace zarp::model {
class Bericht;
}

namespace zarp::printform {

class PrintForm;

/// The full-page view: pages, zoom and filters of a report's form sheets in
/// a large window, without the window. It draws nothing itself: it drives
/// the sheet it is given (paging, zoom, scrolling, pagination), whose
/// Display paints on the view's picture picZarp.
///
/// Paging runs over the one sheet, or over all print forms of the current
/// print language when the caller hands in the open report (m_berBericht;
/// the caller does that only when pages are numbered over the whole report).
///
/// The window (a dialog, or a test) shows this state and calls the handlers
/// below for the user's actions; Accept and Cancel hide it, and the caller
/// reads the results and calls Form_Unload.
class frmVollBild : public QObject {
    Q_OBJECT
public:
    /// Positions of a check box, button or bar that the window shows.
    struct Control {
        bool visible = true;
        bool enabled = true;
    };

    /// Frame size of the side panel, and the bars' thickness (twips).
    static constexpr int kFrameWidth = 2415;
    static constexpr int kFrameHeight = 7935;
    static constexpr int kBarThickness = 255;
    /// Slider positions (zoom in tenths).
    static constexpr int16_t kMinSize = 5;
    static constexpr int16_t kMaxSize = 10;

    explicit frmVollBild(QObject* parent = nullptr);
    ~frmVollBild() override;

    // --- the caller's inputs and outputs ---

    model::Bericht* m_berBericht = nullptr;  ///< set for paging over the whole report only
    PrintForm* m_frdFormular = nullptr;      ///< the sheet shown
    PrintForm* m_frdTempFormular = nullptr;  ///< the caller's sheet while others are shown
    int16_t m_iMerkSize = 10;                ///< zoom at set-up (Cancel goes back to it)
    int16_t m_iMerkSizeZarp = 10;            ///< zoom chosen
    bool m_bAlle = false;                    ///< the zoom applies to all part reports
    bool notresize = false;                  ///< the next layout applies the zoom once
    bool m_bNurToleranzFail = false;         ///< filter: only defective characteristics
    bool m_bDruckMerkmalAuswahl = false;     ///< filter: only those selected for printing

    void setAnalysebutton_visible(bool b);
    void setAnalysebutton_enabled(bool b);
    /// Shows or hides both filter boxes.
    void setFehlerhaftenmerkmale(bool b);

    /// The view's picture; the first reach sets the view up (Form_Load).
    PictureBox& picZarp();

    // --- what the window shows ---

    ViewScrollBar scrFormVert;
    ViewScrollBar scrFormHor;
    Control chkFehlerhafte{false, true};
    Control chkDruckMerkmale{false, true};
    Control cmdNesterAnalyse{false, true};
    bool chkFehlerhafteValue = false;
    bool chkDruckMerkmaleValue = false;
    bool CheckalleValue = false;
    /// The page box: its items "1".."n" and its text.
    QStringList cmbAktPageItems;
    QString cmbAktPageText;
    int16_t sldSizeValue = 10;
    QString lblSlider;
    /// Places in twips, set by the layout.
    QRect picZarpRect, scrFormVertRect, scrFormHorRect, fraVollbildRect;
    /// The window's inner size in twips (the window sets it before Form_Resize).
    int32_t m_lngInnerWidth = 19200;
    int32_t m_lngInnerHeight = 14400;
    bool busy() const { return m_bBusy; }
    bool visible() const { return m_bVisible; }
    bool loaded() const { return m_bGeladen; }

    // --- the window's events ---

    /// Set-up; once (later calls do nothing).
    void Form_Load();
    /// Places picture, bars and panel for the inner size.
    void Form_Resize();
    /// The slider was released with that mouse button (1 = left).
    void sldSize_MouseUp(int button);
    /// An item of the page box was chosen (its text is cmbAktPageText).
    void cmbAktPage_Click();
    void PageUp_Click();
    void pagedown_Click();
    void chkFehlerhafte_Click();
    void chkDruckMerkmale_Click();
    void Checkalle_Click();
    void cmdNesterAnalyse_Click();
    void OKButton_Click();
    void Abbruch_Click();
    /// Gives the sheets back what the view lent them and clears the filters.
    void Form_Unload();
    /// The picture's repaint: the page box shows the sheet's page, which is
    /// drawn again. The picture keeps its image and repaints itself, so the
    /// window system does not call this.
    void picZarp_Paint();

    /// Shows the view modally through the presenter; returns when it was
    /// hidden. Without a presenter (no window system) the view closes at
    /// once as if Cancel had been pressed.
    void showModal();
    /// Who shows the view: the widget library installs one; tests replace it.
    using Presenter = std::function<void(frmVollBild&)>;
    static void setPresenter(Presenter presenter);
    static const Presenter& presenter();

    /// Pages are numbered over all print forms: a report was handed in
    /// (with a filter on, paging still stays inside the form shown).
    bool reportWide() const { return m_berBericht != nullptr; }
    /// Entries of the page list: the pages the view can draw.
    int16_t pageCount() const { return m_nAnzSeiten; }
    /// The page count the pages show in report-wide paging: the report's,
    /// enclosure pages included, as on paper.
    int16_t reportPageCount() const { return m_nGesamtSeiten; }
    /// Report-wide paging: the number the page list gives page `page`
    /// (1-based) of a print form of the current language, as a page choice
    /// locates it; 0 when no entry names it.
    int16_t reportPageOf(const PrintForm* form, int16_t page) const;

signals:
    /// The cavity-analysis button was pressed.
    void nesteranalyse();
    /// Something the window shows changed.
    void changed();
    /// Accept or Cancel: the window hides.
    void hidden();

private:
    /// The slider's zoom on the sheet. pageFollows: a page is painted right
    /// after, so a sheet already at that zoom with its pages in place is
    /// left as it is.
    void applyZoom(bool pageFollows = false);
    void setupVerticalForSize(int16_t position);
    void pageChoice();
    bool LocatePage(int16_t n);
    void fillPages(int16_t count);
    /// The report-wide page counts: the list's and the one shown on pages.
    void countReportPages();
    void lendHorizontalBar(int16_t formIndex);
    void giveBarsBack();
    void setBusy(bool b);
    int16_t sliderPositionFor(double size) const;
    int16_t pageFromText() const;
    PrintForm* formAt(int16_t index) const;
    int16_t formsPerLanguage() const;
    void layoutHorizontalBar();
    void applyFilters();
    void hide();

    QObject* m_scrSaveScroll = nullptr;
    QObject* m_scrSaveHor = nullptr;
    int16_t m_nAnzSeiten = 0;
    int16_t m_nGesamtSeiten = 0;
    int16_t m_nFormIndex = 0;
    int16_t m_nFormSeite = 1;
    int16_t m_nSeitenIndex = 0;
    int16_t m_nHorForm = -1;
    QObject* m_horFormSaved = nullptr;  ///< what the form m_nHorForm held before the view lent it the bar
    PrintForm* m_barsFrom = nullptr;    ///< the sheet whose own bars the view holds
    std::vector<PrintForm*> m_lent;     ///< sheets the view handed its filters to
    std::vector<PrintForm*> m_activated;  ///< print forms the view switched on
    bool m_bGeladen = false;
    bool m_bLoading = false;
    bool m_bBusy = false;
    bool m_bVisible = false;
    bool m_bUnloaded = false;
    PictureBox m_picZarp;
};

}  // namespace zarp::printform
