// The entry window: its widgets and their binding to the entry model.
#include "reportlib/values/ui/frmZarpWerte.h"

#include "platform/com/ComObject.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Step.h"
#include "reportlib/values/ui/PictureBox.h"
#include "reportlib/values/WerteMask.h"
#include "reportlib/values/ZarpWerteModel.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zarp::values {

using platform::ResourceModule::ResText;
using vb::step;

namespace {
constexpr int kTw = PictureBox::kTwipsPerPixel;
constexpr int kTextValueChart = 2804, kTextHistogram = 2805;

// One hook for the whole process, held in a function-local static. It is empty until set, and
// showModal() and the histogram's menu test it for that.
std::function<void(frmZarpWerte&)>& showHook()
{
    static std::function<void(frmZarpWerte&)> h;
    return h;
}

/// Puts a chart's content into its display and draws it.
template <typename Display>
void showChart(Display& d, const ZarpWerteModel::Chart& c)
{
    // The display is emptied before the values are added, so a repeated call does not pile them
    // up. A missing limit opens that side of the chart, and a missing nominal value makes no call
    // at all. Drawing comes last, once all of the content is in place.
    step([&] { d.Clear(); });
    for (double x : c.values)
        step([&] { d.Add(x); });
    step([&] { c.lower ? d.setUt(*c.lower) : d.openLower(); });
    step([&] { c.upper ? d.setOt(*c.upper) : d.openUpper(); });
    if (c.soll)
        step([&] { d.setSoll(*c.soll); });
    d.Display();
}

void setText(QLineEdit* box, const QString& text)
{
    // QLineEdit::setText moves the cursor to the end and drops the selection, so an unchanged text
    // is left alone while the user is typing in the box.
    if (box->text() != text)
        box->setText(text);
}
}  // namespace

// An empty function brings the normal modal show back.
void frmZarpWerte::setShowHook(std::function<void(frmZarpWerte&)> hook) { showHook() = std::move(hook); }

void frmZarpWerte::install()
{
    // The window keeps a reference to the model, so the model must outlive the window made here.
    IEntryWindow::install([](ZarpWerteModel& model) -> std::unique_ptr<IEntryWindow> { return std::make_unique<frmZarpWerte>(model); });
}

// The order matters: the widgets must exist before the width of the control column can be measured
// and before the grid and the displays are bound to their places. The signals are connected after
// that, so the first state is fetched by hand at the end.
frmZarpWerte::frmZarpWerte(ZarpWerteModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setModal(true);
    buildWidgets();
    // The model counts in twips: a column 200 pixels wide is passed on as 3000.
    m_model.setBedienWidth(m_frmBedien->sizeHint().width() * kTw);
    bindGrid();
    bindDisplays();
    connect(&m_model, &ZarpWerteModel::changed, this, &frmZarpWerte::refresh);
    connect(&m_model, &ZarpWerteModel::chartsChanged, this, &frmZarpWerte::refreshCharts);
    // refreshRawValue() only hands the values over, so the drawing has to follow it.
    connect(&m_model, &ZarpWerteModel::rawValueChanged, this, [this] {
        refreshRawValue();
        m_urwert.Display();
    });
    connect(&m_model, &ZarpWerteModel::gridPlaced, this, &frmZarpWerte::placeGrid);
    // The model decides when the window closes and with which result; done() then also ends the
    // exec() in showModal().
    connect(&m_model, &ZarpWerteModel::hideRequested, this, [this] { done(m_model.accepted() ? Accepted : Rejected); });
    refresh();
    refreshRawValue();
}

frmZarpWerte::~frmZarpWerte()
{
    // The model can outlive the window, so its signals are cut off first and none can reach a
    // window that is partly taken down.
    disconnect(&m_model, nullptr, this, nullptr);
    // The displays go while their picture boxes still exist; the boxes are child widgets and are
    // deleted later, in the base class destructor.
    m_regel.reset();
    m_histo.reset();
    m_urwert.m_picBox = nullptr;
    // As a descendant of this window the widget would otherwise be deleted with m_gridHolder, and
    // its owner would be left with a dangling pointer.
    if (m_maskWidget)
        m_maskWidget->setParent(nullptr);  // the control owns its widget
}

