// The entry window: widgets, loading, the grid for one characteristic, the
// raw value, the column charts, accept and cancel.
#include "reportlib/values/frmZarpWerte.h"

#include "platform/com/ComObject.h"
#include "platform/gauge/GaugeServer.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModuleValues.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/values/PictureBox.h"
#include "reportlib/values/ValuesState.h"
#include "reportlib/values/WerteMask.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zarp::values {

using platform::ResourceModule::ResText;
namespace MM = foundation::MessModule;

namespace {
// Widths in this code are worked out in twips and divided by kTw at the point where a Qt widget
// needs pixels.
constexpr int kTw = PictureBox::kTwipsPerPixel;
const QString kMaskName = QStringLiteral("Meßwerte");

// The static lives inside the function, so it exists by the first call, whatever order other
// static objects are built in. While a hook is set, showModal() runs it instead of exec() and the
// histogram's popup menu stays away.
std::function<void(frmZarpWerte&)>& showHook()
{
    static std::function<void(frmZarpWerte&)> h;
    return h;
}

// An exception ends the lambda it was thrown in and nothing else; the next step still runs. State
// that has to be restored must therefore be restored outside the step, as setWerteStr() and
// refreshMirror() do with m_bSetting.
template <typename F>
void step(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

// An argument the event did not bring reads as 0 or as an empty string, so maskEvent() need not
// count arguments first.
int16_t argInt(const com::Args& a, size_t i) { return i < a.size() ? a[i].toInteger() : int16_t(0); }
QString argString(const com::Args& a, size_t i) { return i < a.size() ? a[i].toString() : QString(); }

/// A cell that takes part in charts and means: not empty and a number
/// ("," read as ".").
bool numericCell(const QString& s) { return !s.trimmed().isEmpty() && vb::IsNumeric(MM::KommaZuPunkt(s), QLocale::c()); }

/// nominal + deviation as the limits show it: three decimals, read back.
double limitOf(double nominal, double deviation) { return MM::ZahlWert(MM::FormatWert(nominal + deviation, QStringLiteral("###0.000"))); }

// Without a primary screen the width is taken as 1400 pixels, so placeGrid() still has a number to
// work with.
int screenTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return (s ? s->availableGeometry().width() : 1400) * kTw;
}
}  // namespace

frmZarpWerte::GaugeFactory& frmZarpWerte::gaugeFactoryRef()
{
    static GaugeFactory f;
    return f;
}

void frmZarpWerte::setGaugeFactory(GaugeFactory factory) { gaugeFactoryRef() = std::move(factory); }
void frmZarpWerte::setShowHook(std::function<void(frmZarpWerte&)> hook) { showHook() = std::move(hook); }

// --- creation and loading ---------------------------------------------------------

frmZarpWerte::frmZarpWerte(const Options& options, QWidget* parent) : QDialog(parent), m_options(options)
{
    // Must match the text "8" that buildWidgets() puts into the size box: onStpChanged() falls
    // back to m_nStp when the box holds something unusable.
    m_nStp = 8;
    buildWidgets();
    load();
    // The default number of cavities, through the box's own rule; the size
    // the user chose in an earlier window stays remembered.
    m_bCreating = true;
    // Setting the text runs onStpChanged(). A count of 12 becomes m_nStp; a count of 1 is below
    // the smallest size 2, so the box goes back to 8.
    showStp(valuesState().AnzahlNester);
    m_bCreating = false;
    readGaugeSettings();
}

