#pragma once

#include "platform/vb/Variant.h"
#include "common/csvSep.h"
#include "reportlib/model/PrMesswert.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace zarp::model {

/// A self-contained record of one characteristic: descriptive fields, values
/// by symbol, a sampling plan and its raw values, which it judges into a
/// defect count, a status and a result.
class EmMerkmal {
public:
    using Urwerte = QList<std::shared_ptr<PrMesswert>>;

    /// Status codes.
    enum : int32_t { kKeineWerte = 0, kInArbeit = 1, kKomplett = 2, kUebersprungen = 4 };
    /// Result codes.
    enum : uint8_t { kNichtAbgelehnt = 0, kAbgelehnt = 1, kKeinErgebnis = 3 };

    int32_t bookmark = 0;
    int16_t nLines = 0;
    int16_t nAktPage = 0;
    double plaufaktor = 3.0;   ///< plausibility factor
    QString Skizzenname;
    int32_t hist = 0;
    QDateTime prdatum;
    double utwarn = 0;
    double otwarn = 0;
    double xmax = 0;
    double xmin = 0;
    vb::Variant stecker;       ///< free attachment
    double sigma = 0;
    double xQuer = 0;
    int32_t Fehler = 0;        ///< defect count
    QString formel;
    QString messm_name;
    QString messm_nr;
    int16_t durchmessen = 0;
    int16_t sequenz = 0;
    QString Einheit;
    uint8_t Ergebnis = kKeinErgebnis;
    double stip_k = 0;         ///< acceptance constant of a variable plan (> 0)
    int32_t stip_d = 0;        ///< rejection number
    int32_t stip_c = 0;        ///< acceptance number (kept only)
    int32_t stip_n = 0;        ///< sample size
    QString Pverf;             ///< test method
    QString nummer;
    QString Bez;

    EmMerkmal();

    /// Number of decimals of the number format ("0." and one "0" each).
    void setAnzNachKomma(int16_t n);
    /// Names of the data values (norm order); must be set before lookups.
    void setSymbols(std::shared_ptr<common::csvSep> list) { m_symbols = std::move(list); }
    /// Column symbols of a characteristics grid; must be set before grid lookups.
    void setGridSymbols(std::shared_ptr<common::csvSep> list) { m_gridSymbols = std::move(list); }
    /// The values in the order of the symbols.
    void setDaten(std::shared_ptr<common::csvSep> list) { m_daten = std::move(list); }

    /// Values in grid column order, each followed by "^".
    QString DatenString() const;
    /// Takes values in grid column order, stores them in norm order and
    /// takes the number from the first value.
    void setDatenString(const QString& sVarStr);
    /// Values in norm order, each followed by "^".
    QString NormString() const;

    /// Value of a norm symbol; empty when missing. vb::VbError 91 before
    /// the symbols are set.
    QString GetSymString(const QString& sSym) const;
    void SetSymString(const QString& sSym, const QString& sText);
    QString GetGridSymString(const QString& sSym) const;
    /// Display text: "nr" the number, "ist1"/"ist2" the values through the
    /// format template, "tol" "(lower, upper)", else the value.
    QString GetSymValue(const QString& sSym) const;
    /// Display texts of symbols joined by "+", separated by sSep.
    QString GetSymStr(const QString& sStr, const QString& sSep) const;

    bool isoloc() const { return m_isoloc; }
    /// Drops the raw values and the defect count.
    void Clear();
    bool utoffen() const { return GetSymString(QStringLiteral("ut")).isEmpty(); }
    bool otoffen() const { return GetSymString(QStringLiteral("ot")).isEmpty(); }
    const Urwerte& urwerte() const { return m_urwerte; }
    /// Replaces the raw values as they are: no judging runs.
    void setUrwerte(Urwerte values) { m_urwerte = std::move(values); }
    /// The number of raw values (stored as well).
    int32_t anzwerte();
    /// Stored only: the next read counts the raw values again.
    void setAnzwerte(int32_t n) { m_anzwerte = n; }
    /// 1 for an attributive characteristic (no nominal value), else 0.
    uint8_t typ() const { return GetSymString(QStringLiteral("sollwert")).isEmpty() ? 1 : 0; }
    double nachkomma() const { return m_nachkomma; }
    /// Stored as an 8-bit number: vb::VbError 6 outside 0..255.
    void setNachkomma(double v);
    double ut() const;
    double ot() const;
    double soll() const;
    QString Status() const { return QString::number(m_status); }
    /// vb::VbError 13 for a text that is no number.
    void setStatus(const QString& status);
    int32_t statusCode() const { return m_status; }

    /// wert of the first raw value numbered nr; empty when none.
    QString GetUrwert(int32_t nr) const;
    static bool CheckUeberNull(double dblWert) { return dblWert > -1e-7; }
    static bool CheckUnterNull(double dblWert) { return dblWert < 1e-7; }
    /// Removes the first raw value numbered m_lngStip and judges again.
    void RemoveUrwert(int32_t m_lngStip);
    /// erg of the first raw value numbered m_lngStip; 0 when none.
    int16_t UrErg(int32_t m_lngStip) const;
    /// Adds a raw value under probenr (0: the next free number, given back
    /// in probenr), replacing one with the same number, and judges again.
    void AddUrwert(const std::shared_ptr<PrMesswert>& mesUrwert, int32_t& probenr);
    /// Fills the missing samples 1..stip_n with skipped values.
    void Skip();
    /// Removes the skipped values.
    void UnSetSkip();
    /// Judges one raw value: 0 when its text is "1", else 1.
    int16_t CheckUrwert(const PrMesswert& mesUrwert) const;

    /// Quality indices of the last variable evaluation: the distance of the
    /// mean to the upper and to the lower limit in standard deviations (100
    /// each at zero spread). Only the lower one decides the result.
    double QualitaetOben() const { return m_qOben; }
    double QualitaetUnten() const { return m_qUnten; }

private:
    int findIn(const common::csvSep& list, const QString& sym) const;
    double symbolNumber(const QString& sym) const;
    void evaluate();
    uint8_t variableEvaluation();
    QString formatValues(const QString& valueText) const;
    QString number(double v) const;

    std::shared_ptr<common::csvSep> m_symbols;
    std::shared_ptr<common::csvSep> m_gridSymbols;
    std::shared_ptr<common::csvSep> m_daten;
    common::csvSep m_gridDaten;
    Urwerte m_urwerte;
    QString m_format;
    int32_t m_anzwerte = 0;
    uint8_t m_nachkomma = 0;
    int32_t m_status = kKeineWerte;
    bool m_isoloc = false;
    double m_qOben = 0;
    double m_qUnten = 0;
};

}  // namespace zarp::model