// Builds the header row, the grid with the last raw value on the left and the control column on
// the right, and connects the user's actions to the model. Handlers on signals that refresh() can
// set off test m_syncing, so that showing the model's state does not come back to it as input.
void frmZarpWerte::buildWidgets()
{
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    auto box = [this](bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(readOnly);
        return e;
    };
    m_txtNr = box(true), m_txtBez = box(false), m_txtSoll = box(true), m_txtOt = box(true), m_txtUt = box(true);
    // Each caption names its box (as buddy), so an accelerator in a
    // translated caption reaches the box.
    auto caption = [&](int text, QLineEdit* buddy, int row, int col) {
        auto* l = new QLabel(ResText(text), this);
        l->setBuddy(buddy);
        head->addWidget(l, row, col);
    };
    caption(1031, m_txtNr, 0, 0);
    head->addWidget(m_txtNr, 0, 1);
    caption(1032, m_txtBez, 0, 2);
    head->addWidget(m_txtBez, 0, 3, 1, 3);
    caption(1033, m_txtSoll, 1, 0);
    head->addWidget(m_txtSoll, 1, 1);
    caption(1034, m_txtOt, 1, 2);
    head->addWidget(m_txtOt, 1, 3);
    caption(1035, m_txtUt, 1, 4);
    head->addWidget(m_txtUt, 1, 5);
    top->addLayout(head);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_gridHolder = new QWidget(this);
    m_gridHolder->setObjectName(QStringLiteral("vmsMess"));
    m_gridHolder->setLayout(new QVBoxLayout);
    m_gridHolder->layout()->setContentsMargins(0, 0, 0, 0);
    // Twips again: 5190 by 5865 become 346 by 391 pixels.
    m_gridHolder->setMinimumSize(5190 / kTw, 5865 / kTw);
    // The place of the grid stays hidden until placeGrid() shows it at the model's word.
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
    // Both boxes are made without a parent; addTab() gives them one, and with it an owner.
    m_picRegel = new PictureBox;
    m_picHisto = new PictureBox;
    m_picRegel->setMinimumSize(300, 190);
    m_picHisto->setMinimumSize(300, 190);
    m_tabs->addTab(m_picRegel, ResText(kTextValueChart));
    m_tabs->addTab(m_picHisto, ResText(kTextHistogram));
    bedien->addWidget(m_tabs);

    m_frmStp = new QGroupBox(ResText(1037), m_frmBedien);
    m_frmStp->setToolTip(ResText(1049));
    auto* stp = new QGridLayout(m_frmStp);
    const int modeTexts[3] = {1038, 1039, 1040};
    for (int i = 0; i < 3; ++i) {
        m_opt[i] = new QRadioButton(ResText(modeTexts[i]), m_frmStp);
        stp->addWidget(m_opt[i], i, 0, 1, 2);
        // toggled also fires for the button that goes off, so only the one going on is reported.
        // The model counts the modes from 1: the button at index 2 reports 3.
        connect(m_opt[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !m_syncing)
                m_model.optMode_Click(int16_t(i + 1));
        });
    }
    m_lblUmfang = new QLabel(ResText(1041), m_frmStp);
    m_txtStp = new QLineEdit(m_frmStp);
    m_txtStp->setMaxLength(3);
    m_txtStp->setAlignment(Qt::AlignCenter);
    m_txtStp->setFixedWidth(50);
    connect(m_txtStp, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_syncing)
            m_model.txtStp_Change(t);
    });
    stp->addWidget(m_lblUmfang, 3, 0);
    stp->addWidget(m_txtStp, 3, 1);
    m_lblUmfang->setBuddy(m_txtStp);
    bedien->addWidget(m_frmStp);

    // The navigation choice and the rating buttons serve the entry of
    // values: they stay usable once the grid has rows, when the frame of
    // mode and sample size no longer takes input.
    auto* navArea = new QWidget(m_frmBedien);
    auto* nav = new QGridLayout(navArea);
    m_labelNavigation = new QLabel(QStringLiteral("Navigation:"), navArea);
    nav->addWidget(m_labelNavigation, 0, 0, 1, 2);
    // Radio buttons exclude each other among the children of one parent. With a parent of their
    // own, these two do not affect the three mode buttons.
    auto* navGroup = new QWidget(navArea);
    auto* navLayout = new QVBoxLayout(navGroup);
    navLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        m_optionnav[i] = new QRadioButton(navGroup);
        navLayout->addWidget(m_optionnav[i]);
        // clicked comes from the user and not from setChecked(), so no test of m_syncing is needed
        // here.
        connect(m_optionnav[i], &QRadioButton::clicked, this, [this, i] { m_model.Optionnav_Click(i); });
    }
    nav->addWidget(navGroup, 1, 0, 1, 2);
    m_btnIO = new QPushButton(ResText(1636), navArea);
    m_btnNIO = new QPushButton(ResText(1637), navArea);
    connect(m_btnIO, &QPushButton::clicked, &m_model, &ZarpWerteModel::btnIO_Click);
    connect(m_btnNIO, &QPushButton::clicked, &m_model, &ZarpWerteModel::btnNIO_Click);
    nav->addWidget(m_btnIO, 2, 0);
    nav->addWidget(m_btnNIO, 2, 1);
    bedien->addWidget(navArea);

    m_frmMux = new QGroupBox(ResText(1042), m_frmBedien);
    m_frmMux->setToolTip(ResText(1050));
    auto* mux = new QGridLayout(m_frmMux);
    auto* label7 = new QLabel(ResText(1043), m_frmMux);
    m_txtKanal = new QLineEdit(m_frmMux);
    m_txtKanal->setToolTip(QStringLiteral("Eingabe des MUX Kanals"));
    auto* label8 = new QLabel(ResText(1044), m_frmMux);
    m_comStecker = new QComboBox(m_frmMux);
    m_comStecker->setEditable(true);
    auto* label9 = new QLabel(ResText(1045), m_frmMux);
    m_txtStatus = new QLineEdit(m_frmMux);
    m_txtStatus->setReadOnly(true);
    // The captions carry an accelerator ("&Channel:"): it moves to the box.
    label7->setBuddy(m_txtKanal);
    label8->setBuddy(m_comStecker);
    label9->setBuddy(m_txtStatus);
    auto* muxReset = new QPushButton(ResText(1046), m_frmMux);
    auto* muxValue = new QPushButton(ResText(1047), m_frmMux);
    mux->addWidget(label7, 0, 0);
    mux->addWidget(m_txtKanal, 0, 1);
    mux->addWidget(label8, 1, 0);
    mux->addWidget(m_comStecker, 1, 1);
    mux->addWidget(label9, 2, 0);
    mux->addWidget(m_txtStatus, 2, 1);
    mux->addWidget(muxReset, 3, 0);
    mux->addWidget(muxValue, 3, 1);
    // These eight are enabled and disabled together in refresh(), which walks the whole array; a
    // further control needs a larger m_muxControls as well.
    QWidget* const controls[8] = {label7, label8, label9, m_txtKanal, m_comStecker, m_txtStatus, muxReset, muxValue};
    std::copy(std::begin(controls), std::end(controls), m_muxControls);
    connect(muxValue, &QPushButton::clicked, &m_model, &ZarpWerteModel::btnMux_Click);
    connect(muxReset, &QPushButton::clicked, &m_model, &ZarpWerteModel::bntMuxReset_Click);
    connect(m_txtKanal, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_syncing)
            m_model.txtKanal_Change(t);
    });
    // The box is editable, so this fires while the user types as well as on a choice from the
    // list.
    connect(m_comStecker, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_syncing)
            m_model.comStecker_Change(t);
    });
    bedien->addWidget(m_frmMux);

    auto* buttons = new QHBoxLayout;
    m_btnOK = new QPushButton(ResText(1048), m_frmBedien);
    m_btnCancel = new QPushButton(ResText(1017), m_frmBedien);
    // Push buttons in a QDialog are auto-default, so Enter in an input box could press one. This
    // takes OK and Cancel out of that.
    m_btnOK->setAutoDefault(false);
    m_btnCancel->setAutoDefault(false);
    connect(m_btnOK, &QPushButton::clicked, &m_model, &ZarpWerteModel::btnOK_Click);
    connect(m_btnCancel, &QPushButton::clicked, &m_model, &ZarpWerteModel::btnCancel_Click);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    bedien->addLayout(buttons);
    bedien->addStretch();
    body->addWidget(m_frmBedien);
    top->addLayout(body, 1);

    // A click on a chart or on the tabs gives the grid the focus again.
    connect(m_picRegel, &PictureBox::clicked, &m_model, &ZarpWerteModel::chart_Click);
    connect(m_picHisto, &PictureBox::clicked, &m_model, &ZarpWerteModel::chart_Click);
    connect(m_tabs, &QTabWidget::tabBarClicked, &m_model, &ZarpWerteModel::chart_Click);
}

