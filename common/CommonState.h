#pragma once

#include "platform/text/StringTable.h"

#include <QString>

namespace zarp::common {

/// Library-wide settings that the shared helpers read (number formatting,
/// new text files, message boxes). Each shared library that links them has
/// its own copy; the report control or the mask control sets them when it is
/// created, the report-type switch sets the title.
struct CommonState {
    QString StdFormat;                 ///< default number pattern ("0.0000" once a report control exists)
    bool UnicodeDateien = false;       ///< new text files are created as UTF-16
    /// Title of the library's message boxes (set per report type).
    QString AppTitle = QStringLiteral("HxZarp");
    /// Language of the open report (a Windows language identifier): the
    /// language of the report-type file read last, 0 while there is none.
    /// The words written into a report or printed on it are in it.
    int32_t reportLanguage = 0;
};

/// The shared settings of this library.
CommonState& commonState();
/// Back to the settings of a freshly loaded library (tests), language 0 included.
void resetCommonState();

/// Text nId of the library's table in the open report's language (in the
/// current language while no report type is read): the words that go into
/// a report or are printed on it, such as its verdicts and stamps.
QString reportText(int32_t nId);
/// Whether sText is text nId in the open report's language or in the
/// current language: a word judged on a report is read in either, so that
/// a report keeps its verdicts in a session of another language.
bool isReportText(const QString& sText, int32_t nId, Qt::CaseSensitivity cs = Qt::CaseSensitive);

}  // namespace zarp::common
