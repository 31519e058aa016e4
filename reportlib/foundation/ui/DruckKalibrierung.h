#pragma once

class QPrinter;

namespace zarp::foundation::MessModule {

/// Prints the two calibration rulers on printer: a page with a ruler down
/// the left edge (ticks every 100 twips, numbers every 1000) and a page with
/// a ruler along the top edge, each with its title and a line naming the
/// printer and its printable size in twips. On a printer each page is a job
/// of its own; into a PDF file both go as two pages of one document.
/// Throws vb::VbError 482 when the printer cannot be used.
void DruckKalibrierung(QPrinter& printer);

}  // namespace zarp::foundation::MessModule
