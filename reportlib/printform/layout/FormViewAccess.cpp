/*
 * Reaches view controls purely through Qt's run-time property and method lookup, and every entry
 * point turns a null control into VbError 91 before touching it.
 */
#include "reportlib/printform/layout/FormViewAccess.h"

#include "platform/vb/VbError.h"

#include <QMetaObject>

namespace zarp::printform::FormViewAccess {

namespace {

// 1440 twips per inch at the 96 dots per inch that layout measures with.
constexpr double kTwipsPerPixel = 15.0;

[[noreturn]] void missingControl()
{
    throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
}

double twips(const QObject* box, const char* twipsName, const char* pixelName)
{
    if (!box)
        missingControl();
    const QVariant t = box->property(twipsName);
    // Validity is tested, not the value, so a box reporting 0 twips keeps that 0; without the
    // property, 200 pixels give 3000.
    if (t.isValid())
        return t.toDouble();
    return box->property(pixelName).toDouble() * kTwipsPerPixel;
}

}  // namespace

QVariant get(const QObject* control, const char* name)
{
    if (!control)
        missingControl();
    return control->property(name);
}

void set(QObject* control, const char* name, const QVariant& value)
{
    if (!control)
        missingControl();
    // A name the class does not declare becomes a dynamic property, as with "tag".
    control->setProperty(name, value);
}

int getInt(const QObject* control, const char* name) { return get(control, name).toInt(); }

double twipsWidth(const QObject* box) { return twips(box, "twipsWidth", "width"); }
double twipsHeight(const QObject* box) { return twips(box, "twipsHeight", "height"); }

void clear(QObject* box)
{
    if (!box)
        missingControl();
    // The direct call runs Cls before this returns.
    if (box->metaObject()->indexOfMethod("Cls()") >= 0)
        QMetaObject::invokeMethod(box, "Cls", Qt::DirectConnection);
}

}  // namespace zarp::printform::FormViewAccess
