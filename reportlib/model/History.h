#pragma once

#include "common/csvSep.h"

#include <QString>

#include <cstdint>

namespace zarp::model {

/// The change history of an open report: entry texts in the order added
/// (normally "code^dd.mm.yy^hh:mm:ss^user^remark^").
class History {
public:
    /// Removes all entries; Count() then reads -1.
    void Cancel();
    /// Appends an entry after the last one.
    void AddHist(const QString& sStr);
    /// Removes entry n (1-based); nothing outside 1..Count().
    void RemoveHist(int n);
    /// Entry n (1-based); empty outside 1..Count().
    QString HistItem(int n) const;
    /// Number of entries; 0 for a new history, -1 right after Cancel.
    int16_t Count() const { return m_entries.Count(); }
    /// Whether `login` signed the report on `date` ("dd.mm.yy") and the
    /// signature stands: the user's last lock or unlock of an area that
    /// day is a lock (code 5), and no unlock (code 7) of that area
    /// followed it.
    bool Signed(const QString& login, const QString& date) const;

private:
    foundation::csvSep m_entries;
};

}  // namespace zarp::model
