#pragma once

#include <QDate>
#include <QString>

#include <utility>

namespace zarp::mask {

/// The logic of the calendar date picker (frmKalender): the date text it is
/// given and returns, the range of days it offers and the day it shows.
class KalenderModel {
public:
    /// How the system writes short dates: the order of day, month and year
    /// in its pattern and today's date in that form (its third character is
    /// taken as the date separator, as the system's date functions do).
    struct DateStyle {
        QString pattern;    ///< e.g. "dd.MM.yy", "M/d/yy", "yyyy-MM-dd"
        QString todayText;  ///< today in the system's short date form
        QDate today;
        /// The system's style (the default locale and the system clock).
        static DateStyle system();
    };

    explicit KalenderModel(DateStyle style = DateStyle::system()) : m_style(std::move(style)) {}

    /// Writing Datum: sets the range, stores the text and the day shown.
    /// Stops quietly at the first step that fails; the steps before stay.
    void setDatum(const QString& sText);
    QString Datum() const { return m_datum; }

    /// Load: the text is empty until a caller writes it.
    void load() { m_datum.clear(); }
    /// A day picked by double-click: Datum becomes "DD.MM.YY".
    void pick(const QDate& day);

    /// Earliest and latest day offered (invalid until a write sets them).
    QDate minimum() const { return m_min; }
    QDate maximum() const { return m_max; }
    /// The day the calendar shows.
    QDate shown() const { return m_shown; }

private:
    /// sText with its points replaced by the separator, read in the
    /// system's date order; invalid when it is no date.
    QDate readDate(const QString& sText, QChar separator) const;

    DateStyle m_style;
    QString m_datum;
    QDate m_min;
    QDate m_max;
    QDate m_shown;
};

}  // namespace zarp::mask
