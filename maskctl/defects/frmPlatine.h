#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace zarp::platform {
class Prompter;
class UserSettings;
struct SaveOutcome;
}

namespace zarp::mask::defects {

/// One component of the board, placed on the picture by the calibration.
struct Punkt {
    QString sBauteil;
    float sngX = 0;
    float sngY = 0;
    int16_t iWinkel = 0;
    QString sMrp;
    QString sBez;
    int16_t iSeite = 0;
    QString sFehlFo;
};

/// A flat scroll bar or slider with the runtime's rules: a value outside the
/// range is refused (false), a bound beyond 16 bits is refused, and Min may
/// lie above Max (the range is then read the other way round).
struct FlatRange {
    int32_t min = 0, max = 32767, smallChange = 1, largeChange = 1, value = 0;
    bool accepts(int32_t v) const { return v >= std::min(min, max) && v <= std::max(min, max); }
    bool setValue(int32_t v);
    bool setMax(double v);
    bool setSmallChange(double v);
    bool setLargeChange(double v);
};

/// The board form: a picture of a circuit board in a scrollable, zoomable
/// view with every component placed on it by a linear calibration, a
/// selection frame that follows the mouse, the components inside it as a
/// list and a detail view, a search by name and the list of defective
/// components that the defect history takes over. Headless: all positions
/// are twips of the form; the picture view keeps its drawing in `canvas()`,
/// which the window shows. One instance serves one run of the defect entry.
class frmPlatine {
public:
    static constexpr int kMaxPunkte = 3991;
    static constexpr int32_t kTwipsPerPixel = 15;
    /// The six calibration fields, in the order of their labels on the form.
    enum KalField { XFak, XOff, YFak, YOff, XOff2, XFak2, KalFieldCount };

    /// prompter: what the form's errors are shown through.
    explicit frmPlatine(platform::Prompter& prompter);
    ~frmPlatine();

    // --- members the defect history calls ---
    void Clear() { m_iAnzahl = 0; }
    void AddPunkt(const QString& sStr);
    void setPreSelect(const QString& name) { m_sPreSelect = name; }
    QString GetFehlerDaten(int nNr) const;
    /// The calibration string of the in-memory values when "Change all
    /// positions" is ticked; "" otherwise and after the close box.
    QString KalStr() const;
    void setKalStr(const QString& s);
    void setKalMenue(bool on) { m_btnKalEnabled = on; }
    void LoadBild(const QString& sPfad, const QString& sStr, const QString& sKennung);

    /// Shows the form modally and returns once it is hidden. The window
    /// library installs the window that does it; without one the form
    /// hides at once with an empty defect list.
    void showModal();
    using ModalShower = void (*)(frmPlatine& form);
    static void setModalShower(ModalShower shower);

    // --- what the user does ---
    /// The form's inner size in twips; lays the form out and runs the
    /// pending pre-selection. scrollBarTwips is the thickness of a scroll bar.
    void resize(int32_t innerWidth, int32_t innerHeight, int32_t scrollBarTwips = 255);
    void mouseMove(int32_t x, int32_t y);
    void mouseRelease(bool leftButton, int32_t x, int32_t y);
    void zoomClicked(int32_t sliderValue);
    void scrollHorizontal(int32_t value);
    void scrollVertical(int32_t value);
    void btnSeite();
    void btnKal();
    void btnTest();
    /// The colour the dialog returned; nothing when it was cancelled.
    void colourChosen(std::optional<uint32_t> bgr);
    /// Saves the calibration fields and closes the calibration frame; a
    /// calibration that could not be saved is reported and the frame stays.
    void btnKalOk();
    void btnKalCancel();
    void btnSuche();
    void lstBoxClick(int entry);
    void lstBoxDblClick(int entry);
    /// Hover over detail box k (1-based), or over the background when 0.
    void detailHover(int box);
    void detailDblClick(int box);
    void detailBackgroundClick();
    void btnRueck();
    void btnOk() { m_visible = false; }
    void btnCancel();
    /// The window's close box: takes over nothing.
    void closeBox();
    void setSelNr(const QString& s) { m_txtSelNr = s; }
    void setKalText(KalField f, const QString& s) { m_kal[f] = s; }
    void setChkAll(bool on) { m_chkAll = on; }
    void selectFehler(int entry) { m_lstFehlerIndex = entry; }

    /// The component search by exact name: -1 when the component was shown, 0 otherwise.
    int16_t FindPunkt(const QString& sName);
    /// Every point of the side shown as a red box (the Apply button's marking).
    void ShowPunkte();
    /// Takes the components inside the selection frame into the list and the detail view.
    void takeFrame();
    float GetPixelX(int i) const;
    float GetPixelY(int i) const;

