// The analysis dialog's window: places and captions from the dialog,
// the grid through the shared grid view, the folder picture of the
// defect-type cells and the context menu.
#include "reportlib/values/ui/AnalyseWindow.h"

#include "platform/ui/FlexGridView.h"
#include "reportlib/values/frmAnalyse.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace zarp::values {

namespace {

constexpr int kTw = 15;  // twips per pixel at 96 dpi

// Each number is divided on its own and any remainder under 15 twips is dropped: a Rect of 240,
// 120, 1455, 375 becomes 16, 8, 97, 25 pixels.
QRect pixels(const frmAnalyse::Rect& r) { return {r.left / kTw, r.top / kTw, r.width / kTw, r.height / kTw}; }

/// The defect-type picture: a small folder on a light-blue ground (15 x 19).
QPixmap folderPicture()
{
    QPixmap pm(15, 19);
    pm.fill(QColor(200, 230, 255));
    QPainter p(&pm);
    p.setPen(QColor(120, 90, 0));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(1, 6, 12, 8);
    p.drawRect(1, 4, 5, 2);
    return pm;
}

}  // namespace

/// The grid view's keys, clicks and mouse moves, passed to the dialog.
class AnalyseWindow::Input : public platform::FlexGridInput {
public:
    explicit Input(frmAnalyse& d) : m_d(d) {}
    void keyDown(int16_t& keyCode, int16_t) override
    {
        // Enter (13) and Esc (27) go to the dialog. keyCode is a reference, so the caller gets 0
        // back, while the copy keeps the real code for the dialog. Other keys stay unchanged.
        if (keyCode == 13 || keyCode == 27) {
            const int16_t code = keyCode;
            keyCode = 0;
            m_d.FlexGridAnalyse_KeyDown(code);
        }
    }
    void mouseDown(int16_t button, int16_t, float, float) override { m_d.FlexGridAnalyse_MouseDown(button); }
    void mouseMove(int16_t, int16_t, float, float) override { m_d.FlexGridAnalyse_MouseMove(m_d.grid().mouseRow(), m_d.grid().mouseCol()); }
    void click() override { m_d.FlexGridAnalyse_Click(); }
    void dblClick() override { m_d.FlexGridAnalyse_DblClick(); }

private:
    frmAnalyse& m_d;
};

