#pragma once

#include "reportlib/foundation/LibraryState.h"

#include <QString>
#include <QStringList>

#include <array>

namespace zarp::foundation {

/// What the open report type and the host's language settings name.
struct ReportTypeSettings {
    QString AktBerTyp;
    /// Language suffix of report-type file names, as the host last gave it
    /// (daten\<type><suffix>.zrp); empty while the host names none. It stays
    /// until the host gives another: a report read never changes it.
    QString SprachZusatz;
    std::array<QString, 5> HerkunftNamen;  ///< names of origin codes 0..4 in the current language
    /// Titles of the header fields "freidef1" to "freidef6" from the host's
    /// settings string; used only when all six are there.
    QStringList FreiDefTitel;
    /// New-forms mode: the host supplies print forms, pages and print
    /// languages itself; nothing switches it off again.
    bool NeueFormulare = false;
};

template <>
ReportTypeSettings& lib<ReportTypeSettings>();

}  // namespace zarp::foundation
