#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QScrollBar;
class QTabBar;
class QTableWidget;
class QToolButton;

namespace zarp::printform {
class PictureBox;
}

namespace zarp::control {

class AttachmentPreview;
class HeaderStrip;
class ZarpMess;

/// The surface of the report control on Qt widgets: a thin layer over the
/// headless control. Every child sits where the control's layout puts it
/// (twips, 15 per pixel): the characteristic text strip, the part-report bar
/// with the attachment toolbar, the form view with the real form page of
/// the form sheet and its scroll bars, the graph frame, the splitter, the
/// mask control's own widget and the attachment preview in place of the
/// form view. Clicks, drags and menu choices go to the control's handlers.
class ZarpMessSurface : public QWidget {
    Q_OBJECT
public:
    /// The control is not owned (it owns its surface when it made it).
    explicit ZarpMessSurface(ZarpMess& control, QWidget* parent = nullptr);
    /// Keeps the control alive as long as the surface (an in-process host).
    explicit ZarpMessSurface(std::shared_ptr<ZarpMess> control, QWidget* parent = nullptr);
    ~ZarpMessSurface() override;

    ZarpMess& control() const { return *m_control; }

    /// Lets the report control make this surface for a host window.
    static void install();

    // The parts, by the names of the control's surface (for tests and hosts).
    /// The mask area: the mask control's own widget, else a table of the
    /// open report's header fields.
    QWidget* vmsDialog() const { return m_mask; }
    /// The header table shown when the mask brings no widget (else null).
    QTableWidget* maskTable() const { return m_maskTable; }
    /// The header strip, the control's header text block drawn.
    QWidget* PaSpec() const;
    QGroupBox* fraForm() const { return m_form; }
    QGroupBox* fraData() const { return m_data; }
    QGroupBox* fraGraf() const { return m_graf; }
    QGroupBox* frmDesigner() const { return m_designer; }
    QWidget* picFormular() const { return m_picture; }
    QScrollBar* scrFormScroll() const { return m_scrV; }
    QScrollBar* scrFormHor() const { return m_scrH; }
    QToolButton* btnClose() const { return m_btnClose; }
    QWidget* imgSplitter() const { return m_splitter; }
    QWidget* frameZeichnung() const { return m_frameZeichnung; }
    AttachmentPreview* preview() const { return m_preview; }
    QLabel* lblFormName() const { return m_formName; }
    QLabel* lblAnzmerk() const { return m_anzMerk; }
    QLabel* lblAuto() const { return m_auto; }
    QLabel* lblAnhang() const { return m_anhang; }
    QToolButton* toolbarAnhang() const { return m_toolbar; }
    QLineEdit* txtAnlagen() const { return m_anlagen; }
    QComboBox* comLanguage() const { return m_language; }
    QProgressBar* prgBar() const { return m_bar; }
    printform::PictureBox* pictureBox() const { return m_box.get(); }

    /// Chooses entry `index` of the next popup menu at once instead of
    /// showing it (tests; -1 shows menus again).
    void setMenuChoice(int index) { m_menuChoice = index; }

public slots:
    /// Shows the control's state again.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    /// Esc or Enter pressed and released on the bare surface (not on a
    /// part) shows a plain box "ESC" or "Enter"; every other key is left
    /// alone. The release of a key pressed elsewhere (the Return that
    /// confirmed a dialog) is not the surface's.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    /// The control's font on the surface, when its set-up named one.
    void applyControlFont();
    /// The frames' title fonts for their title bands, from the surface's.
    void fitFrameFonts();
    void applyGeometry();
    void applyTexts();
    void showPopup(const QString& menu);
    void showFullView(const QString& path);
    void fillAttachmentMenu();
    /// Shows or hides the progress bar with the control's latest value.
    void showProgress(bool visible, int value);
    void paintProgress();

    std::shared_ptr<ZarpMess> m_keep;
    ZarpMess* m_control = nullptr;
    std::unique_ptr<printform::PictureBox> m_box;
    /// The control font the surface took last (face, points).
    QString m_appliedFontName;
    int m_appliedFontSize = 0;
    QWidget* m_mask = nullptr;
    QTableWidget* m_maskTable = nullptr;
    HeaderStrip* m_spec = nullptr;
    QGroupBox* m_form = nullptr;
    QGroupBox* m_data = nullptr;
    QGroupBox* m_graf = nullptr;
    QTabBar* m_tabGraf = nullptr;
    QLabel* m_skizze = nullptr;
    QGroupBox* m_designer = nullptr;
    QTableWidget* m_grdKoOrd = nullptr;
    QLabel* m_lblXko = nullptr;
    QLabel* m_lblYKo = nullptr;
    QWidget* m_picture = nullptr;
    QScrollBar* m_scrV = nullptr;
    QScrollBar* m_scrH = nullptr;
    QToolButton* m_btnClose = nullptr;
    QWidget* m_splitter = nullptr;
    QWidget* m_splitterBar = nullptr;
    QWidget* m_frameZeichnung = nullptr;
    QToolButton* m_btnVorschauClose = nullptr;
    QLabel* m_lblCADZeichnung = nullptr;
    AttachmentPreview* m_preview = nullptr;
    QLabel* m_formName = nullptr;
    QLabel* m_anzMerk = nullptr;
    QLabel* m_anzPage = nullptr;
    QLabel* m_aktPage = nullptr;
    QLabel* m_auto = nullptr;
    QLabel* m_action = nullptr;  // lblAction, the caption of the progress bar
    bool m_actionPainted = false;  // painted since it was last shown
    QLabel* m_anhang = nullptr;
    QToolButton* m_toolbar = nullptr;
    QMenu* m_attachmentMenu = nullptr;
    QLineEdit* m_anlagen = nullptr;
    QComboBox* m_language = nullptr;
    QProgressBar* m_bar = nullptr;
    QProgressBar* m_importBar = nullptr;  // ImportPrgbar
    void showImportProgress();
    /// The value the bar shows next; the clock of its last paint; the timer
    /// that paints a value that came too soon after the last.
    int m_barValue = 0;
    QElapsedTimer m_barPainted;
    QTimer* m_barTimer = nullptr;
    int m_keyPressedHere = 0;  // the key whose press reached the bare surface
    QMenu* m_lastMenu = nullptr;
    int m_menuChoice = -1;
    bool m_applying = false;
};

}  // namespace zarp::control
