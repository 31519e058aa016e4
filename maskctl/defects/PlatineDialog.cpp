/*
 * Shows a frmPlatine form as a modal dialog and feeds the user's input back to it. The form holds
 * the state: handlers pass clicks, edits and mouse positions on, and sync() copies the form's
 * values into the widgets whenever the form reports a change. Since setting a widget can fire the
 * same signal as the user does, m_syncing marks the time of the copy and the affected handlers do
 * nothing meanwhile. Geometry is kept in twips on the form's side and converted to pixels at the
 * widgets. The two painted views keep no picture data and read the form at each repaint.
 */
#include "maskctl/defects/PlatineDialog.h"

#include "maskctl/defects/frmPlatine.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>

#include <functional>

namespace zarp::mask::defects {

using platform::ResourceModule::ResText;

namespace {

constexpr int kTpp = frmPlatine::kTwipsPerPixel;

// Integer division drops the remainder, so a position or size can lose a fraction of a pixel.
QRect px(int left, int top, int width, int height) { return {left / kTpp, top / kTpp, width / kTpp, height / kTpp}; }
QRect px(const QRect& twips) { return px(twips.left(), twips.top(), twips.width(), twips.height()); }

/// The picture view: the form's kept drawing, the selection frame and the
/// circle at its centre; mouse positions go to the form in twips.
class PictureView : public QWidget {
public:
    // Without tracking, Qt sends move events only while a button is held, and the form would miss
    // plain hovering.
    PictureView(frmPlatine& form, QWidget* parent) : QWidget(parent), m_form(form) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, m_form.canvas());
        p.setPen(QPen(frmPlatine::colourOf(m_form.farbe()), 2));
        // No fill, so that the drawing stays visible inside the frame and the circle.
        p.setBrush(Qt::NoBrush);
        p.drawRect(px(m_form.shape()));
        p.setPen(QPen(Qt::black, 1));
        p.drawEllipse(px(m_form.shape2()));
    }
    void mouseMoveEvent(QMouseEvent* e) override { m_form.mouseMove(e->position().toPoint().x() * kTpp, e->position().toPoint().y() * kTpp); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt keeps sending the mouse to the widget where the button went down, so the position can
        // lie outside the view or be negative.
        m_form.mouseRelease(e->button() == Qt::LeftButton, e->position().toPoint().x() * kTpp, e->position().toPoint().y() * kTpp);
    }

private:
    frmPlatine& m_form;
};

/// The detail view: one filled box per component of the list.
class DetailView : public QWidget {
public:
    DetailView(frmPlatine& form, QWidget* parent) : QWidget(parent), m_form(form) { setMouseTracking(true); }
    /// The box under a point (1-based), 0 for the background; a later box lies on top.
    int boxAt(const QPoint& at) const
    {
        const auto& boxes = m_form.details();
        // Runs backwards because paintEvent fills the boxes in list order: where boxes 1 and 3
        // overlap, 3 is the one seen and the one returned. The number is 1-based, hence k - 1 as
        // the index.
        for (int k = int(boxes.size()); k >= 1; --k)
            if (px(boxes[size_t(k - 1)].rect).contains(at))
                return k;
        return 0;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        for (const auto& b : m_form.details())
            p.fillRect(px(b.rect), b.colour);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const int box = boxAt(e->position().toPoint());
        // A box is reported once on entry, not for each move within it. The background, 0, is
        // reported on every move.
        if (box != m_hovered || box == 0) {
            m_hovered = box;
            m_form.detailHover(box);
        }
    }
    // No box has the number -1, so coming back to the same box counts as a new entry and is
    // reported again.
    void leaveEvent(QEvent*) override { m_hovered = -1; }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (boxAt(e->position().toPoint()) == 0)
            m_form.detailBackgroundClick();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (const int box = boxAt(e->position().toPoint()))
            m_form.detailDblClick(box);
    }

private:
    frmPlatine& m_form;
    int m_hovered = -1;
};

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 1300)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(px(left, top, width, 240));
    return l;
}

