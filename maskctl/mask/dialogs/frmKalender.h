#pragma once

#include "maskctl/mask/dialogs/KalenderModel.h"

#include <QDialog>

class QCalendarWidget;

namespace zarp::mask {

/// The calendar date picker: shows the date text it is given and returns a
/// double-clicked day as "DD.MM.YY" in Datum().
class frmKalender : public QDialog {
    Q_OBJECT
public:
    explicit frmKalender(QWidget* parent = nullptr, QDate today = {});

    KalenderModel& model() { return m_model; }
    /// Writing Datum loads the form first, then sets up the calendar.
    void setDatum(const QString& sText);
    QString Datum() const { return m_model.Datum(); }
    void Form_Load();
    int showModal();
    /// A day chosen (double-click or Enter on a day).
    void pick(const QDate& day);

    QCalendarWidget* calKalender;

private:
    KalenderModel m_model;
    bool m_loaded = false;
};

}  // namespace zarp::mask
