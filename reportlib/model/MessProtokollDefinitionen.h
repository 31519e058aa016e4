#pragma once

#include "reportlib/model/clsMessProtokollTyp.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

namespace zarp::model {

/// The measuring-protocol types of one report control, built from the lines
/// of "messprotokol.txt". Position 0 holds a default type that the lines
/// before the first NAME= change and that no consumer looks at; positions 1
/// to Anzahl() hold the types in file order.
///
/// Each report control keeps its own list, so a control created later does
/// not empty the list of one that is already open.
class MessProtokollDefinitionen {
public:
    /// File name of the definitions, beside the report library.
    static QString dateiName() { return QStringLiteral("messprotokol.txt"); }

    MessProtokollDefinitionen() { reset(); }

    /// Back to only the default type, not complete.
    void reset();

    /// Evaluates one definition line; the first rule that applies is the
    /// only one carried out (all tests case-sensitive, values cut by
    /// character count and taken untrimmed):
    /// a line containing "NAME=" starts a new type named by the line without
    /// its first 5 characters; "TYP=", "SEARCH=" and "MODE=" anywhere set the
    /// current type's pattern, search symbols and write mode from the 5th,
    /// 8th and 6th character on; a line beginning "MAP=" with a "^" in its
    /// rest adds a column-map entry split at the first "^"; exactly "<ENDE>"
    /// completes the definitions; anything else ("END", empty lines) is
    /// ignored. A 32,768th type throws vb::VbError 6 and adds nothing.
    void AddZeile(const QString& zeile);

    /// The "<ENDE>" line has been read: the file is not read again.
    bool Komplett() const { return m_bKomplett; }
    /// Number of types read (the position of the current type).
    int16_t Anzahl() const { return m_iAnzMessProtokolle; }
    /// All positions, the default type at 0 included.
    const QList<std::shared_ptr<clsMessProtokollTyp>>& Typen() const { return m_typen; }
    /// The type at position i (0 to Anzahl()), else null.
    std::shared_ptr<clsMessProtokollTyp> Typ(int16_t i) const;
    /// The first position from 1 on whose pattern is exactly `pattern`
    /// (case-sensitive, no wildcard matching); -1 when there is none.
    int16_t findeMuster(QStringView pattern) const;

private:
    clsMessProtokollTyp& aktuell() { return *m_typen[m_iAnzMessProtokolle]; }

    QList<std::shared_ptr<clsMessProtokollTyp>> m_typen;
    int16_t m_iAnzMessProtokolle = 0;
    bool m_bKomplett = false;
};

}  // namespace zarp::model
