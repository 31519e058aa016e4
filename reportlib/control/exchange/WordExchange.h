#pragma once

#include "platform/com/MemberTable.h"

#include <QString>

namespace zarp::control {

class ZarpMess;

namespace exchange {

/// The report control's Word table import: the host's call (or the import
/// dialog's choice) handed to the Word format engine (reportlib/formats/word)
/// with the control's report-file engine and host.
class WordExchange {
public:
    explicit WordExchange(ZarpMess& control) : m_c(control) {}

    /// The host members this part implements.
    static com::RowList memberRows();

    /// Appends the characteristics of a Word document's tables to the part
    /// report named sTeilbericht.
    void ImportWordTabelle(const QString& sPfad, const QString& sTeilbericht);

private:
    ZarpMess& m_c;
};

}  // namespace exchange
}  // namespace zarp::control