    // --- state the window shows ---
    struct DetailBox {
        QRect rect;  ///< twips in the detail view
        QColor colour;
        int index = 0;
    };
    int count() const { return m_iAnzahl; }
    const Punkt& punkt(int i) const { return m_Punkte[size_t(i)]; }
    const QImage& canvas() const { return m_canvas; }
    bool hasPicture(int side) const { return !(side == 0 ? m_picB : m_picL).isNull(); }
    int16_t side() const { return m_iSeite; }
    int32_t bildX() const { return m_lngBildX; }
    int32_t bildY() const { return m_lngBildY; }
    double zoom() const { return m_dblZoom; }
    const FlatRange& scrHori() const { return m_scrHori; }
    const FlatRange& scrVert() const { return m_scrVert; }
    const FlatRange& sldZoom() const { return m_sldZoom; }
    QRect shape() const { return m_shShape; }
    QRect shape2() const { return m_shShape2; }
    uint32_t farbe() const { return m_lngFarbe; }
    static QColor colourOf(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
    float kalValue(KalField f) const;
    QString kalText(KalField f) const { return m_kal[f]; }
    bool tracking() const { return m_bTrack; }
    const QStringList& lstBox() const { return m_lstBox; }
    int lstBoxIndex() const { return m_lstBoxIndex; }
    const std::vector<DetailBox>& details() const { return m_details; }
    const QStringList& lstFehler() const { return m_lstFehler; }
    int lstFehlerIndex() const { return m_lstFehlerIndex; }
    QString txtSelNr() const { return m_txtSelNr; }
    QString txtSelBez() const { return m_txtSelBez; }
    QString txtMrp() const { return m_txtMrp; }
    QString lblAnz() const { return QString::number(m_iAnzahl); }
    QString lblZahl() const { return QString::number(m_lstFehler.size()); }
    QString lblKoordX() const { return m_lblKoordX; }
    QString lblKoordY() const { return m_lblKoordY; }
    QString txtBildX() const { return m_txtBildX; }
    QString txtBildY() const { return m_txtBildY; }
    bool chkAll() const { return m_chkAll; }
    bool btnKalEnabled() const { return m_btnKalEnabled; }
    bool btnSeiteEnabled() const { return m_btnSeiteEnabled; }
    bool btnRueckEnabled() const { return !m_lstFehler.isEmpty(); }
    bool calibrating() const { return m_fraKal; }
    bool visible() const { return m_visible; }
    void show() { m_visible = true; }
    QString caption() const { return m_caption; }
    /// Text number of the full view's caption.
    int32_t fraVollCaption() const { return m_iSeite == 1 ? 1042 : 1041; }
    /// Geometry in twips of the parts that move on resize.
    struct Layout {
        QRect fraVoll, picVoll, scrHori, scrVert, fraBedien;
    };
    const Layout& layout() const { return m_layout; }
    /// Called after every change the window shows.
    void setChanged(std::function<void()> f) { m_changed = std::move(f); }
    /// Processes pending window events where the form waits for a paint.
    void setProcessEvents(std::function<void()> f) { m_processEvents = std::move(f); }

    /// Draws the picture into the view, clearing every marker.
    void DrawBild();

private:
    void changed();
    platform::UserSettings& settings() const;
    void LoadKal(const QString& sSection);
    platform::SaveOutcome SaveKal(const QString& sSection) const;
    void readKalField(KalField f);
    void setupScrollBars();
    void switchSide();
    void clearDetails();
    void AddDetail(double dx, double dy, const QString& sBauteil, int16_t iWinkel, int iIndex);
    void AddFehler(int iIndex);
    void UpdateFehlerZahl();
    void fillFrom(int index);
    int findName(const QString& name) const;
    void fillBox(float px, float py, int32_t size);
    /// Opens a painter on the kept drawing in twips; false when there is none.
    bool beginCanvas(QPainter& painter);
    static void fillBox(QPainter& painter, float px, float py, int32_t size);
    void showError(const QString& description) const;

    platform::Prompter& m_prompter;
    std::vector<Punkt> m_Punkte;
    int16_t m_iAnzahl = 0;
    QImage m_picB, m_picL;
    int16_t m_iSeite = 0;
    int32_t m_lngBildX = 0, m_lngBildY = 0;
    double m_dblZoom = 1.0;
    float m_sngScrollX = 0, m_sngScrollY = 0;
    float m_sngXFak = 0, m_sngYFak = 0, m_sngXOff = 0, m_sngYOff = 0, m_sngXOff2 = 0, m_sngXFak2 = 0;
    uint32_t m_lngFarbe = 65280;
    bool m_bKalVorgabe = false;
    QString m_sSection;
    bool m_bTrack = true;
    bool m_bHatPunkte = false;
    QString m_sPreSelect;

    QImage m_canvas;
    Layout m_layout;
    FlatRange m_scrHori{1, 32767, 1, 1, 1};
    FlatRange m_scrVert{1, 32767, 1, 1, 1};
    FlatRange m_sldZoom{1, 20, 1, 5, 10};
    QRect m_shShape{240, 240, 855, 735};
    QRect m_shShape2{1680, 840, 135, 135};
    std::array<QString, KalFieldCount> m_kal;
    QString m_txtBildX, m_txtBildY;
    bool m_chkAll = false;
    bool m_btnKalEnabled = false;
    bool m_btnSeiteEnabled = false;
    bool m_fraKal = false;
    bool m_visible = false;
    bool m_closedByBox = false;
    QString m_caption;
    QStringList m_lstBox;
    int m_lstBoxIndex = -1;
    std::vector<DetailBox> m_details;
    QStringList m_lstFehler;
    int m_lstFehlerIndex = -1;
    QString m_txtSelNr, m_txtSelBez, m_txtMrp;
    QString m_lblKoordX, m_lblKoordY;

    std::function<void()> m_changed;
    std::function<void()> m_processEvents;
};

}  // namespace zarp::mask::defects
