/*
 * Converts between date text and days. setDatum keeps the raw text and derives the shown day
 * through readDate; pick writes text back, within the range that setDatum sets. Before the first
 * setDatum both bounds are invalid and any valid day is taken.
 */
#include "maskctl/mask/dialogs/KalenderModel.h"

#include "common/SystemClock.h"

#include <QStringList>

namespace zarp::mask {

KalenderModel::KalenderModel(QDate today) : m_today(today.isValid() ? today : common::SystemClock::now().date()) {}

QDate KalenderModel::readDate(const QString& sText)
{
    const QStringList parts = sText.trimmed().split(u'.');
    if (parts.size() != 3)
        return {};
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || numbers[i] < 0 || parts[i].contains(u'+') || parts[i].contains(u'-'))
            return {};
    }
    // "24.12.25" gives 2025 and "24.12.85" gives 1985; a three-digit year is refused.
    int year = numbers[2];
    if (parts[2].size() <= 2)
        year += year < 30 ? 2000 : 1900;
    else if (parts[2].size() != 4)
        return {};
    // An impossible day such as 31.02.2025 yields an invalid QDate, which setDatum ignores.
    return QDate(year, numbers[1], numbers[0]);
}

void KalenderModel::setDatum(const QString& sText)
{
    m_min = QDate(1980, 1, 1);
    m_max = QDate(2040, 12, 31);
    m_datum = sText;
    if (sText.isEmpty()) {
        m_shown = m_today;
        return;
    }
    const QDate day = readDate(sText);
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
