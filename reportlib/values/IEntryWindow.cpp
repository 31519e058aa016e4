/*
 * One maker, held in a function-local static, serves all callers; it is built on first use, and a
 * later install replaces it.
 */
#include "reportlib/values/IEntryWindow.h"

namespace zarp::values {

namespace {
IEntryWindow::Maker& installedMaker()
{
    static IEntryWindow::Maker maker;
    return maker;
}
}  // namespace

void IEntryWindow::install(Maker maker) { installedMaker() = std::move(maker); }

std::unique_ptr<IEntryWindow> IEntryWindow::make(ZarpWerteModel& model)
{
    const Maker& maker = installedMaker();
    return maker ? maker(model) : nullptr;
}

}  // namespace zarp::values
