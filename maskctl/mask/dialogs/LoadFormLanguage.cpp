/*
 * Replaces the text numbers stored in a form with texts in place. LoadFormLanguage handles the
 * window title, then walks the child widgets and lets translate pick the storage place by widget
 * type; assign does the lookup for all of them. Numbers held in captions or tool tips are
 * overwritten by the text, so a later call no longer finds them there, whereas tags, tab data and
 * header roles are only read.
 */
#include "maskctl/mask/dialogs/LoadFormLanguage.h"

#include "platform/text/ResourceModule.h"
#include "common/ui/FormSprache.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <exception>
#include <optional>

namespace zarp::mask::Module1 {

using common::ResourceModule::kTagProperty;
using platform::ResourceModule::ResText;

namespace {

// The whole number a stored value holds; nothing for any other value.
std::optional<int> wholeNumber(const QString& s)
{
    // Surrounding blanks are allowed; "", "12.5" and ordinary words fail the conversion and count
    // as no number.
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// One assignment: the text of the stored number, when there is one (and, with
// positiveOnly, when it is above 0); a number without text skips it as well.
template <class Set>
void assign(const QString& stored, Set set, bool positiveOnly)
{
    // With positiveOnly a stored "0" is skipped; without it, 0 is looked up like any other number.
    const auto n = wholeNumber(stored);
    if (!n || (positiveOnly && *n <= 0))
        return;
    // ResText is evaluated before set is called, so an exception leaves the widget untouched and
    // the walk over the remaining widgets continues.
    try {
        set(ResText(*n));
    } catch (const std::exception&) {
        // A number without text keeps the design text.
    }
}

QString tagOf(const QObject* o) { return o->property(kTagProperty).toString(); }

// An action that opens a submenu is passed over here; the QMenu branch of translate renames it
// through the menu's own menuAction.
void translateActions(QWidget* menuOrBar)
{
    for (QAction* a : menuOrBar->actions())
        if (!a->isSeparator() && !a->menu())
            assign(a->text(), [a](const QString& t) { a->setText(t); }, false);
}

// The first matching type wins, and only widgets that match none of them reach the general caption
// and tool tip handling at the end. A label's tool tip is therefore not translated.
void translate(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        assign(tagOf(label), [label](const QString& t) { label->setText(t); }, false);
    } else if (auto* menu = qobject_cast<QMenu*>(w)) {
        QAction* own = menu->menuAction();
        assign(own->text(), [own](const QString& t) { own->setText(t); }, false);
        translateActions(menu);
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        translateActions(bar);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            assign(tabs->tabText(i), [&](const QString& t) { tabs->setTabText(i, t); }, true);
    } else if (auto* tabBar = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabBar->count(); ++i) {
            assign(tabBar->tabData(i).toString(), [&](const QString& t) { tabBar->setTabText(i, t); }, false);
            assign(tabBar->tabToolTip(i), [&](const QString& t) { tabBar->setTabToolTip(i, t); }, false);
        }
    } else if (auto* toolBar = qobject_cast<QToolBar*>(w)) {
        for (QAction* a : toolBar->actions())
            assign(a->toolTip(), [a](const QString& t) { a->setToolTip(t); }, false);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        QTreeWidgetItem* header = tree->headerItem();
        for (int c = 0; c < tree->columnCount(); ++c)
            assign(header->data(c, Qt::UserRole).toString(), [&](const QString& t) { header->setText(c, t); }, true);
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        // A column without a header item returns null and is skipped.
        for (int c = 0; c < table->columnCount(); ++c)
            if (QTableWidgetItem* item = table->horizontalHeaderItem(c))
                assign(item->data(Qt::UserRole).toString(), [item](const QString& t) { item->setText(t); }, true);
    } else {
        assign(tagOf(w), [w](const QString& t) { common::ResourceModule::setCaption(w, t); }, true);
        assign(w->toolTip(), [w](const QString& t) { w->setToolTip(t); }, true);
    }
}

}  // namespace

void LoadFormLanguage(QWidget* frm)
{
    if (!frm)
        return;
    assign(tagOf(frm), [frm](const QString& t) { frm->setWindowTitle(t); }, false);
    // findChildren searches recursively, so widgets nested in frames and tab pages are reached
    // too.
    for (QWidget* w : frm->findChildren<QWidget*>())
        if (!common::ResourceModule::isInnerPart(w))
            translate(w);
}

}  // namespace zarp::mask::Module1
