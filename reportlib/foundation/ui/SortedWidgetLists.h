#pragma once

#include <QString>

#include <cstdint>

class QComboBox;
class QListWidget;
class QTreeWidget;

namespace zarp::foundation::modHelpUnicode {

/// SortedInsertPos on the entries of a list widget, and of a multi-column
/// list on its column.
int32_t SortedInsertPos(const QListWidget& list, const QString& text);
int32_t SortedInsertPos(const QTreeWidget& list, int column, const QString& text);
/// The same on the entries of a combo box, counted in 16 bits.
int16_t SortedInsertPosCombo(const QComboBox& combo, const QString& text);

}  // namespace zarp::foundation::modHelpUnicode