/// A caption longer than its design width in this font keeps its whole
/// text, and the figure after it moves along instead of covering it.
void fitCaption(QLabel* caption, QLabel* figure)
{
    // The 4 extra pixels are a margin. A caption at x 8 and 126 pixels wide whose text takes 140
    // becomes 144 wide, and the figure moves to x 152.
    const int needed = caption->fontMetrics().horizontalAdvance(caption->text()) + 4;
    if (needed <= caption->width())
        return;
    caption->resize(needed, caption->height());
    figure->move(caption->x() + needed, figure->y());
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& twips)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(px(twips));
    // Push buttons in a QDialog are auto-default, so Enter would press whichever has the focus.
    // Switched off here, Enter goes to the one button build() makes the default.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* edit(QWidget* parent, const char* name, const QRect& twips)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(px(twips));
    return t;
}

}  // namespace

PlatineDialog::PlatineDialog(frmPlatine& form, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName(QStringLiteral("frmPlatine"));
    // The form's places and sizes are made for a small dialog font.
    QFont small = font();
    // Has to come before build(): the children inherit this font, and fitCaption measures their
    // texts in it.
    small.setPointSize(8);
    setFont(small);
    build();
    resize(13080 / kTpp, 9360 / kTpp);
    // Installed only after build(), because sync() uses the widgets made there without checking
    // them.
    m_form.setChanged([this] { sync(); });
    m_form.setProcessEvents([] { QApplication::processEvents(); });
    sync();
}

PlatineDialog::~PlatineDialog()
{
    // The callback captures this dialog, while the form is only referenced and can outlive it.
    // Left in place, the next change of the form would call into a destroyed object.
    m_form.setChanged({});
    m_form.setProcessEvents({});
}

