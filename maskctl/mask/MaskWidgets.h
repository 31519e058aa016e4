#pragma once

#include "maskctl/mask/MaskSurface.h"

#include <QCursor>
#include <QPointer>
#include <functional>
#include <QWidget>

#include <map>
#include <optional>
#include <set>
#include <memory>
#include <utility>
#include <vector>

class QKeySequence;
class QScrollBar;
class QTabBar;

namespace zarp::mask {

class Toolbar2View;
class CtrlTextbox;
class FieldDrag;
class IMaskDialogs;

class Menue;

/// Colour &H00BBGGRR, or a system colour (&H800000nn), as Qt shows it.
QColor maskColor(int32_t colour);
/// Twips to pixels on the 96-dpi surface the layout measures on.
int twipsToPixels(int32_t twips);

/// A control of the widget layer: one Qt widget that the mask logic
/// addresses by property (twips, VB colours and fonts). The widget is made
/// when the control is first shown, placed on a page or focused, so that a
/// mask of many pages pays only for the pages it shows; until then the
/// control keeps what is set on it.
class WidgetControl : public MaskControl {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    /// The controls whose widgets are made once a page is placed, in the
    /// order in which they were first shown or put on a page.
    struct MadeLater {
        bool placing = false;
        std::vector<WidgetControl*> controls;
    };
    WidgetControl(QString type, Factory factory);
    ~WidgetControl() override;

    /// The widget, made now when it does not exist yet.
    QWidget* widget();
    /// The widget when it exists.
    QWidget* existingWidget() const { return m_widget; }
    /// The font and colours a control has put on its widget.
    struct Look {
        bool fontSet = false;
        MaskFont font;
        std::optional<int32_t> fore, back;
    };
    /// A widget that served another control of the same kind, with what
    /// that control put on it.
    struct Spare {
        std::unique_ptr<QWidget> widget;
        Look shows;
    };
    /// Hands the widget (or a spare not used yet) over to the caller; the
    /// control has none after.
    Spare releaseWidget();
    /// Taken, reset to what the factory makes, when the widget is made.
    void takeSpare(Spare spare) { m_spare = std::move(spare); }
    QString typeName() const override { return m_type; }
    bool setTag(const QString& s) override { return m_tag = s, true; }
    std::optional<QString> tag() const override { return m_tag; }
    bool setLeft(int32_t v) override;
    bool setTop(int32_t v) override;
    bool setWidth(int32_t v) override;
    bool setHeight(int32_t v) override;
    std::optional<int32_t> top() const override { return m_top; }
    std::optional<int32_t> height() const override { return m_height; }
    bool setTabIndex(int32_t v) override { return m_tabIndex = v, true; }
    std::optional<MaskFont> font() const override { return m_font; }
    bool setFont(const MaskFont& f) override;
    bool setForeColor(int32_t c) override;
    bool setBackColor(int32_t c) override;
    std::optional<bool> enabled() const override { return m_enabled; }
    std::optional<bool> visible() const override { return m_visible; }
    bool setEnabled(bool b) override;
    bool setVisible(bool b) override;
    bool setContainer(int16_t page) override;
    bool setFocus() override;
    int32_t tabIndex() const { return m_tabIndex; }
    int16_t container() const { return m_container; }

    /// The page frame of a page number; the holder of controls not yet placed.
    std::function<QWidget*(int16_t)> pageFrame;
    QWidget* holder = nullptr;
    /// Where a widget asked for while a page is placed waits to be made.
    MadeLater* later = nullptr;
    /// Called once the widget exists.
    std::function<void(QWidget*)> created;

protected:
    /// Puts the kept values of a kind of control on its new widget.
    virtual void applyOwn() {}
    /// Makes a spare widget of this kind what the factory makes: what the
    /// kind's own values left on it is undone here, the font aside.
    virtual void resetOwn(QWidget&) {}
    /// The font the factory's widget has: its parent's, unless a kind sets one.
    virtual QFont newFont() const { return QFont(); }
    /// Keeps a value of the control and shows it when the widget exists.
    template <typename T, typename V>
    bool keep(T& field, V&& value)
    {
        field = std::forward<V>(value);
        if (m_widget)
            applyOwn();
        return true;
    }
    void applyGeometry();
    void applyPalette();
    /// The widget now, or once the page is placed; false when it waits.
    bool widgetNowOrLater();

