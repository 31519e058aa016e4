/*
 * Puts a one-line QLineEdit inside a widget that itself only draws the border and holds the scale.
 * Text, font, colours and selection are read from and written to the inner box; settings it has no
 * counterpart for are stored on it as dynamic properties. The event filter watches the box's keys
 * and focus to start and end the key routing of modHook. placeBox() derives the box's geometry and
 * the scale's size, so it has to run after each change of size or border.
 */
#include "reportlib/foundation/ui/CtrlTextbox.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QVariant>

#include <algorithm>

namespace zarp::foundation {

namespace {

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the lower 24 are
// ignored, and the result is opaque.
QColor qColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t rgbOf(const QColor& q) { return q.red() | q.green() << 8 | q.blue() << 16; }

// Breaks at line feeds and drops carriage returns, so "a\r\nb" is two lines. An empty text still
// gives one empty line.
QStringList linesOf(const QString& s)
{
    QStringList lines = s.split(u'\n');
    for (QString& line : lines)
        line.remove(u'\r');
    return lines;
}

}  // namespace

CtrlTextbox::CtrlTextbox(QWidget* parent) : QWidget(parent), m_box(new QLineEdit(this))
{
    m_box->setObjectName(QStringLiteral("TextBox1"));
    m_box->setFrame(false);
    m_box->installEventFilter(this);
    // Focus given to the control goes to the box, where the filter can see it leave.
    setFocusProxy(m_box);
    // The qualified name matters: CtrlTextbox::font() hides the base method and returns the box's
    // font. The box inherits Arial until it is given a font of its own.
    QFont f = QWidget::font();
    f.setFamily(QStringLiteral("Arial"));
    QWidget::setFont(f);
    static int32_t lastHdc = 0;
    m_hdc = ++lastHdc;
    placeBox();
    // Comes last, when hookWidget() already has a box to return.
    modHook::AddHookControl(this);
}

// The box is deleted later, by the base destructor, so hookWidget() is still valid during this
// call.
CtrlTextbox::~CtrlTextbox() { modHook::RemoveHookControl(this); }

QWidget* CtrlTextbox::hookWidget() const { return m_box; }

void CtrlTextbox::InsertHookChar(const QString& text, int32_t) { m_box->insert(text); }

bool CtrlTextbox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box) {
        if (event->type() == QEvent::KeyPress)
            modHook::SetHookFocus(this);
        else if (event->type() == QEvent::FocusOut)
            modHook::ClearHookFocus(this);
    }
    // The base filter returns false, so the box still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

void CtrlTextbox::hideEvent(QHideEvent* event)
{
    modHook::ClearHookFocus(this);
    QWidget::hideEvent(event);
}

void CtrlTextbox::placeBox()
{
    // With a border the box gives up one pixel on each side for the frame: a 100 x 20 control
    // holds a 98 x 18 box at (1, 1). The scale is told the full outer size either way.
    const int f = m_borderStyle ? 1 : 0;
    m_box->setGeometry(rect().adjusted(f, f, -f, -f));
    m_scale.setInnerSizePixels(width(), height());
}

void CtrlTextbox::resizeEvent(QResizeEvent*) { placeBox(); }

