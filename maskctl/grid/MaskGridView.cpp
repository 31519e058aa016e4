#include "maskctl/grid/MaskGridView.h"

#include "maskctl/grid/IGridHost.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/KeyCodes.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPainter>

#include <cmath>

namespace zarp::mask {

namespace {

/// Where range picture k puts its mark: -1 and 1 are the tolerance limits,
/// beyond them the value is outside.
double rangeMark(int16_t k)
{
    if (k == 2 || k == 70)
        return -1.15;
    if (k == 3 || k == 48)
        return 1.15;
    if (k == 5)
        return -0.92;
    if (k == 6)
        return 0.92;
    if (k >= 8 && k <= 15)
        return (k - 7) / 10.0;
    if (k >= 17 && k <= 24)
        return (k - 25) / 10.0;
    if (k >= 27 && k <= 47)
        return (k - 27) / 20.0;
    if (k >= 49 && k <= 69)
        return -(k - 49) / 20.0;
    return 0.0;
}

/// A range picture: the tolerance zone as a bar with the value's mark,
/// green inside, yellow near a limit, red outside.
QPixmap rangePicture(int16_t k)
{
    static QHash<int16_t, QPixmap> cache;
    if (auto it = cache.constFind(k); it != cache.constEnd())
        return *it;
    QPixmap p(44, 11);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::gray);
    g.drawRect(4, 3, 36, 5);
    g.drawLine(22, 1, 22, 10);
    const double f = rangeMark(k);
    const QColor colour = std::abs(f) > 1.0 ? QColor(Qt::red) : (std::abs(f) >= 0.85 ? QColor(230, 180, 0) : QColor(0, 150, 0));
    const int x = 22 + int(std::lround(f * 18));
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawRect(x - 2, 0, 4, 11);
    cache.insert(k, p);
    return p;
}

/// The check pictures: 1 a ticked box, 2 an empty one.
QPixmap checkPicture(int16_t picture)
{
    static const QPixmap ticked = [] {
        QPixmap p(13, 13);
        p.fill(Qt::white);
        QPainter g(&p);
        g.setPen(Qt::black);
        g.drawRect(0, 0, 12, 12);
        g.setPen(QPen(Qt::black, 2));
        g.drawLine(3, 6, 5, 9);
        g.drawLine(5, 9, 10, 3);
        return p;
    }();
    static const QPixmap empty = [] {
        QPixmap p(13, 13);
        p.fill(Qt::white);
        QPainter g(&p);
        g.setPen(Qt::black);
        g.drawRect(0, 0, 12, 12);
        return p;
    }();
    if (picture > GridPictures::RangeBase)
        return rangePicture(int16_t(picture - GridPictures::RangeBase));
    return picture == 1 ? ticked : (picture == 2 ? empty : QPixmap());
}

}  // namespace

/// The cell editor's text box: its keys, changes, clicks and focus go to
/// the grid editor's cell-editor handlers, and it shows what they leave in
/// the editor's state.
class MaskCellEditor : public QLineEdit {
public:
    MaskCellEditor(GridEditor& editor, QWidget* parent) : QLineEdit(parent), m_editor(editor)
    {
        setFrame(false);
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_editor.setEditorSelection(int32_t(cursorPosition()));
            m_editor.EditBoxChange(text);
            showState();
        });
    }
    /// Takes the text and caret the handlers left.
    void showState()
    {
        const CellEditorBox& box = m_editor.state().editor;
        if (text() != box.text) {
            const QSignalBlocker quiet(this);
            setText(box.text);
            setCursorPosition(box.selStart);
        }
    }

