#pragma once

class QPainter;

namespace zarp::printform {

class PrintForm;

/// Paints the sheet's current page on a page of a printer or a PDF
/// document: the page as the form view draws it at zoom 1, from the top
/// left of the page, without touching the view's picture box, scroll bars
/// or labels. withForm false leaves the form picture out (pre-printed
/// paper). The painter must be active on its device; dpi are the device's.
void paintSheetPage(PrintForm& sheet, QPainter& painter, double dpiX, double dpiY, bool withForm);

/// Loads the sheet's picture and paginates it when no view ever showed it
/// (a sheet counts its pages right only once loaded). The view's controls
/// stay as they were.
void ensureSheetLoaded(PrintForm& sheet);

}  // namespace zarp::printform
