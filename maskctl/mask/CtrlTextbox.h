#pragma once

#include "maskctl/mask/MaskControl.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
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
/// takes the text back and drops the box unless KeepAlive is set.
///
/// Typed characters never reach the inner box directly: each character of
/// a key press or of an input-method commit passes the MaxLength test, is
/// offered to the host through KeyPress (which may change or drop it) and
/// is then inserted by the control. Keys that edit rather than type
/// (Backspace, Enter, Tab, Ctrl shortcuts) are offered through KeyPress too
/// and, unless dropped, left to the box.
class CtrlTextbox : public QWidget, public MaskControl {
    Q_OBJECT
public:
    explicit CtrlTextbox(QWidget* parent = nullptr);
    ~CtrlTextbox() override;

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
    void setMultiLine(bool b);
    void setKeepAlive(bool b);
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
    void Change();
    void Resize();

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateExtControl();
    void dropExtControl();
    bool wantsPlainBox() const;
    void ExtChange();
    /// One typed character (a UTF-16 unit, or a surrogate pair as one).
    void HookKeyPress(const QString& ch);
    /// Offers a key that edits (control character) through KeyPress; false when dropped.
    bool offerControlKey(int16_t code);
    QString boxText() const;
    void setBoxText(const QString& s);
    void applyLook();
    void emitMouse(QMouseEvent* e, int which);

    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_plain;
    QString m_sText;
    QString m_tag;
    int32_t m_maxLength = 0;
    bool m_locked = false;
    QString m_passwordChar;
    bool m_multiLine = false;
    bool m_keepAlive = false;
    bool m_hasFocus = false;
    int16_t m_iDecimalKey = 0;
    int32_t m_backColor = int32_t(0x80000005);  // system window background
    int32_t m_foreColor = int32_t(0x80000008);  // system window text
    MaskFont m_font;
    bool m_inFilter = false;  // an event the filter sends on to the box itself
};

/// The system clipboard as Unicode text.
namespace modClpBoard {
/// The clipboard's text; "" when it holds none.
QString GetClipboardUnicode();
/// Replaces the clipboard's contents with sText; an empty text empties it.
void SetClipboardUnicode(const QString& sText);
}  // namespace modClpBoard

}  // namespace zarp::mask
