#pragma once

#include "maskctl/mask/MaskControl.h"
#include "platform/ui/ControlScale.h"
#include "reportlib/foundation/ui/modHook.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace zarp::mask {

/// The text field of the mask library (header inputs, memos, displays and
/// the grid cell editor): full Unicode text, with a live edit box only
/// while it is being edited.
///
/// Idle, the control holds no edit box and paints its stored text itself
/// (the placeholder). When it gets the focus while visible it creates the
/// inner box (a QLineEdit, or a QPlainTextEdit when MultiLine), copies text
/// and properties into it and hands it the focus; when the focus leaves it
/// takes the text back and drops the box unless KeepAlive is set. With a
/// Czech or German user interface a new box stays empty for 20 ms and then
/// gets the text from Timer1.
///
/// Typed characters never reach the inner box directly: the library's key
/// router (menueHook) hands each character of a key press or of an
/// input-method commit to the control, where it passes the MaxLength test,
/// is offered to the host through KeyPress (which may change or drop it) and
/// is then inserted by the control. Keys that edit rather than type
/// (Backspace, Enter, Tab, Ctrl shortcuts) are offered through KeyPress too
/// and, unless dropped, left to the box. Every event of the inner box is
/// traced in the library's debug log.
class CtrlTextbox : public QWidget, public MaskControl, public foundation::HookTextBox {
    Q_OBJECT
public:
    explicit CtrlTextbox(QWidget* parent = nullptr);
    ~CtrlTextbox() override;

    // --- the key router ---
    QWidget* hookWidget() const override { return innerBox(); }
    void InsertHookChar(const QString& text, int32_t shift) override;
    KeyDownResult HookKeyDown(QKeyEvent* e) override;

    // --- MaskControl ---
    QString typeName() const override { return QStringLiteral("CtrlTextbox"); }
    bool setText(const QString& s) override;
    std::optional<QString> text() const override { return Text(); }
    bool setMaxLength(int32_t n) override;
    bool setTag(const QString& s) override;
    std::optional<QString> tag() const override { return m_tag; }
    bool setLeft(int32_t twips) override;
    bool setTop(int32_t twips) override;
    bool setWidth(int32_t twips) override;
    bool setHeight(int32_t twips) override;
    std::optional<int32_t> top() const override;
    std::optional<int32_t> height() const override;
    bool setTabIndex(int32_t) override { return true; }
    std::optional<MaskFont> font() const override { return m_font; }
    bool setFont(const MaskFont& f) override;
    bool setForeColor(int32_t c) override;
    bool setBackColor(int32_t c) override;
    std::optional<bool> enabled() const override { return isEnabled(); }
    std::optional<bool> visible() const override { return isVisible(); }
    bool setFocus() override;
    bool setFocus1() override { SetFocus_1(); return true; }

