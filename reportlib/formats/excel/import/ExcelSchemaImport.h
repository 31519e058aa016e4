#pragma once

#include "reportlib/model/clsMerkmalData.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>

namespace zarp::model {
class Bericht;
class SchemaSyntax;
class TeilBericht;
}  // namespace zarp::model

namespace zarp::platform::office {
class Workbook;
}

namespace zarp::platform {
class Prompter;
}

namespace zarp::excelimport {

/// What the Excel import needs of the mask control: the lock test of a
/// field or grid and the writes that show the imported values.
class IExcelImportMask {
public:
    virtual ~IExcelImportMask() = default;
    /// The header field sSym, or grid n given as its number in text, lies
    /// in a locked section.
    virtual bool CheckBlockFelder(const QString& sSym) = 0;
    /// Sets a header field without focus and events.
    virtual void SetFeldNoFocus(const QString& sSym, const QString& sWert) = 0;
    /// Appends the "^" row to grid n.
    virtual void AddScroll(int16_t n, const QString& sZeile) = 0;
    /// Replaces row k of grid n by the "^" row.
    virtual void SetScrollRow(int16_t n, const QString& sZeile, int16_t k) = 0;
    virtual void GridEnable(int16_t n, bool bSichtbar) = 0;
};

/// The outcome of one single-report import.
struct ExcelImportErgebnis {
    bool ok = false;
    /// The message of a failure (empty: a failure without a message).
    QString meldung;
    /// Part report and next line number of the last table entry.
    int16_t teilbericht = 0;
    int16_t zeile = 0;
};

/// Reads one workbook into the open report by a single-report import
/// schema: cover cells and rectangles into header fields (with the report
/// id check), line tables by column letters (kind "1") or by column
/// descriptions with check boxes (kind "2") and characteristic tables with
/// samples and cavities (kind "3").
///
/// Everything is read and checked first; the report, the mask and the
/// characteristic record list change only when every entry went through,
/// so a failing workbook (another report's id, a refused question, a
/// locked section, a bad sheet or cell) leaves the report as it was.
class ExcelSchemaImport {
public:
    /// Questions (2290) go to prompter while reading.
    ExcelSchemaImport(model::Bericht& bericht, const platform::office::Workbook& mappe, IExcelImportMask& mask,
                      platform::Prompter& prompter);
    ~ExcelSchemaImport();

    /// Reads all row entries of schema, then writes them; the failure
    /// message is texts by number or the cause of a read error.
    ExcelImportErgebnis einlesen(const model::SchemaSyntax& schema);

    /// The measured-value cell of a characteristic with several cavities:
    /// "*3/<count>*", then per sample the cavities' values in row order
    /// joined by ":" and closed by ";". A cavity that lacks a sample keeps
    /// its place empty, so every value stays in its own nest. Each list is
    /// a cavity's sample list ("1.1;;1.3;").
    static QString nestZelle(const QStringList& probenListen);

    /// The sample list of a row: the values from the start column to the
    /// right (50 cells at most), each followed by ";"; an empty cell
    /// between values keeps its place, empty cells after the last value
    /// are dropped.
    static QString probenListe(const QStringList& zellen);

    /// The column letters of the n-th column (1: A, 27: AA).
    static QString spaltenName(int n);
    /// The number of column letters ("A": 1; 0 for no letters).
    static int spaltenNummer(const QString& letters);

private:
    struct Plan;
    QString zelle(int16_t blatt, const QString& adresse) const;
    QString kopfWert(const QString& sym) const;
    QString zeileVon(int16_t n, int16_t k) const;
    int16_t naechsteZeile(int16_t n) const;
    model::TeilBericht& teilBericht(int16_t n) const;
    void kopfEintrag(const QStringList& p);
    void tabellenStart(const QStringList& p, int16_t& n, int16_t& blatt, QString& anzahl, int16_t& ersteZeile);
    void art1(const QStringList& p);
    void art2(const QStringList& p);
    void art3(const QStringList& p);
    bool kastenAngekreuzt(int16_t blatt, const QString& name) const;
    void anhaengen(int16_t n, const QString& zeile);
    void anwenden();

    model::Bericht& m_bericht;
    const platform::office::Workbook& m_mappe;
    IExcelImportMask& m_mask;
    platform::Prompter& m_prompter;
    std::unique_ptr<Plan> m_plan;
    bool m_bGefragt = false;
    int16_t m_nKastenVersatz = 0;
    int16_t m_nTeilbericht = 0;
    int16_t m_nZeile = 0;
};

}  // namespace zarp::excelimport
