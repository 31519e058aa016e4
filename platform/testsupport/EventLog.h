/*
 * Appends the name of each event the source raises to a list, until take() hands it over and
 * empties it.
 */
#pragma once

#include "platform/com/ComObject.h"

#include <QStringList>

namespace zarp::testing {

/// The names of the events a component object raised, in order.
struct EventLog {
    explicit EventLog(com::ComObject* source)
    {
        m_connection = QObject::connect(source, &com::ComObject::eventRaised, [this](int, const QString& name, com::Args&) { names << name; });
    }
    // The lambda captures this, so a connection outliving the log would write into a destroyed
    // list.
    ~EventLog() { QObject::disconnect(m_connection); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    QStringList take()
    {
        QStringList out = names;
        names.clear();
        return out;
    }
    QStringList names;

private:
    QMetaObject::Connection m_connection;
};

}  // namespace zarp::testing
