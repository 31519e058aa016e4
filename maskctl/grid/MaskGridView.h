#pragma once

#include "maskctl/grid/GridEditor.h"
#include "platform/ui/FlexGridView.h"

#include <QPointer>

class QToolButton;

#include <cstdint>

class QLineEdit;
class QMenu;

namespace zarp::mask {

class IGridHost;
class GridEditor;
class MaskCellEditor;

/// The widget of mask grid n: a FlexGridView whose keys, clicks and focus
/// go to the grid editor's handlers, with check pictures and the cell
/// editor shown over the current cell where the editor's state puts it.
class MaskGridView : public platform::FlexGridView, private platform::FlexGridInput {
    Q_OBJECT
public:
    MaskGridView(IGridHost& control, int16_t index, QWidget* parent = nullptr);
    ~MaskGridView() override;

    int16_t index() const { return m_index; }
    /// Shows the cell editor as the grid editor's state has it.
    void syncEditor();

private:
    void keyDown(int16_t& keyCode, int16_t shift) override;
    void keyPress(int16_t& keyAscii) override;
    void mouseDown(int16_t button, int16_t shift, float x, float y) override;
    void mouseMove(int16_t button, int16_t shift, float x, float y) override;
    void click() override;
    void dblClick() override;
    void gotFocus() override;
    void lostFocus() override;

    GridEditor& m_editor;
    int16_t m_index;
    MaskCellEditor* m_cellEditor;
    QToolButton* m_evalButton;  // the evaluation button beside the cell editor
    int m_editRow = 0, m_editCol = 0;
};

/// Makes the widget of mask grid n (the one place that makes grid widgets;
/// the page layout calls it for every grid it places). Null when the mask
/// has no grid n.
MaskGridView* createMaskGridView(IGridHost& control, int16_t n, QWidget* parent);

/// The popup a right click on a grid or its cell editor opens: the row
/// menu, the automatic comparison or the norm tolerances. Its entries run
/// the grid editor's handlers.
QMenu* buildGridPopup(GridEditor& editor, GridPopup which, QWidget* parent);

}  // namespace zarp::mask