void frmZarpWerte::bindGrid()
{
    WerteMask* mask = m_model.mask();
    // Without a mask control the holder stays empty, and the destructor has no widget to hand
    // back.
    if (!mask)
        return;
    step([&] { m_maskWidget = mask->object().surfaceWidget(m_gridHolder); });
    if (m_maskWidget)
        m_gridHolder->layout()->addWidget(m_maskWidget);
}

// Ties each display to its picture box and has it drawn again after a size change, because the box
// then starts with a blank image.
void frmZarpWerte::bindDisplays()
{
    m_urwert.m_picBox = m_lastWert;
    m_urwert.setLabel(ResText(1639));
    m_regel = std::make_unique<DisplayRegel>();
    m_regel->setPicBox(m_picRegel);
    m_histo = std::make_unique<DisplayHisto>();
    m_histo->setPicBox(m_picHisto);
    // Returns the chosen menu entry through selection: 0 to 2, or -1 when the menu is closed
    // without a choice. With a show hook set, selection keeps the value the caller gave it.
    m_histo->GrafConfig = [this](int16_t& selection) {
        m_nPopup = -1;
        if (showHook())
            return;  // no popup while the user is simulated
        QMenu menu(this);
        // The histogram's look menu has no entries in the string table.
        const QString texts[3] = {QStringLiteral("Hintergrundstil ändern"), QStringLiteral("Orientierung ändern"),
                                  QStringLiteral("Aussehen ändern")};
        for (int i = 0; i < 3; ++i)
            menu.addAction(texts[i], this, [this, i] { m_nPopup = int16_t(i); });
        // exec() blocks until the menu is closed; the chosen action has run by then, so m_nPopup
        // can be read straight after it.
        menu.exec(QCursor::pos());
        selection = m_nPopup;
    };
    connect(m_picRegel, &PictureBox::resized, this, [this] { m_regel->Display(); });
    connect(m_picHisto, &PictureBox::resized, this, [this] { m_histo->Display(); });
    connect(m_lastWert, &PictureBox::resized, this, [this] {
        refreshRawValue();
        m_urwert.Display();
    });
}

