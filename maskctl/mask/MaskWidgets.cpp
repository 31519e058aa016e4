#include "maskctl/mask/MaskWidgets.h"

#include "maskctl/grid/MaskGridView.h"
#include "maskctl/input/FieldDrag.h"
#include "maskctl/input/Toolbar2View.h"
#include "maskctl/mask/CtrlTextbox.h"
#include "maskctl/mask/dialogs/QtMaskDialogs.h"
#include "maskctl/mask/Menue.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zarp::mask {

namespace {

constexpr double kTwipsPerPixel = 15.0;

/// A text box of the mask: the Unicode text box (single line or memo),
/// made when its page is first shown; text and length given before that
/// are kept and handed over then.
class TextBoxControl : public WidgetControl {
public:
    TextBoxControl() : WidgetControl(QStringLiteral("CtrlTextbox"), [](QWidget* parent) -> QWidget* { return new CtrlTextbox(parent); }) {}
    bool setText(const QString& s) override { return keep(m_text, s); }
    bool setMultiLine(bool b) override { return keep(m_multiLine, b); }
    bool setWordWrap(bool b) override { return keep(m_wordWrap, b); }
    bool setKeepAlive(bool b) override { return keep(m_keepAlive, b); }
    std::optional<QString> text() const override
    {
        if (auto* box = qobject_cast<CtrlTextbox*>(m_widget.data()))
            return box->Text();
        return m_text;
    }
    bool setMaxLength(int32_t n) override { return keep(m_maxLength, n); }
    bool setFocus1() override { return setFocus(); }
    void resetOwn(QWidget& w) override
    {
        if (auto* box = qobject_cast<CtrlTextbox*>(&w))
            box->resetToNew();
    }
    QFont newFont() const override { return qtFont(MaskFont{}); }
    std::optional<int32_t> caretPosition() const override
    {
        if (auto* box = qobject_cast<CtrlTextbox*>(m_widget.data()))
            return box->SelStart();
        return std::nullopt;
    }
    bool setCaretPosition(int32_t n) override
    {
        auto* box = qobject_cast<CtrlTextbox*>(m_widget.data());
        if (box)
            box->setSelStart(n);
        return box != nullptr;
    }
    bool insertAtCaret(const QString& s) override
    {
        auto* box = qobject_cast<CtrlTextbox*>(m_widget.data());
        if (box)
            box->setSelText(s);
        return box != nullptr;
    }
    // The box paints its own colours (the focus colour, locked fields).
    bool setBackColor(int32_t c) override
    {
        m_boxBack = c;
        if (auto* box = qobject_cast<CtrlTextbox*>(m_widget.data()))
            box->setBackColor(c);
        return true;
    }
    bool setForeColor(int32_t c) override
    {
        m_boxFore = c;
        if (auto* box = qobject_cast<CtrlTextbox*>(m_widget.data()))
            box->setForeColor(c);
        return true;
    }

protected:
    void applyOwn() override
    {
        if (auto* box = qobject_cast<CtrlTextbox*>(m_widget.data())) {
            box->setMultiLine(m_multiLine);
            box->setWordWrap(m_wordWrap);
            box->setKeepAlive(m_keepAlive);
            box->setMaxLength(m_maxLength);
            if (m_boxBack)
                box->setBackColor(*m_boxBack);
            if (m_boxFore)
                box->setForeColor(*m_boxFore);
            if (box->Text() != m_text)
                box->setText(m_text);
        }
    }

private:
    QString m_text;
    int32_t m_maxLength = 0;
    bool m_multiLine = false, m_wordWrap = false, m_keepAlive = false;
    std::optional<int32_t> m_boxBack, m_boxFore;
};

class LabelControl : public WidgetControl {
public:
    LabelControl()
        : WidgetControl(QStringLiteral("Label"), [](QWidget* parent) -> QWidget* {
              auto* l = new QLabel(parent);
              l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
              return l;
          })
    {
    }
    bool setCaption(const QString& s) override { return keep(m_caption, s); }

protected:
    void applyOwn() override
    {
        if (auto* l = qobject_cast<QLabel*>(m_widget.data()))
            l->setText(m_caption);
    }

private:
    QString m_caption;
};

/// The yes-no box: a framed box showing the mark of a set value.
class PictureControl : public WidgetControl {
public:
    PictureControl()
        : WidgetControl(QStringLiteral("PictureBox"), [](QWidget* parent) -> QWidget* {
              auto* l = new QLabel(parent);
              l->setFrameShape(QFrame::Box);
              l->setAlignment(Qt::AlignCenter);
              l->setAutoFillBackground(true);
              l->setFocusPolicy(Qt::StrongFocus);
              return l;
          })
    {
    }
    bool setPicture(const MaskPicture& p) override { return keep(m_picture, p); }

protected:
    void applyOwn() override
    {
        if (auto* l = qobject_cast<QLabel*>(m_widget.data()))
            l->setPixmap(m_picture ? pixmapOf(*m_picture) : QPixmap());
    }
    /// The picture as a label shows it, converted once while it stays in
    /// the cache: every yes-no box of a mask shows the one mark, and each
    /// report loaded sets it on them again.
    static QPixmap pixmapOf(const QImage& image)
    {
        const QString key = QStringLiteral("zarp-mask-picture-") + QString::number(image.cacheKey());
        QPixmap pixmap;
        if (!QPixmapCache::find(key, &pixmap)) {
            pixmap = QPixmap::fromImage(image);
            QPixmapCache::insert(key, pixmap);
        }
        return pixmap;
    }

private:
    MaskPicture m_picture;
};

class ButtonControl : public WidgetControl {
public:
    explicit ButtonControl(QString caption)
        : WidgetControl(QStringLiteral("CommandButton"), [](QWidget* parent) -> QWidget* {
              auto* b = new QPushButton(parent);
              b->setFocusPolicy(Qt::NoFocus);
              return b;
          }),
          m_caption(std::move(caption))
    {
    }
    bool setCaption(const QString& s) override { return keep(m_caption, s); }

protected:
    void applyOwn() override
    {
        if (auto* b = qobject_cast<QPushButton*>(m_widget.data()))
            b->setText(m_caption);
    }
    void resetOwn(QWidget& w) override
    {
        if (auto* b = qobject_cast<QPushButton*>(&w))
            b->setDown(false);
    }

private:
    QString m_caption;
};

/// A separator line, a vertical line or a picture strip; it asks the mask
/// what to draw on every paint.
class StrichWidget : public QWidget {
public:
    StrichWidget(MaskBuilder& mask, int16_t index, QWidget* parent) : QWidget(parent), m_mask(mask), m_index(index) {}
    MaskPicture picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (picture) {
            p.drawImage(rect(), *picture);
            return;
        }
        const auto what = m_mask.PaintStrich(m_index);
        if (!what)
            return;
        const QColor dark = maskColor(int32_t(0x80000003));  // inactive caption
        const QColor light(Qt::white);
        if (what->kind == HxModes::Strich) {
            const int w = width(), c = height() / 2;
            auto etched = [&](int from, int to) {
                p.setPen(dark);
                p.drawLine(from, c, to, c);
                p.setPen(light);
                p.drawLine(from, c + 1, to, c + 1);
            };
            if (what->caption.isEmpty()) {
                etched(0, w);
                return;
            }
            QFont f = font();
            f.setBold(false);
            p.setFont(f);
            const QString text = QStringLiteral("  ") + what->caption + QStringLiteral("  ");
            const int tw = p.fontMetrics().horizontalAdvance(text);
            const int l = w / 2 - tw / 2;
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(QRect(l, 0, tw, height()), Qt::AlignCenter, text);
            etched(0, l);
            etched(l + tw, w);
        } else if (what->kind == HxModes::Strich2) {
            const int b = width() / 2;
            p.setPen(dark);
            p.drawLine(b, 0, b, height());
            p.setPen(light);
            p.drawLine(b + 1, 0, b + 1, height());
        }
    }

private:
    MaskBuilder& m_mask;
    int16_t m_index;
};

