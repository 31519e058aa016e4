#pragma once
// The dimensions part report of the sample installation that the print form
// benchmarks paginate and paint and the desktop benchmarks open: the same
// lines, in the sample type's own columns, on the same form, loaded the way
// the report type loads its sheets.
#include "platform/registry/Installation.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/model/IBerichtHost.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/tests/DesktopOrder.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace zarp::bench {

/// The report control as the open report sees it: it makes the sheets.
class SheetHost : public model::IBerichtHost {
public:
    std::shared_ptr<model::IPrintForm> createPrintForm() override
    {
        return std::make_shared<printform::PrintForm>(zarp::platform::Prompter::installed());
    }
    bool formViewClosed() const override { return false; }
    bool initialised() const override { return true; }
    void LoadSyntaxFiles() override {}
    void clearFormGeometrien() override { printform::PrintForm::ResetFormGeometrien(); }
    QString userLogin() const override { return {}; }
    QString pathName() const override { return {}; }
    bool showUpdateNotice(const QString&, const QString&, const QString&) override { return false; }
};

/// The columns of the sample type's dimensions part report (grid 2 of its
/// mask), in the order the type reads and writes its lines (its TBSYM):
/// taken from the type itself, so that the lines below cannot fall out of
/// step with it. Each followed by "^".
inline const QString& dimensionSymbols()
{
    static const QString symbols = [] {
        QFile f(platform::Installation::root() + QStringLiteral("/daten/vda25.msk"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("the sample type's mask cannot be read");
        QString out;
        int grid = 0;
        for (const QString& line : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QStringLiteral("<SCROLL>")))
                ++grid;
            else if (grid == 2 && line.startsWith(QStringLiteral("POSI=")))
                out += line.mid(5).section(u',', 0, 0) + u'^';
            else if (grid == 2)
                break;
        }
        if (out.isEmpty())
            qFatal("the sample type's mask has no dimensions grid");
        return out;
    }();
    return symbols;
}

/// The values of line n by column: names and measured values differ from
/// line to line; units, nominal values, tolerances and ratings repeat;
/// every tenth name wraps in its column, and with toleranceSymbols every
/// seventh carries a symbol. Filled in (filled), the line holds five
/// measured values, the gauge and a remark, as users fill a dimensions
/// report (about 130 characters a line, as a real 20,000-line report of
/// 2.57 MB has them).
inline QHash<QString, QString> dimensionValues(int n, bool toleranceSymbols, bool filled = false)
{
    QString name = n % 10 == 0 ? QStringLiteral("Abstand Bohrung %1 zu Bezugskante A, gemessen mit Messschieber").arg(n)
                               : QStringLiteral("Bohrung %1").arg(n);
    if (toleranceSymbols && n % 7 == 0)
        name = QStringLiteral("~2159~ ") + name;
    QHash<QString, QString> values{{QStringLiteral("pos"), QString::number(n)},
                                   {QStringLiteral("merkbez"), name},
                                   {QStringLiteral("mass"), QStringLiteral("mm")},
                                   {QStringLiteral("sollwert"), QStringLiteral("10.%1").arg(n % 10)},
                                   {QStringLiteral("ot"), QStringLiteral("+0.1")},
                                   {QStringLiteral("ut"), QStringLiteral("-0.1")},
                                   {QStringLiteral("ist1"), QString::number(10.0 + (n % 9973) / 100000.0, 'f', 5)},
                                   {QStringLiteral("ok"), QStringLiteral("i.O.")}};
    if (filled) {
        QStringList measured;
        for (int k = 0; k < 5; ++k)
            measured << QString::number(10.0 + ((n * 7 + k * 13) % 199 - 99) / 1000.0, 'f', 3);
        values[QStringLiteral("ist1")] = measured.join(u';');
        values[QStringLiteral("pmittel")] = n % 3 == 0 ? QStringLiteral("Messschieber digital") : QStringLiteral("KMG Zeiss Contura");
        values[QStringLiteral("bem1")] = QStringLiteral("Nest %1, Kern neu").arg(n % 4 + 1);
    }
    return values;
}

/// Line n as the type holds it: one field per column of dimensionSymbols,
/// each followed by "^".
inline QString dimensionLine(int n, bool toleranceSymbols, bool filled = false)
{
    const QHash<QString, QString> values = dimensionValues(n, toleranceSymbols, filled);
    const QStringList symbols = dimensionSymbols().split(u'^', Qt::SkipEmptyParts);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!symbols.contains(it.key()))
            qFatal("the sample type's dimensions report has no column %s", qPrintable(it.key()));
    QString line;
    for (const QString& symbol : symbols)
        line += values.value(symbol) + u'^';
    return line;
}

