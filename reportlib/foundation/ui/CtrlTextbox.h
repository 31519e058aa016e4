#pragma once

#include "platform/ui/ControlScale.h"
#include "reportlib/foundation/ui/modHook.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>

class QLineEdit;

namespace zarp::foundation {

/// The Unicode text box of the report library's own forms (the settings
/// control's folder and free-field boxes): a fixed inner edit box that fills
/// the control, whose typed characters come through the key router.
///
/// Every member reads and writes the inner box; the control keeps no copies
/// and raises no events of its own. A key press in the box registers the
/// control with the router, which then hands it the typed text
/// (InsertHookChar); losing the focus or being hidden ends the routing.
class CtrlTextbox : public QWidget, public HookTextBox {
    Q_OBJECT
public:
    explicit CtrlTextbox(QWidget* parent = nullptr);
    ~CtrlTextbox() override;

    QLineEdit* TextBox1() const { return m_box; }

    // --- the router's side ---
    QWidget* hookWidget() const override;
    /// The text replaces the box's selection at once.
    void InsertHookChar(const QString& text, int32_t shift) override;

    // --- members ---
    bool FontBold() const;
    void setFontBold(bool b);
    int32_t SelLength() const;
    void setSelLength(int32_t n);
    int32_t SelStart() const;
    void setSelStart(int32_t n);
    QString SelText() const;
    void setSelText(const QString& s);
    /// Colours as &H00BBGGRR.
    int32_t BackColor() const;
    void setBackColor(int32_t c);
    int32_t ForeColor() const;
    void setForeColor(int32_t c);
    bool Enabled() const { return m_box->isEnabled(); }
    void setEnabledValue(bool b) { m_box->setEnabled(b); }
    /// The box's font.
    QFont font() const;
    void setFontValue(const QFont& f);
    int32_t BackStyle() const;
    void setBackStyle(int32_t n);
    /// The control's own frame: 0 flat, 1 sunken; 0 none, 1 single.
    int16_t Appearance() const { return m_appearance; }
    void setAppearance(int16_t n) { m_appearance = n; }
    int16_t BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int16_t n);
    bool AutoSize() const { return flag("AutoSize"); }
    void setAutoSize(bool b) { setFlag("AutoSize", b); }
    bool AutoTab() const { return flag("AutoTab"); }
    void setAutoTab(bool b) { setFlag("AutoTab", b); }
    bool AutoWordSelect() const { return flag("AutoWordSelect"); }
    void setAutoWordSelect(bool b) { setFlag("AutoWordSelect", b); }
    bool WordWrap() const { return flag("WordWrap"); }
    void setWordWrap(bool b) { setFlag("WordWrap", b); }
    QString value() const { return Text(); }
    void setValue(const QString& v) { setText(v); }
    QString ToolTipText() const;
    void setToolTipText(const QString& s);
    /// Width and height of s in the box's font, in the control's scale.
    float TextWidth(const QString& s) const;
    float TextHeight(const QString& s) const;
    /// 1 left, 2 centre, 3 right.
    int32_t TextAlign() const;
    void setTextAlign(int32_t a);
    QString Text() const;
    /// Cut to MaxLength by the box.
    void setText(const QString& s);
    bool TabKeyBehavior() const { return flag("TabKeyBehavior"); }
    void setTabKeyBehavior(bool b) { setFlag("TabKeyBehavior", b); }
    bool SelectionMargin() const { return flag("SelectionMargin"); }
    void setSelectionMargin(bool b) { setFlag("SelectionMargin", b); }
    int32_t ScrollBars() const { return number("ScrollBars"); }
    void setScrollBars(int32_t n) { setNumber("ScrollBars", n); }
    platform::ControlScale& scale() { return m_scale; }
    const platform::ControlScale& scale() const { return m_scale; }
    float ScaleX(float width, int16_t fromScale, int16_t toScale) const;
    float ScaleY(float height, int16_t fromScale, int16_t toScale) const;
    bool RightToLeft() const { return layoutDirection() == Qt::RightToLeft; }
    void setRightToLeft(bool b) { setLayoutDirection(b ? Qt::RightToLeft : Qt::LeftToRight); }
    void Paste();
    QString PasswordChar() const;
    void setPasswordChar(const QString& c);
    /// Kept on the box: the box edits one line whatever it says.
    bool MultiLine() const { return flag("MultiLine"); }
    void setMultiLine(bool b) { setFlag("MultiLine", b); }
    int32_t MousePointer() const { return number("MousePointer"); }
    void setMousePointer(int32_t n);
    QPixmap MouseIcon() const;
    void setMouseIcon(const QPixmap& p);
    int32_t MaxLength() const;
    void setMaxLength(int32_t n);
    bool Locked() const;
    void setLocked(bool b);
    bool IntegralHeight() const { return flag("IntegralHeight"); }
    void setIntegralHeight(bool b) { setFlag("IntegralHeight", b); }
    /// The window the control draws in; 0 before it is shown.
    int32_t hWnd() const { return int32_t(effectiveWinId()); }
    bool HideSelection() const { return flag("HideSelection"); }
    void setHideSelection(bool b) { setFlag("HideSelection", b); }
    /// A stand-in number unique to the control: nothing draws through it.
    int32_t hDC() const { return m_hdc; }
    bool HasDC() const { return true; }
    bool FontUnderline() const;
    bool EnterKeyBehavior() const { return flag("EnterKeyBehavior"); }
    void setEnterKeyBehavior(bool b) { setFlag("EnterKeyBehavior", b); }
    int32_t EnterFieldBehavior() const { return number("EnterFieldBehavior"); }
    void setEnterFieldBehavior(int32_t n) { setNumber("EnterFieldBehavior", n); }
    void Cut();
    void Copy();
    int32_t BorderColor() const { return number("BorderColor"); }
    void setBorderColor(int32_t c) { setNumber("BorderColor", c); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the edit box has no property of its own for is kept on it by name.
    bool flag(const char* name) const;
    void setFlag(const char* name, bool b);
    int32_t number(const char* name) const;
    void setNumber(const char* name, int32_t n);
    void placeBox();

    QLineEdit* m_box;
    int16_t m_appearance = 1;
    int16_t m_borderStyle = 1;
    platform::ControlScale m_scale;
    int32_t m_hdc = 0;
};

}  // namespace zarp::foundation