protected:
    bool event(QEvent* e) override
    {
        // Tab is no focus step inside the grid: it goes through the key
        // handlers like every other key.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                keyPressEvent(k);
                return true;
            }
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const int16_t pressed = platform::KeyCodes::keyCode(*e);
        int16_t code = pressed;
        if (hasSelectedText())
            m_editor.setEditorSelection(int32_t(selectionStart()), int32_t(selectionLength()));
        else
            m_editor.setEditorSelection(int32_t(cursorPosition()));
        m_editor.EditBoxKeyDown(code, platform::KeyCodes::shiftState(*e));
        if (!isVisible() || !hasFocus()) {
            // A Tab left for the grid moves its cursor now that it has the focus.
            if (code != 0 && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && parentWidget() && parentWidget()->hasFocus())
                QCoreApplication::sendEvent(parentWidget(), e);
            e->accept();
            return;
        }
        showState();
        // Only a key the handler swallowed stops here: characters without a
        // key code of their own ("~", "_", letters of other scripts) type.
        if (pressed != 0 && code == 0) {
            e->accept();
            return;
        }
        int16_t ascii = platform::KeyCodes::keyAscii(*e);
        if (ascii != 0) {
            m_editor.EditBoxKeyPress(ascii);
            if (ascii == 0) {
                e->accept();
                return;
            }
            if (ascii >= 32 && ascii != platform::KeyCodes::keyAscii(*e)) {
                insert(QString(QChar(ushort(ascii))));
                m_editor.setEditorSelection(int32_t(cursorPosition()));
                m_editor.EditBoxChange(text());
                showState();
                e->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton) {
            m_editor.EditBoxMouseDown(2);
            e->accept();
            return;
        }
        QLineEdit::mousePressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        m_editor.setActiveControl(GridFocus::Editor);
        m_editor.EditBoxOpen();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        // A dialog or menu over the window takes the focus only for a
        // while: the editor stays open on its cell, so that the window
        // gives it the focus back and the next key goes on there (a hidden
        // editor would leave the focus to the first field of the mask).
        if ((e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) && !window()->isActiveWindow())
            return;
        hide();
        m_editor.EditBoxClose();
    }

private:
    GridEditor& m_editor;
};

namespace {

/// The views of each grid editor, so that its focus requests reach them.
QHash<const GridEditor*, QHash<int16_t, QPointer<MaskGridView>>>& views()
{
    static QHash<const GridEditor*, QHash<int16_t, QPointer<MaskGridView>>> all;
    return all;
}

}  // namespace

namespace {
void addNormEntries(QMenu* menu, GridEditor& editor, const std::vector<NormMenuEntry>& entries)
{
    for (const NormMenuEntry& e : entries) {
        if (!e.children.empty()) {
            addNormEntries(menu->addMenu(e.caption), editor, e.children);
        } else {
            QObject::connect(menu->addAction(e.caption), &QAction::triggered, menu, [&editor, e] { editor.normMenuChosen(e); });
        }
    }
}
}  // namespace

