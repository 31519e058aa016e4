#pragma once

namespace zarp::printform {

class PrintForm;

/// Loads the sheet's picture and paginates it when no view ever showed it
/// (a sheet counts its pages right only once loaded). The view's controls
/// stay as they were.
void ensureSheetLoaded(PrintForm& sheet);

}  // namespace zarp::printform