class StrichControl : public WidgetControl {
public:
    StrichControl(MaskBuilder& mask, int16_t index)
        : WidgetControl(QStringLiteral("PictureBox"), [&mask, index](QWidget* parent) -> QWidget* { return new StrichWidget(mask, index, parent); })
    {
    }
    bool setPicture(const MaskPicture& p) override { return keep(m_picture, p); }
    bool setTag(const QString& s) override
    {
        WidgetControl::setTag(s);
        if (m_widget)
            m_widget->update();
        return true;
    }

protected:
    void applyOwn() override
    {
        if (auto* w = dynamic_cast<StrichWidget*>(m_widget.data())) {
            w->picture = m_picture;
            w->update();
        }
    }

private:
    MaskPicture m_picture;
};

/// Key codes of the focus keys, as the field logic numbers them.
}  // namespace

int twipsToPixels(int32_t twips) { return int(std::lround(twips / kTwipsPerPixel)); }

QColor maskColor(int32_t colour)
{
    if (uint32_t(colour) & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (colour & 0xFF) {
        case 0x00:
            return QColor(200, 200, 200);  // scroll bar
        case 0x03:
            return QColor(160, 160, 160);  // inactive caption
        case 0x05:
            return pal.color(QPalette::Base);
        case 0x08:
            return pal.color(QPalette::Text);
        case 0x0D:
            return pal.color(QPalette::Highlight);
        case 0x0E:
            return pal.color(QPalette::HighlightedText);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// --- WidgetControl ---------------------------------------------------------------

WidgetControl::WidgetControl(QString type, Factory factory) : m_type(std::move(type)), m_factory(std::move(factory)) {}

WidgetControl::~WidgetControl() { delete m_widget.data(); }

QWidget* WidgetControl::widget()
{
    if (m_widget || (!m_factory && !m_spare.widget))
        return m_widget;
    QWidget* parent = m_container >= 0 && pageFrame ? pageFrame(m_container) : holder;
    // What a widget taken again shows already and need not be given again.
    std::optional<Look> shows;
    if (m_spare.widget) {
        m_widget = m_spare.widget.release();
        shows = m_spare.shows;
        if (m_widget->parentWidget() != parent)
            m_widget->setParent(parent);
        // What a new widget has before its control's values go on it: the
        // font and colours its kind starts with, where this control does not
        // set them, and its first move and resize still to come.
        if (!m_fontSet && shows->fontSet) {
            m_widget->setFont(newFont());
            shows->fontSet = false;
        }
        if (!(m_fore && m_back) && (shows->fore || shows->back)) {
            m_widget->setPalette(QPalette());
            shows->fore = shows->back = std::nullopt;
        }
        m_widget->setAttribute(Qt::WA_PendingMoveEvent);
        m_widget->setAttribute(Qt::WA_PendingResizeEvent);
        resetOwn(*m_widget);
    } else {
        m_widget = m_factory(parent);
    }
    m_widget->hide();
    if (m_fontSet && !(shows && shows->fontSet && shows->font == m_font))
        m_widget->setFont(qtFont(m_font));
    if (!(shows && shows->fore == m_fore && shows->back == m_back))
        applyPalette();
    applyGeometry();
    m_widget->setEnabled(m_enabled);
    applyOwn();
    if (created)
        created(m_widget);
    m_widget->setVisible(m_visible);
    return m_widget;
}

WidgetControl::Spare WidgetControl::releaseWidget()
{
    if (!m_widget)
        return std::exchange(m_spare, {});
    Spare taken{std::unique_ptr<QWidget>(m_widget.data()), {m_fontSet, m_font, m_fore, m_back}};
    m_widget = nullptr;
    return taken;
}

void WidgetControl::applyGeometry()
{
    if (m_widget)
        m_widget->setGeometry(twipsToPixels(m_left), twipsToPixels(m_top), std::max(twipsToPixels(m_width), 1), std::max(twipsToPixels(m_height), 1));
}

bool WidgetControl::setLeft(int32_t v) { return m_left = v, applyGeometry(), true; }
bool WidgetControl::setTop(int32_t v) { return m_top = v, applyGeometry(), true; }
bool WidgetControl::setWidth(int32_t v) { return m_width = v, applyGeometry(), true; }
bool WidgetControl::setHeight(int32_t v) { return m_height = v, applyGeometry(), true; }

bool WidgetControl::setFont(const MaskFont& f)
{
    // A field is placed more than once while a mask is built: a font or
    // colour it already shows is not put on the widget again.
    if (m_fontSet && m_font == f)
        return true;
    m_font = f;
    m_fontSet = true;
    if (m_widget)
        m_widget->setFont(qtFont(f));
    return true;
}

void WidgetControl::applyPalette()
{
    if (!m_widget || (!m_fore && !m_back))
        return;
    QPalette pal = m_widget->palette();
    if (m_fore) {
        pal.setColor(QPalette::WindowText, maskColor(*m_fore));
        pal.setColor(QPalette::Text, maskColor(*m_fore));
        pal.setColor(QPalette::ButtonText, maskColor(*m_fore));
    }
    if (m_back) {
        pal.setColor(QPalette::Window, maskColor(*m_back));
        pal.setColor(QPalette::Base, maskColor(*m_back));
        pal.setColor(QPalette::Button, maskColor(*m_back));
    }
    m_widget->setPalette(pal);
}

bool WidgetControl::setForeColor(int32_t c)
{
    if (m_fore != c) {
        m_fore = c;
        applyPalette();
    }
    return true;
}

bool WidgetControl::setBackColor(int32_t c)
{
    if (m_back != c) {
        m_back = c;
        applyPalette();
    }
    return true;
}

bool WidgetControl::setEnabled(bool b)
{
    m_enabled = b;
    if (m_widget)
        m_widget->setEnabled(b);
    return true;
}

bool WidgetControl::widgetNowOrLater()
{
    if (m_widget || !later || !later->placing)
        return widget() != nullptr;
    if (std::find(later->controls.begin(), later->controls.end(), this) == later->controls.end())
        later->controls.push_back(this);
    return false;
}

bool WidgetControl::setVisible(bool b)
{
    m_visible = b;
    if (b)
        widgetNowOrLater();
    if (m_widget)
        m_widget->setVisible(b);
    return true;
}

bool WidgetControl::setContainer(int16_t page)
{
    if (!pageFrame)
        return false;
    QWidget* frame = pageFrame(page);
    if (!frame)
        return false;
    m_container = page;
    if (!widgetNowOrLater())
        return true;  // made on the frame of its page
    QWidget* w = m_widget;
    if (w && w->parentWidget() != frame) {
        w->setParent(frame);
        applyGeometry();
        w->setVisible(m_visible);
    }
    return true;
}

bool WidgetControl::setFocus()
{
    QWidget* w = widget();
    if (!w)
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

// --- MaskWidget ------------------------------------------------------------------

MaskWidget::MaskWidget(Menue& menue, QWidget* parent) : QWidget(parent), m_menue(menue)
{
    setFont(qtFont(MaskFont{}));
    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(true);
    m_tabs->hide();
    m_tabs->installEventFilter(this);
    m_page = new QWidget(this);
    m_page->hide();
    m_page->installEventFilter(this);
    m_hor = new QScrollBar(Qt::Horizontal, this);
    m_vert = new QScrollBar(Qt::Vertical, this);
    m_hor->hide();
    m_vert->hide();
    m_hor->setSingleStep(150);
    m_vert->setSingleStep(150);
    m_hor->setPageStep(1500);
    m_vert->setPageStep(1500);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_syncing && index >= 0)
            m_menue.mask().tabSelected(int16_t(index + 1));
    });
    connect(m_hor, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_menue.mask().scrHor_Change(v);
    });
    connect(m_vert, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing)
            m_menue.mask().scrVert_Change(v);
    });
    // A text box hands its focus to its inner box and back: the field's
    // GotFocus and LostFocus follow the focus into and out of the whole box.
    // A message box or dialog over the mask, or another program, holds the
    // focus only for a while: the field keeps it, so that a message shown
    // while leaving a field is not shown again when it takes the focus, and
    // the return to the field raises nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if ((now ? now->window() : QApplication::activeWindow()) != window())
            return;
        followFieldFocus(boxHolding(now));
    });
    // Fields dragged with Ctrl: a drop on the page area saves; every other
    // target hands its drop to the tab strip's drop handling, which takes
    // no action.
    m_drag = new FieldDrag(this);
    m_drag->setDropHandler([this](QWidget*, QWidget* target, QPoint) {
        if (target && target == m_page)
            m_menue.mask().saveGesture();
    });
    m_toolbar = new Toolbar2View(menue.input(), this);
    m_toolbar->installEventFilter(this);
    m_dialogs = std::make_unique<QtMaskDialogs>(this, m_menue.prompter());
    m_menue.input().setDialogs(m_dialogs.get());
    m_menue.mask().setSurface(this);
}