AnalyseWindow::AnalyseWindow(frmAnalyse& dialog, QWidget* parent)
    : QDialog(parent), m_dialog(dialog), m_input(std::make_unique<Input>(dialog))
{
    setModal(true);
    setObjectName(QStringLiteral("frmAnalyse"));
    m_options = new QWidget(this);
    m_options->setObjectName(QStringLiteral("Picture1"));
    m_options->setGeometry(0, 0, 8775 / kTw, 495 / kTw);
    // The index is the option number the dialog works with, not the place on screen: by their left
    // edges the buttons run 0, 1, 3, 2. OptionButton_Click, optionCaption and optionVisible rely
    // on the same index.
    const frmAnalyse::Rect places[4] = {{240, 120, 1455, 375}, {1800, 120, 2175, 375}, {6120, 120, 2775, 375}, {4080, 120, 2055, 375}};
    for (int i = 0; i < 4; ++i) {
        m_option[i] = new QRadioButton(m_options);
        m_option[i]->setObjectName(QStringLiteral("OptionButton%1").arg(i));
        m_option[i]->setGeometry(pixels(places[i]));
        // clicked comes from the user's action and not from setChecked(), so applyLooks() can tick
        // a button without calling back into the dialog.
        connect(m_option[i], &QRadioButton::clicked, this, [this, i] { m_dialog.OptionButton_Click(int16_t(i)); });
    }
    m_view = new platform::FlexGridView(dialog.grid(), m_input.get(), this);
    m_view->setObjectName(QStringLiteral("FlexGridAnalyse"));
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPointSizeF(8.25);
    m_view->setFont(gridFont);
    const QPixmap folder = folderPicture();
    m_view->gridModel().setPictures([folder](int16_t picture) { return picture == frmAnalyse::kDefectPicture ? folder : QPixmap(); });
    // Input passes on no button release, so eventFilter() picks it up from the grid's viewport.
    m_view->viewport()->installEventFilter(this);
    m_ergebnis = new QPushButton(this);
    m_ergebnis->setObjectName(QStringLiteral("btnErgebnis"));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("ButtonOk"));
    m_abbrechen = new QPushButton(this);
    m_abbrechen->setObjectName(QStringLiteral("ButtonAbbrechen"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without these three calls
    // Enter could press one of them.
    m_ok->setAutoDefault(false);
    m_abbrechen->setAutoDefault(false);
    m_ergebnis->setAutoDefault(false);
    connect(m_ergebnis, &QPushButton::clicked, this, [this] { m_dialog.btnErgebnis_Click(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { m_dialog.ButtonOk_Click(); });
    connect(m_abbrechen, &QPushButton::clicked, this, [this] { m_dialog.ButtonAbbrechen_Click(); });

    // The menu's captions are fixed German texts, the same in every language.
    m_menu = new QMenu(QStringLiteral("Kontext Menu"), this);
    m_menu->setObjectName(QStringLiteral("mnukontext"));
    auto item = [this](const char* name, const QString& text, void (frmAnalyse::*slot)()) {
        QAction* a = m_menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, slot] { std::invoke(slot, m_dialog); });
    };
    item("mnuallenester", QStringLiteral("Alle Nester markieren"), &frmAnalyse::mnuallenester_Click);
    item("mnuleernester", QString::fromUtf8("Nester Markierung löschen"), &frmAnalyse::mnuleernester_Click);
    item("mnualle", QStringLiteral("Spalte markieren"), &frmAnalyse::mnualle_Click);
    item("mnuleer", QString::fromUtf8("Spalten Markierung löschen"), &frmAnalyse::mnuleer_Click);
    item("mnumark", QStringLiteral("Selektierte Nester markieren"), &frmAnalyse::mnumark_Click);
    item("mnumarkleer", QString::fromUtf8("Selektion löschen"), &frmAnalyse::mnumarkleer_Click);

    // m_closing has to be set before done(), because closeEvent() and reject() read it to tell a
    // close the dialog asked for from one the user started.
    connect(&m_dialog, &frmAnalyse::hideRequested, this, [this] {
        m_closing = true;
        done(QDialog::Accepted);
    });
    connect(&m_dialog, &frmAnalyse::contextMenuRequested, this, [this] { m_menu->popup(QCursor::pos()); });
    connect(&m_dialog, &frmAnalyse::geometryChanged, this, &AnalyseWindow::applyGeometry);
    connect(&m_dialog, &frmAnalyse::looksChanged, this, &AnalyseWindow::applyLooks);
    applyLooks();
    applyGeometry();
    // The position is taken from the dialog once, here. applyGeometry() sets only the size and the
    // places of the controls, so a window the user has moved stays where it is.
    const frmAnalyse::Rect w = m_dialog.window();
    move(w.left / kTw, w.top / kTw);
}

AnalyseWindow::~AnalyseWindow() = default;

void AnalyseWindow::run(frmAnalyse& dialog)
{
    AnalyseWindow window(dialog, QApplication::activeWindow());
    // A dialog that is already hidden gets no window on screen; otherwise exec() blocks until
    // hideRequested leads to done().
    if (dialog.hidden())
        return;
    window.show();
    window.raise();
    window.activateWindow();
    window.exec();
}

void AnalyseWindow::install() { frmAnalyse::setShowHook(&AnalyseWindow::run); }

void AnalyseWindow::applyLooks()
{
    setWindowTitle(m_dialog.caption());
    for (int i = 0; i < 4; ++i) {
        m_option[i]->setText(m_dialog.optionCaption(i));
        m_option[i]->setVisible(m_dialog.optionVisible(i));
        // Only the tick is set here; radio buttons with the same parent exclude each other, so the
        // old one clears itself. A checkedOption() outside 0 to 3 leaves the ticks as they are.
        if (i == m_dialog.checkedOption() && !m_option[i]->isChecked())
            m_option[i]->setChecked(true);
    }
    m_ergebnis->setText(m_dialog.ergebnisCaption());
    m_ergebnis->setVisible(m_dialog.ergebnisVisible());
    m_ok->setText(m_dialog.okCaption());
    m_ok->setVisible(m_dialog.okVisible());
    m_abbrechen->setText(m_dialog.abbrechenCaption());
    m_view->setEnabled(m_dialog.grid().enabled());
}

void AnalyseWindow::applyGeometry()
{
    const frmAnalyse::Rect w = m_dialog.window();
    const QSize size(w.width / kTw, w.height / kTw);
    // Form_Resize reports the new layout through geometryChanged and so calls this method again.
    // m_fitting makes that inner call skip this branch and place the controls; without it, a size
    // that still differs would recurse.
    if (isMaximized() && this->size() != size && !m_fitting) {
        // A maximised window keeps the size the user chose: the dialog is laid
        // out for it instead (Form_Resize comes back here).
        m_fitting = true;
        m_dialog.Form_Resize(width() * kTw, height() * kTw);
        m_fitting = false;
        return;
    }
    // resize() can deliver resizeEvent() at once. The flag stops that event from sending the
    // dialog's own size back to it as if the user had dragged the border.
    m_applying = true;
    if (!isMaximized() && this->size() != size)
        resize(size);
    m_view->setGeometry(pixels(m_dialog.gridRect()));
    m_ok->setGeometry(pixels(m_dialog.okRect()));
    m_abbrechen->setGeometry(pixels(m_dialog.abbrechenRect()));
    m_ergebnis->setGeometry(pixels(m_dialog.ergebnisRect()));
    m_applying = false;
}

void AnalyseWindow::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A size the user chose goes to the dialog in twips, for example 600 pixels as 9000; the
    // controls move when its geometryChanged arrives.
    if (!m_applying)
        m_dialog.Form_Resize(width() * kTw, height() * kTw);
}

void AnalyseWindow::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        m_dialog.setMaximized(isMaximized());
}

void AnalyseWindow::closeEvent(QCloseEvent* e)
{
    // The dialog decides first, and may answer with hideRequested. QDialog::closeEvent() then
    // calls reject() if the window is still visible, and as reject() does nothing without
    // m_closing or hidden(), a dialog that declines keeps its window open.
    if (!m_closing && !m_dialog.hidden())
        m_dialog.closeFromTitleBar();
    QDialog::closeEvent(e);
}

// Esc outside the grid does not close the dialog: only its buttons, Esc in
// the grid and the title bar do.
void AnalyseWindow::reject()
{
    if (m_closing || m_dialog.hidden())
        QDialog::reject();
}

bool AnalyseWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The release is only observed: the event goes on to the base class, so the grid view still
    // handles it.
    if (watched == m_view->viewport() && e->type() == QEvent::MouseButtonRelease)
        m_dialog.FlexGridAnalyse_MouseUp();
    return QDialog::eventFilter(watched, e);
}

}  // namespace zarp::values
