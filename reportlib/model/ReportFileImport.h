#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace zarp::model {

class ReportFileContext;
class ReportFileReader;
class ReportFileXml;

/// What a path names for the import dialog, by its extension.
enum class BerichtDateiArt { Keine, Bfr, Xml, Qdx };
BerichtDateiArt DateiArtVonPfad(const QString& sPfad);

/// Imports into the open report: characteristic rows from the host and
/// files chosen in the import dialog.
class ReportFileImport {
public:
    ReportFileImport(ReportFileContext& ctx, ReportFileReader& reader, ReportFileXml& xml)
        : m_ctx(ctx), m_reader(reader), m_xml(xml)
    {
    }

    QString m_sImportTeilbericht;  ///< part report chosen in the import dialog
    QStringList m_sImportZeilen;   ///< rows collected until "ENDE"
    /// "MERK=" and a row collects it; "ENDE" merges the rows into the chosen
    /// part report: a row with the "pos" and "merkbez" of a line gives that
    /// line its measured values, the others are appended. A row that cannot
    /// be converted throws before the part report changes.
    void SendImportData(const QString& sStr);

    /// Nest count of the first held line, as the last merge whose first
    /// held line began its actual values with a nest header read it.
    int16_t m_iNestAnzahl = 0;

    /// MergeIstWerte: true when a held line equals sLine (both in the
    /// column order of part report nTeil) in every key column of sKeys
    /// ("pos,merkbez"; keys the part report lacks are skipped); the first
    /// such line then takes the "ist1" values of sLine by write mode sMode:
    /// "1"/"3" replace, "2"/"4" append (nest values into their nests; a
    /// plain cell becomes a nest cell whose samples hold their value in the
    /// first nest), any other mode or an empty imported cell leaves it as
    /// it was. Without keys, without an "ist1" column after the first, or with a line too
    /// short for a column read, nothing matches.
    bool MergeIstWerte(QStringList& gehalten, const QString& sLine, const QString& sKeys, int16_t nTeil,
                       const QString& sMode);

    /// Writes zeilen, each in the column order of part report nTeil, as its
    /// lines: with bErsetzen they replace its lines and its grid's rows,
    /// else they follow its last line. The host's column list is not
    /// applied, so no column it lacks is lost. Returns the lines written.
    int SchreibeZeilen(int16_t nTeil, const QStringList& zeilen, bool bErsetzen);
    /// The end of an import into part report nTeil: paginated again from
    /// line 1, its grid and page shown, and 2068 "Data imported
    /// successfully." or 2080 "No data found." told; with nText that text
    /// instead, as a warning (an import that left part of its file out).
    void ZeigeImport(int16_t nTeil, bool bGeschrieben, int nText = 0);

    /// Opens the file chosen under "report file" in the import dialog by its
    /// extension: a report file, a report XML file, or a ".qdx" file for the
    /// host. A load that fails leaves a new empty report of the previous type.
    void OpenBerichtFile(const QString& sPfad);

private:
    friend class IstWerteMerge;
    /// Reads the nest count from the "ist1" cell (column p) of the first
    /// held line when it begins with "*".
    void leseNestAnzahl(const QStringList& held, int16_t p);
    /// Puts the imported actual values n into held line row (split into
    /// fields) by write mode; an empty n or another mode changes nothing.
    void mergeInto(QString& row, QStringList fields, int16_t p, const QString& n, const QString& sMode) const;

    ReportFileContext& m_ctx;
    ReportFileReader& m_reader;
    ReportFileXml& m_xml;
};

/// Many imported lines merged into one held list with the result of
/// MergeIstWerte for each: the held lines are keyed once by their key
/// columns, so a line finds its held line without a scan (an import of
/// thousands of characteristics would otherwise split every held line for
/// every imported one). The held list changes only through this object
/// while it lives.
class IstWerteMerge {
public:
    IstWerteMerge(ReportFileImport& imp, QStringList& gehalten, const QString& sKeys, int16_t nTeil);
    ~IstWerteMerge();
    IstWerteMerge(const IstWerteMerge&) = delete;
    IstWerteMerge& operator=(const IstWerteMerge&) = delete;

    /// As MergeIstWerte with the held list, keys and part report given.
    bool merge(const QString& sLine, const QString& sModus);
    /// Adds a line at the end of the held list.
    void append(const QString& sLine);
    /// The held line that merge(sLine) would change (by its place in the
    /// held list); nothing when it would change none.
    std::optional<qsizetype> ziel(const QString& sLine) const;

private:
    struct Index;
    void indexiere(qsizetype i);

    ReportFileImport& m_imp;
    QStringList& m_gehalten;
    QString m_keys;
    int16_t m_teil;
    std::unique_ptr<Index> m_index;
};

}  // namespace zarp::model
