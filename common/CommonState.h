#pragma once

#include "platform/text/StringTable.h"

#include <QString>
#include <QStringList>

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
    /// Language of the report-type file read last (a Windows language
    /// identifier), 0 while there is none. Words are written in the current
    /// language; this one only lets a reader recognise the words a report of
    /// that type was written with in a session of its own language.
    int32_t reportLanguage = 0;
};

/// The shared settings of this library.
CommonState& commonState();
/// Back to the settings of a freshly loaded library (tests), language 0 included.
void resetCommonState();

/// Text nId in the language of the report type read last, empty while none
/// is read: a word a reader also recognises.
QString reportLanguageText(int32_t nId);
/// Text nId in each language of the library's table, each spelling once:
/// the words a verdict may have been written with, whoever wrote it.
const QStringList& textInEveryLanguage(int32_t nId);
/// The verdict words: text 1636 passes, text 1637 fails.
inline constexpr int32_t kTextPassWord = 1636;
inline constexpr int32_t kTextFailWord = 1637;

/// How a stored word reads as a verdict.
enum class Verdict { None, Pass, Fail };

/// Reads a word as a verdict, so that a stored verdict keeps its meaning in
/// a session of another language: by the current language, then by the
/// language of the report type read last; a word neither of them names is
/// read by the other languages the library ships, but only where they
/// agree (one language's fail word may be another's pass word).
Verdict verdictOf(const QString& word, Qt::CaseSensitivity cs = Qt::CaseSensitive);

}  // namespace zarp::common
