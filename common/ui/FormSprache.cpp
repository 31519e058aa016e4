#include "common/ui/FormSprache.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "platform/text/ResourceModule.h"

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

namespace zarp::common::ResourceModule {

using platform::ResourceModule::ResText;

namespace {

struct MissingCaption {};

QString tagOf(const QObject* o) { return o->property(kTagProperty).toString(); }

// A text read as a 16-bit integer: fails unless the whole text is a number.
int16_t asInteger(const QString& s)
{
    const auto v = vb::parseLocaleNumber(s);
    if (!v)
        throw vb::VbError::typeMismatch();
    return vb::CInt(*v);
}

// The number a text begins with (0 without one), rounded; only a number
// beyond 16 bits fails.
int16_t leadingNumber(const QString& s) { return vb::CInt(vb::Val(s)); }

void setCaptionOrFail(QWidget* w, const QString& text)
{
    if (!setCaption(w, text))
        throw MissingCaption{};
}

void translateMenuAction(QAction* a)
{
    const QString caption = a->text();
    if (!caption.isEmpty() && vb::IsNumeric(caption))
        a->setText(ResText(asInteger(caption)));
}

void translateActions(QWidget* menuOrBar)
{
    for (QAction* a : menuOrBar->actions())
        if (!a->isSeparator() && !a->menu())  // submenus are treated as widgets of their own
            translateMenuAction(a);
}

void translateToolBar(QToolBar* bar)
{
    for (QAction* a : bar->actions()) {
        const QString tag = tagOf(a);
        if (!tag.isEmpty() && asInteger(tag) > 0)
            a->setToolTip(ResText(asInteger(a->toolTip())));
    }
}

void translateTabBar(QTabBar* bar)
{
    for (int i = 0; i < bar->count(); ++i) {
        bar->setTabText(i, ResText(asInteger(bar->tabData(i).toString())));
        bar->setTabToolTip(i, ResText(asInteger(bar->tabToolTip(i))));
    }
}

void translateTabWidget(QTabWidget* tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        const int16_t n = leadingNumber(tabs->tabText(i));
        if (n > 0)
            tabs->setTabText(i, ResText(n));
    }
}

template <typename HeaderText, typename SetText>
void translateHeader(int columns, HeaderText tagOfColumn, SetText setText)
{
    for (int c = 0; c < columns; ++c) {
        const int16_t n = asInteger(tagOfColumn(c));
        if (n > 0)
            setText(c, ResText(n));
    }
}

void translateOther(QWidget* w)
{
    const int16_t n = leadingNumber(tagOf(w));
    if (n > 0)
        setCaptionOrFail(w, ResText(n));
    try {
        const int16_t t = leadingNumber(w->toolTip());
        if (t > 0)
            w->setToolTip(ResText(t));
    } catch (const vb::VbError&) {
        // A tool tip that cannot be translated keeps its design text.
    }
}

void translate(QWidget* w)
{
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        translateMenuAction(menu->menuAction());
        translateActions(menu);
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        translateActions(bar);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        translateTabWidget(tabs);
    } else if (auto* tabBar = qobject_cast<QTabBar*>(w)) {
        translateTabBar(tabBar);
    } else if (auto* toolBar = qobject_cast<QToolBar*>(w)) {
        translateToolBar(toolBar);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        QTreeWidgetItem* header = tree->headerItem();
        translateHeader(
            tree->columnCount(), [&](int c) { return header->data(c, Qt::UserRole).toString(); },
            [&](int c, const QString& text) { header->setText(c, text); });
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        translateHeader(
            table->columnCount(),
            [&](int c) {
                const QTableWidgetItem* item = table->horizontalHeaderItem(c);
                return item ? item->data(Qt::UserRole).toString() : QString();
            },
            [&](int c, const QString& text) { table->horizontalHeaderItem(c)->setText(text); });
    } else {
        translateOther(w);
    }
}

}  // namespace

bool isInnerPart(const QWidget* w)
{
    const QObject* parent = w->parent();
    return (qobject_cast<const QTabBar*>(w) && qobject_cast<const QTabWidget*>(parent))
        || (qobject_cast<const QToolButton*>(w) && qobject_cast<const QToolBar*>(parent))
        || qobject_cast<const QHeaderView*>(w);
}

void FormSprache(QWidget* frm)
{
    if (!frm)
        return;
    try {
        const QString tag = tagOf(frm);
        if (!tag.isEmpty())
            frm->setWindowTitle(ResText(asInteger(tag)));
        for (QWidget* w : frm->findChildren<QWidget*>()) {
            if (!isInnerPart(w))
                translate(w);
        }
    } catch (const vb::VbError&) {
        // Stops at the first failure; the texts set so far stay.
    } catch (const MissingCaption&) {
    }
}

bool setCaption(QWidget* w, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(text);
    else
        return false;
    return true;
}

}  // namespace zarp::common::ResourceModule