void MaskWidget::followFieldFocus(CtrlTextbox* to)
{
    QWidget* from = m_fieldFocus;
    if (from == to)
        return;
    // Only a box the user leaves is checked. One on its way out (unloaded,
    // or past its own destructor while its page goes) is forgotten. One the
    // host disabled while it takes the data lost the focus only for a while:
    // it keeps it, as under a message box, until another field takes it.
    auto* fromBox = qobject_cast<CtrlTextbox*>(from);
    if (!to && fromBox && m_fieldOf.count(fromBox) && !fromBox->isEnabled())
        return;
    FieldInput& in = m_menue.input();
    m_fieldFocus = nullptr;
    if (fromBox && m_fieldOf.count(fromBox)) {
        const int16_t k = m_fieldOf.at(fromBox);
        m_memoBoxes.contains(fromBox) ? in.MemoLostFocus(k) : in.EingabeLostFocus(k);
    }
    // Leaving the field gave some field the focus again (a wrong date goes
    // back to its field): that move has raised its own events.
    if (m_fieldFocus)
        return;
    m_fieldFocus = to;
    if (to) {
        const int16_t k = m_fieldOf.at(to);
        m_memoBoxes.contains(to) ? in.MemoGotFocus(k) : in.EingabeGotFocus(k);
    }
}

