#pragma once

#include <QString>

namespace zarp::common {

/// The number a nominal value or a deviation begins with, which limits are
/// computed from: blanks skipped as Val skips them, "." or "," as the
/// decimal sign, no exponent ("62 H7" and "30 E9" read 62 and 30, "10 mm"
/// reads 10, "-0,2" reads -0.2). A text that begins with no number ("M8",
/// "Ø 10 H7") has none.
struct LeadingNumber {
    bool found = false;
    double value = 0;
    QString text;  ///< the number as read, with "." as its decimal sign ("+0,15" gives "+0.15")
};

LeadingNumber leadingNumber(const QString& text);

}  // namespace zarp::common