// --- the model's state on the widgets -----------------------------------------------

void frmZarpWerte::refresh()
{
    // A call that arrives while the widgets are being filled returns at once; the outer pass
    // finishes and releases the flag itself.
    if (m_syncing)
        return;
    const ZarpWerteModel::Controls& c = m_model.controls();
    m_syncing = true;
    setWindowTitle(c.caption);
    setText(m_txtNr, c.txtNr);
    setText(m_txtBez, c.txtBez);
    setText(m_txtSoll, c.txtSoll);
    setText(m_txtOt, c.txtOt);
    setText(m_txtUt, c.txtUt);
    // The model counts from 1, so 2 checks m_opt[1]. A value outside 1 to 3 leaves the choice as
    // it is.
    if (c.optSelected >= 1 && c.optSelected <= 3)
        m_opt[c.optSelected - 1]->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(m_opt[0]), static_cast<QWidget*>(m_opt[1]), static_cast<QWidget*>(m_opt[2]),
                       static_cast<QWidget*>(m_txtStp), static_cast<QWidget*>(m_lblUmfang)})
        w->setEnabled(c.modeChoiceEnabled);
    // A child of a disabled frame takes no input whatever its own flag says, so the mode buttons
    // and the sample size need both modeChoiceEnabled and frmStpEnabled.
    m_frmStp->setEnabled(c.frmStpEnabled);
    setText(m_txtStp, c.txtStp);
    m_lblUmfang->setVisible(c.lblUmfangVisible);
    m_labelNavigation->setVisible(c.navVisible);
    for (int i = 0; i < 2; ++i) {
        m_optionnav[i]->setVisible(c.navVisible);
        m_optionnav[i]->setText(c.optionnavText[size_t(i)]);
        // Both may be off: the report control can clear option 0 alone.
        m_optionnav[i]->setAutoExclusive(false);
        // Qt does not let setChecked(false) switch off the checked button of an exclusive group,
        // so exclusivity is lifted for this one call and restored for the user's clicks.
        m_optionnav[i]->setChecked(c.optionnav[size_t(i)]);
        m_optionnav[i]->setAutoExclusive(true);
    }
    m_lastWert->setVisible(c.lastWertVisible);
    m_btnIO->setVisible(c.ioButtonsVisible);
    m_btnNIO->setVisible(c.ioButtonsVisible);
    m_frmMux->setEnabled(c.frmMuxEnabled);
    for (QWidget* w : m_muxControls)
        w->setEnabled(c.muxControlsEnabled);
    setText(m_txtKanal, c.txtKanal);
    if (m_comStecker->count() != c.comSteckerItems.size()) {
        m_comStecker->clear();
        m_comStecker->addItems(c.comSteckerItems);
    }
    // Refilling the list changes the current text, so the model's text is set after it.
    if (m_comStecker->currentText() != c.comStecker)
        m_comStecker->setCurrentText(c.comStecker);
    setText(m_txtStatus, c.txtStatus);
    QPalette p = m_txtStatus->palette();
    // Default sets no colour, so the text keeps the one it has.
    if (c.statusColour != ZarpWerteModel::StatusColour::Default)
        p.setColor(QPalette::Text, c.statusColour == ZarpWerteModel::StatusColour::Red ? QColor(Qt::red) : QColor(Qt::black));
    m_txtStatus->setPalette(p);
    // Released only after the last widget is set; any earlier, the remaining changes would reach
    // the model as user input.
    m_syncing = false;
}

