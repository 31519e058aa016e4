/*
 * Builds a full-screen window of Qt widgets over a headless view object and keeps the two in step.
 * User actions are written to the view's fields and passed to its handlers; the view's signals
 * come back to refresh(), which copies its state into the widgets. m_refreshing is set during that
 * copy, so that widget signals caused by it do not travel back as user input. The view lays out in
 * twips and the widgets in pixels, so sizes are converted in both directions. Closing also runs
 * through the view: its hidden signal ends the dialog.
 */
#include "reportlib/printform/view/ui/VollBildDialog.h"

#include "platform/text/StringTable.h"
#include "reportlib/printform/view/frmVollBild.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>

namespace zarp::printform {

namespace {

// A twip is 1/1440 inch, so 15 of them make one pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;

// Integer division drops the fraction: 255 twips give 17 pixels, 200 give 13.
int px(int twips) { return twips / kTwipsPerPixel; }

QString text(int number) { return platform::ownStringTable().ResText(number); }

/// Breaks a caption into lines that fit the width (check boxes do not wrap).
QString fitted(const QString& caption, const QFontMetrics& fm, int width)
{
    // Words are taken greedily: a line is closed when the next word would push it past the width.
    // With room for about ten characters, "only defective parts" becomes "only", "defective" and
    // "parts". The test for an empty line lets a single word wider than the limit stand on its own
    // line instead of producing an empty line before it. The last line is still open after the
    // loop and is added on return; an empty caption gives an empty string.
    QString result, line;
    for (const QString& word : caption.split(u' ')) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
            result += line + u'\n';
            line = word;
        } else {
            line = candidate;
        }
    }
    return result + line;
}

/// The view's picture as the window shows it.
class PicturePane : public QWidget {
public:
    PicturePane(PictureBox& box, QWidget* parent) : QWidget(parent), m_box(box)
    {
        setObjectName(QStringLiteral("picZarp"));
        // Qt skips erasing the background with this attribute, so paintEvent has to cover the
        // whole pane itself. It fills with the box's colour first because the image may be smaller
        // than the pane.
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&box, &PictureBox::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_box.backColor());
        p.drawImage(0, 0, m_box.image());
    }

private:
    // Not owned: the box belongs to the view and must outlive this pane.
    PictureBox& m_box;
};

}  // namespace

