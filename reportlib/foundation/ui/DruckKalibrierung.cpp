/*
 * Draws two calibration rulers, first the vertical and then the horizontal one, through a single
 * painter on the printer. drawRuler does both by swapping the roles of the coordinates, and works
 * in twips on a surface sized to the printable area. Between the rulers the output moves on to a
 * new page or a new job, depending on the output format. Any step that Qt reports as failed ends
 * the run with the printer error.
 */
#include "reportlib/foundation/ui/DruckKalibrierung.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/PrintSurface.h"
#include "reportlib/foundation/modHelpUnicode.h"

#include <QPainter>
#include <QPrinter>

namespace zarp::foundation::MessModule {

namespace {

vb::VbError printerError() { return {482, QStringLiteral("Printer error")}; }

enum class Axis { Y, X };

void drawRuler(PrintSurface& s, Axis axis, const QString& deviceName)
{
    s.setFontSize(8);
    s.setFontBold(false);
    s.ForeColor = Qt::black;

    const bool vertical = axis == Axis::Y;
    const int end = int(vb::roundHalfEven(vertical ? s.ScaleHeight() : s.ScaleWidth()));
    // The mark's length tells its rank: 0, 1000 and 2000 get 500 twips and a number, 500 and 1500
    // get 350, and the rest, such as 100 or 700, get 200.
    for (int pos = 0; pos <= end; pos += 100) {
        if (pos % 1000 == 0) {
            if (vertical) {
                s.Line(0, pos, 500, pos);
                s.CurrentX = 1000;
                s.CurrentY = pos;
            } else {
                s.Line(pos, 0, pos, 500);
                s.CurrentX = pos;
                s.CurrentY = 1000;
            }
            modHelpUnicode::PrintUnicode(s, QString::number(pos));
        } else {
            const int length = pos % 500 == 0 ? 350 : 200;
            if (vertical)
                s.Line(0, pos, length, pos);
            else
                s.Line(pos, 0, pos, length);
        }
    }

    s.CurrentX = s.ScaleWidth() / 2;
    s.CurrentY = s.ScaleHeight() / 2;
    s.setFontBold(true);
    s.setFontSize(12);
    modHelpUnicode::PrintUnicode(s, vertical ? QStringLiteral("Tessaro ZARP  Y-LINEAL") : QStringLiteral("Tessaro ZARP  X-LINEAL"));

    // The small font is set again before TextHeight is asked, so the gap of three lines below the
    // title is measured in size 8.
    s.setFontSize(8);
    s.setFontBold(false);
    s.CurrentX = s.ScaleWidth() / 2;
    s.CurrentY = s.ScaleHeight() / 2 + 3 * s.TextHeight(QStringLiteral("X"));
    modHelpUnicode::PrintUnicode(s, deviceName + QStringLiteral(" X Scale: ") + vb::formatNumber(s.ScaleWidth()) +
                                        QStringLiteral(" Y Scale: ") + vb::formatNumber(s.ScaleHeight()));
}

}  // namespace

void DruckKalibrierung(QPrinter& printer)
{
    // A document still being built there is given up first.
    if (printer.printerState() == QPrinter::Active)
        printer.abort();

    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString deviceName = !printer.printerName().isEmpty() ? printer.printerName()
                               : toFile                         ? QStringLiteral("PDF")
                                                                : QString();
    QPainter painter;
    // Called once the painter is active. The first surface serves just to convert the printable
    // area from device pixels to twips; the one returned carries that size as its scale.
    auto surface = [&] {
        const QRectF area = printer.pageRect(QPrinter::DevicePixel);
        PrintSurface s(painter);
        return PrintSurface(painter, s.toTwipsX(area.width()), s.toTwipsY(area.height()));
    };

    if (!painter.begin(&printer))
        throw printerError();
    {
        PrintSurface s = surface();
        drawRuler(s, Axis::Y, deviceName);
    }
    // A file holds one document: there the second ruler is a second page;
    // a printer gets a second job.
    if (toFile) {
        if (!printer.newPage())
            throw printerError();
    } else {
        // Ending the painter closes the first job, and beginning again on the same printer opens
        // the second.
        if (!painter.end() || !painter.begin(&printer))
            throw printerError();
    }
    {
        PrintSurface s = surface();
        drawRuler(s, Axis::X, deviceName);
    }
    // Finishing the output can fail too, so the result is checked here instead of leaving the end
    // to the painter's destructor.
    if (!painter.end())
        throw printerError();
}

}  // namespace zarp::foundation::MessModule
