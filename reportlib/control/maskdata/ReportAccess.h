#pragma once

#include "platform/vb/VbError.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QString>
#include <QStringList>

#include <memory>

// What the mask's data events use to reach the open report: a missing part
// report or object fails as the host expects of a missing object.
namespace zarp::control::reportaccess {

[[noreturn]] inline void noObject() { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); }

/// A number as the mask's events hand it on.
inline QString numText(int32_t n) { return QString::number(n); }

/// The "^"-items of a list; a list "a^b^" gives "a", "b", "".
inline QStringList caretItems(const QString& s) { return s.split(u'^'); }

/// Part report n of the report; a missing one fails like a missing object.
inline model::TeilBericht* partOf(model::Zarp* z, int16_t n)
{
    model::TeilBericht* tb = z->teilBericht(n);
    if (!tb)
        noObject();
    return tb;
}

inline printform::PrintForm* sheetOf(const std::shared_ptr<model::IPrintForm>& form)
{
    return dynamic_cast<printform::PrintForm*>(form.get());
}

}  // namespace zarp::control::reportaccess
