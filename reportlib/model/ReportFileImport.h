#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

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

    /// MergeIstWerte: true when a kept line equals sLine (both in the
    /// column order of part report nTeil) in every key column of sKeys
    /// ("pos,merkbez") that the part report has, and the part report has an
    /// "ist1" column after its first; in mode "1" a non-empty "ist1" of
    /// sLine then goes into that kept line. Without keys, or without such
    /// an "ist1" column, no line matches.
    bool MergeIstWerte(QStringList& gehalten, const QString& sLine, const QString& sKeys, int16_t nTeil,
                       const QString& sMode) const;

    /// Opens the file chosen under "report file" in the import dialog by its
    /// extension: a report file, a report XML file, or a ".qdx" file for the
    /// host. A load that fails leaves a new empty report of the previous type.
    void OpenBerichtFile(const QString& sPfad);

private:
    ReportFileContext& m_ctx;
    ReportFileReader& m_reader;
    ReportFileXml& m_xml;
};

}  // namespace zarp::model