void frmZarpWerte::buildWidgets()
{
    setWindowTitle(ResText(2058));
    setModal(true);
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    auto box = [this](bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(readOnly);
        return e;
    };
    m_txtNr = box(true), m_txtBez = box(false), m_txtSoll = box(true), m_txtOt = box(true), m_txtUt = box(true);
    head->addWidget(new QLabel(ResText(1031), this), 0, 0);
    head->addWidget(m_txtNr, 0, 1);
    head->addWidget(new QLabel(ResText(1032), this), 0, 2);
    head->addWidget(m_txtBez, 0, 3, 1, 3);
    head->addWidget(new QLabel(ResText(1033), this), 1, 0);
    head->addWidget(m_txtSoll, 1, 1);
    head->addWidget(new QLabel(ResText(1034), this), 1, 2);
    head->addWidget(m_txtOt, 1, 3);
    head->addWidget(new QLabel(ResText(1035), this), 1, 4);
    head->addWidget(m_txtUt, 1, 5);
    top->addLayout(head);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_gridHolder = new QWidget(this);
    m_gridHolder->setLayout(new QVBoxLayout);
    m_gridHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_gridHolder->setMinimumSize(5190 / kTw, 5865 / kTw);
    // Stays hidden until placeGrid() has worked out a width for the columns and shows it.
    m_gridHolder->hide();
    left->addWidget(m_gridHolder, 1);
    m_lastWert = new PictureBox(this);
    m_lastWert->setFixedHeight(60);
    left->addWidget(m_lastWert);
    body->addLayout(left, 1);

    m_frmBedien = new QWidget(this);
    auto* bedien = new QVBoxLayout(m_frmBedien);
    bedien->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(m_frmBedien);
    m_picRegel = new PictureBox;
    m_picHisto = new PictureBox;
    m_picRegel->setMinimumSize(300, 190);
    m_picHisto->setMinimumSize(300, 190);
    m_tabs->addTab(m_picRegel, QStringLiteral("Werteverlauf"));
    m_tabs->addTab(m_picHisto, QStringLiteral("Histogramm"));
    bedien->addWidget(m_tabs);

    m_frmStp = new QGroupBox(ResText(1037), m_frmBedien);
    m_frmStp->setToolTip(ResText(1049));
    auto* stp = new QGridLayout(m_frmStp);
    const int modeTexts[3] = {1038, 1039, 1040};
    for (int i = 0; i < 3; ++i) {
        m_opt[i] = new QRadioButton(ResText(modeTexts[i]), m_frmStp);
        stp->addWidget(m_opt[i], i, 0, 1, 2);
        // A change of mode toggles two buttons, one off and one on; the test lets the newly
        // selected one report. Index i stands for mode i + 1.
        connect(m_opt[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onModeClicked(int16_t(i + 1));
        });
    }
    // An unblocked setChecked() would run onModeClicked(1), which saves the mode as the user's
    // choice and touches m_lblUmfang and the navigation buttons, none of which are created yet.
    m_opt[0]->blockSignals(true);
    m_opt[0]->setChecked(true);  // selected at design
    m_opt[0]->blockSignals(false);
    m_lblUmfang = new QLabel(ResText(1041), m_frmStp);
    m_txtStp = new QLineEdit(QStringLiteral("8"), m_frmStp);
    m_txtStp->setMaxLength(3);
    m_txtStp->setAlignment(Qt::AlignCenter);
    m_txtStp->setFixedWidth(50);
    // Connected after the box has its first text, so creating the box does not run onStpChanged().
    connect(m_txtStp, &QLineEdit::textChanged, this, &frmZarpWerte::onStpChanged);
    stp->addWidget(m_lblUmfang, 3, 0);
    stp->addWidget(m_txtStp, 3, 1);
    m_labelNavigation = new QLabel(QStringLiteral("Navigation:"), m_frmStp);
    stp->addWidget(m_labelNavigation, 4, 0, 1, 2);
    const int navTexts[2] = {2164, 2165};
    // Radio buttons with the same parent exclude each other. A parent of their own keeps the
    // navigation buttons from unchecking the mode buttons.
    auto* navGroup = new QWidget(m_frmStp);
    auto* navLayout = new QVBoxLayout(navGroup);
    navLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        m_optionnav[i] = new QRadioButton(ResText(navTexts[i]), navGroup);
        navLayout->addWidget(m_optionnav[i]);
        m_optionnav[i]->hide();
        // clicked comes from the user, not from setChecked(). Code that checks one of these
        // buttons must call Optionnav_Click() itself, as load() and setOptionnav0() do.
        connect(m_optionnav[i], &QRadioButton::clicked, this, [this, i] { Optionnav_Click(i); });
    }
    m_labelNavigation->hide();
    stp->addWidget(navGroup, 5, 0, 1, 2);
    m_btnIO = new QPushButton(ResText(1636), m_frmStp);
    m_btnNIO = new QPushButton(ResText(1637), m_frmStp);
    m_btnIO->hide();
    m_btnNIO->hide();
    connect(m_btnIO, &QPushButton::clicked, this, &frmZarpWerte::btnIO_Click);
    connect(m_btnNIO, &QPushButton::clicked, this, &frmZarpWerte::btnNIO_Click);
    stp->addWidget(m_btnIO, 6, 0);
    stp->addWidget(m_btnNIO, 6, 1);
    bedien->addWidget(m_frmStp);

    m_frmMux = new QGroupBox(ResText(1042), m_frmBedien);
    m_frmMux->setToolTip(ResText(1050));
    auto* mux = new QGridLayout(m_frmMux);
    m_label7 = new QLabel(ResText(1043), m_frmMux);
    m_txtKanal = new QLineEdit(QStringLiteral("1"), m_frmMux);
    m_txtKanal->setToolTip(QStringLiteral("Eingabe des MUX Kanals"));
    m_label8 = new QLabel(ResText(1044), m_frmMux);
    m_comStecker = new QComboBox(m_frmMux);
    m_comStecker->setEditable(true);
    m_label9 = new QLabel(ResText(1045), m_frmMux);
    m_txtStatus = new QLineEdit(m_frmMux);
    m_txtStatus->setReadOnly(true);
    m_bntMuxReset = new QPushButton(ResText(1046), m_frmMux);
    m_btnMux = new QPushButton(ResText(1047), m_frmMux);
    mux->addWidget(m_label7, 0, 0);
    mux->addWidget(m_txtKanal, 0, 1);
    mux->addWidget(m_label8, 1, 0);
    mux->addWidget(m_comStecker, 1, 1);
    mux->addWidget(m_label9, 2, 0);
    mux->addWidget(m_txtStatus, 2, 1);
    mux->addWidget(m_bntMuxReset, 3, 0);
    mux->addWidget(m_btnMux, 3, 1);
    connect(m_btnMux, &QPushButton::clicked, this, &frmZarpWerte::btnMux_Click);
    connect(m_bntMuxReset, &QPushButton::clicked, this, &frmZarpWerte::bntMuxReset_Click);
    bedien->addWidget(m_frmMux);

    auto* buttons = new QHBoxLayout;
    m_btnOK = new QPushButton(ResText(1048), m_frmBedien);
    m_btnCancel = new QPushButton(ResText(1017), m_frmBedien);
    // Keeps Enter typed in a field from pressing OK or Cancel as the dialog's default button.
    m_btnOK->setAutoDefault(false);
    m_btnCancel->setAutoDefault(false);
    connect(m_btnOK, &QPushButton::clicked, this, &frmZarpWerte::btnOK_Click);
    connect(m_btnCancel, &QPushButton::clicked, this, &frmZarpWerte::btnCancel_Click);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    bedien->addLayout(buttons);
    bedien->addStretch();
    body->addWidget(m_frmBedien);
    top->addLayout(body, 1);

    m_timer = new QTimer(this);
    // Sets 30 seconds without starting the timer; setAutoSave() starts it.
    m_timer->setInterval(30000);
    connect(m_timer, &QTimer::timeout, this, &frmZarpWerte::TimerAutoSave_Timer);

    // A click on a chart or on the tabs gives the grid the focus again.
    auto backToGrid = [this] {
        if (m_mask)
            step([&] { m_mask->setnav(1); });
    };
    connect(m_picRegel, &PictureBox::clicked, this, backToGrid);
    connect(m_picHisto, &PictureBox::clicked, this, backToGrid);
    connect(m_tabs, &QTabWidget::tabBarClicked, this, backToGrid);
    // The lambdas look up m_regel and m_histo when the box is resized, so they can be connected
    // before load() creates the two objects. load() must have run before the first resize arrives.
    connect(m_picRegel, &PictureBox::resized, this, [this] { m_regel->Display(); });
    connect(m_picHisto, &PictureBox::resized, this, [this] { m_histo->Display(); });
    connect(m_lastWert, &PictureBox::resized, this, [this] { m_urwert.Display(); });
}

