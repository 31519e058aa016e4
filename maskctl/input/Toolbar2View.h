#pragma once

#include "maskctl/mask/MaskTexts.h"

#include <QIcon>
#include <QToolBar>

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

namespace zarp::mask {

class FieldInput;

/// The mask's toolbar Toolbar2 as the user sees it: a QToolBar that shows
/// the buttons field input keeps (visible, enabled, pressed, tool tips,
/// pictures, drop-down entries) and reports clicks on buttons and entries
/// back to it. It keeps only what it showed last: field input reports
/// every change, and a report that changes nothing (a load sets the same
/// modes again and again) redraws nothing.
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
    /// What refresh last put on the actions, and in which language.
    struct Shown {
        std::vector<ToolButton> bar;
        int32_t language = 0;
        uint64_t texts = 0;
    };

    FieldInput& m_input;
    std::vector<QAction*> m_actions;  ///< one per button, position 1 at index 0
    std::optional<Shown> m_shown;
};

}  // namespace zarp::mask
