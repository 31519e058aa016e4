#include "maskctl/mask/dialogs/KalenderModel.h"

#include "reportlib/foundation/SystemClock.h"

#include <QLocale>
#include <QStringList>

#include <utility>

namespace zarp::mask {

KalenderModel::DateStyle KalenderModel::DateStyle::system()
{
    DateStyle s;
    s.pattern = QLocale().dateFormat(QLocale::ShortFormat);
    s.today = foundation::SystemClock::now().date();
    s.todayText = foundation::SystemClock::shortDate(s.today);
    return s;
}

QDate KalenderModel::readDate(const QString& sText, QChar separator) const
{
    if (separator.isLetterOrNumber() || separator.isSpace())
        return {};
    const QStringList parts = QString(sText).replace(u'.', separator).split(separator);
    if (parts.size() != 3)
        return {};
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || numbers[i] < 0)
            return {};
    }
    // The order in which the pattern names day, month and year.
    const qsizetype d = m_style.pattern.indexOf(u'd');
    const qsizetype m = m_style.pattern.indexOf(u'M');
    const qsizetype y = m_style.pattern.indexOf(u'y');
    if (d < 0 || m < 0 || y < 0)
        return {};
    auto rank = [&](qsizetype at) { return int(at > d) + int(at > m) + int(at > y); };
    int day = numbers[rank(d)];
    int month = numbers[rank(m)];
    int year = numbers[rank(y)];
    // Two-digit years: 00 to 29 in this century, 30 to 99 in the last.
    if (parts[rank(y)].trimmed().size() <= 2)
        year += year < 30 ? 2000 : 1900;
    // Like the system's date reading, a day and month that only fit the
    // other way round are read that way.
    if (!QDate::isValid(year, month, day) && QDate::isValid(year, day, month))
        std::swap(day, month);
    return QDate(year, month, day);
}

void KalenderModel::setDatum(const QString& sText)
{
    if (m_style.todayText.size() < 3)
        return;
    const QChar separator = m_style.todayText.at(2);
    const QDate first = readDate(QStringLiteral("01.01.1980"), separator);
    const QDate last = readDate(QStringLiteral("31.12.2040"), separator);
    if (!first.isValid() || !last.isValid())
        return;
    m_min = first;
    m_max = last;
    m_datum = sText;
    if (sText.isEmpty()) {
        m_shown = m_style.today;
        return;
    }
    const QDate day = readDate(sText, separator);
    if (day.isValid())
        m_shown = day;
}

void KalenderModel::pick(const QDate& day)
{
    if (!day.isValid() || (m_min.isValid() && day < m_min) || (m_max.isValid() && day > m_max))
        return;
    m_datum = day.toString(QStringLiteral("dd.MM.yy"));
}

}  // namespace zarp::mask
