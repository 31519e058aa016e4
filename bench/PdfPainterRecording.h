#pragma once
// What a program's painter gave a PDF writer, page by page, kept by the
// benchmark itself: while a recording runs, the calls the program makes on
// a painter drawn on a QPdfWriter are kept as they reach Qt, and a floor
// draws them again on a writer of its own. The program is not asked for
// anything: this benchmark program defines the painter calls a PDF page is
// drawn with, hands each on to Qt at once and keeps it while recording
// (PdfPainterRecording.cpp; the program's libraries reach Qt's painter
// through this program's symbols first).
#include <QPageLayout>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace zarp::bench {

/// The calls one page was drawn with, in their order.
class RecordedDrawing;

struct RecordedPage {
    /// The writer's page layout while the page was drawn.
    QPageLayout layout;
    std::shared_ptr<const RecordedDrawing> drawing;
};

/// The painter calls the loaded library (a part of its file name) makes
/// that the recording does not keep, by their linker names; empty when it
/// keeps every call that changes what is drawn.
QString unrecordedPainterCalls(const char* library);
/// Starts keeping the painter calls on PDF writers; pages begin with
/// nextPage().
void startPdfRecording();
/// The calls made from here on belong to a new page.
void nextRecordedPage();
/// Ends the recording and hands over its pages.
std::vector<RecordedPage> stopPdfRecording();
/// Draws a kept page on painter, calling Qt directly.
void drawRecorded(const RecordedDrawing& drawing, QPainter& painter);

}  // namespace zarp::bench
