/*
 * Shows a text as a painted placeholder and puts a real editor over it only while the user edits,
 * or for longer when the host keeps it alive. Focus coming in makes a QLineEdit or a
 * QPlainTextEdit, whose events pass through the event filter and go out to the host as the
 * control's own signals. Focus leaving reads the text back into m_sText, drops the editor and
 * leaves the placeholder to paint. Look and behaviour settings are stored in the control and
 * applied again to each editor made. Keys come either from the hook's router or, when no hook is
 * installed, from the event filter. The clipboard helpers at the end stand apart from this.
 */
#include "maskctl/mask/CtrlTextbox.h"

#include "maskctl/mask/MaskHook.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "platform/ui/KeyCodes.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace zarp::mask {

namespace {

// The mask measures in twips on a 96-dpi surface: 15 twips a pixel.
constexpr int kTwipsPerPixel = 15;
// The placeholder starts drawing 2 pixels in from the top left corner.
constexpr int kTextMargin = 2;

/// A colour as the mask stores it: &H00BBGGRR, or &H800000nn for system colour nn.
QColor vbColor(int32_t c, const QPalette& pal)
{
    // The top bit makes the signed value negative, so it is tested unsigned. 0x80000005 has low
    // byte 5 and gives the palette's Base, while 0x000000FF has the bit clear and falls through to
    // the plain split as pure red.
    if (uint32_t(c) & 0x80000000u) {
        switch (c & 0xFF) {
        case 5: return pal.color(QPalette::Base);
        case 6: return pal.color(QPalette::Dark);
        case 8: return pal.color(QPalette::Text);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);
        case 17: return pal.color(QPalette::Disabled, QPalette::Text);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Packs red into the lowest byte, the reverse of vbColor's plain case: red 255, green 128, blue 0
// gives 0x0080FF. The result never has the system colour bit set.
int32_t rgbOf(const QColor& q) { return q.red() | q.green() << 8 | q.blue() << 16; }

Qt::CursorShape cursorOf(int32_t pointer)
{
    // The values 0 and 99 are dealt with in applyProperties before this is called. A 99 arrives
    // here only when there is no icon to show, and then gets the arrow like any unlisted value.
    switch (pointer) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

Qt::Alignment alignmentOf(int32_t textAlign)
{
    switch (textAlign) {
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

QStringList linesOf(const QString& s)
{
    // Splitting keeps empty parts, so an empty string counts as one line and "a\r\n" as two.
    // TextHeight relies on this to give an empty text the height of one line.
    QStringList lines = s.split(u'\n');
    for (QString& line : lines)
        line.remove(u'\r');
    return lines;
}

// F4 opens a box's drop-down.
constexpr int16_t kDropButtonKey = 115;

/// The stand-in device context of a new control: unique per control.
int32_t nextHdc()
{
    // Counting starts at 1. A control set back to new draws a fresh number too, because startAsNew
    // asks for one each time.
    static int32_t lastHdc = 0;
    return ++lastHdc;
}

int16_t buttonOf(Qt::MouseButtons b)
{
    // The values are bits that add up: left and middle held together give 1 + 4 = 5.
    return int16_t((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
}

}  // namespace

CtrlTextbox::CtrlTextbox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer clears the background before painting, so paintEvent must fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    QWidget::setFont(qtFont(MaskFont{}));
    // The wait, in milliseconds, before a held-back text goes into a new box. The timer repeats,
    // so whoever ends the wait has to stop it.
    Timer1.setInterval(20);
    connect(&Timer1, &QTimer::timeout, this, &CtrlTextbox::Timer1_Timer);
    startAsNew();
}

// Sets the stored state back to its starting values, for the constructor and for resetToNew. It
// touches no inner box, so resetToNew must have got rid of the box first.
void CtrlTextbox::startAsNew()
{
    m_sText.clear();
    m_sDeferredText.clear();
    m_tag.clear();
    m_maxLength = 0;
    m_locked = false;
    m_passwordChar.clear();
    m_multiLine = false;
    m_keepAlive = false;
    m_bHasFocus = false;
    m_iDecimalKey = 0;
    m_backColor = int32_t(0x80000005);  // system window background
    m_foreColor = int32_t(0x80000008);  // system window text
    m_font = MaskFont{};
    m_props = BoxProperties{};
    m_appearance = 0;
    m_borderStyle = 1;
    m_scale = platform::ControlScale{};
    m_scale.setScaleMode(platform::ControlScale::Pixels);
    m_hdc = nextHdc();
    // m_hooked records whether the control is on the hook's list. Taking it off before adding it
    // again keeps it from being listed twice when a control is reset.
    if (m_hooked)
        menueHook().RemoveHookControl(this);
    menueHook().AddHookControl(this);
    m_hooked = true;
}

// Makes a used control ready for another use. A plain box is put aside in m_sparePlain, hidden and
// disconnected, for CreateExtControl to take up again; a line edit, or a plain box when a spare is
// already held, is deleted.
void CtrlTextbox::resetToNew()
{
    Timer1.stop();
    if (QWidget* box = innerBox()) {
        auto* plain = m_plain.data();
        // The pointers are cleared before the box is hidden or deleted. Events this sends through
        // the filter then no longer match innerBox(), so they change no state and raise nothing to
        // the host.
        m_line = nullptr;
        m_plain = nullptr;
        if (plain && !m_sparePlain) {
            box->removeEventFilter(this);
            box->disconnect(this);
            box->hide();
            m_sparePlain = plain;
        } else {
            delete box;
        }
    }
    setToolTip(QString());
    unsetLayoutDirection();
    unsetCursor();
    startAsNew();
}

CtrlTextbox::~CtrlTextbox()
{
    if (m_hooked)
        menueHook().RemoveHookControl(this);
}

// Takes the control off the hook while it lives on. Clearing m_hooked stops the destructor from
// removing it a second time, and startAsNew can register it again.
void CtrlTextbox::leaveHook()
{
    Timer1.stop();
    if (m_hooked)
        menueHook().RemoveHookControl(this);
    m_hooked = false;
}

// At most one of the two editors is set at a time; null means that only the placeholder is there.
QWidget* CtrlTextbox::innerBox() const
{
    if (m_line)
        return m_line;
    return m_plain;
}

// --- the inner box -------------------------------------------------------------

QString CtrlTextbox::boxText() const
{
    if (m_line)
        return m_line->text();
    // The host sees line breaks as CR LF, while the document holds a single LF. The three
    // characters "a\nb" in the box read as four, and the maximum length is checked against that
    // longer form.
    if (m_plain)
        return m_plain->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    return m_sText;
}

void CtrlTextbox::setBoxText(const QString& s)
{
    if (m_line) {
        // Both branches make the editor report a change, which runs ExtChange before this returns.
        // Callers that want no Change raised must store the text in m_sText first.
        m_line->setText(s);
    } else if (m_plain) {
        QString plain = s;
        m_plain->setPlainText(plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

// Makes the editor that fits the current settings, gives it the stored look and text, and moves
// the focus to it when the control has it. With a box already there it only clears the hook's
// focus.
void CtrlTextbox::CreateExtControl()
{
    menueHook().ClearHookFocus(this);
    if (hasInnerBox())
        return;
    QWidget* box = nullptr;
    if (wantsPlainBox()) {
        if (m_sparePlain) {
            // Empty and without an undo history, its first move and resize
            // to come, as a new box.
            m_plain = m_sparePlain.data();
            m_sparePlain = nullptr;
            // The spare was disconnected when it was put aside, so emptying it here, before the
            // connect below, does not reach ExtChange and leaves m_sText alone.
            m_plain->setPlainText(QString());
            m_plain->setAttribute(Qt::WA_PendingMoveEvent);
            m_plain->setAttribute(Qt::WA_PendingResizeEvent);
        } else {
            m_plain = new QPlainTextEdit(this);
        }
        m_plain->setFrameShape(QFrame::NoFrame);
        m_plain->setTabChangesFocus(true);
        m_plain->setReadOnly(m_locked);
        connect(m_plain, &QPlainTextEdit::textChanged, this, &CtrlTextbox::ExtChange);
        box = m_plain;
    } else {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setReadOnly(m_locked);
        if (!m_passwordChar.isEmpty()) {
            m_line->setEchoMode(QLineEdit::Password);
            m_line->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(m_passwordChar.at(0).unicode()));
        }
        connect(m_line, &QLineEdit::textChanged, this, &CtrlTextbox::ExtChange);
        box = m_line;
    }
    // The filter and the change signal are in place before the text goes in, so the first text
    // already runs through ExtChange.
    box->installEventFilter(this);
    applyProperties();
    applyLook();
    // With a Czech or German user interface the text goes in only when
    // Timer1's wait is over. A box made again within the wait keeps the text
    // held back: the stored text is the empty box's by then.
    const int32_t language = g_nSprache();
    // During the wait the box is empty and m_sDeferredText holds the text. While the timer runs, a
    // second box must not overwrite that with m_sText, which may have been read from the empty
    // box.
    if (language == 1029 || language == 1031) {
        if (!Timer1.isActive()) {
            Timer1.start();
            m_sDeferredText = m_sText;
        }
    } else if (!m_plain || !m_sText.isEmpty()) {
        // The box's change then finds the stored text equal: no Change.
        setBoxText(m_sText);
    } else {
        // A plain box made or emptied above holds the empty text already,
        // without an undo history: setting it again would only lay the
        // document out anew. Its change is logged all the same.
        traceBoxEvent("Change");
    }
    // The box lies inside the border that the control paints, so the border stays visible around
    // it.
    box->setGeometry(rect().adjusted(frameWidth(), frameWidth(), -frameWidth(), -frameWidth()));
    box->show();
    box->raise();
    if (hasFocus() || m_bHasFocus)
        box->setFocus(Qt::OtherFocusReason);
}

bool CtrlTextbox::wantsPlainBox() const
{
    // Only the single-line editor can mask what it shows: a password box
    // edits there even when it is multi-line.
    return m_multiLine && m_passwordChar.isEmpty();
}

// Forgets the box first and deletes it later: the call can come from the box's own focus-out
// event, which still has to finish on a living object. Callers save boxText() to m_sText
// beforehand, since the box's text is gone from here on. Timer1 keeps running, so a text still
// held back gets restored.
void CtrlTextbox::dropExtControl()
{
    QWidget* box = innerBox();
    if (!box)
        return;
    m_line = nullptr;
    m_plain = nullptr;
    box->removeEventFilter(this);
    box->disconnect(this);
    box->hide();
    box->deleteLater();
    update();
}

void CtrlTextbox::ExtChange()
{
    traceBoxEvent("Change");
    // A text typed or written into the box during the wait is newer than
    // the one held back.
    Timer1.stop();
    const QString t = boxText();
    // Cutting writes the box again, which enters ExtChange a second time with a text that fits.
    // That inner call stores it and raises Change, so the outer one returns at once. With a
    // maximum of 4, "abcde" is stored and reported once, as "abcd".
    if (m_maxLength > 0 && t.size() > m_maxLength) {
        setBoxText(t.left(m_maxLength));
        return;
    }
    // The stored text is updated before Change goes out, so a host reading it in its handler gets
    // the new one. Equal text stays silent, which is how the silent writes work.
    const bool changed = t != m_sText;
    m_sText = t;
    if (changed)
        emit Change();
}

void CtrlTextbox::Timer1_Timer()
{
    // Storing comes before writing to the box, or ExtChange would see a difference and raise
    // Change. If the box has gone meanwhile, this line alone brings back the text that the
    // focus-out replaced with the empty box's.
    m_sText = m_sDeferredText;
    // The box's change finds the stored text equal: no Change.
    setBoxText(m_sDeferredText);
    // Needed although ExtChange stops the timer too: without a box, or with a text that changes
    // nothing in a line edit, ExtChange does not run and the timer would keep firing.
    Timer1.stop();
    // The placeholder drew the empty box's text when the focus left within
    // the wait.
    update();
}

// Types one character on the hook's behalf: checks the length, offers the character to the host as
// KeyPress, then inserts whatever code the host left.
void CtrlTextbox::HookKeyPress(const QString& ch)
{
    if (!hasInnerBox() || ch.isEmpty())
        return;
    // The new character replaces the selection, so that is taken off first. With a maximum of 5
    // and 5 characters in the box, 5 - 0 + 1 = 6 is refused; with 2 selected, 5 - 2 + 1 = 4 goes
    // through. A refused character raises no KeyPress.
    if (m_maxLength > 0 && boxText().size() - SelLength() + 1 > m_maxLength)
        return;
    int16_t code = int16_t(ch.at(0).unicode());
    // The keypad's decimal key types a point (46) whatever character the keyboard layout gave for
    // it, such as a comma. HookKeyDown notes the key and the key's release clears it.
    if (m_iDecimalKey == 110)
        code = 46;
    const int16_t offered = code;
    emit KeyPress(code);
    // The host cancels a character by setting its code to 0; 27, Escape, is never typed either.
    if (code == 27 || code == 0)
        return;
    // The host still hears KeyPress for a locked box. The check is needed because an insert made
    // by code works even in a read-only editor.
    if (m_locked)
        return;
    // A surrogate pair travels as its first unit; unchanged, the pair goes in whole.
    const QString insert = code == offered && m_iDecimalKey != 110 ? ch : QString(QChar(char16_t(uint16_t(code))));
    setSelText(insert);
}

// Offers a control character to the host and tells whether the box may still act on it. A code of
// 0 or 27 afterwards stops the key, so Escape itself, offered as 27, never reaches the box.
bool CtrlTextbox::offerControlKey(int16_t code)
{
    emit KeyPress(code);
    return code != 0 && code != 27;
}

void CtrlTextbox::traceBoxEvent(const char* name) const
{
    menueHook().WriteDebugLog(QStringLiteral("ExtControl_ObjectEvent: ") + QLatin1String(name));
}

void CtrlTextbox::InsertHookChar(const QString& text, int32_t)
{
    // Each character goes through HookKeyPress alone, so the host gets a KeyPress for each and the
    // length is checked anew. With room for one more, "ab" types only "a". A high surrogate with
    // nothing after it is sent by itself.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        HookKeyPress(text.mid(i, pair ? 2 : 1));
        if (pair)
            ++i;
    }
}

// Raises KeyDown and decides who deals with the key next: Swallow ends it, PassOn leaves it to the
// box, and Route marks a printable character. The router calls this when the hook is installed,
// eventFilter when it is not.
foundation::HookTextBox::KeyDownResult CtrlTextbox::HookKeyDown(QKeyEvent* e)
{
    traceBoxEvent("KeyDown");
    int16_t code = platform::KeyCodes::keyCode(*e);
    int16_t shift = platform::KeyCodes::shiftState(e->modifiers());
    m_iDecimalKey = code == 110 ? 110 : 0;
    const int16_t before = code;
    emit KeyDown(code, shift);
    // The host cancels a key by setting its code to 0. The earlier value is checked as well, so
    // that a key which had no code to begin with is not taken for a cancelled one.
    if (before != 0 && code == 0)
        return KeyDownResult::Swallow;
    // This looks at the code and shift as the host left them, so a host that changes F4 in KeyDown
    // also prevents the drop-down.
    if (code == kDropButtonKey && shift == 0) {
        traceBoxEvent("DropButtonClick");
        emit DropButtonClick();
    }
    QString text = e->text();
    // Arrows, function keys and the like produce no text: there is no KeyPress to offer, and the
    // box handles them itself.
    if (text.isEmpty())
        return KeyDownResult::PassOn;
    // Ctrl with a letter is a control character (Ctrl+Z is 26), as most
    // keyboards report it; some give the plain letter, which must not be
    // typed into the box.
    const bool ctrlOnly = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
    if (ctrlOnly && text.size() == 1 && text.at(0).toUpper() >= u'A' && text.at(0).toUpper() <= u'Z')
        text = QString(QChar(char16_t(text.at(0).toUpper().unicode() - 64)));
    // Editing keys stay the box's own once the host let them pass.
    if (text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return offerControlKey(int16_t(text.at(0).unicode())) ? KeyDownResult::PassOn : KeyDownResult::Swallow;
    return KeyDownResult::Route;
}

bool CtrlTextbox::eventFilter(QObject* watched, QEvent* event)
{
    // A box already dropped or put aside no longer matches, so late events from it raise nothing.
    if (watched != innerBox())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // The router raised the key-down and took the characters; without
        // it the key-down is raised here and the box types for itself.
        if (menueHook().isHookInstalled())
            return false;
        // Only Swallow holds the key back; for PassOn and Route alike the box gets the event and
        // acts on it.
        return HookKeyDown(static_cast<QKeyEvent*>(event)) == KeyDownResult::Swallow;
    case QEvent::KeyRelease: {
        traceBoxEvent("KeyUp");
        menueHook().ClearHookFocus(this);
        auto* e = static_cast<QKeyEvent*>(event);
        int16_t code = platform::KeyCodes::keyCode(*e);
        int16_t shift = platform::KeyCodes::shiftState(e->modifiers());
        m_iDecimalKey = 0;
        const int16_t before = code;
        emit KeyUp(code, shift);
        // As with key-down, a code the host set to 0 keeps the event from the box.
        return before != 0 && code == 0;
    }
    case QEvent::FocusIn:
        m_bHasFocus = true;
        return false;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup such as the context menu, or a switch to another window, takes the focus only
        // for a while. The box stays, with its selection and undo history.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        m_bHasFocus = false;
        menueHook().ClearHookFocus(this);
        // The text is read while the box still exists, since boxText() falls back to m_sText once
        // it is gone. A box kept alive gets its text stored here too.
        m_sText = boxText();
        if (!m_keepAlive)
            dropExtControl();
        return false;
    }
    case QEvent::MouseButtonPress:
        traceBoxEvent("MouseDown");
        emitMouse(static_cast<QMouseEvent*>(event), 0);
        return false;
    case QEvent::MouseMove:
        traceBoxEvent("MouseMove");
        emitMouse(static_cast<QMouseEvent*>(event), 1);
        return false;
    case QEvent::MouseButtonRelease:
        traceBoxEvent("MouseUp");
        emitMouse(static_cast<QMouseEvent*>(event), 2);
        return false;
    case QEvent::MouseButtonDblClick:
        traceBoxEvent("DblClick");
        emit DblClick();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        // The box takes the drop itself; the host hears of it.
        traceBoxEvent(event->type() == QEvent::Drop ? "DragDrop" : "DragOver");
        raiseDrag(event);
        return false;
    default:
        return false;
    }
}

void CtrlTextbox::raiseDrag(QEvent* event)
{
    QObject* source = nullptr;
    QPointF at;
    // A drag-leave event carries no source or position, so it cannot be cast to QDropEvent. The
    // host gets a null source and 0, 0 for it.
    if (event->type() != QEvent::DragLeave) {
        auto* e = static_cast<QDropEvent*>(event);
        source = e->source();
        at = e->position();
    }
    float x = float(at.x());
    float y = float(at.y());
    if (event->type() == QEvent::Drop) {
        emit DoDragDrop(source, x, y);
        return;
    }
    // The states are 0 for entering, 1 for leaving and 2 for moving over the control.
    int16_t state = event->type() == QEvent::DragEnter ? 0 : event->type() == QEvent::DragLeave ? 1 : 2;
    emit DoDragOver(source, x, y, state);
}

// The placeholder takes nothing from a drag: it offers to copy so that the
// source never deletes what was dragged, and it refuses the drop itself.
void CtrlTextbox::dragEnterEvent(QDragEnterEvent* e)
{
    raiseDrag(e);
    e->setDropAction(Qt::CopyAction);
    // Qt sends the moves and the drop only after an accepted enter. Refusing here would cut the
    // host off from the later DoDragOver and DoDragDrop signals.
    e->accept();
}

void CtrlTextbox::dragMoveEvent(QDragMoveEvent* e)
{
    raiseDrag(e);
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void CtrlTextbox::dragLeaveEvent(QDragLeaveEvent* e) { raiseDrag(e); }

void CtrlTextbox::dropEvent(QDropEvent* e)
{
    raiseDrag(e);
    e->ignore();
}

void CtrlTextbox::emitMouse(QMouseEvent* e, int which)
{
    // On a release Qt's buttons() no longer holds the button let go, so button() has to name it.
    // Otherwise the whole held set is passed on: a move with left and right down gives 3.
    int16_t button = buttonOf(which == 2 ? e->button() : e->buttons());
    int16_t shift = platform::KeyCodes::shiftState(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    if (which == 0)
        emit MouseDown(button, shift, x, y);
    else if (which == 1)
        emit MouseMove(button, shift, x, y);
    else
        emit MouseUp(button, shift, x, y);
}

// --- the placeholder -------------------------------------------------------------

void CtrlTextbox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), vbColor(m_backColor, pal));
    // A disabled control ignores its own text colour and uses system colour 17, which vbColor
    // takes from the palette's disabled text.
    p.setPen(vbColor(isEnabled() ? m_foreColor : int32_t(0x80000011), pal));
    p.setFont(QWidget::font());
    // A password box never shows its text, not even idle.
    QString shown = m_sText;
    if (!m_passwordChar.isEmpty())
        shown = QString(shown.size(), m_passwordChar.at(0));
    const QFontMetrics fm(QWidget::font());
    int y = kTextMargin;
    for (QString line : shown.split(u'\n')) {
        line.remove(u'\r');
        // drawText wants the baseline, hence the ascent added to the line's top. Empty lines draw
        // nothing but still move y down, which keeps blank rows in place.
        if (!line.isEmpty())
            p.drawText(kTextMargin, y + fm.ascent(), line);
        y += fm.height();
    }
    // The control's own border frames text and box alike.
    if (m_borderStyle == 0)
        return;
    p.setBrush(Qt::NoBrush);
    if (m_appearance == 0) {
        p.setPen(vbColor(int32_t(0x80000006), pal));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle's size, so
        // it is made one pixel smaller. On a control 100 pixels wide the edge then falls on column
        // 99, the last one.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::Shadow));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

// Must agree with what paintEvent draws, no border, one line or two, because the box and the inner
// scale size are both set in by this much.
int CtrlTextbox::frameWidth() const
{
    if (m_borderStyle == 0)
        return 0;
    return m_appearance == 0 ? 1 : 2;
}

void CtrlTextbox::DoResize()
{
    const int f = frameWidth();
    // The scale works on the area inside the border: 100 pixels wide with a frame of 2 leaves 96.
    m_scale.setInnerSizePixels(QWidget::width() - 2 * f, QWidget::height() - 2 * f);
    if (QWidget* box = innerBox())
        box->setGeometry(rect().adjusted(f, f, -f, -f));
    update();
}

void CtrlTextbox::resizeEvent(QResizeEvent*)
{
    DoResize();
    emit Resize();
}

void CtrlTextbox::focusInEvent(QFocusEvent*)
{
    m_bHasFocus = true;
    // A hidden control only notes the focus and makes no box.
    if (isVisible())
        CreateExtControl();
    // CreateExtControl returns early when a box is already there, such as one kept alive, so the
    // focus is handed on here as well.
    if (QWidget* box = innerBox())
        box->setFocus(Qt::OtherFocusReason);
}

void CtrlTextbox::focusOutEvent(QFocusEvent*)
{
    menueHook().ClearHookFocus(this);
    // Handing the focus to the inner box also ends up here. With a box present the control still
    // counts as focused, and the filter's FocusOut clears the flag later.
    if (!hasInnerBox())
        m_bHasFocus = false;
}

void CtrlTextbox::hideEvent(QHideEvent* e)
{
    m_bHasFocus = false;
    menueHook().ClearHookFocus(this);
    QWidget::hideEvent(e);
}

void CtrlTextbox::keyPressEvent(QKeyEvent* e)
{
    // A key the inner box left unused comes up here: it was raised already.
    if (hasInnerBox()) {
        e->ignore();
        return;
    }
    // Without a box (it could not be made) the control takes the keys itself.
    int16_t code = platform::KeyCodes::keyCode(*e);
    int16_t shift = platform::KeyCodes::shiftState(e->modifiers());
    emit KeyDown(code, shift);
    if (!e->text().isEmpty()) {
        int16_t ascii = int16_t(e->text().at(0).unicode());
        emit KeyPress(ascii);
    }
}

void CtrlTextbox::keyReleaseEvent(QKeyEvent* e)
{
    if (hasInnerBox()) {
        e->ignore();
        return;
    }
    int16_t code = platform::KeyCodes::keyCode(*e);
    int16_t shift = platform::KeyCodes::shiftState(e->modifiers());
    emit KeyUp(code, shift);
}

void CtrlTextbox::mousePressEvent(QMouseEvent* e) { emitMouse(e, 0); }
void CtrlTextbox::mouseMoveEvent(QMouseEvent* e) { emitMouse(e, 1); }
void CtrlTextbox::mouseReleaseEvent(QMouseEvent* e)
{
    emitMouse(e, 2);
    // A release outside the control, after dragging off it, gives MouseUp but no Click.
    if (rect().contains(e->position().toPoint()))
        emit Click();
}
void CtrlTextbox::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

void CtrlTextbox::changeEvent(QEvent* e)
{
    // The placeholder's text colour depends on the enabled state, so a change has to repaint it.
    if (e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

void CtrlTextbox::applyLook()
{
    QWidget* box = innerBox();
    if (!box)
        return;
    QPalette pal = box->palette();
    // Colours are looked up in the control's palette, not in the box's, which this method itself
    // changes. A backStyle of 0 lets the control's painted background show through.
    pal.setColor(QPalette::Base, m_props.backStyle == 0 ? QColor(Qt::transparent) : vbColor(m_backColor, palette()));
    pal.setColor(QPalette::Text, vbColor(m_foreColor, palette()));
    box->setPalette(pal);
    box->setFont(QWidget::font());
}

// --- members ---------------------------------------------------------------------

QString CtrlTextbox::Text() const { return hasInnerBox() ? boxText() : m_sText; }

void CtrlTextbox::setTextValue(const QString& s)
{
    // A text the host writes during a new box's wait replaces the one held back.
    Timer1.stop();
    // Zero or a negative maximum means no limit. With a maximum of 4, "abcdef" becomes "abcd".
    const QString cut = m_maxLength > 0 ? s.left(m_maxLength) : s;
    if (hasInnerBox()) {
        // ExtChange stores the text and raises Change if it differs, so nothing more is done here;
        // without a box the lines below do both.
        setBoxText(cut);
        return;
    }
    const bool changed = cut != m_sText;
    m_sText = cut;
    update();
    if (changed)
        emit Change();
}

bool CtrlTextbox::setText(const QString& s)
{
    setTextValue(s);
    return true;
}

// Writes the text without a Change of its own. m_sText is set before the box, so a text that reads
// back from the box just as written finds itself equal in ExtChange.
void CtrlTextbox::setValue(const QString& s)
{
    Timer1.stop();
    m_sText = s;
    if (hasInnerBox())
        setBoxText(s);
    else
        update();
}

bool CtrlTextbox::setMaxLength(int32_t n)
{
    // A text already there is not cut now. The limit takes effect at the next write or change.
    m_maxLength = n;
    return true;
}

bool CtrlTextbox::setTag(const QString& s)
{
    m_tag = s;
    return true;
}

void CtrlTextbox::setLocked(bool b)
{
    m_locked = b;
    if (m_line)
        m_line->setReadOnly(b);
    if (m_plain)
        m_plain->setReadOnly(b);
}

void CtrlTextbox::setPasswordChar(const QString& c)
{
    m_passwordChar = c.left(1);
    if (m_line) {
        m_line->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        if (!m_passwordChar.isEmpty())
            m_line->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(m_passwordChar.at(0).unicode()));
    }
    remakeBoxIfKindChanged();
    update();
}

// The current text is stored before the drop, and CreateExtControl fills the new box from it.
void CtrlTextbox::remakeBoxIfKindChanged()
{
    // A box of the wrong kind for the new setting is made anew, text and focus kept.
    QWidget* box = innerBox();
    if (!box || (m_plain != nullptr) == wantsPlainBox())
        return;
    m_sText = boxText();
    // Read before the drop, since a hidden box loses the focus. Setting the flag again afterwards
    // makes CreateExtControl focus the new box.
    const bool focused = m_bHasFocus || box->hasFocus();
    dropExtControl();
    m_bHasFocus = focused;
    CreateExtControl();
}

bool CtrlTextbox::setMultiLine(bool b)
{
    // Overwrites the ScrollBars the host set before: vertical only for multi-line, none otherwise.
    // A host that wants others has to set them after MultiLine.
    setScrollBars(b ? 2 : 0);
    m_multiLine = b;
    remakeBoxIfKindChanged();
    return true;
}

// Turning it on makes the box at once, even without the focus. Turning it off leaves the box until
// it next loses the focus.
bool CtrlTextbox::setKeepAlive(bool b)
{
    m_keepAlive = b;
    if (b)
        CreateExtControl();
    return true;
}

bool CtrlTextbox::Bold() const { return hasInnerBox() && m_font.bold; }

void CtrlTextbox::setBold(bool b)
{
    MaskFont f = m_font;
    f.bold = b;
    setFont(f);
}

bool CtrlTextbox::setFont(const MaskFont& f)
{
    m_font = f;
    // The control's own font serves both sides: the placeholder paints and measures with it, and
    // applyLook copies it to the box.
    QWidget::setFont(qtFont(f));
    applyLook();
    update();
    return true;
}

bool CtrlTextbox::setForeColor(int32_t c)
{
    m_foreColor = c;
    update();
    applyLook();
    return true;
}

bool CtrlTextbox::setBackColor(int32_t c)
{
    m_backColor = c;
    update();
    applyLook();
    return true;
}

// System colours are resolved to plain RGB here, so the host may read back another number than it
// set. Without a box both colours read as 0.
int32_t CtrlTextbox::BackColor() const { return hasInnerBox() ? rgbOf(vbColor(m_backColor, palette())) : 0; }
int32_t CtrlTextbox::ForeColor() const { return hasInnerBox() ? rgbOf(vbColor(m_foreColor, palette())) : 0; }

int32_t CtrlTextbox::SelStart() const
{
    if (m_line)
        return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
    if (m_plain)
        return m_plain->textCursor().selectionStart();
    return 0;
}

// Moving the cursor drops any selection, so the start has to be set before the length.
void CtrlTextbox::setSelStart(int32_t n)
{
    if (m_line)
        m_line->setCursorPosition(n);
    if (m_plain) {
        QTextCursor c = m_plain->textCursor();
        c.setPosition(n);
        m_plain->setTextCursor(c);
    }
}

int32_t CtrlTextbox::SelLength() const
{
    if (m_line)
        return int32_t(m_line->selectedText().size());
    if (m_plain) {
        const QTextCursor c = m_plain->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return 0;
}

void CtrlTextbox::setSelLength(int32_t n)
{
    // The start is read before the selection changes. With a start of 2 and n of 3, the characters
    // from 2 up to but not including 5 get selected.
    const int32_t start = SelStart();
    if (m_line)
        m_line->setSelection(start, n);
    if (m_plain) {
        QTextCursor c = m_plain->textCursor();
        c.setPosition(start);
        c.setPosition(start + n, QTextCursor::KeepAnchor);
        m_plain->setTextCursor(c);
    }
}

QString CtrlTextbox::SelText() const
{
    if (m_line)
        return m_line->selectedText();
    // Qt separates the lines of a cursor's selected text with U+2029, which is turned into the CR
    // LF the host expects.
    if (m_plain)
        return m_plain->textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return {};
}

void CtrlTextbox::setSelText(const QString& s)
{
    if (m_line) {
        m_line->insert(s);
    } else if (m_plain) {
        QString t = s;
        m_plain->textCursor().insertText(t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void CtrlTextbox::Cut()
{
    if (m_line)
        m_line->cut();
    if (m_plain)
        m_plain->cut();
}

void CtrlTextbox::Copy()
{
    if (m_line)
        m_line->copy();
    if (m_plain)
        m_plain->copy();
}

void CtrlTextbox::Paste()
{
    if (m_line)
        m_line->paste();
    if (m_plain)
        m_plain->paste();
}

void CtrlTextbox::SetFocus_1()
{
    // Asks by the real focus: a request the window system never carried out
    // must not block the next one.
    const QWidget* box = innerBox();
    if (hasFocus() || (box && box->hasFocus()))
        return;
    QWidget::setFocus(Qt::OtherFocusReason);
}

bool CtrlTextbox::setFocus()
{
    QWidget::setFocus(Qt::OtherFocusReason);
    return true;
}

bool CtrlTextbox::setLeft(int32_t twips)
{
    // Whole-number division drops the rest: 157 twips move the control to pixel 10, which is 150
    // twips when read back.
    move(twips / kTwipsPerPixel, y());
    return true;
}

bool CtrlTextbox::setTop(int32_t twips)
{
    move(x(), twips / kTwipsPerPixel);
    return true;
}

bool CtrlTextbox::setWidth(int32_t twips)
{
    resize(twips / kTwipsPerPixel, QWidget::height());
    return true;
}

bool CtrlTextbox::setHeight(int32_t twips)
{
    resize(QWidget::width(), twips / kTwipsPerPixel);
    return true;
}

std::optional<int32_t> CtrlTextbox::top() const { return y() * kTwipsPerPixel; }
std::optional<int32_t> CtrlTextbox::height() const { return QWidget::height() * kTwipsPerPixel; }

// --- the box's look and behaviour --------------------------------------------------

void CtrlTextbox::applyProperties()
{
    QWidget* box = innerBox();
    if (!box)
        return;
    const BoxProperties& p = m_props;
    if (p.mousePointer == 99 && !p.mouseIcon.isNull())
        box->setCursor(QCursor(p.mouseIcon));
    else if (p.mousePointer == 0)
        box->unsetCursor();
    else
        box->setCursor(cursorOf(p.mousePointer));
    box->setToolTip(p.toolTip);
    if (m_line) {
        m_line->setAlignment(alignmentOf(p.textAlign) | Qt::AlignVCenter);
    }
    if (m_plain) {
        m_plain->setLineWrapMode(p.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // scrollBars is a set of bits, 1 for horizontal and 2 for vertical, so 3 allows both. A
        // bar that is allowed still appears only when the text needs it.
        m_plain->setHorizontalScrollBarPolicy(p.scrollBars & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_plain->setVerticalScrollBarPolicy(p.scrollBars & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Replaces the fixed value CreateExtControl gave the new box: with tabKeyBehavior set, Tab
        // types a tab instead of moving the focus.
        m_plain->setTabChangesFocus(!p.tabKeyBehavior);
        // Setting the option lays the whole text out again, even when it
        // stays as it was (each property set, each value a memo is given).
        QTextOption option = m_plain->document()->defaultTextOption();
        if (option.alignment() != alignmentOf(p.textAlign)) {
            option.setAlignment(alignmentOf(p.textAlign));
            m_plain->document()->setDefaultTextOption(option);
        }
    }
}

// The getters made here answer with false or 0 while there is no box, whatever is stored. The
// setters store the value either way, so a property set early takes effect once a box is made.
#define ZARP_BOX_PROPERTY(Type, Name, setName, field)            \
    Type CtrlTextbox::Name() const { return hasInnerBox() ? m_props.field : Type{}; } \
    void CtrlTextbox::setName(Type v)                             \
    {                                                             \
        m_props.field = v;                                        \
        applyProperties();                                        \
    }
ZARP_BOX_PROPERTY(bool, AutoSize, setAutoSize, autoSize)
ZARP_BOX_PROPERTY(bool, AutoTab, setAutoTab, autoTab)
ZARP_BOX_PROPERTY(bool, AutoWordSelect, setAutoWordSelect, autoWordSelect)
bool CtrlTextbox::WordWrap() const { return hasInnerBox() && m_props.wordWrap; }
bool CtrlTextbox::setWordWrap(bool b)
{
    m_props.wordWrap = b;
    applyProperties();
    return true;
}
ZARP_BOX_PROPERTY(int32_t, TextAlign, setTextAlign, textAlign)
ZARP_BOX_PROPERTY(bool, TabKeyBehavior, setTabKeyBehavior, tabKeyBehavior)
ZARP_BOX_PROPERTY(bool, SelectionMargin, setSelectionMargin, selectionMargin)
ZARP_BOX_PROPERTY(int32_t, ScrollBars, setScrollBars, scrollBars)
ZARP_BOX_PROPERTY(bool, EnterKeyBehavior, setEnterKeyBehavior, enterKeyBehavior)
ZARP_BOX_PROPERTY(int32_t, EnterFieldBehavior, setEnterFieldBehavior, enterFieldBehavior)
ZARP_BOX_PROPERTY(int32_t, BorderColor, setBorderColor, borderColor)
#undef ZARP_BOX_PROPERTY

int32_t CtrlTextbox::BackStyle() const { return hasInnerBox() ? m_props.backStyle : 0; }

void CtrlTextbox::setBackStyle(int32_t n)
{
    m_props.backStyle = n;
    applyLook();
}

void CtrlTextbox::setMousePointer(int32_t n)
{
    m_props.mousePointer = n;
    applyProperties();
}

void CtrlTextbox::setMouseIcon(const QPixmap& p)
{
    m_props.mouseIcon = p;
    applyProperties();
}

void CtrlTextbox::setIntegralHeight(bool b) { m_props.integralHeight = b; }
void CtrlTextbox::setHideSelection(bool b) { m_props.hideSelection = b; }

QString CtrlTextbox::ToolTipText() const { return hasInnerBox() ? m_props.toolTip : QString(); }

void CtrlTextbox::setToolTipText(const QString& s)
{
    m_props.toolTip = s;
    // The placeholder and the box are separate widgets, so the tip is set on the control here and
    // on the box by applyProperties.
    setToolTip(s);
    applyProperties();
}

bool CtrlTextbox::FontUnderline() const { return hasInnerBox() && innerBox()->font().underline(); }

void CtrlTextbox::setAppearance(int16_t n)
{
    m_appearance = n;
    // The border's width may have changed, so the scale's inner size and the box's place are
    // worked out again and the frame repainted.
    DoResize();
}

void CtrlTextbox::setBorderStyle(int16_t n)
{
    m_borderStyle = n;
    DoResize();
}

void CtrlTextbox::setRightToLeft(bool b) { setLayoutDirection(b ? Qt::RightToLeft : Qt::LeftToRight); }

float CtrlTextbox::TextWidth(const QString& s)
{
    applyLook();
    const QFontMetricsF fm(QWidget::font());
    qreal widest = 0;
    for (const QString& line : linesOf(s))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // The widest line counts, measured in pixels and then converted to the scale mode in force,
    // which is pixels until another is set.
    return float(m_scale.ScaleX(widest, platform::ControlScale::Pixels, m_scale.ScaleMode()));
}

float CtrlTextbox::TextHeight(const QString& s)
{
    applyLook();
    const QFontMetricsF fm(QWidget::font());
    const qreal height = fm.height() * linesOf(s).size();
    return float(m_scale.ScaleY(height, platform::ControlScale::Pixels, m_scale.ScaleMode()));
}

float CtrlTextbox::ScaleX(float width, int16_t fromScale, int16_t toScale) const { return float(m_scale.ScaleX(width, fromScale, toScale)); }
float CtrlTextbox::ScaleY(float height, int16_t fromScale, int16_t toScale) const { return float(m_scale.ScaleY(height, fromScale, toScale)); }

// --- clipboard -------------------------------------------------------------------

QString modClpBoard::GetClipboardUnicode()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // A clipboard without text, holding only an image for example, gives an empty string just as
    // an empty one does.
    return data && data->hasText() ? data->text() : QString();
}

void modClpBoard::SetClipboardUnicode(const QString& sText)
{
    QClipboard* cb = QApplication::clipboard();
    // An empty text clears the clipboard, so whatever it held before is gone, other formats
    // included.
    if (sText.isEmpty())
        cb->clear();
    else
        cb->setText(sText);
}

}  // namespace zarp::mask
