#include "platform/cad/formats/IgesFormat.h"

#include "platform/vb/Conversions.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace zarp::cad::formats::iges {

std::optional<double> real(QStringView field)
{
    const QString t = vb::Trim(field);
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digits = [&] {
        const qsizetype from = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i - from;
    };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && t[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    QString plain = t;
    if (i < n && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        // FORTRAN writes double precision with "D"; the C reader knows "e".
        plain[i] = u'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString numberText(double v)
{
    if (v == 0)
        return QStringLiteral("0");  // no "-0" for a negative zero
    return vb::formatNumber(v, QLocale::c());
}

namespace {

/// Where a Hollerith string that begins a parameter at `from` ends (the
/// position after its last character), or -1 when none begins there.
qsizetype hollerithEnd(QStringView g, qsizetype from)
{
    qsizetype i = from;
    while (i < g.size() && g[i] == u' ')
        ++i;
    const qsizetype firstDigit = i;
    qint64 count = 0;
    while (i < g.size() && g[i] >= u'0' && g[i] <= u'9') {
        // A count beyond the text takes the rest of it; stop adding before
        // the number could overflow.
        if (count <= g.size())
            count = count * 10 + (g[i].unicode() - u'0');
        ++i;
    }
    if (i == firstDigit || i >= g.size() || g[i] != u'H')
        return -1;
    return std::min<qint64>(g.size(), i + 1 + count);
}

}  // namespace

namespace {

/// Splits a global section into at most `most` parameters (see
/// globalParameters), noting the delimiters its first two declare.
QStringList splitGlobal(QStringView g, qsizetype most, Delimiters& d)
{
    QStringList items;
    if (g.isEmpty())
        return items;
    qsizetype pos = 0;
    while (items.size() < most) {
        const qsizetype start = pos;
        const qsizetype text = hollerithEnd(g, start);
        // The first two parameters declare the delimiters when they are
        // one-character strings.
        if (text >= 0 && items.size() < 2) {
            const QString declared = vb::Trim(g.mid(start, text - start));
            if (declared.size() == 3 && declared.startsWith(u"1H"))
                (items.isEmpty() ? d.parameter : d.record) = declared[2];
        }
        qsizetype q = text >= 0 ? text : start;
        while (q < g.size() && g[q] != d.parameter && g[q] != d.record)
            ++q;
        items.append(g.mid(start, q - start).toString());
        if (q >= g.size() || g[q] == d.record)
            break;
        pos = q + 1;
    }
    return items;
}

}  // namespace

Delimiters delimiters(QStringView g)
{
    Delimiters d;
    splitGlobal(g, 2, d);
    return d;
}

QStringList globalParameters(QStringView g)
{
    Delimiters d;
    return splitGlobal(g, std::numeric_limits<qsizetype>::max(), d);
}

}  // namespace zarp::cad::formats::iges