CtrlTextbox* MaskWidget::boxHolding(QWidget* w) const
{
    for (; w && w != this; w = w->parentWidget())
        if (auto* box = qobject_cast<CtrlTextbox*>(w))
            return m_fieldOf.count(box) ? box : nullptr;
    return nullptr;
}

MaskWidget::~MaskWidget()
{
    disconnect(qApp, nullptr, this, nullptr);
    // The mask lets go of its controls before they go.
    m_menue.ClearMask();
    m_menue.mask().setSurface(nullptr);
    m_menue.input().setDialogs(nullptr);
    m_controls.clear();
}

QWidget* MaskWidget::pageFrame(int16_t page)
{
    if (page < 0 || page > 200)
        return nullptr;
    auto& f = m_frames[page];
    if (!f) {
        f = new QWidget(m_page);
        f->setAutoFillBackground(true);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Window, maskColor(m_menue.mask().look().frameBackColor[size_t(page)]));
        f->setPalette(pal);
        f->installEventFilter(this);
        f->hide();
    }
    return f;
}

std::unique_ptr<WidgetControl> MaskWidget::makeTextBox(MaskArray, QWidget*)
{
    return std::make_unique<TextBoxControl>();
}

std::unique_ptr<WidgetControl> MaskWidget::makeGrid(int16_t index, QWidget*)
{
    return std::make_unique<WidgetControl>(QStringLiteral("MSHFlexGrid"), [this, index](QWidget* parent) -> QWidget* {
        return createMaskGridView(m_menue, index, parent);
    });
}

