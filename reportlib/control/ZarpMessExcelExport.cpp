// The Excel export of the open report: template and schema chosen here,
// the workbook filled and saved by the export writer, every failure shown.

#include "common/modTextFile.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/export/excel/ExcelExportWriter.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/Bericht.h"

#include <QFileInfo>

namespace zarp::control {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {
constexpr int kTextNoSchema = 2850;
constexpr int kTextNoReport = 2851;

const QString kFalse = QStringLiteral("False");

void showFailure(const QString& text)
{
    Prompter::current().message(text, foundation::commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
}
}  // namespace

// Yields an empty text when the template choice gives 0, "False" after any failure shown here, and
// "True" once the writer has run. The batch import's exportieren compares with exactly "True", so
// both other results count there as not exported.
QString ZarpMess::ExcelExport(const QString& sPfad, const QString& sVorlage)
{
    QString vorlage;
    int16_t nSchema = 0;
    // Fills vorlage and nSchema; neither is used before the sign of the result has been checked.
    const int16_t wahl = GetExcelVorlage(vorlage, nSchema, sVorlage);
    if (wahl == 0)
        return {};
    // GetExcelVorlage has shown why there is no template.
    if (wahl < 0)
        return kFalse;

    const QString& daten = foundation::lib().MessModule.DatenPfad;
    if (daten.isEmpty()) {
        Prompter::current().message(QStringLiteral("Kein Vorlagen Pfad angegeben"), foundation::commonState().AppTitle);
        return kFalse;
    }
    // The path may be absent, and isFile also turns down a folder of that name, so the writer
    // starts only with an existing template file.
    const auto datei = ExcelVorlagePfad(vorlage);
    if (!datei || !QFileInfo(*datei).isFile()) {
        showFailure(QStringLiteral("Vorlagedatei '") + daten + QStringLiteral("vorlagen\\") + vorlage + QStringLiteral("' nicht gefunden!"));
        return kFalse;
    }
    const auto schema = m_schemata.schema(nSchema);
    if (!schema) {
        showFailure(ResText(kTextNoSchema).arg(nSchema));
        return kFalse;
    }
    // Checked before the writer is built, because its constructor is handed the dereferenced
    // report data.
    const model::Bericht* b = bericht();
    if (!b || !b->zrpZarp()) {
        showFailure(ResText(kTextNoReport));
        return kFalse;
    }
    // The writer shows its own messages through this callback. They carry no critical icon, unlike
    // those of showFailure.
    excelexport::ExcelExportWriter writer(*b->zrpZarp(), [](const QString& text) {
        Prompter::current().message(text, foundation::commonState().AppTitle);
    });
    try {
        // Only a VbError becomes "False"; any other exception type passes on to the caller.
        writer.run(*schema, *datei, foundation::modTextFile::nativePath(sPfad));
    } catch (const vb::VbError& e) {
        showFailure(e.description());
        return kFalse;
    }
    return QStringLiteral("True");
}

}  // namespace zarp::control
