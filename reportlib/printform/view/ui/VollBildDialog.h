#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;

namespace zarp::printform {

class frmVollBild;
class ViewScrollBar;

/// The full-page view's window: a frameless window over the whole screen
/// showing the view's picture, its two bars and the side panel. It holds no
/// state of its own: it shows the headless view and hands every action to
/// its handlers.
class VollBildDialog : public QDialog {
    Q_OBJECT
public:
    explicit VollBildDialog(frmVollBild& view, QWidget* parent = nullptr);
    ~VollBildDialog() override;

    // The parts by their names (tests).
    QWidget* picZarp() const { return m_picture; }
    QScrollBar* scrFormVert() const { return m_vertical; }
    QScrollBar* scrFormHor() const { return m_horizontal; }
    QGroupBox* fraVollbild() const { return m_frame; }
    QCheckBox* chkFehlerhafte() const { return m_onlyDefective; }
    QCheckBox* chkDruckMerkmale() const { return m_onlyPrinted; }
    QPushButton* PageUp() const { return m_previous; }
    QPushButton* pagedown() const { return m_next; }
    QComboBox* cmbAktPage() const { return m_pages; }
    QSlider* sldSize() const { return m_slider; }
    QLabel* lblSlider() const { return m_sliderLabel; }
    QCheckBox* Checkalle() const { return m_all; }
    QPushButton* OKButton() const { return m_ok; }
    QPushButton* Abbruch() const { return m_cancel; }
    QPushButton* cmdNesterAnalyse() const { return m_analysis; }

    /// Shows the view state again.
    void refresh();

    /// Makes the view's window the one that shows full-page views modally.
    static void install();

public slots:
    /// Esc and the window's close: Cancel.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeParts();
    void mirror(ViewScrollBar& from, QScrollBar* to);

    frmVollBild& m_view;
    bool m_refreshing = false;
    QWidget* m_picture = nullptr;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;
    QGroupBox* m_frame = nullptr;
    QCheckBox* m_onlyDefective = nullptr;
    QCheckBox* m_onlyPrinted = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_pages = nullptr;
    QGroupBox* m_zoomGroup = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_sliderLabel = nullptr;
    QCheckBox* m_all = nullptr;
    QSlider* m_slider = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_analysis = nullptr;
};

}  // namespace zarp::printform
