#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::mask {

/// One drop-down entry of a toolbar button.
struct ToolEntry {
    QString key;
    QString text;
    QString tag;  ///< the entry's text number
    bool enabled = true;
    bool visible = true;

    bool operator==(const ToolEntry&) const = default;
};

/// How a toolbar button behaves when clicked.
enum class ToolStyle { Normal, Check, Group, Separator, DropDown };

/// One button of the mask's toolbar. At design time the tool tip holds a
/// text number, which the language set-up replaces by its text.
struct ToolButton {
    QString key;
    QString toolTip;
    bool separator = false;
    std::vector<ToolEntry> entries;
    // The toolbar's own state (field input sets it up and keeps it).
    ToolStyle style = ToolStyle::Normal;
    int16_t image = 0;  ///< picture number of the toolbar's image list, 0 none
    QString tag;
    bool visible = false;
    bool enabled = true;
    bool pressed = false;

    bool operator==(const ToolButton&) const = default;
};

/// One entry of a menu array: its stored text number, caption and tag.
struct MenuEntry {
    int32_t number = 0;
    QString caption;
    QString tag;
};

/// A menu array (callers number entries from 1; stored from 0).
struct MenuArray {
    QString name;
    std::vector<MenuEntry> entries;
};

/// The texts on the mask's surface: toolbar tool tips, menus and the label
/// "zuletzt", held as data so that the widget layer only shows them.
struct MaskTexts {
    std::vector<ToolButton> toolbar;  ///< 36 buttons, position 1 at index 0
    MenuArray mnuTab;                 ///< tab menu
    MenuArray mnuCut;                 ///< grid context menu; the tag holds the number
    MenuArray mnutextbox;             ///< text-box menu
    MenuEntry zuletzt;                ///< label "Last modification by" (number in its tag)
    MenuEntry autoVergleich;          ///< the single automatic-comparison entry
    /// Norm-tolerance menus whose entries carry their number, in the order
    /// the language set-up walks them.
    std::vector<MenuArray> normMenus;
    /// Norm menus whose captions are the numbers themselves.
    std::vector<MenuArray> normMenusByCaption;

    /// The surface as designed: numbers everywhere, no texts yet.
    static MaskTexts design();

    ToolButton* button(const QString& key);
    const ToolButton* button(const QString& key) const { return const_cast<MaskTexts*>(this)->button(key); }
};

}  // namespace zarp::mask