void frmZarpWerte::load()
{
    step([&] { m_txtOt->setText(ResText(1614)); });
    step([&] { m_txtUt->setText(ResText(1615)); });
    // If this throws, m_mask stays empty and the window comes up without a grid, which is why so
    // many methods test m_mask first.
    step([&] { m_mask = WerteMask::create(); });
    if (m_mask) {
        m_mask->onEvents([this](const QString& name, com::Args& args) { maskEvent(name, args); });
        step([&] { m_maskWidget = m_mask->object().surfaceWidget(m_gridHolder); });
        if (m_maskWidget) {
            m_gridHolder->layout()->addWidget(m_maskWidget);
        } else {
            // Until the mask control brings its own widget, a mirror of its
            // grid 1 shows the rows and passes typed cells to it.
            m_mirror = new QTableWidget(m_gridHolder);
            m_gridHolder->layout()->addWidget(m_mirror);
            // refreshMirror() fills the table cell by cell and every fill fires this signal too;
            // m_bSetting tells those from the user's typing and stops an endless round.
            connect(m_mirror, &QTableWidget::cellChanged, this, [this](int row, int col) {
                if (m_bSetting || !m_mask)
                    return;
                // The table counts rows and columns from 0, the mask from 1.
                const int16_t r = int16_t(row + 1), c = int16_t(col + 1);
                m_nRow = r, m_nCol = c;
                // Typing into the spare row appends a row, as the grid's append row does.
                step([&] {
                    // With 3 rows in the mask, typing in the spare row gives r = 4, and 3 < 4
                    // appends a row before the cell is written. In check mode 1 the rows are fixed
                    // and there is no spare row.
                    if (m_iCheckMode != 1 && m_mask->AnzRows(1) < r) {
                        m_mask->AddScroll(1, QStringLiteral("^"));
                        m_mask->MakeNummer(false);
                    }
                });
                step([&] { m_mask->SetScrollCell(1, r, c, m_mirror->item(row, col)->text()); });
                // Hands the whole row on as the grid's own event would, so that in mode 2 the mean
                // is recalculated from the new cell.
                step([&] { onSendScrollStr(1, r, m_mask->GetGridData(1, r)); });
                // rowCharts() gets the row counted from 1, columnCharts() the column counted from
                // 0, hence c - 1.
                step([&] { m_iCheckMode == 1 ? rowCharts(r) : columnCharts(c - 1); });
                refreshMirror();
            });
            connect(m_mirror, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
                if (m_bSetting || row < 0)
                    return;
                // m_nCol counts from 1 but m_nChartCol from 0, as columnCharts() wants it: the
                // third column gives 3 and 2.
                m_nRow = int16_t(row + 1), m_nCol = int16_t(col + 1);
                m_nChartCol = int16_t(col);
            });
        }
    }
    m_urwert.m_picBox = m_lastWert;
    m_urwert.setLabel(ResText(1639));
    m_regel = std::make_unique<DisplayRegel>();
    m_regel->setPicBox(m_picRegel);
    m_histo = std::make_unique<DisplayHisto>();
    m_histo->setPicBox(m_picHisto);
    // The menu's actions write m_nPopup before exec() returns, so a menu closed without a choice
    // yields -1. With a show hook set, selection keeps the value it came with.
    m_histo->GrafConfig = [this](int16_t& selection) {
        m_nPopup = -1;
        if (showHook())
            return;  // no popup while the user is simulated
        QMenu menu(this);
        const char* texts[3] = {"Hintergrundstil ändern", "Orientierung ändern", "Aussehen ändern"};
        for (int i = 0; i < 3; ++i)
            menu.addAction(QString::fromUtf8(texts[i]), this, [this, i] { m_nPopup = int16_t(i); });
        menu.exec(QCursor::pos());
        selection = m_nPopup;
    };
    step([&] { setUpGauge(); });
    if (m_mask) {
        step([&] { m_mask->setNav(true); });
        step([&] { m_mask->setNavTyp(m_optionnav[0]->isChecked() ? -1 : 0); });
    }
    // Second navigation button is the default unless the first is already checked. setChecked()
    // alone would not tell the mask, so the click reaction is called as well.
    if (!m_optionnav[0]->isChecked()) {
        m_optionnav[1]->setChecked(true);
        Optionnav_Click(1);
    } else {
        m_optionnav[1]->setChecked(false);
    }
    // Shared state outside the window: it stays true for the window's lifetime and the destructor
    // sets it back to false.
    valuesState().MessErfassungAktiv = true;
    if (m_mask) {
        step([&] { m_mask->setMessWertErfassung(true); });
        step([&] { m_mask->setBerichtstyp(m_options.berichtsTyp); });
        step([&] { m_mask->setSetOKNOK(m_options.okNokTexte); });
    }
}

// Runs in reverse of load(): stop the timer, let go of the charts, clear the mask, release the
// gauge, switch off the mask's modes, and drop the mask last because the calls before need it.
// Each call has its own step, so one failure does not keep the others from running.
frmZarpWerte::~frmZarpWerte()
{
    step([&] { m_timer->stop(); });
    // The chart objects and m_urwert point at picture boxes that are child widgets; they are
    // detached here, before the base class deletes the children.
    m_regel.reset();
    m_histo.reset();
    m_urwert.m_picBox = nullptr;
    if (m_mask)
        step([&] { m_mask->ClearMask(); });
    // A stand-alone window leaves the gauge server open and merely gives up its own reference
    // below.
    if (m_server && !m_options.standAlone)
        step([&] { m_server->Close(); });
    m_server.reset();
    if (m_mask) {
        step([&] { m_mask->setGridModeSeven(false); });
        step([&] { m_mask->setMessWertErfassung(false); });
        step([&] { m_mask->setMUX(false); });
    }
    m_bewertung.clear();
    valuesState().MessErfassungAktiv = false;
    // QWidget's destructor deletes the children it still has, so a widget left in the holder would
    // be deleted by a parent that does not own it.
    if (m_maskWidget)
        m_maskWidget->setParent(nullptr);  // the control owns its widget
    m_mask.reset();
}

