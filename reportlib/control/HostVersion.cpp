#include "reportlib/control/HostVersion.h"

#include "platform/vb/Conversions.h"

namespace zarp::control {

namespace {

/// The digits at the start of the text and their value; -1 without any.
qsizetype leadingNumber(const QString& s, qint64& value)
{
    qsizetype n = 0;
    value = 0;
    while (n < s.size() && s[n] >= u'0' && s[n] <= u'9' && n < 9) {
        value = value * 10 + (s[n].unicode() - u'0');
        ++n;
    }
    return n;
}

int textCompare(QStringView a, QStringView b)
{
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace


int HostVersionGate::compare(const QString& a, const QString& b)
{
    qint64 va = 0, vb = 0;
    const qsizetype na = leadingNumber(a, va);
    const qsizetype nb = leadingNumber(b, vb);
    if (na == 0 || nb == 0)
        return textCompare(a, b);
    if (va != vb)
        return va < vb ? -1 : 1;
    return textCompare(QStringView(a).mid(na), QStringView(b).mid(nb));
}

void HostVersionGate::apply(const QString& v)
{
    endeEvents = 0;
    refused = false;
    // New-host test. The major version is read as a whole number, so that
    // two-digit majors count as new like the single digits above 6.
    qint64 major = 0;
    leadingNumber(v, major);
    bool isNew = major > 6 || vb::Val(v.mid(2, 2)) >= 10;
    if (!isNew) {
        const QString head = v.left(4);
        const double rest = vb::Val(v.mid(4));
        isNew = (head == u"6.9." && rest >= 30) || (head == u"6.8." && rest >= 42) || (head == u"6.7." && rest >= 48) ||
                (head == u"6.6." && rest >= 44) || (head == u"6.4." && rest >= 33);
    }
    if (isNew) {
        oldHost = false;
        newHost = true;
        accepted = true;
        ++endeEvents;
    }
    minVersion = QStringLiteral("6.02k");
    if (compare(v, minVersion) >= 0) {
        oldHost = false;
        accepted = true;
        ++endeEvents;
        return;
    }
    minVersion = QStringLiteral("4.30e");
    if (compare(v, minVersion) >= 0) {
        oldHost = true;
        accepted = true;
        ++endeEvents;
        return;
    }
    refused = true;
    ++endeEvents;
}

}  // namespace zarp::control