std::unique_ptr<WidgetControl> MaskWidget::make(MaskArray array, int16_t index, QWidget* parent)
{
    switch (array) {
    case MaskArray::txtEingabeU:
    case MaskArray::txtMemo:
    case MaskArray::txtDisplay:
        return makeTextBox(array, parent);
    case MaskArray::lblLabel:
    case MaskArray::lblDisplay:
        return std::make_unique<LabelControl>();
    case MaskArray::picBox:
        return std::make_unique<PictureControl>();
    case MaskArray::btnKata:
        return std::make_unique<ButtonControl>(QStringLiteral("…"));
    case MaskArray::btnKalender:
        return std::make_unique<ButtonControl>(QStringLiteral("▾"));
    case MaskArray::btnComm:
        return std::make_unique<ButtonControl>(QString());
    case MaskArray::grdScroll:
        return makeGrid(index, parent);
    case MaskArray::picStrich:
        return std::make_unique<StrichControl>(m_menue.mask(), index);
    }
    return nullptr;
}

MaskControl* MaskWidget::load(MaskArray array, int16_t index)
{
    auto c = make(array, index, m_page);
    if (!c)
        return nullptr;
    c->pageFrame = [this](int16_t page) { return pageFrame(page); };
    // Loaded elements start with their template's size (twips).
    const int32_t templateHeight = array == MaskArray::picStrich ? 240 : array == MaskArray::grdScroll ? 1500 : array == MaskArray::picBox ? 200 : 285;
    c->setHeight(templateHeight);
    c->holder = m_page;
    c->later = &m_madeLater;
    // The field buttons: catalog, calendar and command buttons.
    if (array == MaskArray::btnKata || array == MaskArray::btnKalender || array == MaskArray::btnComm)
        c->created = [this, array, index](QWidget* w) {
            if (auto* b = qobject_cast<QPushButton*>(w))
                connect(b, &QPushButton::clicked, this, [this, array, index] {
                    FieldInput& in = m_menue.input();
                    array == MaskArray::btnKata ? in.btnKata_Click(index) : array == MaskArray::btnKalender ? in.btnKalender_Click(index) : in.btnComm_Click(index);
                });
        };
    if (array == MaskArray::txtDisplay)
        c->created = [this, index](QWidget* w) {
            if (auto* box = qobject_cast<CtrlTextbox*>(w))
                connect(box, &CtrlTextbox::MouseDown, this, [this, index, box](int16_t&, int16_t& shift, float& x, float& y) {
                    m_menue.input().DisplayMouseDown(index, shift, x, y);
                    if (FieldInput::startsDrag(shift))
                        m_drag->begin(box, QPoint(int(x), int(y)));
                });
        };
    if (array == MaskArray::txtEingabeU || array == MaskArray::txtMemo || array == MaskArray::picBox)
        c->created = [this, array, index](QWidget* w) {
            w->installEventFilter(this);
            m_fieldOf[w] = index;
            if (array == MaskArray::picBox) {
                if (!m_yesNoCursor)
                    m_yesNoCursor = yesNoBoxCursor();
                w->setCursor(*m_yesNoCursor);
            }
            // The text box edits in an inner box: its keys, characters and
            // changes arrive as its events and go to the field input.
            if (auto* box = qobject_cast<CtrlTextbox*>(w)) {
                const bool memo = array == MaskArray::txtMemo;
                if (memo)
                    m_memoBoxes.insert(box);
                connect(box, &CtrlTextbox::KeyDown, this, [this, index, memo](int16_t& keyCode, int16_t& shift) {
                    FieldInput& in = m_menue.input();
                    memo ? in.MemoKeyDown(index, keyCode, shift) : in.EingabeKeyDown(index, keyCode, shift);
                    // Tab never moves the focus on its own.
                    if (keyCode == 9)
                        keyCode = 0;
                });
                if (!memo)
                    connect(box, &CtrlTextbox::KeyPress, this, [this, index](int16_t& keyAscii) { m_menue.input().EingabeKeyFilter(index, keyAscii); });
                connect(box, &CtrlTextbox::Change, this, [this, index, memo] {
                    memo ? m_menue.input().MemoChange(index) : m_menue.input().EingabeChange(index);
                });
                connect(box, &CtrlTextbox::MouseDown, this, [this, index, box](int16_t&, int16_t& shift, float& x, float& y) {
                    m_menue.input().EingabeMouseDown(index, shift, x, y);
                    if (FieldInput::startsDrag(shift))
                        m_drag->begin(box, QPoint(int(x), int(y)));
                });
            }
        };
    if (m_reuse)
        if (const auto p = m_parked.find({array, index}); p != m_parked.end()) {
            c->takeSpare(std::move(p->second));
            m_parked.erase(p);
        }
    WidgetControl* raw = c.get();
    m_controls[{array, index}] = std::move(c);
    return raw;
}

