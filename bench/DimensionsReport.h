#pragma once
// The dimensions part report of the sample installation that the print form
// benchmarks paginate and paint: the same lines, on the same form, loaded
// the way the report type loads its sheets.
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace zarp::bench {

inline const QString kDimensionSymbols = QStringLiteral("pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^ok^pmittel^bem1^");

/// Line n: names and measured values differ from line to line; units,
/// nominal values, tolerances and ratings repeat; every tenth name wraps in
/// its column, and with toleranceSymbols every seventh carries a symbol.
inline QString dimensionLine(int n, bool toleranceSymbols)
{
    QString name = n % 10 == 0 ? QStringLiteral("Abstand Bohrung %1 zu Bezugskante A, gemessen mit Messschieber").arg(n)
                               : QStringLiteral("Bohrung %1").arg(n);
    if (toleranceSymbols && n % 7 == 0)
        name = QStringLiteral("~2159~ ") + name;
    return QString::number(n) + u'^' + name +
           QStringLiteral("^mm^^10.%1^+0.1^-0.1^%2^^i.O.^^^").arg(n % 10).arg(10.0 + (n % 9973) / 100000.0, 0, 'f', 5);
}

/// Line n as a filled-in report holds it: five measured values, the gauge
/// and a remark beside the columns of dimensionLine (about 130 characters,
/// as a real 20,000-line dimensions report of 2.57 MB has them).
inline QString filledDimensionLine(int n)
{
    QStringList values;
    for (int k = 0; k < 5; ++k)
        values << QString::number(10.0 + ((n * 7 + k * 13) % 199 - 99) / 1000.0, 'f', 3);
    QStringList items = dimensionLine(n, true).split(u'^');
    items[7] = values.join(u';');
    items[10] = n % 3 == 0 ? QStringLiteral("Messschieber digital") : QStringLiteral("KMG Zeiss Contura");
    items[11] = QStringLiteral("Nest %1, Kern neu").arg(n % 4 + 1);
    return items.join(u'^');
}

/// A fresh library with the sample installation, a report whose part
/// report 2 holds the lines, and the sheet loaded with the dimensions form
/// after the forms before it (each adds its grid geometry, so the dimensions
/// form finds its own).
inline void loadDimensionsSheet(const std::shared_ptr<model::Zarp>& zarp, printform::PrintForm& sheet, int lines, bool toleranceSymbols,
                                bool fixedDecimals)
{
    foundation::resetLibraryState();
    auto& lib = foundation::lib<foundation::LibraryPaths>();
    lib.DatenPfad = QStringLiteral(ZARP_SOURCE_DIR "/resources/install/");
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda25");
    foundation::lib<foundation::ValueFormat>().NachkommaModus = fixedDecimals;
    printform::PrintForm::ResetFormGeometrien();
    zarp->AddTeilbericht(1, QStringLiteral("Masse"));
    zarp->AddTeilbericht(2, QStringLiteral("Maße"));
    model::TeilBericht& tb = *zarp->teilBericht(2);
    tb.setSymbols(kDimensionSymbols);
    for (int n = 1; n <= lines; ++n)
        tb.AddMerkStr(int16_t(n), dimensionLine(n, toleranceSymbols));
    sheet.set_m_zrpAktZarp(zarp);
    for (const char* before : {"deckblatt", "ergebnisse"}) {
        printform::PrintForm other{zarp::platform::Prompter::installed()};
        other.set_m_zrpAktZarp(zarp);
        other.setSFileName(QStringLiteral(ZARP_SOURCE_DIR "/resources/install/daten/vda25_%1_d.frm").arg(QLatin1String(before)));
    }
    sheet.setSFileName(QStringLiteral(ZARP_SOURCE_DIR "/resources/install/daten/vda25_masse_d.frm"));
    sheet.setTeilNr(2);
}

/// The sample report of the examples with its dimensions part report
/// holding `lines` lines (filled in: filledDimensionLine), written as
/// "large.bfr" ("filled.bfr") into folder; empty when it could not be
/// written.
inline QString writeDimensionsReportFile(const QString& folder, int lines, bool filled = false)
{
    QFile in(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QStringList sample = QString::fromLatin1(in.readAll()).split(QStringLiteral("\r\n"));
    QStringList out;
    int part = 0;
    for (const QString& line : sample) {
        if (line.startsWith(QStringLiteral("BERICHT=")))
            ++part;
        if (part == 2 && line.startsWith(QStringLiteral("MERK=")))
            continue;
        out << line;
        if (part == 2 && line.startsWith(QStringLiteral("TBSYM=")))
            for (int n = 1; n <= lines; ++n)
                out << QStringLiteral("MERK=") + (filled ? filledDimensionLine(n) : dimensionLine(n, true));
    }
    const QString path = folder + (filled ? QStringLiteral("/filled.bfr") : QStringLiteral("/large.bfr"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(out.join(QStringLiteral("\r\n")).toLatin1());
    return path;
}

}  // namespace zarp::bench
