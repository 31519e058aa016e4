#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <bitset>
#include <cstdint>
#include <vector>

namespace zarp::model::ReportFileFormat {

/// The characteristic column list the desktop program sets for the QS-9000
/// report types ("qs9000", "qs900te", "qs9000fe"): 71 columns.
QString HostSpaltenQs9000();
/// The characteristic column list the desktop program sets for every other
/// report type: 165 columns.
QString HostSpaltenStandard();
/// The list the desktop program sets for a report type (compared in lower case).
QString HostSpalten(const QString& sBerTyp);

/// Line breaks inside a value travel as the characters 11 and 12: every
/// character 11 and the character after it become CR LF (a trailing 11
/// becomes a lone CR).
void RestoreLineBreaks(QString& sStr);
/// Every line break (CR LF, a lone CR or a lone LF) becomes the characters
/// 11 and 12.
QString MaskLineBreaks(const QString& sStr);

/// Where field nFeld (from 0) of a "^" line stands and what it becomes:
/// the text of its "art" code in the current language (bZuText) or the code
/// of its text; neu is null when nothing changes.
struct ArtFeld {
    qsizetype start = 0;
    qsizetype ende = 0;
    const QString* neu = nullptr;
};
ArtFeld SucheArtFeld(QStringView sZeile, int nFeld, bool bZuText);
/// The same for a line held in Latin-1.
ArtFeld SucheArtFeld(QLatin1StringView sZeile, int nFeld, bool bZuText);
/// The "^" line with field nFeld (from 0) turned as SucheArtFeld says;
/// unchanged when it has no such field.
QString ArtFeldErsetzt(QStringView sZeile, int nFeld, bool bZuText);
/// The same; a line that stays as it is comes back shared, not copied.
QString ArtFeldErsetzt(const QString& sZeile, int nFeld, bool bZuText);
/// Appends sText with every line break (CR LF, lone CR, lone LF) as the
/// characters 11 and 12.
void AppendMasked(QString& sZiel, QStringView sText);
/// The same for a text held in Latin-1, widened straight into sZiel.
void AppendMasked(QString& sZiel, QLatin1StringView sText);
/// The same into bytes, for a text whose bytes are the file's own (ASCII
/// in an ANSI file).
void AppendMasked(QByteArray& sZiel, QLatin1StringView sText);

/// The current-language names of the special-character markers with their
/// numbers, in the order MarkerIdForm replaces them: looked up once for the
/// many lines of a report rather than on every line.
class MarkerNames {
public:
    MarkerNames();
    /// Still the names of the current language.
    bool current() const;
    /// Whether MarkerIdForm with these names may change a line given as its
    /// Latin-1 bytes: false when no name stands between two of its tildes
    /// (the line then keeps its text).
    bool mayChange(QLatin1StringView line) const;

private:
    friend QString MarkerIdForm(const QString& sStr, const MarkerNames& names);
    struct Entry {
        QString name;
        QString number;
    };
    std::vector<Entry> m_entries;  // names that are empty are left out
    /// The names, for telling at once that a line holds none of them; they
    /// point into the entries' names, which never change.
    QSet<QStringView> m_names;
    /// The first characters of the names, those beyond Latin-1 as one: most
    /// tildes of a report enclose a number, which names rarely begin with,
    /// and such a text needs no look-up.
    std::bitset<257> m_firstChars;
    bool m_tildeInName = false;  // a name with a tilde is replaced wherever it stands
    int32_t m_language = 0;
};

/// Every marker that carries the current-language name of a special
/// character becomes its id form ("~Less_Equal~" -> "~2266~").
QString MarkerIdForm(const QString& sStr);
/// The same with names looked up before.
QString MarkerIdForm(const QString& sStr, const MarkerNames& names);

/// The report type of a TYP= line as the reader uses it: a language word
/// "eng"/"fre" at the end removed, "vda..." in upper case, "qs9000..." with
/// its first six letters upper case.
QString NormalisiereTyp(const QString& sTyp);

/// The language word a report type key ends with, in lower case: "eng" or
/// "fre", empty for a type in the plain type's language. It is the word that
/// NormalisiereTyp removes, so a host hands it to the control as the language
/// suffix and the report keeps its language.
QString SprachZusatzVonTyp(const QString& sTyp);

}  // namespace zarp::model::ReportFileFormat