void MaskWidget::placing(bool on)
{
    m_madeLater.placing = on;
    if (on)
        return;
    // Made in the order they were asked for, as they would have been at once.
    const std::vector<WidgetControl*> controls = std::exchange(m_madeLater.controls, {});
    for (WidgetControl* c : controls)
        c->widget();
}

void MaskWidget::unload(MaskArray array, int16_t index)
{
    const auto it = m_controls.find({array, index});
    if (it == m_controls.end())
        return;
    std::erase(m_madeLater.controls, it->second.get());
    m_fieldOf.erase(it->second->existingWidget());
    m_memoBoxes.erase(it->second->existingWidget());
    // A grid view holds the state of its grid: it is always made anew.
    if (m_parking && array != MaskArray::grdScroll)
        park(it->first, it->second->releaseWidget());
    m_controls.erase(it);
}

void MaskWidget::park(std::pair<MaskArray, int16_t> key, WidgetControl::Spare spare)
{
    QWidget* w = spare.widget.get();
    if (!w)
        return;
    // As its deletion would: the focus goes nowhere and no field follows it.
    // It stays hidden where it is, so that the next mask takes it in place.
    if (m_fieldFocus == w)
        m_fieldFocus = nullptr;
    m_drag->forget(w);
    if (QWidget* f = QApplication::focusWidget(); f && (f == w || w->isAncestorOf(f)))
        f->clearFocus();
    // Only text boxes and buttons are connected to the mask.
    if (auto* box = qobject_cast<CtrlTextbox*>(w)) {
        box->leaveHook();
        QObject::disconnect(box, nullptr, this, nullptr);
    } else if (qobject_cast<QPushButton*>(w)) {
        QObject::disconnect(w, nullptr, this, nullptr);
    }
    w->removeEventFilter(this);
    w->hide();
    m_parked[key] = std::move(spare);
}

void MaskWidget::reuseParked(bool on)
{
    m_reuse = on;
    if (!on)
        m_parked.clear();
}

WidgetControl* MaskWidget::at(MaskArray array, int16_t index) const
{
    const auto it = m_controls.find({array, index});
    return it == m_controls.end() ? nullptr : it->second.get();
}

void MaskWidget::dropKeptTabs() const
{
    if (!m_tabsKept)
        return;
    m_tabsKept = false;
    const bool syncing = std::exchange(const_cast<MaskWidget*>(this)->m_syncing, true);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(m_tabs->count() - 1);
    const_cast<MaskWidget*>(this)->m_syncing = syncing;
}

