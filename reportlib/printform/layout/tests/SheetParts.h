#pragma once

#include "reportlib/printform/layout/PrintForm.h"

namespace zarp::printform {

/// The sheet's parts as the tests set them up by hand: a definition,
/// pagination or view state that would otherwise need a whole form file.
struct SheetParts {
    static FormDefinition& definition(PrintForm& s) { return s.m_loadedDef; }
    static FormPagination& pagination(PrintForm& s) { return s.m_pag; }
    static FormViewState& view(PrintForm& s) { return s.m_view; }
};

}  // namespace zarp::printform
