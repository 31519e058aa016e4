#pragma once

#include <QIcon>
#include <QToolBar>

#include <cstdint>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

namespace zarp::mask {

class FieldInput;

/// The mask's toolbar Toolbar2 as the user sees it: a QToolBar that shows
/// the buttons field input keeps (visible, enabled, pressed, tool tips,
/// pictures, drop-down entries) and reports clicks on buttons and entries
/// back to it. It holds no state of its own; it redraws whenever field
/// input reports a change.
class Toolbar2View : public QToolBar {
    Q_OBJECT
public:
    Toolbar2View(FieldInput& input, QWidget* parent = nullptr);
    ~Toolbar2View() override;

    /// Shows the model's current state.
    void refresh();
    /// The widget of button pos (1-based), null for separators (tests).
    QToolButton* buttonWidget(int pos) const;
    /// The entries of drop-down button pos, null for other buttons (tests).
    QMenu* entryMenu(int pos) const;

    /// A picture of the toolbar's image list by number (simple drawings of
    /// this system); a null icon for numbers without one.
    static QIcon picture(int16_t number);

private:
    FieldInput& m_input;
    std::vector<QAction*> m_actions;  ///< one per button, position 1 at index 0
};

}  // namespace zarp::mask