// --- inputs -----------------------------------------------------------------------

void frmZarpWerte::setAutoSave(int16_t mode)
{
    // Any mode but 0 switches auto-save on. The interval test matters because a QTimer with
    // interval 0 fires on every pass of the event loop.
    m_bAutoSave = mode != 0;
    if (m_bAutoSave && m_timer->interval() > 0)
        m_timer->start();
    else
        m_timer->stop();
}

// The interval is in milliseconds and is limited to 0..65535: 70000 becomes 65535, a negative
// value 0.
void frmZarpWerte::setInterval(int32_t interval)
{
    // 0 stops the ticks.
    m_timer->setInterval(std::clamp(interval, 0, 65535));
    // A positive interval starts the timer only while auto-save is on, so the order of
    // setInterval() and setAutoSave() does not matter.
    if (interval <= 0)
        m_timer->stop();
    else if (m_bAutoSave)
        m_timer->start();
}

int frmZarpWerte::timerInterval() const { return m_timer->interval(); }
bool frmZarpWerte::timerActive() const { return m_timer->isActive(); }

void frmZarpWerte::setGridMode(int16_t nMode)
{
    // Stored before the button is checked, so that applyMode() finds the mode equal and does not
    // rebuild the grid. A mode outside 1..3 is stored too, but leaves the widgets as they are.
    m_nMode = nMode;
    if (nMode < 1 || nMode > 3)
        return;
    if (!m_opt[nMode - 1]->isChecked())
        m_opt[nMode - 1]->setChecked(true);  // its click finds the mode equal
    // A button that was already checked sends no signal, so applyMode() may not have run; the
    // visibility of the navigation is therefore set here as well.
    const bool nav = nMode != 1;
    m_optionnav[0]->setVisible(nav);
    m_optionnav[1]->setVisible(nav);
    m_labelNavigation->setVisible(nav);
}

// nMax goes in and out. In check mode 1 the caller's number counts, with 8 in place of 0 or less;
// otherwise the number of cavities in the shared state replaces it. With nMax = 0 in check mode 1
// the caller gets 8 back.
void frmZarpWerte::setMaxStp(int16_t& nMax)
{
    int16_t n = m_iCheckMode == 1 ? (nMax <= 0 ? int16_t(8) : nMax) : valuesState().AnzahlNester;
    nMax = n;
    m_nStp = n;
    showStp(n);
    if (!valuesState().LetzterUmfang.isEmpty()) {
        m_nStp = int16_t(vb::Val(valuesState().LetzterUmfang));
        showStp(m_nStp);
    }
}

// QLineEdit reports a change only when the text differs, so showing the number already in the box
// does not run onStpChanged().
void frmZarpWerte::showStp(int16_t n) { m_txtStp->setText(QString::number(n)); }

// Takes sizes from 2 to 999 into m_nStp and puts the last good size back for anything else. With
// m_nStp = 8, "12" makes it 12, while an empty box reads as 0 and shows 8 again.
void frmZarpWerte::onStpChanged(const QString& text)
{
    if (m_bStpGuard)
        return;
    const double v = vb::Val(text);
    if (v < 2 || v >= 1000) {
        // Putting the old size back changes the text and would call this method again from inside
        // itself; the guard makes that inner call return at once.
        m_bStpGuard = true;
        m_txtStp->setText(QString::number(m_nStp));
        m_bStpGuard = false;
    } else {
        m_nStp = int16_t(v);
    }
    // The remembered size is shared between windows, and setMaxStp() picks it up again. While the
    // constructor runs, nothing is remembered.
    if (!m_bCreating)
        valuesState().LetzterUmfang = QString::number(m_nStp);
}

void frmZarpWerte::onModeClicked(int16_t mode)
{
    // Runs on every switch of the mode buttons, also when setGridMode() or setWerteStr() checks
    // one, so the saved mode follows those too.
    step([&] { platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("OptNest"), QString::number(mode)); });
    applyMode(mode);
}

// Fits the widgets to the mode and rebuilds the grid if the mode is new. Callers that want to
// build the grid themselves, or not at all, set m_nMode beforehand.
void frmZarpWerte::applyMode(int16_t mode)
{
    const bool one = mode == 1;
    m_lblUmfang->setVisible(!one);
    m_optionnav[0]->setVisible(!one);
    m_optionnav[1]->setVisible(!one);
    m_labelNavigation->setVisible(!one);
    m_lastWert->setVisible(one);
    if (!one && m_options.ioButtons) {
        m_btnIO->show();
        m_btnNIO->show();
    }
    // buildOneGrid() clears the mask and reads m_nMode, so it runs for a real change only, and
    // after the new mode is stored.
    if (mode != m_nMode) {
        m_nMode = mode;
        step([&] { buildOneGrid(); });
    }
}

// For these two layouts empty rows count: setWerteStr() turns an empty value string into an empty
// 5 by 5 grid and keeps empty rows when loading.
bool frmZarpWerte::defaultLayoutType() const
{
    const QString t = m_options.berichtsTyp.toLower();
    return (m_options.aktTeilBericht == 3 && t == u"marquel") || (m_options.aktTeilBericht == 1 && t == u"psa");
}

// In twips, because the column widths and placeGrid() calculate in twips.
int frmZarpWerte::textWidth(const QString& s) const { return QFontMetrics(font()).horizontalAdvance(s) * kTw; }