void PlatineDialog::build()
{
    m_fraVoll = new QGroupBox(this);
    m_fraVoll->setObjectName(QStringLiteral("fraVoll"));
    m_fraVoll->setFlat(true);
    m_picVoll = new PictureView(m_form, m_fraVoll);
    m_picVoll->setObjectName(QStringLiteral("picVoll"));
    m_scrHori = new QScrollBar(Qt::Horizontal, m_fraVoll);
    m_scrHori->setObjectName(QStringLiteral("scrHori"));
    m_scrVert = new QScrollBar(Qt::Vertical, m_fraVoll);
    m_scrVert->setObjectName(QStringLiteral("scrVert"));
    // Makes the handler for one scroll bar from the form's member function. The inner lambda
    // copies the member pointer, so it stays valid after build() returns.
    auto scrolled = [this](void (frmPlatine::*member)(int32_t)) {
        return [this, member](int v) {
            if (m_syncing)
                return;
            try {
                std::invoke(member, m_form, v);
            } catch (const vb::VbError&) {
            }
            sync();
        };
    };
    connect(m_scrHori, &QScrollBar::valueChanged, this, scrolled(&frmPlatine::scrollHorizontal));
    connect(m_scrVert, &QScrollBar::valueChanged, this, scrolled(&frmPlatine::scrollVertical));

    m_fraBedien = new QGroupBox(ResText(1115), this);
    m_fraBedien->setObjectName(QStringLiteral("fraBedien"));
    QWidget* b = m_fraBedien;
    QLabel* detailCaption = label(b, "Label8", ResText(1126), 120, 240, 1900);
    m_lblAnz = label(b, "lblAnz", QString(), 2040, 240, 700);
    fitCaption(detailCaption, m_lblAnz);
    m_picDetail = new DetailView(m_form, b);
    m_picDetail->setObjectName(QStringLiteral("picDetail"));
    m_picDetail->setGeometry(px(120, 480, 2655, 2295));
    label(b, "T", ResText(1131), 120, 2760, 2655);
    m_lstBox = new QListWidget(b);
    m_lstBox->setObjectName(QStringLiteral("lstBox"));
    m_lstBox->setGeometry(px(120, 3120, 2655, 2010));
    // itemClicked comes only from the mouse, so setCurrentRow in sync() cannot trigger it and no
    // m_syncing test is needed.
    connect(m_lstBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { m_form.lstBoxClick(m_lstBox->row(it)); });
    connect(m_lstBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { m_form.lstBoxDblClick(m_lstBox->row(it)); });
    label(b, "Label10", ResText(1118), 120, 5160, 2655);
    m_txtSelNr = edit(b, "txtSelNr", {120, 5400, 615, 285});
    // textEdited fires for typing but not for setText, which keeps sync() from echoing the text
    // back to the form.
    connect(m_txtSelNr, &QLineEdit::textEdited, this, [this](const QString& s) { m_form.setSelNr(s); });
    connect(button(b, "btnSuche", QStringLiteral("?"), {720, 5400, 255, 285}), &QPushButton::clicked, this, [this] { m_form.btnSuche(); });
    m_txtSelBez = edit(b, "txtSelBez", {1080, 5400, 1695, 285});
    m_txtSelBez->setReadOnly(true);
    m_txtMrp = edit(b, "txtMrp", {120, 5760, 2655, 285});
    QPalette red = palette();
    // Labels draw with WindowText and lists with Text; this palette serves both, so both roles are
    // set.
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    red.setColor(QPalette::Text, QColor(255, 0, 0));
    QLabel* defectCaption = label(b, "lblFehler", ResText(1128), 120, 6120, 1500);
    defectCaption->setPalette(red);
    m_lblZahl = label(b, "lblZahl", QString(), 1680, 6120, 1000);
    m_lblZahl->setPalette(red);
    fitCaption(defectCaption, m_lblZahl);
    m_lstFehler = new QListWidget(b);
    m_lstFehler->setObjectName(QStringLiteral("lstFehler"));
    m_lstFehler->setGeometry(px(120, 6360, 2655, 840));
    QFont bold = m_lstFehler->font();
    bold.setBold(true);
    m_lstFehler->setFont(bold);
    m_lstFehler->setPalette(red);
    m_lstFehler->installEventFilter(this);
    // This signal also comes from clear() and setCurrentRow() in sync(), so only changes made
    // outside it count as a choice.
    connect(m_lstFehler, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing)
            m_form.selectFehler(row);
    });
    m_lblKoordX = label(b, "lblKoordX", ResText(1129), 240, 7440);
    m_lblKoordY = label(b, "lblKoordY", ResText(1130), 240, 7800);
    m_btnKal = button(b, "btnKal", ResText(1110), {1560, 7440, 1215, 375});
    connect(m_btnKal, &QPushButton::clicked, this, [this] { m_form.btnKal(); });
    m_btnSeite = button(b, "btnSeite", ResText(1112), {1560, 7920, 1215, 375});
    connect(m_btnSeite, &QPushButton::clicked, this, [this] { m_form.btnSeite(); });
    label(b, "Label1", ResText(1117), 360, 8160, 800)->setAlignment(Qt::AlignCenter);
    m_sldZoom = new QSlider(Qt::Horizontal, b);
    m_sldZoom->setObjectName(QStringLiteral("sldZoom"));
    m_sldZoom->setGeometry(px(120, 8400, 1215, 255));
    m_sldZoom->setRange(1, 20);
    m_sldZoom->setSingleStep(1);
    m_sldZoom->setPageStep(5);
    // setValue in sync() fires valueChanged too; the test keeps the form's own zoom from returning
    // as a user's request.
    connect(m_sldZoom, &QSlider::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_form.zoomClicked(v);
    });
    m_btnRueck = button(b, "btnRueck", ResText(1111), {1560, 8400, 1215, 375});
    connect(m_btnRueck, &QPushButton::clicked, this, [this] { m_form.btnRueck(); });
    QPushButton* ok = button(b, "btnOk", ResText(1091), {120, 8880, 1215, 375});
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The form takes over its values before the dialog closes. accept() does not pass through
        // reject(), so btnCancel is not called on this way out.
        m_form.btnOk();
        accept();
    });
    connect(button(b, "btnCancel", ResText(1055), {1560, 8880, 1215, 375}), &QPushButton::clicked, this, &PlatineDialog::reject);

    m_fraKal = new QGroupBox(ResText(1116), this);
    m_fraKal->setObjectName(QStringLiteral("fraKal"));
    m_fraKal->hide();
    QWidget* k = m_fraKal;
    const struct {
        const char* name;
        const char* label;
        int32_t text;
        frmPlatine::KalField field;
        int top;
    } fields[] = {{"txtXFak", "lblXFak", 1120, frmPlatine::XFak, 240},    {"txtXOff", "lblXOff", 1121, frmPlatine::XOff, 600},
                  {"txtYFak", "lblYFak", 1122, frmPlatine::YFak, 960},    {"txtYOff", "lblYOff", 1123, frmPlatine::YOff, 1320},
                  {"txtXOff2", "lblXOff2", 1127, frmPlatine::XOff2, 1680}, {"txtXFak2", "lblXFak2", 1119, frmPlatine::XFak2, 2040}};
    for (const auto& f : fields) {
        label(k, f.label, ResText(f.text), 120, f.top + 30, 950);
        QLineEdit* e = edit(k, f.name, {1080, f.top, 855, 285});
        // Stored by enum value, not by table order. sync() reads an entry for each value below
        // KalFieldCount without a null check, so a new field needs a row in this table.
        m_kal[size_t(f.field)] = e;
        // The field is copied into the handler, since the table is local and gone once build()
        // returns.
        connect(e, &QLineEdit::textEdited, this, [this, field = f.field](const QString& s) { m_form.setKalText(field, s); });
    }
    label(k, "lblBildX", ResText(1124), 120, 2430, 1400);
    m_txtBildX = edit(k, "txtBildX", {1560, 2400, 855, 285});
    label(k, "lblBildY", ResText(1125), 120, 2790, 1400);
    m_txtBildY = edit(k, "txtBildY", {1560, 2760, 855, 285});
    m_chkAll = new QCheckBox(ResText(1114), k);
    m_chkAll->setObjectName(QStringLiteral("chkAll"));
    m_chkAll->setGeometry(px(120, 3120, 2300, 285));
    connect(m_chkAll, &QCheckBox::toggled, this, [this](bool on) { m_form.setChkAll(on); });
    connect(button(k, "btnTest", ResText(1113), {120, 3480, 1095, 375}), &QPushButton::clicked, this, [this] { m_form.btnTest(); });
    connect(button(k, "btnCol", ResText(1109), {1320, 3480, 1095, 375}), &QPushButton::clicked, this, &PlatineDialog::chooseColour);
    connect(button(k, "btnKalOk", ResText(1091), {120, 3960, 1095, 375}), &QPushButton::clicked, this, [this] { m_form.btnKalOk(); });
    connect(button(k, "btnKalCancel", ResText(1040), {1320, 3960, 1095, 375}), &QPushButton::clicked, this, [this] { m_form.btnKalCancel(); });
}

