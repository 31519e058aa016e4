#pragma once

#include <QDate>
#include <QString>

namespace zarp::mask {

/// The logic of the calendar date picker (frmKalender): the date text it is
/// given and returns, the range of days it offers and the day it shows.
/// Date texts are data ("DD.MM.YY"), read and written in that form whatever
/// the system's short date form.
class KalenderModel {
public:
    /// today: the day shown for an empty text (the system clock's by default).
    explicit KalenderModel(QDate today = {});

    /// Writing Datum: sets the range 1980-01-01 to 2040-12-31, stores the
    /// text and shows its day (today for the empty text; a text that is no
    /// date leaves the day shown as it was).
    void setDatum(const QString& sText);
    QString Datum() const { return m_datum; }

    /// Load: the text is empty until a caller writes it.
    void load() { m_datum.clear(); }
    /// A day picked by double-click: Datum becomes "DD.MM.YY"; days outside
    /// the range are not taken.
    void pick(const QDate& day);

    QDate minimum() const { return m_min; }
    QDate maximum() const { return m_max; }
    /// The day the calendar shows (invalid until a write sets one).
    QDate shown() const { return m_shown; }

    /// "DD.MM.YY" or "DD.MM.YYYY" as a day; two-digit years 00 to 29 fall in
    /// this century, 30 to 99 in the last. Invalid for anything else.
    static QDate readDate(const QString& sText);

private:
    QDate m_today;
    QString m_datum;
    QDate m_min;
    QDate m_max;
    QDate m_shown;
};

}  // namespace zarp::mask
