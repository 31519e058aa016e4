#include "common/SystemClock.h"

#include <QLocale>

namespace zarp::common::SystemClock {

namespace {
std::function<QDateTime()>& clockSlot()
{
    static std::function<QDateTime()> s;
    return s;
}
}  // namespace

QDateTime now() { return clockSlot() ? clockSlot()() : QDateTime::currentDateTime(); }

void setForTesting(std::function<QDateTime()> clock) { clockSlot() = std::move(clock); }

QString shortDate(const QDate& date)
{
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Qt's short forms carry two-digit years; the regional settings the
    // logs were read with write four.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(date, format);
}

QString dataDate(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yy")); }

QString longTime(const QTime& time)
{
    const QLocale locale;
    // Drop the time-zone letters, leaving quoted literals alone.
    const QString full = locale.timeFormat(QLocale::LongFormat);
    QString format;
    bool quoted = false;
    for (QChar c : full) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            format += c;
    }
    return locale.toString(time, format.trimmed());
}

}  // namespace zarp::common::SystemClock
