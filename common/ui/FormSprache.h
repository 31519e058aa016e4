#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace zarp::common::ResourceModule {

/// Dynamic property that carries the design-time text number of a form,
/// widget or action (a number as text, e.g. "1300").
inline constexpr char kTagProperty[] = "zarpTag";

/// Replaces the text numbers of a loaded form by the texts of the current
/// language, in place:
/// - the form: its window title from its tag;
/// - menus (QMenu titles, actions of menus and menu bars): a numeric text
///   becomes the text of that number;
/// - QTabWidget: each tab text whose leading number is above 0;
/// - a stand-alone QTabBar: each tab's text from its tabData and its tool
///   tip from its tool-tip number (both must be numbers);
/// - QToolBar: the tool tip of each action whose tag is a number above 0;
/// - QTreeWidget / QTableWidget: each header column whose Qt::UserRole data
///   is a number above 0;
/// - every other widget: caption (label, button or group-box title) from the
///   leading number of its tag, then its tool tip from the leading number of
///   its tool tip.
/// The first failure (a text that must be a number and is not, a number
/// above 32767 or without text, a tagged widget without a caption) ends the
/// translation quietly; what was translated stays. Failures in the tool-tip
/// step of other widgets are skipped.
void FormSprache(QWidget* frm);

/// Stores a text number in a widget's tag (and a tool-tip number in its tool
/// tip) for FormSprache to translate when the form loads.
template <class W>
W* tagged(W* w, int tag, int toolTip = 0)
{
    w->setProperty(kTagProperty, QString::number(tag));
    if (toolTip > 0)
        w->setToolTip(QString::number(toolTip));
    return w;
}

/// Parts of composite widgets (tab bars of tab widgets, tool bar buttons,
/// header views) that the composite itself translates: form walkers skip them.
bool isInnerPart(const QWidget* w);

/// Sets the caption of a label, button or group box; false for a widget
/// without a caption.
bool setCaption(QWidget* w, const QString& text);

}  // namespace zarp::common::ResourceModule