    QString m_type;
    Factory m_factory;
    QPointer<QWidget> m_widget;
    Spare m_spare;
    QString m_tag;
    int32_t m_left = 0, m_top = 0, m_width = 1200, m_height = 285, m_tabIndex = 0;
    MaskFont m_font;
    bool m_fontSet = false;
    std::optional<int32_t> m_fore, m_back;
    bool m_visible = false, m_enabled = true;
    int16_t m_container = -1;
};

/// The widget of the mask control Menue: the tab strip, the page area with
/// its page frames and scroll bars, and the controls the mask logic loads
/// (the surface of the control). Creates every control through its
/// factory functions, so that the full text box and grid plug in there.
class MaskWidget : public QWidget, public MaskSurface {
    Q_OBJECT
public:
    explicit MaskWidget(Menue& menue, QWidget* parent = nullptr);
    ~MaskWidget() override;

    MaskControl* load(MaskArray array, int16_t index) override;
    void unload(MaskArray array, int16_t index) override;
    void framesChanged(const MaskFrames& frames) override;
    void selectTab(int16_t tab) override;
    void focusScrollBar(bool vertical) override;
    void placing(bool on) override;
    void parkUnloaded(bool on) override { m_parking = on; }
    void reuseParked(bool on) override;

    WidgetControl* at(MaskArray array, int16_t index) const;
    QTabBar* tabBar() const
    {
        dropKeptTabs();
        return m_tabs;
    }
    QWidget* pageArea() const { return m_page; }
    QWidget* pageFrame(int16_t page);
    QScrollBar* verticalBar() const { return m_vert; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    /// An Enter that no control of the mask took clicks the hidden default
    /// button while the toolbar state shows it.
    void keyPressEvent(QKeyEvent* e) override;
    /// The control itself got the focus from its host: UserControl_GotFocus.
    void focusInEvent(QFocusEvent* e) override;
    /// The toolbar along the bottom, the mask's frames in the rest.
    void placeParts();
    bool eventFilter(QObject* watched, QEvent* e) override;
    /// Opens the host window's menu whose Alt+letter is `key`; false when no menu claims it.
    bool yieldToHostMenu(const QKeySequence& key);

private:
    /// The one place where text boxes are made ("CtrlTextbox"): single-line,
    /// memo or display box.
    static std::unique_ptr<WidgetControl> makeTextBox(MaskArray array, QWidget* parent);
    /// The one place where the characteristic grids are made (grid n).
    std::unique_ptr<WidgetControl> makeGrid(int16_t index, QWidget* parent);
    std::unique_ptr<WidgetControl> make(MaskArray array, int16_t index, QWidget* parent);
    void syncTabs();
    /// Removes the tabs a mask without tabs left on the bar, if any.
    void dropKeptTabs() const;

    Menue& m_menue;
    QTabBar* m_tabs = nullptr;
    /// The bar, hidden, still holds the tabs of the mask cleared before:
    /// the mask built next most often has the same, and adding tabs lays
    /// the whole bar out again each time. They go at the next sync or when
    /// anything asks the bar, so nothing sees them.
    mutable bool m_tabsKept = false;
    QWidget* m_page = nullptr;
    std::map<int16_t, QWidget*> m_frames;
    QScrollBar* m_hor = nullptr;
    QScrollBar* m_vert = nullptr;
    std::map<std::pair<MaskArray, int16_t>, std::unique_ptr<WidgetControl>> m_controls;
    WidgetControl::MadeLater m_madeLater;
    /// Widgets of the last mask's controls, hidden where they stood, until
    /// a mask of the same definition takes them or another one is built.
    std::map<std::pair<MaskArray, int16_t>, WidgetControl::Spare> m_parked;
    bool m_parking = false, m_reuse = false;
    /// Takes a widget out of the mask as its deletion would, and keeps it.
    void park(std::pair<MaskArray, int16_t> key, WidgetControl::Spare spare);
    /// Field number of each input widget, for its keys and focus.
    std::map<QObject*, int16_t> m_fieldOf;
    std::set<QObject*> m_memoBoxes;
    /// The mask's text box that holds w (itself or its inner box), if any.
    CtrlTextbox* boxHolding(QWidget* w) const;
    /// Raises LostFocus of the field that had the focus and GotFocus of the
    /// one that has it now (to: null when no field has it).
    void followFieldFocus(CtrlTextbox* to);
    /// The field box whose GotFocus was raised last, until its LostFocus.
    /// Kept as a plain widget: a box in the middle of its destruction is no
    /// CtrlTextbox any more.
    QPointer<QWidget> m_fieldFocus;
    Toolbar2View* m_toolbar = nullptr;
    FieldDrag* m_drag = nullptr;
    /// The pointer of the yes/no boxes, drawn once for all of them: a
    /// picture of its own per box costs a few KB each.
    std::optional<QCursor> m_yesNoCursor;
    std::unique_ptr<IMaskDialogs> m_dialogs;
    bool m_syncing = false;
    /// The control takes the focus from a page frame being hidden.
    bool m_parkingFocus = false;
};

/// Lets every mask control hand its host a MaskWidget over itself.
void installMaskWidget();

}  // namespace zarp::mask