QMenu* buildGridPopup(GridEditor& editor, GridPopup which, QWidget* parent)
{
    using platform::ResourceModule::ResText;
    auto* menu = new QMenu(parent);
    switch (which) {
    case GridPopup::Norm:
        addNormEntries(menu, editor, GridEditor::normMenu());
        break;
    case GridPopup::AutoVergleich: {
        QAction* a = menu->addAction(ResText(1296));
        a->setEnabled(editor.state().m_bAutoVergleichMenu);
        QObject::connect(a, &QAction::triggered, menu, [&editor] { editor.MesswertVergleich(); });
        break;
    }
    case GridPopup::Kontext: {
        menu->setTitle(ResText(1043));
        const RowMenuState& state = editor.state().rowMenu;
        static const int texts[16] = {0, 1044, 1045, 1046, 1047, 0, 1048, 1049, 0, 1050, 1051, 1052, 1053, 0, 1054, 0};
        for (int i = 1; i <= 15; ++i) {
            if (!state.visible[size_t(i)])
                continue;
            if (texts[i] == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(ResText(texts[i]));
            a->setData(i);
            a->setEnabled(state.enabled[size_t(i)]);
            QObject::connect(a, &QAction::triggered, menu, [&editor, i] { editor.mnuCut_Click(int16_t(i)); });
        }
        break;
    }
    case GridPopup::None:
        break;
    }
    return menu;
}

MaskGridView::MaskGridView(IGridHost& control, int16_t index, QWidget* parent)
    : FlexGridView(*control.grid().grid(index), this, parent), m_editor(control.grid()), m_index(index), m_cellEditor(new MaskCellEditor(control.grid(), this)), m_evalButton(new QToolButton(this))
{
    gridModel().setPictures(&checkPicture);
    m_cellEditor->hide();
    m_evalButton->setText(QStringLiteral("..."));
    m_evalButton->setFocusPolicy(Qt::NoFocus);
    m_evalButton->hide();
    connect(m_evalButton, &QToolButton::clicked, this, [this] {
        m_editor.btnButt_Click();
        syncEditor();
    });
    views()[&m_editor][index] = this;
    GridEditorHooks& hooks = m_editor.hooks();
    if (!hooks.setFocus) {
        const GridEditor* key = &m_editor;
        hooks.setFocus = [key](GridFocus what, int16_t n) {
            MaskGridView* v = views().value(key).value(n);
            if (what == GridFocus::Grid && v)
                v->setFocus(Qt::OtherFocusReason);
            else if (what == GridFocus::Editor)
                for (const auto& view : views().value(key))
                    if (view && view->m_cellEditor->isVisible())
                        view->m_cellEditor->setFocus(Qt::OtherFocusReason);
        };
    }
    if (!hooks.popup) {
        GridEditor* editor = &m_editor;
        hooks.popup = [editor](GridPopup which, int16_t n) {
            MaskGridView* v = views().value(editor).value(n);
            QMenu* menu = buildGridPopup(*editor, which, v);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(QCursor::pos());
        };
    }
    if (!hooks.textWidth) {
        hooks.textWidth = [this](const QString& s) { return int32_t(std::lround(fontMetrics().horizontalAdvance(s) * twipsPerPixel())); };
        hooks.textHeight = [this] { return int32_t(std::lround(fontMetrics().height() * twipsPerPixel())); };
    }
}

MaskGridView::~MaskGridView()
{
    views()[&m_editor].remove(m_index);
    if (views()[&m_editor].isEmpty()) {
        views().remove(&m_editor);
        m_editor.hooks().setFocus = nullptr;
        m_editor.hooks().popup = nullptr;
        m_editor.hooks().textWidth = nullptr;
        m_editor.hooks().textHeight = nullptr;
    }
}

void MaskGridView::syncEditor()
{
    if (!gridModel().hasGrid())
        return;
    const CellEditorBox& box = m_editor.state().editor;
    const bool current = box.visible && m_editor.state().m_nAktGrid == m_index;
    const bool show = current && m_editor.state().focus == GridFocus::Editor;
    const double tpp = twipsPerPixel();
    const QRect cell = visualRect(currentIndex()).translated(viewport()->pos());
    // The evaluation button stays on the current cell while the grid has
    // the focus too, so a value list opens without typing into the cell.
    const OverlayBox& button = m_editor.state().btnButt;
    if (current && button.visible) {
        const int w = std::max(int(std::lround(button.width / tpp)), 12);
        m_evalButton->setGeometry(cell.x() + cell.width() - w, cell.y(), w, cell.height());
        m_evalButton->setEnabled(button.enabled);
        m_evalButton->show();
        m_evalButton->raise();
    } else {
        m_evalButton->hide();
    }
    if (!show) {
        m_cellEditor->hide();
        return;
    }
    // Placed on the cell as the view shows it; the width is the editor's
    // own, which leaves room for the button beside it.
    m_cellEditor->setGeometry(cell.x(), cell.y(), std::max(int(std::lround(box.width / tpp)), 8), cell.height());
    if (!m_cellEditor->isVisible()) {
        m_editRow = gridModel().grid().row();
        m_editCol = gridModel().grid().col();
        m_cellEditor->setText(box.text);
        m_cellEditor->setCursorPosition(box.selStart);
        m_cellEditor->show();
        m_cellEditor->setFocus(Qt::OtherFocusReason);
    }
}

void MaskGridView::keyDown(int16_t& keyCode, int16_t shift)
{
    m_editor.grdScroll_KeyDown(m_index, keyCode, shift);
    syncEditor();
}

void MaskGridView::keyPress(int16_t& keyAscii)
{
    m_editor.grdScroll_KeyPress(m_index, keyAscii);
    syncEditor();
}

void MaskGridView::mouseDown(int16_t button, int16_t shift, float x, float y) { m_editor.grdScroll_MouseDown(m_index, button, shift, x, y); }

void MaskGridView::mouseMove(int16_t button, int16_t shift, float x, float y) { m_editor.grdScroll_MouseMove(m_index, button, shift, x, y); }

void MaskGridView::click()
{
    m_editor.grdScroll_Click(m_index);
    syncEditor();
}

void MaskGridView::dblClick() { m_editor.grdScroll_DblClick(m_index); }

void MaskGridView::gotFocus()
{
    m_editor.setActiveControl(GridFocus::Grid, m_index);
    m_editor.grdScroll_GotFocus(m_index);
}

void MaskGridView::lostFocus()
{
    QWidget* next = QApplication::focusWidget();
    m_editor.setActiveControl(next == m_cellEditor ? GridFocus::Editor : GridFocus::Other);
    m_editor.grdScroll_LostFocus(m_index);
}

MaskGridView* createMaskGridView(IGridHost& control, int16_t n, QWidget* parent)
{
    if (!control.grid().grid(n))
        return nullptr;
    return new MaskGridView(control, n, parent);
}

}  // namespace zarp::mask