// --- the grid of one characteristic -----------------------------------------------

void frmZarpWerte::buildOneGrid()
{
    // Builds an empty grid from m_nMode and m_nStp, so both must be set before the call. The old
    // mask is cleared first, which is why setWerteStr() adds its rows after this.
    if (!m_mask)
        return;
    const int16_t n = m_nStp;
    step([&] { m_mask->setToolbar(false); });
    step([&] { m_mask->ClearMask(); });
    step([&] { m_mask->setMaskenName(kMaskName); });
    const bool psa = m_options.aktTeilBericht == 1 && m_options.berichtsTyp.toLower() == u"psa";
    step([&] { m_mask->AddMaskPos(psa ? QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,,,,scroll,5") : QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,")); });
    step([&] { m_mask->CreateFields(); });
    step([&] { m_mask->setGrdscrollCol0Width(true); });
    m_captions.clear();
    int c = 0;
    // Adds one column to the mask and its caption to m_captions in the same step. refreshMirror()
    // takes its column count and headers from m_captions, so a column added another way would be
    // missing in the mirror.
    auto column = [&](const QString& caption, int w, bool readOnly) {
        m_captions << caption;
        const QString line = QStringLiteral("POSI=pos,") + caption + QStringLiteral(",15,") + QString::number(w) +
                             (readOnly ? QStringLiteral(",8,G,0,1,1,1,") : QStringLiteral(",8,G,0,1,1,0"));
        step([&] { m_mask->AddScrollData(1, line, false); });
    };
    if (m_nMode == 1) {
        const int w = textWidth(ResText(2373) + QStringLiteral("XXX"));
        column(ResText(2373), w, false);
        c = w + 1500;
    } else {
        // The padding grows with the digits of the highest cavity number, so that "12" or "120"
        // still fits the heading; all cavity columns share the one width.
        const QString pad = n < 10 ? QStringLiteral("XXX") : n < 100 ? QStringLiteral("XXXX") : QStringLiteral("XXXXX");
        const int w = textWidth(ResText(2377) + pad);
        // Mode 2 has a read-only column in front, filled by onSendScrollStr() with the mean of the
        // row, hence n + 1 widths. With n = 5 and w = 900, c is 1500 + 6 * 900 = 6900 in mode 2
        // and 1500 + 5 * 900 = 6000 in mode 3.
        if (m_nMode == 2) {
            column(ResText(2374), w, true);
            c = 1500 + (n + 1) * w;
        } else {
            c = 1500 + n * w;
        }
        for (int i = 1; i <= n; ++i)
            column(ResText(2377) + u' ' + QString::number(i), w, false);
    }
    step([&] { m_mask->AddScrollData(1, QString(), true); });
    const int gap = m_nMode == 2 ? 300 : m_nMode == 3 ? 1000 : 0;
    placeGrid(c, gap, m_nMode == 1 ? 7000 : 7500);
    step([&] { m_mask->ArrangeFields(); });
    refreshMirror();
}

// Sizes the grid and the window, in twips. c is the width the columns ask for; it is cut back
// where the screen cannot hold it beside the control panel.
void frmZarpWerte::placeGrid(int c, int frameGap, int minWidth)
{
    const int screen = screenTwips();
    const int bedien = m_frmBedien->sizeHint().width() * kTw;
    // With screen = 21000 and bedien = 5000, a wish of c = 18000 is cut to 15000.
    if (screen - bedien - 1000 < c)
        c = screen - bedien - 1000;
    int width = 135 + c + bedien;
    // Leaves a margin at the screen's edge. In the same example the width is 20135, and 21635 >
    // 21000, so c becomes 15000 + 865 - 2500 = 13365. The total of 135 + c + bedien then comes to
    // 18500, which is the screen less 2500.
    if (width + 1500 > screen) {
        c = c - (width - screen) - 2500;
        width = 135 + c + bedien;
    }
    const int gridWidth = c + frameGap;
    width = std::max(gridWidth + bedien + 500, minWidth);
    // However narrow the columns, the holder gets at least 3000 twips, and the window at least
    // minWidth and 560 pixels of height.
    m_gridHolder->setFixedWidth(std::max(gridWidth, 3000) / kTw);
    m_gridHolder->show();
    resize(width / kTw, std::max(height(), 560));
}

// Reads "*mode/size*rows", with ";" between rows and ":" between cells. "*3/5*1:2;3:4" gives mode
// 3, size 5 and the mask rows "1^2" and "3^4". Text without a leading "*" is mode 1; empty text
// keeps the mode in force. sText is also an output: the caller sees the default put in for an
// empty string.
void frmZarpWerte::setWerteStr(QString& sText)
{
    step([&] {
        if (sText.isEmpty() && defaultLayoutType())
            sText = QStringLiteral("*3/5*::::;::::;::::;::::;::::");
    });
    m_sReceived = sText;
    QString body = sText;
    int16_t mode = m_nMode;
    step([&] {
        if (sText.startsWith(u'*')) {
            mode = int16_t(vb::Val(sText.mid(1, 1)));
            const double size = vb::Val(sText.mid(3));
            const int close = int(sText.indexOf(u'*', 1));
            if (close >= 0)
                body = sText.mid(close + 1);
            // A size outside what the box takes would build an unusable grid.
            if (size >= 2 && size <= 999)
                m_nStp = int16_t(size);
            else
                platform::Prompter::current().message(ResText(2742).replace(QStringLiteral("%s"), sText.mid(3).section(u'*', 0, 0)),
                                                      foundation::lib().MessModule.AppTitle, platform::Prompter::Buttons::OkOnly,
                                                      platform::Prompter::Icon::Critical);
        } else if (!sText.isEmpty()) {
            mode = 1;
        }
    });
    step([&] {
        // Silences the mirror's handlers while mode and size change.
        m_bSetting = true;
        m_nMode = mode;
        // A newly selected option runs its click reaction (it finds the mode
        // equal, so the grid is built once, below).
        if (mode >= 1 && mode <= 3 && !m_opt[mode - 1]->isChecked())
            m_opt[mode - 1]->setChecked(true);
        else if (mode >= 1 && mode <= 3)
            applyMode(mode);
        // Runs through onStpChanged() if the number is new to the box, so the size received
        // becomes the remembered one too.
        if (mode == 2 || mode == 3)
            showStp(m_nStp);
        m_bSetting = false;
    });
    // Repeated outside the step: an exception above would skip the reset in there and leave the
    // mirror deaf to typing.
    m_bSetting = false;
    step([&] { buildOneGrid(); });
    step([&] {
        // The added ";" makes the last element of the split empty, and the loop stops before it.
        // "1:2;3:4" splits into "1:2", "3:4" and "", of which two are loaded.
        const QStringList groups = (body + u';').split(u';');
        const bool keepEmpty = defaultLayoutType();
        for (qsizetype g = 0; g + 1 < groups.size(); ++g)
            if (!groups[g].isEmpty() || keepEmpty)
                m_mask->AddScroll(1, QString(groups[g]).replace(u':', u'^'));
    });
    // Numbering and charts come after the rows, since both work on what the mask holds by then.
    step([&] { m_mask->MakeNummerGrid(true, 1); });
    step([&] { columnCharts(0); });
    refreshMirror();
}

