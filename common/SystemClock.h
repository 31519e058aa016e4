#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

namespace zarp::common::SystemClock {

/// The current local date and time; tests can stop the clock.
QDateTime now();
/// Replaces the clock (tests); an empty function restores the system clock.
void setForTesting(std::function<QDateTime()> clock);

/// A date in the user's short date form, with four-digit years as the
/// system's regional settings write them (05.03.2024, 3/5/2024).
QString shortDate(const QDate& date);
/// A date as report fields store it ("dd.mm.yy"), whatever the user's
/// regional settings: reports travel between machines.
QString dataDate(const QDate& date);
/// A time in the user's time form with seconds and without a time zone
/// (09:07:02, 9:07:02 AM).
QString longTime(const QTime& time);

}  // namespace zarp::common::SystemClock