void MaskWidget::syncTabs()
{
    const auto& tabs = m_menue.mask().state().tabs;
    // framesChanged hides the bar right after.
    if (tabs.empty() && !m_tabsKept && m_tabs->count() > 0) {
        m_tabsKept = true;
        return;
    }
    // Kept tabs taken again are what new ones are: the first is current.
    const bool taken = std::exchange(m_tabsKept, false);
    while (m_tabs->count() > int(tabs.size()))
        m_tabs->removeTab(m_tabs->count() - 1);
    if (taken && m_tabs->count() > 0)
        m_tabs->setCurrentIndex(0);
    for (size_t t = 0; t < tabs.size(); ++t) {
        if (int(t) >= m_tabs->count())
            m_tabs->addTab(tabs[t].caption);
        else if (m_tabs->tabText(int(t)) != tabs[t].caption)
            m_tabs->setTabText(int(t), tabs[t].caption);
        m_tabs->setTabToolTip(int(t), tabs[t].toolTip);
    }
    const int16_t sel = m_menue.mask().state().selectedTab;
    if (sel >= 1 && sel <= m_tabs->count())
        m_tabs->setCurrentIndex(sel - 1);
}

void MaskWidget::framesChanged(const MaskFrames& fr)
{
    m_syncing = true;
    syncTabs();
    auto px = [](const MaskRect& r) { return QRect(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height)); };
    m_tabs->setGeometry(twipsToPixels(fr.tabStrip.left), twipsToPixels(fr.tabStrip.top), twipsToPixels(fr.tabStrip.width),
                        twipsToPixels(fr.tabHeaderHeight));
    m_tabs->setVisible(fr.tabStripVisible && !m_tabsKept && m_tabs->count() > 0);
    m_page->setGeometry(px(fr.frmPage));
    m_page->setVisible(fr.frmPageVisible);
    for (auto& [page, frame] : m_frames) {
        frame->setGeometry(px(fr.frmSeite[size_t(page)]));
        // The frame in front is the one that shows.
        const bool shows = fr.frmSeiteVisible[size_t(page)] && page == fr.frontPage;
        // A hidden field cannot keep the focus, and the platform would hand
        // it on to the next widget of the window, outside the mask, where
        // the keys typed next would change a value the user does not see:
        // the control itself keeps it.
        if (!shows && frame->isVisible())
            if (const QWidget* f = QApplication::focusWidget(); f && frame->isAncestorOf(f)) {
                m_parkingFocus = true;
                setFocus(Qt::OtherFocusReason);
                m_parkingFocus = false;
            }
        frame->setVisible(shows);
    }
    auto bar = [&](QScrollBar* b, const MaskScrollBar& s) {
        b->setGeometry(px(s.rect));
        b->setRange(0, std::max(s.max, 0));
        b->setValue(s.value);
        b->setVisible(s.visible);
        b->raise();
    };
    bar(m_hor, fr.scrHor);
    bar(m_vert, fr.scrVert);
    m_syncing = false;
}

void MaskWidget::selectTab(int16_t tab)
{
    dropKeptTabs();
    m_syncing = true;
    if (tab >= 1 && tab <= m_tabs->count())
        m_tabs->setCurrentIndex(tab - 1);
    m_syncing = false;
}

void MaskWidget::focusScrollBar(bool) {}

void MaskWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeParts();
}

void MaskWidget::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (!m_parkingFocus)
        m_menue.UserControl_GotFocus();
}

void MaskWidget::keyPressEvent(QKeyEvent* e)
{
    // As a dialog's default button: Return, or Enter of the keypad, alone.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (!enter || mods != Qt::NoModifier || !m_menue.input().state().m_bCmdEnterVisible) {
        QWidget::keyPressEvent(e);
        return;
    }
    GridEditor& grid = m_menue.grid();
    grid.cmdEnter_Click();
    // The grid the cell editor worked on shows its new current cell.
    for (MaskGridView* view : findChildren<MaskGridView*>())
        if (view->index() == grid.GetAktGrid())
            view->syncEditor();
    e->accept();
}

void MaskWidget::placeParts()
{
    MaskFrames& fr = m_menue.mask().frames();
    fr.controlWidth = int32_t(width() * kTwipsPerPixel);
    // The toolbar sits along the bottom; the mask has the rest.
    const int bar = m_toolbar->isVisibleTo(this) ? m_toolbar->sizeHint().height() : 0;
    m_toolbar->setGeometry(0, height() - bar, width(), bar);
    fr.controlHeight = int32_t((height() - bar) * kTwipsPerPixel);
    dropKeptTabs();
    fr.tabHeaderHeight = int32_t(std::max(m_tabs->sizeHint().height(), 20) * kTwipsPerPixel);
    m_menue.UserControl_Resize();
    framesChanged(fr);
}

