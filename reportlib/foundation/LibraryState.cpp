#include "reportlib/foundation/LibraryState.h"

#include <memory>

namespace zarp::foundation {

namespace {
std::unique_ptr<LibraryState>& slot()
{
    static std::unique_ptr<LibraryState> s = std::make_unique<LibraryState>();
    return s;
}
}  // namespace

LibraryState& lib() { return *slot(); }

void resetLibraryState()
{
    slot() = std::make_unique<LibraryState>();
    resetCommonState();
}

}  // namespace zarp::foundation
