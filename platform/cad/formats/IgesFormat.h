#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The IGES parameter rules the viewer's geometry reader and the report
// library's note reader share, so that both read numbers and the global
// section alike.
namespace zarp::cad::formats::iges {

/// A real of a parameter field, blanks around it allowed: digits with an
/// optional "." and an optional exponent with "E" or "D" (1.5D1 and
/// 1.5E+01 are 15). Nothing for an empty field, other text, or a value
/// beyond the double's range.
std::optional<double> real(QStringView field);

/// A coordinate as the records keep it: up to 15 significant digits, "."
/// whatever the locale, no trailing zeros (100, 12.5, -0.15).
QString numberText(double v);

/// The parameter and record delimiters of a global section.
struct Delimiters {
    QChar parameter = u',';
    QChar record = u';';
};

/// The delimiters a global section declares in its first two parameters
/// ("1H," and "1H;"); the defaults where it declares none.
Delimiters delimiters(QStringView g);

/// The parameters of a global section (the trimmed G records joined),
/// item k holding parameter k+1 as written. The first two parameters may
/// declare the parameter and record delimiters (see delimiters()); a
/// Hollerith string (count, "H", that many characters) keeps any delimiter
/// it holds. The list ends at the record delimiter, which belongs to no
/// parameter.
QStringList globalParameters(QStringView g);

}  // namespace zarp::cad::formats::iges