// Takes over one characteristic from the report. The deviations are stored as they are for
// inTolerance() and the raw value display, while the charts get absolute limits: nominal 10 with
// deviation 0.05 gives 10.05.
void frmZarpWerte::InitMerkMal(const model::TeilBericht& tb, int16_t nRow)
{
    // An acceptance of the characteristic shown before must not count for this one.
    m_bAccepted = false;
    m_txtBez->setText(tb.GetSymString(nRow, QStringLiteral("merkbez")));
    const QString pos = tb.GetSymString(nRow, QStringLiteral("pos"));
    m_txtNr->setText(pos.isEmpty() ? QString::number(nRow) : pos);
    const QString soll = tb.GetSymString(nRow, QStringLiteral("sollwert"));
    // Has to be set before the limits below, because limitOf() adds the deviations to it.
    m_dSoll = MM::ZahlWert(soll);
    const QString ot = tb.GetSymString(nRow, QStringLiteral("ot"));
    // An empty text means an open side; "0" is a real limit that lies on the nominal value.
    if (!ot.isEmpty()) {
        const double d = MM::ZahlWert(ot);
        m_urwert.setOt(d);
        m_regel->setOt(limitOf(m_dSoll, d));
        m_histo->setOt(limitOf(m_dSoll, d));
        m_dOt = d;
        m_bOtOpen = false;
        m_txtOt->setText(ot);
    } else {
        // An open side shows no limit, whatever the last characteristic had.
        m_bOtOpen = true;
        m_txtOt->setText(ResText(1640));
        m_urwert.setIsot(false);
        m_regel->openUpper();
        m_histo->openUpper();
    }
    const QString ut = tb.GetSymString(nRow, QStringLiteral("ut"));
    if (!ut.isEmpty()) {
        const double d = MM::ZahlWert(ut);
        m_urwert.setUt(d);
        m_regel->setUt(limitOf(m_dSoll, d));
        m_histo->setUt(limitOf(m_dSoll, d));
        m_dUt = d;
        m_bUtOpen = false;
        m_txtUt->setText(ut);
    } else {
        m_bUtOpen = true;
        m_txtUt->setText(ResText(1640));
        m_urwert.setIsut(false);
        m_regel->openLower();
        m_histo->openLower();
    }
    m_regel->setSoll(m_dSoll);
    m_histo->setSoll(m_dSoll);
    m_urwert.setSoll(m_dSoll);
    m_txtSoll->setText(soll);
}

// Deviations carry their sign, so both are added to the nominal value. With 10, +0.1 and -0.1,
// 10.1 passes and 10.11 does not. An empty value passes, and an open side is not checked.
bool frmZarpWerte::inTolerance(const QString& value) const
{
    if (value.isEmpty())
        return true;
    const double x = MM::ZahlWert(value);
    // The slack of 1e-8 keeps a value exactly on the limit inside, as sums such as 10 + 0.1 are
    // not exact in binary.
    if (!m_bOtOpen && x > m_dSoll + m_dOt + 1e-8)
        return false;
    if (!m_bUtOpen && x < m_dSoll + m_dUt - 1e-8)
        return false;
    return true;
}

// --- raw value and charts ---------------------------------------------------------

void frmZarpWerte::onSendScrollStr(int16_t nBereich, int16_t nRow, const QString& sStr)
{
    // Follows every change of a row, whether reported by the mask or typed into the mirror: checks
    // the total length, works out the raw value, then refreshes charts and mirror. Text without
    // "^" is not a row and is ignored.
    if (!sStr.contains(u'^') || !m_mask)
        return;
    QString joined;
    const int16_t rows = m_mask->AnzRows(1);
    for (int16_t r = 1; r <= rows; ++r)
        joined += m_mask->GetGridData(1, r);
    // The length counts the cells of all rows with their separators; m_iMaxLength of 0 or less
    // means no limit. Past the limit the user gets the message, and the raw value, mean and charts
    // stay as they were.
    if (m_iMaxLength > 0 && joined.size() > m_iMaxLength) {
        platform::Prompter::current().message(ResText(2496).replace(QStringLiteral("%s"), QString::number(m_iMaxLength)),
                                              foundation::lib().MessModule.AppTitle, platform::Prompter::Buttons::OkOnly,
                                              platform::Prompter::Icon::Critical);
        return;
    }
    QString raw;
    if (m_nMode == 2 && nRow > 0) {
        // The mean of the numeric cavity cells; "appr."/"rej." and other
        // texts are no values.
        const QStringList cells = sStr.split(u'^');
        // Cell 0 is the mean itself, so the sum starts at cell 1. "5^10^12^appr." gives (10 + 12)
        // / 2 and shows 11.000; a row without numbers gets an empty mean instead of a division by
        // zero.
        double sum = 0;
        int count = 0;
        for (qsizetype i = 1; i < cells.size(); ++i)
            if (numericCell(cells[i]))
                sum += MM::ZahlWert(MM::KommaZuPunkt(cells[i])), ++count;
        raw = count ? MM::FormatWert(sum / count, QStringLiteral("0.000")) : QString();
        // Column 1 of the mask is cell 0 of the row string.
        step([&] { m_mask->FillScrollCell(nBereich, nRow, 1, raw); });
    } else {
        raw = sStr.section(u'^', 0, 0);
    }
    showRawValue(raw);
    // The charts are redrawn when the mask reports a change, and the flag is then cleared so that
    // the next call does not draw them again. If the query throws, changed stays false.
    bool changed = false;
    step([&] { changed = m_mask->gridChange(); });
    if (changed) {
        step([&] { columnCharts(m_nChartCol); });
        step([&] { m_mask->setGridChange(false); });
    }
    refreshMirror();
}