/// A fresh library with the installation and the sample type, a report
/// whose part report 2 ("Maße") holds the lines with tolerance symbols.
inline void fillDimensionsReport(model::Zarp& zarp, int lines)
{
    foundation::resetLibraryState();
    foundation::lib<foundation::LibraryPaths>().DatenPfad = platform::Installation::root() + u'/';
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda25");
    printform::PrintForm::ResetFormGeometrien();
    zarp.AddTeilbericht(1, QStringLiteral("Masse"));
    zarp.AddTeilbericht(2, QStringLiteral("Maße"));
    model::TeilBericht& tb = *zarp.teilBericht(2);
    tb.setSymbols(dimensionSymbols());
    for (int n = 1; n <= lines; ++n)
        tb.AddMerkStr(int16_t(n), dimensionLine(n, true));
}

/// A fresh library with the installation (the program's private copy), a report whose part
/// report 2 holds the lines, and the sheet loaded with the dimensions form
/// after the forms before it (each adds its grid geometry, so the dimensions
/// form finds its own).
inline void loadDimensionsSheet(const std::shared_ptr<model::Zarp>& zarp, printform::PrintForm& sheet, int lines, bool toleranceSymbols,
                                bool fixedDecimals)
{
    foundation::resetLibraryState();
    auto& lib = foundation::lib<foundation::LibraryPaths>();
    lib.DatenPfad = platform::Installation::root() + u'/';
    foundation::lib<foundation::ReportTypeSettings>().AktBerTyp = QStringLiteral("vda25");
    foundation::lib<foundation::ValueFormat>().NachkommaModus = fixedDecimals;
    printform::PrintForm::ResetFormGeometrien();
    zarp->AddTeilbericht(1, QStringLiteral("Masse"));
    zarp->AddTeilbericht(2, QStringLiteral("Maße"));
    model::TeilBericht& tb = *zarp->teilBericht(2);
    tb.setSymbols(dimensionSymbols());
    for (int n = 1; n <= lines; ++n)
        tb.AddMerkStr(int16_t(n), dimensionLine(n, toleranceSymbols));
    sheet.set_m_zrpAktZarp(zarp);
    for (const char* before : {"deckblatt", "ergebnisse"}) {
        printform::PrintForm other{zarp::platform::Prompter::installed()};
        other.set_m_zrpAktZarp(zarp);
        other.setSFileName(lib.DatenPfad + QStringLiteral("daten/vda25_%1_d.frm").arg(QLatin1String(before)));
    }
    sheet.setSFileName(lib.DatenPfad + QStringLiteral("daten/vda25_masse_d.frm"));
    sheet.setTeilNr(2);
}

/// The sample report of the examples with its dimensions part report
/// holding `lines` lines (with tolerance symbols; filled in when filled), written as
/// "large.bfr" ("filled.bfr") into folder in the desktop's column list, as
/// the sample holds its lines; empty when it could not be written. With
/// otherLines, each of the other part reports holds that many lines in its
/// own columns (number, name, and the values of the dimensions line of the
/// same number where a column has one), and the file is named
/// "large<total lines>.bfr".
inline QString writeDimensionsReportFile(const QString& folder, int lines, bool filled = false, int otherLines = 0)
{
    QFile in(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QStringList sample = QString::fromLatin1(in.readAll()).split(QStringLiteral("\r\n"));
    QStringList out;
    int part = 0;
    int parts = 0;
    for (const QString& line : sample) {
        if (line.startsWith(QStringLiteral("BERICHT=")))
            ++part;
        const bool replaced = part == 2 || otherLines > 0;
        if (part > 0 && replaced && line.startsWith(QStringLiteral("MERK=")))
            continue;
        if (part == 2 && line.startsWith(QStringLiteral("TBSYM="))) {
            out << QStringLiteral("TBSYM=") + dimensionSymbols();
            for (int n = 1; n <= lines; ++n)
                out << QStringLiteral("MERK=") + model::testenv::inDesktopOrder(dimensionLine(n, true, filled), dimensionSymbols());
            ++parts;
            continue;
        }
        if (part > 0 && otherLines > 0 && line.startsWith(QStringLiteral("TBSYM="))) {
            out << line;
            const QStringList symbols = line.mid(6).split(u'^', Qt::SkipEmptyParts);
            for (int n = 1; n <= otherLines; ++n) {
                const QHash<QString, QString> values = dimensionValues(n, false, filled);
                QString merk;
                for (const QString& symbol : symbols)
                    merk += values.value(symbol) + u'^';
                out << QStringLiteral("MERK=") + model::testenv::inDesktopOrder(merk, symbols.join(u'^') + u'^');
            }
            ++parts;
            continue;
        }
        out << line;
    }
    const QString name = otherLines > 0 ? QStringLiteral("/large%1.bfr").arg(lines + (parts - 1) * otherLines)
                         : filled       ? QStringLiteral("/filled.bfr")
                                        : QStringLiteral("/large.bfr");
    const QString path = folder + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(out.join(QStringLiteral("\r\n")).toLatin1());
    return path;
}

}  // namespace zarp::bench