bool MaskWidget::yieldToHostMenu(const QKeySequence& key)
{
    // A host window's menu bar owns its Alt+letters: a tab caption with the
    // same letter must not take the File menu's key away in the desktop.
    for (QMenuBar* bar : window()->findChildren<QMenuBar*>()) {
        if (bar->window() != window() || !bar->isVisible())
            continue;
        for (QAction* a : bar->actions()) {
            if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == key) {
                bar->setActiveAction(a);
                return true;
            }
        }
    }
    return false;
}

bool MaskWidget::eventFilter(QObject* watched, QEvent* e)
{
    // The toolbar shown or hidden by a tool mode after the widget got its
    // size (each report after the first) takes its place at once.
    if (watched == m_toolbar) {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
            QTimer::singleShot(0, this, [self = QPointer<MaskWidget>(this)] {
                if (self)
                    self->placeParts();
            });
        return false;
    }
    MaskBuilder& mask = m_menue.mask();
    const auto field = m_fieldOf.find(watched);
    if (field != m_fieldOf.end()) {
        // A yes/no box: its keys, clicks and focus go to the field input.
        if (!qobject_cast<CtrlTextbox*>(watched)) {
            FieldInput& in = m_menue.input();
            const int16_t k = field->second;
            switch (e->type()) {
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(e);
                int16_t code = platform::KeyCodes::keyCode(*key);
                int16_t shift = platform::KeyCodes::shiftState(key->modifiers());
                if (key->key() == Qt::Key_Backtab)
                    shift |= 1;
                const int16_t before = code;
                in.picBox_KeyDown(k, code, shift);
                // Tab never moves the focus on its own.
                return before == 9 || (before != 0 && code == 0);
            }
            case QEvent::MouseButtonPress: {
                const auto* mouse = static_cast<QMouseEvent*>(e);
                const int16_t shift = platform::KeyCodes::shiftState(mouse->modifiers());
                const int16_t button = mouse->button() == Qt::RightButton ? 2 : mouse->button() == Qt::MiddleButton ? 4 : 1;
                in.picBox_MouseDown(k, button, shift, float(mouse->position().x()), float(mouse->position().y()));
                // A press that starts a drag is no click.
                if (FieldInput::startsDrag(shift))
                    m_drag->begin(static_cast<QWidget*>(watched), mouse->position().toPoint());
                else
                    in.picBox_Click(k);
                break;
            }
            case QEvent::MouseButtonDblClick:
                in.picBox_DblClick(k);
                return true;
            case QEvent::FocusIn:
                in.picBox_GotFocus(k);
                break;
            case QEvent::FocusOut:
                in.picBox_LostFocus(k);
                break;
            default:
                break;
            }
        }
        if (e->type() == QEvent::FocusIn) {
            // After the handler that moved the focus has finished (a tab
            // click sets the bars back to 0 after focusing the first field).
            QMetaObject::invokeMethod(
                this, [this, n = field->second] { m_menue.mask().ScrollFieldIntoView(n); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (watched == m_tabs) {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            // The tab menu: shorten, restore and store the tab captions.
            QMenu menu(this);
            const auto& entries = mask.texts().mnuTab.entries;
            for (size_t i = 0; i < entries.size(); ++i)
                menu.addAction(entries[i].caption, this, [this, i] { m_menue.mask().mnu_tab_Click(int16_t(i + 1)); });
            menu.exec(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            mask.quitGesture();
            return true;
        }
        if (e->type() == QEvent::Shortcut && yieldToHostMenu(static_cast<QShortcutEvent*>(e)->key()))
            return true;
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
                mask.FocusNextPosi(mask.state().m_nAktSeite, key == Qt::Key_PageUp ? 1 : -1);
                return true;
            }
        }
        return false;
    }
    const bool pageFrameOrArea = watched == m_page || std::any_of(m_frames.begin(), m_frames.end(), [&](const auto& f) { return f.second == watched; });
    if (pageFrameOrArea) {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            mask.quitGesture();
            return true;
        }
        if (e->type() == QEvent::MouseButtonDblClick && watched != m_page) {
            mask.saveGesture();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void installMaskWidget()
{
    Menue::setWidgetFactory([](Menue& menue, QWidget* parent) -> QWidget* { return new MaskWidget(menue, parent); });
}

}  // namespace zarp::mask