void frmZarpWerte::showRawValue(QString raw)
{
    const qsizetype comma = raw.indexOf(u',');
    if (comma >= 0)
        raw[comma] = u'.';
    // Judged while raw still holds the entry; the lines below may swap "ja" and "nein" for the
    // display texts.
    m_urwert.setIO(inTolerance(raw));
    if (raw == u"ja")
        raw = ResText(2375);
    else if (raw == u"nein")
        raw = ResText(2376);
    m_urwert.setUrwert(raw);
    m_urwert.Display();
}

// Works from the members InitMerkMal() fills, so that must have run for the current
// characteristic.
void frmZarpWerte::setLimitsOfCharts()
{
    if (!m_bUtOpen) {
        m_regel->setUt(limitOf(m_dSoll, m_dUt));
        m_histo->setUt(limitOf(m_dSoll, m_dUt));
    } else {
        m_regel->openLower();
        m_histo->openLower();
    }
    if (!m_bOtOpen) {
        m_regel->setOt(limitOf(m_dSoll, m_dOt));
        m_histo->setOt(limitOf(m_dSoll, m_dOt));
    } else {
        m_regel->openUpper();
        m_histo->openUpper();
    }
}

// Draws both charts anew from column k, counted from 0. A row with too few cells gives an empty
// text, which is left out like any other cell that is not a number.
void frmZarpWerte::columnCharts(int k)
{
    if (!m_mask)
        return;
    m_regel->Clear();
    m_histo->Clear();
    const int16_t rows = m_mask->AnzRows(1);
    // Mode and size can be changed only while the grid has no rows, because changing the mode
    // builds a new, empty grid.
    m_frmStp->setEnabled(rows < 1);
    for (int16_t r = 1; r <= rows; ++r) {
        const QString cell = m_mask->GetGridData(1, r).split(u'^').value(k);
        if (numericCell(cell)) {
            const double x = MM::ZahlWert(MM::KommaZuPunkt(cell));
            m_regel->Add(x);
            // A value the histogram refuses with an exception is skipped there, while the run
            // chart keeps it and the loop goes on.
            step([&] { m_histo->Add(x); });
        }
    }
    setLimitsOfCharts();
    m_regel->Display();
    m_histo->Display();
}

// --- activation, accept, cancel ---------------------------------------------------

void frmZarpWerte::Work()
{
    showStp(m_nStp);
    if (!m_mask)
        return;
    step([&] { m_mask->Work(); });
    // In mode 2 the first column is the calculated mean, so the first cell for input is in column
    // 2.
    const int16_t c = m_nMode == 2 ? 2 : 1;
    step([&] { m_mask->SetScrollCell(1, 1, c, m_mask->GetScrollCell(1, 1, c)); });
    m_nRow = 1, m_nCol = 1;
    step([&] { m_mask->setMUX(true); });
    // In check mode 1 the mirror locks the first two columns, so input starts at the third.
    const int16_t focus = m_iCheckMode == 1 && m_nMode == 3 ? 3 : 1;
    step([&] { m_mask->SetCellFocus(1, 1, focus); });
    // The grid reports the focused cell when it can take input; a grid that
    // is not on screen yet reports nothing, so the cursor is put there too.
    if (focus == 3)
        m_nCol = focus;
    refreshMirror();
}

// Collects the result without closing the window; OK and the auto-save tick share it. Check mode 1
// delivers in setwerte, the other modes in m_sResult, and both are emptied first so that no older
// result survives.
void frmZarpWerte::acceptStep()
{
    m_bAccepted = true;
    m_sResult.clear();
    setwerte.clear();
    // Mode 1 gets no prefix, and setWerteStr() reads text without one as mode 1, so a result can
    // be loaded again as it is.
    const QString prefix = m_nMode > 1 ? u'*' + QString::number(m_nMode) + u'/' + QString::number(m_nStp) + u'*' : QString();
    if (!m_mask)
        return;
    if (m_iCheckMode == 1) {
        setwerte = buildAll(prefix);
        return;
    }
    QStringList rows;
    const int16_t n = m_mask->AnzRows(1);
    for (int16_t r = 1; r <= n; ++r) {
        QString t = m_mask->GetGridData(1, r);
        // Cuts empty cells at the end but keeps those in between: "1^^3^^" becomes "1::3". With
        // mode 3 and size 5, the rows "1^2^^" and "3^" give "*3/5*1:2;3".
        while (t.endsWith(u'^'))
            t.chop(1);
        rows << t.replace(u'^', u':');
    }
    m_sResult = prefix + rows.join(u';');
}

void frmZarpWerte::btnOK_Click()
{
    acceptStep();
    if (!m_bNoHide) {
        // Stopped before closing, so that no tick collects and sends data from a closed window.
        m_timer->stop();
        QDialog::accept();
    }
}

