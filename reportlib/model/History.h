#pragma once

#include "common/csvSep.h"

#include <QString>

#include <cstdint>

namespace zarp::model {

/// The change history of an open report: entry texts in the order added
/// (normally "code^dd.mm.yy^hh:mm:ss^user^remark^", never parsed here).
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

private:
    common::csvSep m_entries;
};

}  // namespace zarp::model