VollBildDialog::VollBildDialog(frmVollBild& view, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_view(view)
{
    setObjectName(QStringLiteral("frmVollBild"));
    setWindowTitle(text(1280));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    // Measured with the same 8 point font the child widgets inherit, so the line breaks in the
    // check box captions match what is drawn.
    const QFontMetrics fm(small);

    m_picture = new PicturePane(view.picZarp(), this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->setObjectName(QStringLiteral("scrFormVert"));
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->setObjectName(QStringLiteral("scrFormHor"));

    m_frame = new QGroupBox(text(1281), this);
    m_frame->setObjectName(QStringLiteral("fraVollbild"));
    m_frame->setToolTip(QStringLiteral("Analyse der Messwerte und Nester."));
    // Takes twips relative to the widget's parent. These positions inside the panel are set once
    // here; placeParts() later moves the panel as a whole.
    auto place = [](QWidget* w, int left, int top, int width, int height) { w->setGeometry(px(left), px(top), px(width), px(height)); };

    // Wrapped at 2000 twips (133 pixels) inside a box 2175 wide (145 pixels), which leaves some
    // room for the check mark.
    m_onlyDefective = new QCheckBox(fitted(text(2096), fm, px(2000)), m_frame);
    m_onlyDefective->setObjectName(QStringLiteral("chkFehlerhafte"));
    place(m_onlyDefective, 120, 240, 2175, 600);
    m_onlyPrinted = new QCheckBox(fitted(text(2330), fm, px(2000)), m_frame);
    m_onlyPrinted->setObjectName(QStringLiteral("chkDruckMerkmale"));
    place(m_onlyPrinted, 135, 900, 2175, 600);
    m_previous = new QPushButton(text(1282), m_frame);
    m_previous->setObjectName(QStringLiteral("PageUp"));
    place(m_previous, 480, 1635, 1455, 375);
    m_next = new QPushButton(text(1283), m_frame);
    m_next->setObjectName(QStringLiteral("pagedown"));
    place(m_next, 480, 2115, 1455, 375);
    m_pageLabel = new QLabel(text(1284), m_frame);
    m_pageLabel->setObjectName(QStringLiteral("Label1"));
    place(m_pageLabel, 360, 2715, 1695, 255);
    m_pages = new QComboBox(m_frame);
    m_pages->setObjectName(QStringLiteral("cmbAktPage"));
    m_pages->setEditable(true);
    m_pageLabel->setBuddy(m_pages);
    place(m_pages, 600, 3075, 1215, 375);

    m_zoomGroup = new QGroupBox(m_frame);
    m_zoomGroup->setObjectName(QStringLiteral("Frame1"));
    place(m_zoomGroup, 120, 3675, 2175, 1935);
    m_sizeLabel = new QLabel(text(1285), m_zoomGroup);
    m_sizeLabel->setObjectName(QStringLiteral("Label2"));
    place(m_sizeLabel, 120, 200, 900, 255);
    m_sliderLabel = new QLabel(m_zoomGroup);
    m_sliderLabel->setObjectName(QStringLiteral("lblSlider"));
    m_sliderLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_sliderLabel, 1100, 200, 900, 255);
    m_all = new QCheckBox(fitted(text(1286), fm, px(1800)), m_zoomGroup);
    m_all->setObjectName(QStringLiteral("Checkalle"));
    place(m_all, 120, 1150, 1995, 700);
    // A child of the panel, not of the zoom group, so its position counts from the panel. It lies
    // over the group's area (top 3675, height 1935) and is visible there because it is created
    // after the group and so stacked above it.
    m_slider = new QSlider(Qt::Horizontal, m_frame);
    m_slider->setObjectName(QStringLiteral("sldSize"));
    m_slider->setRange(frmVollBild::kMinSize, frmVollBild::kMaxSize);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(5);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    place(m_slider, 270, 4320, 1875, 450);
    m_slider->installEventFilter(this);

    m_ok = new QPushButton(text(1048), m_frame);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    // Push buttons in a dialog are auto-default unless told otherwise and would take over Enter
    // when focused. Switching that off here and on the other action buttons leaves Cancel as the
    // default.
    m_ok->setAutoDefault(false);
    place(m_ok, 480, 5835, 1455, 375);
    m_cancel = new QPushButton(text(1017), m_frame);
    m_cancel->setObjectName(QStringLiteral("Abbruch"));
    m_cancel->setDefault(true);
    place(m_cancel, 480, 6315, 1455, 375);
    m_analysis = new QPushButton(text(2147), m_frame);
    m_analysis->setObjectName(QStringLiteral("cmdNesterAnalyse"));
    m_analysis->setToolTip(QStringLiteral("Analyse der Messwerte und der Nester"));
    m_analysis->setAutoDefault(false);
    place(m_analysis, 480, 7395, 1455, 375);
    m_previous->setAutoDefault(false);
    m_next->setAutoDefault(false);

    // The user's actions go to the view's handlers.
    connect(m_previous, &QPushButton::clicked, this, [this] { m_view.PageUp_Click(); });
    connect(m_next, &QPushButton::clicked, this, [this] { m_view.pagedown_Click(); });
    // The text goes into the view before the handler is called, since the handler takes no
    // argument. The check boxes below follow the same order.
    connect(m_pages, &QComboBox::activated, this, [this](int index) {
        m_view.cmbAktPageText = m_pages->itemText(index);
        m_view.cmbAktPage_Click();
    });
    // Typing stores the text without running the page handler. The guard matters because
    // rebuilding the list in refresh() changes the edit text and would overwrite the view's page.
    connect(m_pages, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!m_refreshing)
            m_view.cmbAktPageText = t;
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        if (!m_refreshing)
            m_view.sldSizeValue = int16_t(v);
    });
    // clicked is not emitted by setChecked(), so refresh() can set the check boxes without a guard
    // here.
    connect(m_onlyDefective, &QCheckBox::clicked, this, [this](bool on) {
        m_view.chkFehlerhafteValue = on;
        m_view.chkFehlerhafte_Click();
    });
    connect(m_onlyPrinted, &QCheckBox::clicked, this, [this](bool on) {
        m_view.chkDruckMerkmaleValue = on;
        m_view.chkDruckMerkmale_Click();
    });
    connect(m_all, &QCheckBox::clicked, this, [this](bool on) {
        m_view.CheckalleValue = on;
        m_view.Checkalle_Click();
    });
    connect(m_analysis, &QPushButton::clicked, this, [this] { m_view.cmdNesterAnalyse_Click(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { m_view.OKButton_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_view.Abbruch_Click(); });
    // The guard is needed because setRange() in mirror() may clamp the old value and emit
    // valueChanged before the view's own value has been copied.
    connect(m_vertical, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_refreshing)
            m_view.scrFormVert.setValue(v);
    });
    connect(m_horizontal, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_refreshing)
            m_view.scrFormHor.setValue(v);
    });

    connect(&m_view, &frmVollBild::changed, this, &VollBildDialog::refresh);
    connect(&m_view.scrFormVert, &ViewScrollBar::changed, this, &VollBildDialog::refresh);
    connect(&m_view.scrFormVert, &ViewScrollBar::valueChanged, this, &VollBildDialog::refresh);
    connect(&m_view.scrFormHor, &ViewScrollBar::changed, this, &VollBildDialog::refresh);
    connect(&m_view.scrFormHor, &ViewScrollBar::valueChanged, this, &VollBildDialog::refresh);
    // Ends exec() with Accepted whichever button hid the view. It calls done() because reject() is
    // overridden to go back to the view.
    connect(&m_view, &frmVollBild::hidden, this, [this] { done(QDialog::Accepted); });

    // The whole screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Fills the widgets from the state the view already has, as no signal may have arrived since
    // the connections were made.
    refresh();
}

