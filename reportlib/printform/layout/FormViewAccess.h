#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace zarp::printform {

/// The form view's controls are reached by member name, so that the sheet
/// works with whatever widgets the report control gives it (QScrollBar,
/// QLabel, its picture box) and with plain objects in tests. Property names
/// are Qt's: "minimum", "maximum", "value", "singleStep", "pageStep" and
/// "visible" of a scroll bar, "text" of a label; "tag" is a dynamic property.
/// A missing control is a failure of the step that needs it.
namespace FormViewAccess {

/// The control's property; vb::VbError 91 when the control is missing.
QVariant get(const QObject* control, const char* name);
void set(QObject* control, const char* name, const QVariant& value);
/// A whole-number property (0 when it is not a number).
int getInt(const QObject* control, const char* name);
/// Width and height of the picture box in twips: its "twipsWidth" and
/// "twipsHeight" when it has them, else its pixel size at 96 dpi.
double twipsWidth(const QObject* box);
double twipsHeight(const QObject* box);
/// Asks the picture box to clear itself (its "Cls" slot); an object without
/// one has nothing to clear.
void clear(QObject* box);

}  // namespace FormViewAccess

}  // namespace zarp::printform