void CtrlTextbox::paintEvent(QPaintEvent*)
{
    if (m_borderStyle == 0)
        return;
    QPainter p(this);
    p.setPen(palette().color(m_appearance ? QPalette::Dark : QPalette::WindowText));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence one less
    // each way.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CtrlTextbox::setBorderStyle(int16_t n)
{
    m_borderStyle = n;
    placeBox();
    update();
}

// A property that was never set reads as false here and as 0 in number(). A name must not match
// one of QLineEdit's own properties, or that one would be changed.
bool CtrlTextbox::flag(const char* name) const { return m_box->property(name).toBool(); }
void CtrlTextbox::setFlag(const char* name, bool b) { m_box->setProperty(name, b); }
int32_t CtrlTextbox::number(const char* name) const { return m_box->property(name).toInt(); }
void CtrlTextbox::setNumber(const char* name, int32_t n) { m_box->setProperty(name, n); }

bool CtrlTextbox::FontBold() const { return m_box->font().bold(); }

void CtrlTextbox::setFontBold(bool b)
{
    QFont f = m_box->font();
    f.setBold(b);
    m_box->setFont(f);
}

QFont CtrlTextbox::font() const { return m_box->font(); }
void CtrlTextbox::setFontValue(const QFont& f) { m_box->setFont(f); }
bool CtrlTextbox::FontUnderline() const { return m_box->font().underline(); }

// With a selection the cursor may stand at its end, and without one selectionStart() is -1, so
// each case needs its own source.
int32_t CtrlTextbox::SelStart() const { return m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition(); }
// Moving the cursor drops the selection, so the start has to be set before the length.
void CtrlTextbox::setSelStart(int32_t n) { m_box->setCursorPosition(n); }
int32_t CtrlTextbox::SelLength() const { return int32_t(m_box->selectedText().size()); }
// Keeps the current start: start 2 and length 3 in "abcdef" select "cde".
void CtrlTextbox::setSelLength(int32_t n) { m_box->setSelection(SelStart(), n); }
QString CtrlTextbox::SelText() const { return m_box->selectedText(); }
void CtrlTextbox::setSelText(const QString& s) { m_box->insert(s); }

int32_t CtrlTextbox::BackColor() const { return rgbOf(m_box->palette().color(QPalette::Base)); }

void CtrlTextbox::setBackColor(int32_t c)
{
    QPalette pal = m_box->palette();
    QColor base = qColor(c);
    // qColor() is opaque; keeping the old alpha leaves a transparent box transparent.
    base.setAlpha(pal.color(QPalette::Base).alpha());
    pal.setColor(QPalette::Base, base);
    m_box->setPalette(pal);
}

int32_t CtrlTextbox::ForeColor() const { return rgbOf(m_box->palette().color(QPalette::Text)); }

void CtrlTextbox::setForeColor(int32_t c)
{
    QPalette pal = m_box->palette();
    pal.setColor(QPalette::Text, qColor(c));
    m_box->setPalette(pal);
}

// A transparent box lets the control's background show through.
int32_t CtrlTextbox::BackStyle() const { return m_box->palette().color(QPalette::Base).alpha() ? 1 : 0; }

void CtrlTextbox::setBackStyle(int32_t n)
{
    QPalette pal = m_box->palette();
    QColor base = pal.color(QPalette::Base);
    // Only the alpha changes, so the colour survives a switch to transparent and back, and
    // BackColor() reports it meanwhile.
    base.setAlpha(n == 0 ? 0 : 255);
    pal.setColor(QPalette::Base, base);
    m_box->setPalette(pal);
}

QString CtrlTextbox::ToolTipText() const { return m_box->toolTip(); }
void CtrlTextbox::setToolTipText(const QString& s) { m_box->setToolTip(s); }

int32_t CtrlTextbox::TextAlign() const
{
    const Qt::Alignment a = m_box->alignment();
    return a & Qt::AlignHCenter ? 2 : a & Qt::AlignRight ? 3 : 1;
}

void CtrlTextbox::setTextAlign(int32_t a)
{
    // Values other than 2 and 3 mean left. The vertical part is added because setAlignment()
    // replaces both directions.
    const Qt::Alignment h = a == 2 ? Qt::AlignHCenter : a == 3 ? Qt::AlignRight : Qt::AlignLeft;
    m_box->setAlignment(h | Qt::AlignVCenter);
}

QString CtrlTextbox::Text() const { return m_box->text(); }
void CtrlTextbox::setText(const QString& s) { m_box->setText(s); }

float CtrlTextbox::TextWidth(const QString& s) const
{
    const QFontMetricsF fm(m_box->font());
    qreal widest = 0;
    // The widest line counts, measured in pixels and then converted to the current scale mode.
    for (const QString& line : linesOf(s))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return float(m_scale.ScaleX(widest, platform::ControlScale::Pixels, m_scale.ScaleMode()));
}

float CtrlTextbox::TextHeight(const QString& s) const
{
    const QFontMetricsF fm(m_box->font());
    // One font height per line, so "a\nb" is twice as high as "a" and an empty text is one line
    // high.
    return float(m_scale.ScaleY(fm.height() * linesOf(s).size(), platform::ControlScale::Pixels, m_scale.ScaleMode()));
}

float CtrlTextbox::ScaleX(float width, int16_t fromScale, int16_t toScale) const { return float(m_scale.ScaleX(width, fromScale, toScale)); }
float CtrlTextbox::ScaleY(float height, int16_t fromScale, int16_t toScale) const { return float(m_scale.ScaleY(height, fromScale, toScale)); }

void CtrlTextbox::Paste() { m_box->paste(); }
void CtrlTextbox::Cut() { m_box->cut(); }
void CtrlTextbox::Copy() { m_box->copy(); }

QString CtrlTextbox::PasswordChar() const { return m_box->property("PasswordChar").toString(); }

void CtrlTextbox::setPasswordChar(const QString& c)
{
    // Only the first character counts; an empty text ends the masking. The style sheet wants the
    // character's code, so "*" is passed as 42.
    const QString ch = c.left(1);
    m_box->setProperty("PasswordChar", ch);
    m_box->setEchoMode(ch.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    if (!ch.isEmpty())
        m_box->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(ch.at(0).unicode()));
}

void CtrlTextbox::setMousePointer(int32_t n)
{
    // The number is kept as given, even where no cursor matches it. 99 without a picture falls
    // through to the arrow.
    setNumber("MousePointer", n);
    if (n == 0)
        m_box->unsetCursor();
    else if (n == 99 && !MouseIcon().isNull())
        m_box->setCursor(QCursor(MouseIcon()));
    else
        m_box->setCursor(n == 11 ? Qt::WaitCursor : n == 3 ? Qt::IBeamCursor : Qt::ArrowCursor);
}

QPixmap CtrlTextbox::MouseIcon() const { return m_box->property("MouseIcon").value<QPixmap>(); }

void CtrlTextbox::setMouseIcon(const QPixmap& p)
{
    m_box->setProperty("MouseIcon", p);
    // Applies the pointer again, so a 99 that was set before its picture takes effect now.
    setMousePointer(MousePointer());
}

// The edit box counts 32767 as "no limit".
int32_t CtrlTextbox::MaxLength() const { return m_box->maxLength() == 32767 ? 0 : m_box->maxLength(); }
// Zero and negative values lift the limit and read back as 0.
void CtrlTextbox::setMaxLength(int32_t n) { m_box->setMaxLength(n > 0 ? n : 32767); }
bool CtrlTextbox::Locked() const { return m_box->isReadOnly(); }
void CtrlTextbox::setLocked(bool b) { m_box->setReadOnly(b); }

}  // namespace zarp::foundation
