#pragma once

// The import schemas of the take-over and the report type's block they map
// into: for the take-over's tests, the format's own and the control's.
#include <QString>
#include <QStringList>

namespace zarp::excelimport::testenv {

/// "Teile" maps key D to "Maße" with the replacement KRIT, key W to
/// "Werkstoff" and key Z to "Zeichnung", which the type's block lacks;
/// "Kurz" has seven entries; "Ohne" sends key D to "Funktion", which has no
/// symbol line. "Andere", read last, starts at row 1 in column B. The block
/// of type vda25 gives "Maße" part report 2, "Werkstoff" 4, "Funktion" 3.
inline QStringList uebernahmeSchemaZeilen()
{
    const QStringList teile = {
        QStringLiteral("ROW=A:Pos^1^1^"),      QStringLiteral("ROW=B:Art^0^1^"), QStringLiteral("ROW=C:Merkmal^1^1^"),
        QStringLiteral("ROW=D:Sollwert^1^1^"), QStringLiteral("ROW=E:OT^1^1^"),  QStringLiteral("ROW=F:UT^1^1^"),
        QStringLiteral("ROW=G:Einheit^0^1^"),  QStringLiteral("ROW=H:Nester^1^1^"), QStringLiteral("ROW=I:Bemerkung^1^0^"),
    };
    const QStringList start{QStringLiteral("STARTZEILE=3"), QStringLiteral("STARTSPALTE=A"), QStringLiteral("END")};
    QStringList z{QStringLiteral("<IMPORT>"), QStringLiteral("NAME=Teile")};
    z << teile << QStringLiteral("MAP=Dim^D^KRIT^Ma\u00dfe") << QStringLiteral("MAP=Wst^W^^Werkstoff") << QStringLiteral("MAP=Zg^Z^^Zeichnung") << start;
    z << QStringLiteral("NAME=Kurz") << teile.mid(0, 7) << QStringLiteral("MAP=Dim^D^KRIT^Ma\u00dfe") << start;
    z << QStringLiteral("NAME=Ohne") << teile << QStringLiteral("MAP=Fkt^D^^Funktion") << start;
    z << QStringList{QStringLiteral("NAME=Andere"), QStringLiteral("ROW=B:Art^1^1^"), QStringLiteral("STARTZEILE=1"), QStringLiteral("STARTSPALTE=B"),
                     QStringLiteral("END")};
    z << QStringList{QStringLiteral("TYP=vda25"),
                     QStringLiteral("BERICHT=Ma\u00dfe^2"),
                     QStringLiteral("TBSYM=pos^art^merkbez^sollwert^ot^ut^mass^bem1^ist1^"),
                     QStringLiteral("BERICHT=Werkstoff^4"),
                     QStringLiteral("TBSYM=pos^art^merkbez^sollwert^ot^ut^mass^bem1^ist1^"),
                     QStringLiteral("BERICHT=Funktion^3"),
                     QStringLiteral("END")};
    return z;
}

}  // namespace zarp::excelimport::testenv