void PlatineDialog::chooseColour()
{
    QColorDialog dialog(frmPlatine::colourOf(m_form.farbe()), this);
    dialog.setObjectName(QStringLiteral("comDia"));
    if (dialog.exec() == QDialog::Accepted) {
        const QColor c = dialog.selectedColor();
        // Red goes into the lowest byte and blue into the third. Red 255, green 128, blue 0 gives
        // 255 + 128 * 256 = 33023.
        m_form.colourChosen(uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16);
    } else {
        // A cancelled choice is reported as well, as an empty optional.
        m_form.colourChosen(std::nullopt);
    }
}

void PlatineDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The form computes the layout from the new size, so this must precede applyLayout(), which
    // only reads the result. The bar's preferred height is passed in as the thickness to reserve.
    m_form.resize(width() * kTpp, height() * kTpp, m_scrHori->sizeHint().height() * kTpp);
    applyLayout();
    sync();
}

void PlatineDialog::applyLayout()
{
    const frmPlatine::Layout& l = m_form.layout();
    m_fraVoll->setGeometry(px(l.fraVoll));
    m_picVoll->setGeometry(px(l.picVoll));
    m_scrHori->setGeometry(px(l.scrHori));
    m_scrVert->setGeometry(px(l.scrVert));
    m_fraBedien->setGeometry(px(l.fraBedien));
    // Takes the corner of the control frame but a fixed size of its own. The two may overlap
    // because sync() shows just one of them at a time.
    m_fraKal->setGeometry(px(l.fraBedien.left(), l.fraBedien.top(), 2535, 4455));
}