void frmZarpWerte::btnCancel_Click()
{
    m_bAccepted = false;
    // Cancel discards what the auto-save ticks handed over as well.
    setwerte.clear();
    m_timer->stop();
    // The base class must be named: the override of reject() calls this method, and a plain
    // reject() would go round without end.
    QDialog::reject();
}

// Esc and the title bar's close button reach a QDialog through reject(), so they discard the same
// things as the Cancel button.
void frmZarpWerte::reject() { btnCancel_Click(); }

// A tick takes the same result as OK, with the window staying open. It also sets m_bAccepted,
// which btnCancel_Click() takes back.
void frmZarpWerte::TimerAutoSave_Timer()
{
    m_bNoHide = true;
    step([&] { acceptStep(); });
    m_bNoHide = false;
    // Outside check mode 1 the number of the characteristic follows after "^": rows "1:2;3" of
    // characteristic 7 are sent as "1:2;3^7".
    QString wert = m_iCheckMode == 1 ? setwerte : m_sResult + u'^' + QString::number(m_nMerkNr);
    emit AutoSaveData(wert);
}

void frmZarpWerte::Clear()
{
    if (m_mask)
        step([&] { m_mask->Clear(); });
    refreshMirror();
}

// Writes into the cell last reported by a click, by the mirror or by Work(), so m_nRow and m_nCol
// must be up to date.
void frmZarpWerte::writeEvaluation(int textNumber)
{
    if (m_mask)
        step([&] { m_mask->SetScrollCell(1, m_nRow, m_nCol, ResText(textNumber)); });
    refreshMirror();
}

void frmZarpWerte::Optionnav_Click(int index)
{
    m_nNav = int16_t(index);
    if (m_mask)
        step([&] { m_mask->setnav(int16_t(index)); });
}

bool frmZarpWerte::optionnav0() const { return m_optionnav[0]->isChecked(); }
void frmZarpWerte::setOptionnav0(bool value)
{
    if (value) {
        m_optionnav[0]->setChecked(true);
        Optionnav_Click(0);
    } else {
        // Qt does not let the checked button of an exclusive group be unchecked directly, so
        // exclusivity is lifted for the moment. Afterwards neither button needs to be checked, and
        // the mask is not told.
        m_optionnav[0]->setAutoExclusive(false);
        m_optionnav[0]->setChecked(false);
        m_optionnav[0]->setAutoExclusive(true);
    }
}

void frmZarpWerte::vollbild()
{
    if (m_mask)
        step([&] { m_mask->vollbild(); });
    m_frmMux->setEnabled(false);
    setWindowTitle(ResText(2224));
}

void frmZarpWerte::showModal()
{
    // The hook replaces exec(), so no show event comes and Work() has to be called by hand; with
    // exec(), showEvent() does it.
    if (showHook()) {
        Work();
        showHook()(*this);
        return;
    }
    exec();
}

void frmZarpWerte::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Work();
}

void frmZarpWerte::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Work() runs each time the window becomes active again, so the cursor returns to the first
    // input cell then.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        Work();
}

// --- the grid editor's events -----------------------------------------------------

void frmZarpWerte::maskEvent(const QString& name, com::Args& a)
{
    // Events are told apart by name and their arguments by position; a name not listed here is
    // ignored. Rows and columns count from 1, but AktCol is used as it comes as the zero-based
    // index for columnCharts().
    if (name == u"SendScrollStr") {
        onSendScrollStr(argInt(a, 0), argInt(a, 1), argString(a, 2));
    } else if (name == u"CellClick") {
        m_nRow = argInt(a, 2);
        m_nCol = argInt(a, 3);
    } else if (name == u"AktCol") {
        m_nChartCol = argInt(a, 0);
    } else if (name == u"SendData") {
        step([&] { m_mask->setToolbar(false); });
    } else if (name == u"rowcolmove") {
        // Receivers connected directly run before the charts are drawn. rowCharts() reads the
        // event's argument again, so it does not depend on what happened to the local copy.
        int16_t row = argInt(a, 0);
        emit InitMerk(row);
        step([&] { rowCharts(argInt(a, 0)); });
    }
}

void frmZarpWerte::refreshMirror()
{
    // Nothing to do when the mask control shows its own widget, since the mirror is created only
    // without one.
    if (!m_mirror || !m_mask)
        return;
    // Each setItem() and setCurrentCell() below fires a signal; without the flag they would be
    // taken for typing and would write back to the mask.
    m_bSetting = true;
    step([&] {
        const int16_t rows = m_iCheckMode == 1 ? m_mask->AnzRowsAlle(1) : m_mask->AnzRows(1);
        m_mirror->setColumnCount(int(m_captions.size()));
        m_mirror->setHorizontalHeaderLabels(m_captions);
        // One spare row takes the next entry, as the grid's append row does.
        m_mirror->setRowCount(rows + (m_iCheckMode == 1 ? 0 : 1));
        for (int16_t r = 1; r <= rows; ++r) {
            // A row may have fewer cells than there are columns; value() gives an empty text for
            // the rest.
            const QStringList cells = m_mask->GetGridData(1, r).split(u'^');
            for (int c = 0; c < m_captions.size(); ++c) {
                auto* item = new QTableWidgetItem(cells.value(c));
                if (m_iCheckMode == 1 && c < 2)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                m_mirror->setItem(r - 1, c, item);
            }
        }
        for (int c = 0; c < m_captions.size(); ++c)
            if (!m_mirror->item(rows, c) && m_iCheckMode != 1)
                m_mirror->setItem(rows, c, new QTableWidgetItem);
        // Puts the cursor back where the mask has it, as rebuilding the rows can move it.
        if (m_nRow >= 1 && m_nCol >= 1)
            m_mirror->setCurrentCell(m_nRow - 1, m_nCol - 1);
    });
    // Outside the step, so that a failure while filling cannot leave the handlers switched off.
    m_bSetting = false;
}

}  // namespace zarp::values
