/*
 * Supplies the replaceable factory for PDF documents and the descriptive data put into them. The
 * factories live in one shared object, which can be set back to its defaults. Document data is
 * built from a report first, then written key by key; a std::exception on the way costs only the
 * value concerned.
 */
#include "reportlib/printform/print/PrintOutputs.h"

#include "platform/text/ResourceModule.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/print/PdfDocumentOutput.h"

#include <QFileInfo>

#include <exception>
#include <utility>

namespace zarp::printform {

namespace {

PrintOutputs defaults()
{
    PrintOutputs o;
    o.pdf = [] { return std::unique_ptr<IPdfDocument>(std::make_unique<PdfDocumentOutput>()); };
    return o;
}

}  // namespace

PrintOutputs& printOutputs()
{
    static PrintOutputs outputs = defaults();
    return outputs;
}

// Assigns in place, so references already obtained from printOutputs() stay valid and see the
// defaults.
void resetPrintOutputs() { printOutputs() = defaults(); }

ReportPdfInfo reportPdfInfo(const model::Bericht* report, const QString& author)
{
    QString number;
    // If the lookup throws, number stays empty and the title becomes "ZARP ()".
    try {
        if (report && report->zrpZarp())
            number = report->zrpZarp()->VariSym(QStringLiteral("l_b_nr"));
    } catch (const std::exception&) {
    }
    // The directory without the file name: "/a/b.x" gives "/a".
    const QString folder = report && !report->Datei().isEmpty() ? QFileInfo(report->Datei()).absolutePath() : QString();
    return {QStringLiteral("Tarvenwerk"), author, QStringLiteral("ZARP (") + number + u')', folder};
}

void writeReportPdfInfo(IPdfDocument& doc, const ReportPdfInfo& info)
{
    const std::pair<const char*, const QString*> keys[] = {{"Creator", &info.creator}, {"Author", &info.author}, {"Title", &info.title}};
    for (const auto& [key, value] : keys) {
        // Caught per key, so a rejected Creator still lets Author and Title through.
        try {
            doc.set_info(QString::fromLatin1(key), *value);
        } catch (const std::exception&) {
        }
    }
}

QString pdfNotCreatedText(const QString& path)
{
    using platform::ResourceModule::ResText;
    constexpr int kTextDefectiveFile = 2198;
    return ResText(kTextDefectiveFile) + QStringLiteral(" --> ") + path;
}

}  // namespace zarp::printform
