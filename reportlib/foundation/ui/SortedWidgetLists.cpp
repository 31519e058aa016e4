/*
 * Finds where a text belongs among the entries of a Qt list, tree or combo box. The texts are
 * copied in row order into a string list and handed to the string-list SortedInsertPos, so the
 * comparison rule stays there.
 */
#include "reportlib/foundation/ui/SortedWidgetLists.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/modHelpUnicode.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace zarp::foundation::modHelpUnicode {

int32_t SortedInsertPos(const QListWidget& list, const QString& text)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return SortedInsertPos(entries, text);
}

int32_t SortedInsertPos(const QTreeWidget& list, int column, const QString& text)
{
    // Checked before an item is read, so a bad column raises the error even on an empty tree.
    if (column < 0 || column >= list.columnCount())
        throw vb::VbError::invalidCall();
    QStringList entries;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        entries << list.topLevelItem(i)->text(column);
    return SortedInsertPos(entries, text);
}

int16_t SortedInsertPosCombo(const QComboBox& combo, const QString& text)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return int16_t(SortedInsertPos(entries, text));
}

}  // namespace zarp::foundation::modHelpUnicode
