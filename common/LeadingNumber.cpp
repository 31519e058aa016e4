/*
 * Reads the number at the start of a text in one pass, gathering sign, digits and one decimal sign
 * into a string that is converted by C-locale rules, so the session's locale doesn't change the
 * result.
 */
#include "common/LeadingNumber.h"

#include <QLocale>

#include <cmath>

namespace zarp::common {

LeadingNumber leadingNumber(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    QString number;  // as read, with "." as its decimal sign
    bool digits = false;
    bool decimal = false;
    qsizetype i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        number += text[i++];
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (blank(c))
            continue;
        if (c >= u'0' && c <= u'9') {
            number += c;
            digits = true;
        } else if ((c == u'.' || c == u',') && !decimal) {
            // A second decimal sign ends the number, so "1.234,5" reads as 1.234.
            number += u'.';
            decimal = true;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = digits ? QLocale::c().toDouble(number, &ok) : 0;
    if (!ok || !std::isfinite(value))
        return {};
    return {true, value, number};
}

}  // namespace zarp::common
