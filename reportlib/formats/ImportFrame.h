#pragma once

#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QString>

#include <cstdint>

namespace zarp::import {

/// Texts the imports into a part report tell by number.
inline constexpr int kTextPartMissing = 2066;  // "Part report not found."
inline constexpr int kTextNoSemantics = 2067;  // "Semantics not found."
inline constexpr int kTextImportError = 2070;  // "Error while importing data."

/// The hourglass for the length of an import; an import that shows a
/// window or a message on the way takes it off and puts it on again.
struct Busy {
    model::IReportFileHost& host;
    bool on = true;
    explicit Busy(model::IReportFileHost& h) : host(h) { host.setBusy(true); }
    ~Busy() { aus(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    void an()
    {
        if (!on)
            host.setBusy(true);
        on = true;
    }
    void aus()
    {
        if (on)
            host.setBusy(false);
        on = false;
    }
};

/// The number of the part report with exactly that name, 0 for none.
inline int16_t teilberichtNr(const model::Zarp& zarp, const QString& name)
{
    for (int16_t i = 1; i <= zarp.m_nAnzTeilberichte; ++i)
        if (const model::TeilBericht* t = zarp.teilBericht(i); t && t->Name() == name)
            return i;
    return 0;
}

}  // namespace zarp::import