VollBildDialog::~VollBildDialog() = default;

void VollBildDialog::install()
{
    // The dialog lives on the stack and exec() blocks, so the presenter returns once the window
    // has closed. The view is borrowed for that time.
    frmVollBild::setPresenter([](frmVollBild& view) {
        VollBildDialog dialog(view, QApplication::activeWindow());
        dialog.exec();
    });
}

// The base reject() is deliberately not called: the window stays open until the view reports that
// it is hidden.
void VollBildDialog::reject()
{
    // Cancel hides the view, which closes the window.
    m_view.Abbruch_Click();
}

void VollBildDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The order counts: the view needs the new size before Form_Resize(), and placeParts() then
    // reads the view's rectangles. A width of 1400 pixels is handed over as 21000 twips.
    m_view.m_lngInnerWidth = width() * kTwipsPerPixel;
    m_view.m_lngInnerHeight = height() * kTwipsPerPixel;
    m_view.Form_Resize();
    placeParts();
}

bool VollBildDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The zoom applies when a mouse button is released over the slider;
    // moving it by keyboard applies nothing until then.
    if (watched == m_slider && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Button codes for the view's handler: 1 for left, 2 for right, 4 for any other.
        const int button = mouse->button() == Qt::LeftButton ? 1 : mouse->button() == Qt::RightButton ? 2 : 4;
        // The slider must finish its own release handling first, so that its value is final when
        // read below. The filter is taken off meanwhile, or sendEvent() would come straight back
        // here and recurse.
        m_slider->removeEventFilter(this);
        QApplication::sendEvent(m_slider, event);
        m_slider->installEventFilter(this);
        m_view.sldSizeValue = int16_t(m_slider->value());
        m_view.sldSize_MouseUp(button);
        // The slider has already received the event above; returning true stops Qt from delivering
        // it a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void VollBildDialog::placeParts()
{
    // Position and size are rounded down separately, so a right or bottom edge can land a pixel
    // short of the exact conversion.
    auto rect = [](const QRect& twips) {
        return QRect(px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height()));
    };
    m_picture->setGeometry(rect(m_view.picZarpRect));
    m_vertical->setGeometry(rect(m_view.scrFormVertRect));
    m_horizontal->setGeometry(rect(m_view.scrFormHorRect));
    m_frame->setGeometry(rect(m_view.fraVollbildRect));
}

void VollBildDialog::mirror(ViewScrollBar& from, QScrollBar* to)
{
    // The range comes before the value because Qt clamps a value to the current range: with an old
    // range of 0 to 0, a value of 500 set first would end up as 0.
    to->setRange(from.minimum(), from.maximum());
    to->setSingleStep(from.singleStep());
    to->setPageStep(from.pageStep());
    to->setValue(from.value());
    to->setVisible(from.visible());
}

void VollBildDialog::refresh()
{
    m_refreshing = true;
    mirror(m_view.scrFormVert, m_vertical);
    mirror(m_view.scrFormHor, m_horizontal);
    // Keeps the horizontal bar on top where it overlaps its sibling widgets.
    m_horizontal->raise();
    m_onlyDefective->setVisible(m_view.chkFehlerhafte.visible);
    m_onlyDefective->setChecked(m_view.chkFehlerhafteValue);
    m_onlyPrinted->setVisible(m_view.chkDruckMerkmale.visible);
    m_onlyPrinted->setChecked(m_view.chkDruckMerkmaleValue);
    m_analysis->setVisible(m_view.cmdNesterAnalyse.visible);
    m_analysis->setEnabled(m_view.cmdNesterAnalyse.enabled);
    m_all->setChecked(m_view.CheckalleValue);
    QStringList items;
    for (int i = 0; i < m_pages->count(); ++i)
        items << m_pages->itemText(i);
    // The list is rebuilt when the pages differ, not on each scroll or zoom signal, so an
    // unchanged list keeps its selection.
    if (items != m_view.cmbAktPageItems) {
        m_pages->clear();
        m_pages->addItems(m_view.cmbAktPageItems);
    }
    // Compared first because setting the text again would move the cursor while the user is
    // typing. It follows the rebuild, which may have changed the edit text.
    if (m_pages->currentText() != m_view.cmbAktPageText)
        m_pages->setEditText(m_view.cmbAktPageText);
    m_slider->setValue(m_view.sldSizeValue);
    m_sliderLabel->setText(m_view.lblSlider);
    if (m_view.busy())
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    placeParts();
    m_picture->update();
    // Cleared last, after the final setter that can emit a signal; from here on widget changes
    // count as the user's again.
    m_refreshing = false;
}

}  // namespace zarp::printform