    // --- members ---
    QString Text() const;
    /// Cut to MaxLength; raises Change when the stored text changes.
    void setTextValue(const QString& s);
    /// The stored text uncut, without Change in the placeholder state.
    void setValue(const QString& s);
    QString Value() const { return Text(); }
    int32_t MaxLength() const { return m_maxLength; }
    bool Locked() const { return m_locked; }
    void setLocked(bool b);
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& c);
    bool MultiLine() const { return m_multiLine; }
    bool setMultiLine(bool b) override;
    bool setKeepAlive(bool b) override;
    bool Bold() const;
    void setBold(bool b);
    int32_t BackColor() const;
    int32_t ForeColor() const;
    int32_t SelStart() const;
    void setSelStart(int32_t n);
    int32_t SelLength() const;
    void setSelLength(int32_t n);
    /// The selected text of the box (line breaks as CR LF); "" while idle.
    QString SelText() const;
    void setSelText(const QString& s);
    /// The box's own clipboard operations; nothing while idle.
    void Cut();
    void Copy();
    void Paste();
    /// Gives the control the focus unless it has it already.
    void SetFocus_1();
    /// The box's look and behaviour: stored, handed to every new inner box
    /// and set on the one there is. Idle these read 0 or False.
    bool AutoSize() const;
    void setAutoSize(bool b);
    bool AutoTab() const;
    void setAutoTab(bool b);
    bool AutoWordSelect() const;
    void setAutoWordSelect(bool b);
    /// A multi-line box wraps its lines at the box's width.
    bool WordWrap() const;
    bool setWordWrap(bool b) override;
    /// 1 left, 2 centre, 3 right.
    int32_t TextAlign() const;
    void setTextAlign(int32_t a);
    /// Tab types a tab character in a multi-line box instead of moving on.
    bool TabKeyBehavior() const;
    void setTabKeyBehavior(bool b);
    bool SelectionMargin() const;
    void setSelectionMargin(bool b);
    /// 0 none, 1 horizontal, 2 vertical, 3 both (multi-line boxes).
    int32_t ScrollBars() const;
    void setScrollBars(int32_t n);
    bool EnterKeyBehavior() const;
    void setEnterKeyBehavior(bool b);
    int32_t EnterFieldBehavior() const;
    void setEnterFieldBehavior(int32_t n);
    int32_t BorderColor() const;
    void setBorderColor(int32_t c);
    /// 0 transparent, 1 opaque.
    int32_t BackStyle() const;
    void setBackStyle(int32_t n);
    /// These read the stored value idle as well.
    int32_t MousePointer() const { return m_props.mousePointer; }
    void setMousePointer(int32_t n);
    /// The pointer shown while MousePointer is 99.
    QPixmap MouseIcon() const { return m_props.mouseIcon; }
    void setMouseIcon(const QPixmap& p);
    bool IntegralHeight() const { return m_props.integralHeight; }
    void setIntegralHeight(bool b);
    bool HideSelection() const { return m_props.hideSelection; }
    void setHideSelection(bool b);
    /// The box's tooltip; "" idle. Set, the placeholder shows it too.
    QString ToolTipText() const;
    void setToolTipText(const QString& s);
    bool FontUnderline() const;
    bool Visible() const { return isVisible(); }
    bool Enabled() const { return isEnabled(); }
    /// 0 flat, 1 sunken (with BorderStyle 1); the control frames its box.
    int16_t Appearance() const { return m_appearance; }
    void setAppearance(int16_t n);
    /// 0 none, 1 a single frame.
    int16_t BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int16_t n);
    bool RightToLeft() const { return layoutDirection() == Qt::RightToLeft; }
    void setRightToLeft(bool b);
    /// Width and height of s in the control's font, in its scale; lines
    /// split at line breaks (the widest line, the lines' heights added).
    float TextWidth(const QString& s);
    float TextHeight(const QString& s);
    /// The control surface's coordinate system, pixels at first.
    platform::ControlScale& scale() { return m_scale; }
    const platform::ControlScale& scale() const { return m_scale; }
    float ScaleX(float width, int16_t fromScale, int16_t toScale) const;
    float ScaleY(float height, int16_t fromScale, int16_t toScale) const;
    void DoScale(float x1, float y1, float x2, float y2) { m_scale.Scale(x1, y1, x2, y2); }
    /// The window the control draws in; 0 before it is shown.
    int32_t hwnd() const { return int32_t(effectiveWinId()); }
    /// The control surface's device context while a box exists (a stand-in
    /// number unique to the control: nothing draws through it); 0 idle.
    int32_t hDC() const { return hasInnerBox() ? m_hdc : 0; }
    bool HasDC() const { return hasInnerBox(); }

    /// Put aside by a mask as its deletion would: the key router forgets it
    /// and its text wait ends.
    void leaveHook();
    /// Back to what a new control is, for a mask that takes it again: no
    /// inner box, no text, every property as at its start. Its widget font
    /// is the caller's: the mask sets it anyway.
    void resetToNew();

    /// The editing state: an inner box exists.
    bool hasInnerBox() const { return m_line || m_plain; }
    /// The inner box (tests, and the grid cell editor that places it).
    QWidget* innerBox() const;

