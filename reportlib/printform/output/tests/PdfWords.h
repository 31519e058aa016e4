/*
 * Sets a QPrinter up for PDF output and reads a finished PDF back as words with positions. The
 * reading half runs pdftotext on one page and picks its XML-like listing apart, so tests can
 * compare placed text with expected coordinates.
 */
#pragma once

#include "platform/pdf/tests/PdfTestTools.h"

#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>

#include <vector>

namespace zarp::printform::testenv {

/// The printer set to write A4 pages into a PDF file.
inline void printToA4Pdf(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

/// The words of a page with their boxes (points from the top left).
inline std::vector<Word> wordsOf(const QString& file, int page)
{
    // The same number as first and last page limits the listing to that page; "-" sends it to
    // standard output, which runTool hands back.
    const QString html = pdf::testtools::runTool(QStringLiteral("pdftotext"),
                                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                  QString::number(page), file, QStringLiteral("-")});
    // Captures 1 to 4 are the box edges, capture 5 the text, still with its entities escaped.
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(5);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        words.push_back({t, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

}  // namespace zarp::printform::testenv