void PlatineDialog::sync()
{
    m_syncing = true;
    setWindowTitle(m_form.caption());
    m_fraVoll->setTitle(ResText(m_form.fraVollCaption()));
    const auto bar = [](QScrollBar* w, const FlatRange& r) {
        // Qt needs the smaller bound first, while the form's range may run downwards: 0 to -300
        // becomes -300 to 0. The range is set before the value because setValue clamps to it.
        w->setRange(std::min(r.min, r.max), std::max(r.min, r.max));
        w->setSingleStep(r.smallChange);
        w->setPageStep(r.largeChange);
        w->setValue(r.value);
    };
    bar(m_scrHori, m_form.scrHori());
    bar(m_scrVert, m_form.scrVert());
    m_sldZoom->setValue(m_form.sldZoom().value);
    m_fraBedien->setVisible(!m_form.calibrating());
    m_fraKal->setVisible(m_form.calibrating());
    m_lblAnz->setText(m_form.lblAnz());
    // Refills the list only when it differs, so its items and scroll position survive a sync()
    // that changes nothing here. The texts are compared only when the counts match, which keeps
    // at(i) within the form's list.
    if (m_lstBox->count() != m_form.lstBox().size() || [&] {
            for (int i = 0; i < m_lstBox->count(); ++i)
                if (m_lstBox->item(i)->text() != m_form.lstBox().at(i))
                    return true;
            return false;
        }()) {
        m_lstBox->clear();
        m_lstBox->addItems(m_form.lstBox());
    }
    m_lstBox->setCurrentRow(m_form.lstBoxIndex());
    // setText would move the cursor to the end even for the same text, disturbing someone typing
    // in the middle.
    if (m_txtSelNr->text() != m_form.txtSelNr())
        m_txtSelNr->setText(m_form.txtSelNr());
    m_txtSelBez->setText(m_form.txtSelBez());
    m_txtMrp->setText(m_form.txtMrp());
    m_lblZahl->setText(m_form.lblZahl());
    m_lstFehler->clear();
    m_lstFehler->addItems(m_form.lstFehler());
    m_lstFehler->setCurrentRow(m_form.lstFehlerIndex());
    m_btnRueck->setEnabled(m_form.btnRueckEnabled());
    m_btnKal->setEnabled(m_form.btnKalEnabled());
    m_btnSeite->setEnabled(m_form.btnSeiteEnabled());
    // While the form has no coordinates, the labels keep the captions from build() or the last
    // position shown. The X text decides for both.
    if (!m_form.lblKoordX().isEmpty()) {
        m_lblKoordX->setText(m_form.lblKoordX());
        m_lblKoordY->setText(m_form.lblKoordY());
    }
    for (int f = 0; f < frmPlatine::KalFieldCount; ++f)
        if (m_kal[size_t(f)]->text() != m_form.kalText(frmPlatine::KalField(f)))
            m_kal[size_t(f)]->setText(m_form.kalText(frmPlatine::KalField(f)));
    m_txtBildX->setText(m_form.txtBildX());
    m_txtBildY->setText(m_form.txtBildY());
    m_chkAll->setChecked(m_form.chkAll());
    // The views hold no copy of the form's data, so a change shows only once they are asked to
    // repaint.
    m_picVoll->update();
    m_picDetail->update();
    m_syncing = false;
}

bool PlatineDialog::eventFilter(QObject* watched, QEvent* e)
{
    // Any character typed into the defect list takes back the selected entry.
    if (watched == m_lstFehler && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Keys without text, such as the arrows, still move through the list. Return, Enter and
        // Escape do carry text and are excepted by name, so that they reach the dialog's default
        // button and reject().
        if (!key->text().isEmpty() && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape) {
            m_form.btnRueck();
            // Consumes the key, so the list does not also use it for its search by typed letters.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void PlatineDialog::reject()
{
    // Both the cancel button and Escape arrive here, so the form learns of either before the
    // dialog closes.
    m_form.btnCancel();
    QDialog::reject();
}

void PlatineDialog::closeEvent(QCloseEvent* e)
{
    // QDialog's own handler would call reject() and thereby btnCancel. Going straight to done()
    // reports the window's close box to the form as closeBox instead, with the same Rejected
    // result.
    m_form.closeBox();
    e->accept();
    QDialog::done(QDialog::Rejected);
}

void installPlatineDialog()
{
    frmPlatine::setModalShower([](frmPlatine& form) {
        PlatineDialog dialog(form, QApplication::activeWindow());
        // Blocks until the dialog is closed. The dialog then leaves scope, and its destructor
        // takes the callbacks off the form before the caller continues.
        dialog.exec();
    });
}

}  // namespace zarp::mask::defects
