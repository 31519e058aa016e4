#pragma once

#include "reportlib/foundation/LibraryState.h"

#include "common/csvSep.h"
#include "reportlib/foundation/clsRechte.h"

#include <QList>

namespace zarp::foundation {

/// The host's code lists and the rights of single fields.
struct FieldRights {
    common::csvSep MerkSym;                    ///< the host's characteristic column list (Count() <= 0: none set)
    /// Rights of single fields and lock areas ("bereich" & number), in the
    /// order they were added; the last entry for a field decides.
    QList<clsRechte> FeldRechte;
};

template <>
FieldRights& lib<FieldRights>();

}  // namespace zarp::foundation