signals:
    void Click();
    void DblClick();
    void KeyDown(int16_t& KeyCode, int16_t& Shift);
    void KeyPress(int16_t& KeyAscii);
    void KeyUp(int16_t& KeyCode, int16_t& Shift);
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Validate();
    void DropButtonClick();
    void Change();
    void Resize();
    /// Source: the widget a drag came from (null from another program).
    void DoDragDrop(QObject*& Source, float& X, float& Y);
    /// State 0 entering, 1 leaving, 2 moving over.
    void DoDragOver(QObject*& Source, float& X, float& Y, int16_t& State);
    void HitTest();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    /// The stored properties a new inner box gets.
    struct BoxProperties {
        bool autoSize = false;
        bool autoTab = false;
        bool autoWordSelect = true;
        bool wordWrap = false;
        int32_t textAlign = 1;
        bool tabKeyBehavior = false;
        bool selectionMargin = false;
        int32_t scrollBars = 0;
        bool enterKeyBehavior = false;
        int32_t enterFieldBehavior = 0;
        int32_t borderColor = int32_t(0x80000006);  // system window frame
        int32_t backStyle = 1;
        int32_t mousePointer = 0;
        QPixmap mouseIcon;
        bool integralHeight = true;
        bool hideSelection = true;
        QString toolTip;
    };
    /// Sets the stored properties on the inner box.
    void applyProperties();
    /// Raises a drag event; the placeholder's and the inner box's alike.
    void raiseDrag(QEvent* event);
    /// The inner box again when its kind (single or multi-line) no longer fits.
    void remakeBoxIfKindChanged();
    int frameWidth() const;
    void DoResize();
    void CreateExtControl();
    void dropExtControl();
    bool wantsPlainBox() const;
    void ExtChange();
    /// The wait of a new box is over: the text held back goes in.
    void Timer1_Timer();
    /// One typed character (a UTF-16 unit, or a surrogate pair as one).
    void HookKeyPress(const QString& ch);
    /// Offers a key that edits (control character) through KeyPress; false when dropped.
    bool offerControlKey(int16_t code);
    /// The trace line of an event of the inner box.
    void traceBoxEvent(const char* name) const;
    /// What a new control holds: every property at its start, a new
    /// device context, in the key router's list. Shared by the
    /// constructor and resetToNew.
    void startAsNew();
    QString boxText() const;
    void setBoxText(const QString& s);
    void applyLook();
    void emitMouse(QMouseEvent* e, int which);

    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_plain;
    /// The memo box of the control before its reset, hidden: the next
    /// multi-line box is this one, emptied, instead of a new one.
    QPointer<QPlainTextEdit> m_sparePlain;
    QString m_sText;
    /// What Timer1 writes into a new box when its wait is over.
    QString m_sDeferredText;
    /// The wait of a new box before it gets its text: 20 ms, once.
    QTimer Timer1;
    QString m_tag;
    int32_t m_maxLength = 0;
    bool m_locked = false;
    QString m_passwordChar;
    bool m_multiLine = false;
    bool m_keepAlive = false;
    bool m_bHasFocus = false;
    int16_t m_iDecimalKey = 0;
    int32_t m_backColor = 0;
    int32_t m_foreColor = 0;
    MaskFont m_font;
    BoxProperties m_props;
    int16_t m_appearance = 0;
    int16_t m_borderStyle = 0;
    platform::ControlScale m_scale;
    int32_t m_hdc = 0;
    /// In the key router's list (left while the control is put aside).
    bool m_hooked = false;
};

/// The system clipboard as Unicode text.
namespace modClpBoard {
/// The clipboard's text; "" when it holds none.
QString GetClipboardUnicode();
/// Replaces the clipboard's contents with sText; an empty text empties it.
void SetClipboardUnicode(const QString& sText);
}  // namespace modClpBoard

}  // namespace zarp::mask