void frmZarpWerte::placeGrid()
{
    const ZarpWerteModel::Controls& c = m_model.controls();
    // A grid width of 2400 twips is raised to 3000 and gives 200 pixels. The fixed width replaces
    // the minimum of 346 pixels from buildWidgets(), so a narrower holder is possible.
    m_gridHolder->setFixedWidth(std::max(c.gridWidth, 3000) / kTw);
    m_gridHolder->setVisible(c.gridVisible);
    // The width follows the model, while the height only grows to 560 if it is below that; a
    // taller window keeps its height.
    resize(c.windowWidth / kTw, std::max(height(), 560));
}

void frmZarpWerte::refreshCharts()
{
    showChart(*m_regel, m_model.regel());
    showChart(*m_histo, m_model.histo());
}

// Copies the model's raw value into the display without drawing it. A missing nominal value or
// tolerance only switches its flag off, since the setters switch it on themselves. Without a
// verdict on the tolerance the colours stay as they were.
void frmZarpWerte::refreshRawValue()
{
    const ZarpWerteModel::RawValue& v = m_model.rawValue();
    m_urwert.setUrwert(v.text);
    if (v.inTolerance)
        m_urwert.setIO(*v.inTolerance);
    v.soll ? m_urwert.setSoll(*v.soll) : m_urwert.setIsvari(false);
    v.ot ? m_urwert.setOt(*v.ot) : m_urwert.setIsot(false);
    v.ut ? m_urwert.setUt(*v.ut) : m_urwert.setIsut(false);
}

// --- showing ----------------------------------------------------------------------

void frmZarpWerte::showModal()
{
    // No show event comes on this path, so Work() is called here in its place. The hook runs on a
    // window that is not shown, and the call returns when the hook does.
    if (showHook()) {
        m_model.Work();
        showHook()(*this);
        return;
    }
    exec();
}

void frmZarpWerte::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Work() runs on showing and again on activation, so it has to stand repeated calls.
    m_model.Work();
}

void frmZarpWerte::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // The event comes on gaining and on losing activation; only a visible window that has become
    // active goes on to the model.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        m_model.Work();
}

// Escape and the window's close button end up here. The window does not close by itself: the
// cancel goes to the model, whose hideRequested signal then calls done().
void frmZarpWerte::reject() { m_model.btnCancel_Click(); }

}  // namespace zarp::values
