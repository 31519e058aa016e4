#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>

class QEventLoop;

namespace zarp::model {

class Bericht;
class BerichtstypEngine;
class IMaskControl;
class IReportFileHost;
class ReportXmlWriter;

/// What a path names for the import dialog, by its extension.
enum class BerichtDateiArt { Keine, Bfr, Xml, Qdx };
BerichtDateiArt DateiArtVonPfad(const QString& sPfad);

/// The report file members of the report control without the control:
/// the line parser (TransData) and file reader (LoadMessWerte), the writer
/// (SendMessWerte) with its line sinks, the host column list and the
/// handshake with the host. The control owns one, beside its report-type
/// engine, sets its inputs and forwards the members.
class ReportFileEngine {
public:
    // --- host settings, set by the report control ---
    bool m_bPruefsumme = false;       ///< host flag 24: checksum lines are checked
    bool m_bCadSaetze = false;        ///< host flag 31: MERK= lines add drawing records
    bool m_bImportKennung = false;    ///< host flag 39: "_import" on identifiers of opened files
    bool m_bSyncModus = false;        ///< the host answers commands through ServerFinish_Event
    bool m_bKopfDataStueckweise = false;  ///< long cover values go to the host in pieces
    bool m_bKopfSymStueckweise = false;   ///< long cover symbol lists too (full host mode)
    bool m_bLadenMelden = false;      ///< host flag 6: a file opened from the import dialog raises 702
    bool m_bAlterHost = false;        ///< old-host mode: no import mode while a file is opened
    QString m_sUser;                  ///< user string: name^may lock^may unlock^
    /// XML mode: file lines go to m_xmlSave instead of the file.
    bool m_bXmlMode = false;
    std::function<void(const QString&)> m_xmlSave;

    // --- state of one file opening, set by the control ---
    bool m_bImportModus = false;      ///< a type change is first announced to the host (713/714)
    bool m_bDateiImport = false;      ///< ID= lines belong to an opened file
    bool m_bTypVorbestaetigt = false; ///< start value of the type-accepted flag
    bool m_bCadImport = false;        ///< a drawing import feeds lines: no drawing records
    bool m_bKatalogFuellt = false;    ///< a catalog lookup fills the header
    QString m_sVorigerTyp;            ///< type restored on Yes or Cancel in the type question

    // --- state the control reads ---
    bool m_bSync = false;             ///< waiting for the host
    QString m_sBerichtNr;             ///< cover value l_b_nr of the last cover line
    bool m_bGrafikPanel = false;
    int16_t m_nLogik = 0;             ///< 1 VDA23, 2 VDA22
    int16_t m_nAnhaenge = 0;          ///< entries of the attachment menu
    bool m_bAlleGesperrt = false;     ///< the last lock area is locked
    int16_t m_nLetzterBereich = 0;    ///< last lock area found locked
    bool m_bBerichtGesperrt = false;  ///< the report is shown as locked
    bool m_bUngueltig = false;        ///< print flag of the cover field "ungueltig"
    bool m_bGrZiZi = false;           ///< print flag of the cover field "gr_zizi"

    ReportFileEngine(BerichtstypEngine& typ, IReportFileHost& host);
    ~ReportFileEngine();
    ReportFileEngine(const ReportFileEngine&) = delete;
    ReportFileEngine& operator=(const ReportFileEngine&) = delete;

    // --- reading ---

    /// Reads a report file line by line: -1 loaded with an accepted report
    /// type, 0 otherwise (after a message by number). A load that fails
    /// after it changed the open report closes that report, so no half
    /// report can be saved over the file.
    int16_t LoadMessWerte(const QString& sFile);
    /// Applies one report line; its line breaks are restored in place.
    /// -1 when the type question ended the load, else 0. Failures (a line
    /// that needs an open report or a part report that does not exist)
    /// throw to the caller.
    int16_t TransData(QString& sStr);

    // --- writing ---

    /// Writes the open report: "" to the host, "33" to the host in copy
    /// mode, "tmp" to the backup file, else to that file (through a
    /// temporary file: a failed save keeps the old file). False after the
    /// message 2478.
    bool SendMessWerte(const QString& sFile);
    /// The public line sink: -1 the host, 1 the file being written by
    /// SendMessWerte. 0 written, -1 failed.
    int16_t ErzeugeStr(int16_t nFile, const QString& sStr);
    /// Backup file of the open report in the temporary folder: type, "_",
    /// identifier, "_backup", with characters that could leave the folder
    /// replaced by "_".
    QString BackupPfad() const;

    // --- XML twin of the report file ---

    /// Converts one report line into the XML document (xmldom).
    void xmlsave(const QString& sLine);
    /// The document the converter fills; made anew by SaveXml.
    ReportXmlWriter& xmlWriter();
    /// Exports the open report as XML to sFile (root "HxZarp", UTF-8, no
    /// declaration). False after the writer's message.
    bool SaveXml(const QString& sFile);
    /// Reads a report XML file through the line parser: -1 read, 0 not. A
    /// file that is no report XML file gets message 2054 before anything
    /// reaches the open report.
    int16_t xmllesen(const QString& sFile);

    /// Opens the file chosen under "report file" in the import dialog by its
    /// extension: a report file, a report XML file, or a ".qdx" file for the
    /// host. A load that fails leaves a new empty report of the previous type.
    void OpenBerichtFile(const QString& sPfad);

    // --- import of characteristic lines ---

    QString m_sImportTeilbericht;  ///< part report chosen in the import dialog
    QStringList m_sImportZeilen;   ///< rows collected until "ENDE"
    /// "MERK=" and a row collects it; "ENDE" merges the rows into the chosen
    /// part report: a row with the "pos" and "merkbez" of a line gives that
    /// line its measured values, the others are appended. A row that cannot
    /// be converted throws before the part report changes.
    void SendImportData(const QString& sStr);

    QStringList m_sTestplanZeilen;  ///< test-plan rows collected by AddMerkTb
    int16_t m_nKopieTeil = 0;       ///< part report chosen in the test-plan dialog
    /// A non-empty text collects one test-plan row (host column order); the
    /// empty text shows the check list and appends the ticked rows to part
    /// report m_nKopieTeil.
    void AddMerkTb(const QString& sStr);

    // --- copying report content ---

    QStringList m_colKopie;          ///< master-copy lines, from the mask's SaveMerk on
    bool m_bKopieLaeuft = false;     ///< the mask is being refilled after a copy
    bool m_bKopieOhneNummer = false; ///< host flag 7: a copy empties "l_b_nr"
    int16_t m_nWertTeilbericht = 0;  ///< part report of the measured-value dialog
    QString m_sAutoSaveWerte;        ///< the measured-value dialog's unsaved values
    /// Starts a new collection of master-copy lines (the mask's SaveMerk).
    void NeueKopie() { m_colKopie.clear(); }
    /// A non-empty text is one master-copy line (its line breaks restored in
    /// place); the empty text opens the copy dialog.
    void TransDataKopie(QString& sStr);
    /// Shows the copy dialog and brings the mask up to date with what it copied.
    void KopierMenue();
    /// The measured-value dialog hands over its unsaved values.
    void AutoSaveData(const QString& sWert) { m_sAutoSaveWerte = sWert; }

    // --- host column list ---

    /// SetMerkSym: the host's characteristic column list.
    void SetMerkSym(const QString& sSym);
    /// Position (from 0) of a symbol in the host list; -1 when absent.
    int16_t MerkSymPosi(const QString& sSym) const;
    /// Re-orders a "^" value line from the symbol line into the host list
    /// (unchanged without a host list).
    static QString MapSymOrder(const QString& sValues, const QString& sSymbols);

    // --- handshake ---

    /// The host confirms the report type (ServerFormularOK_Event).
    void ServerFormularOK_Event() { m_bTypOk = true; }
    /// Ends one wait for the host.
    void ServerFinish_Event();

    /// Shows the report as locked or unlocked.
    void ApplySecurityMode(bool bGesperrt);
    /// Pages of the print forms 0 to n of the current print language (a
    /// form without pages counts as one).
    int16_t CountPagesBefore(int16_t n) const;

    /// MergeIstWerte: true when a kept line equals sLine (both in the
    /// column order of part report nTeil) in every key column of sKeys
    /// ("pos,merkbez") that the part report has; in mode "1" a non-empty
    /// "ist1" of sLine then goes into that kept line.
    bool MergeIstWerte(QStringList& gehalten, const QString& sLine, const QString& sKeys, int16_t nTeil,
                       const QString& sMode) const;

private:
    struct Schreiber;

    Bericht& bericht() const;
    IMaskControl* maske() const;
    int16_t EmitLine(int16_t nFile, const QString& sStr);
    int16_t EmitLine(int16_t nFile, QStringView sKey, QStringView sWert);
    bool direkt() const;  // lines go straight into the file buffer
    void raiseAndWait(int16_t nNr, const QString& sStr);
    int16_t zeileTyp(const QString& sWert);
    void zeileMerk(QStringView sWert);
    void zeileKopfData(const QString& sWert);
    QString MapKopfData(const QString& sDaten) const;
    void zeileHist(const QString& sWert);
    void zeileOle(const QString& sWert);
    void zeileBericht(const QString& sWert);
    void zeileEnd();
    void zeilePruefsumme(const QString& sWert);
    void seitenUeberDenBericht(Bericht& b);
    void schliesseBericht();
    void meldung(int nText, const QString& sZusatz, int icon);

    BerichtstypEngine& m_typ;
    IReportFileHost& m_host;

    // Reader state between lines.
    int16_t m_nAktTeilbericht = 0;
    int16_t m_nAktZeile = 1;
    QString m_sDateiKopfSym;
    QString m_sKopfStuecke;
    QString m_sPruefText;
    QString m_sDateiTyp;
    bool m_bTypOk = false;
    bool m_bAbbruch = false;
    bool m_bGeaendert = false;   // this load changed the open report
    bool m_bEndGelesen = false;  // this load saw the END line
    bool m_bGeschlossen = false; // a checksum mismatch closed the report
    QEventLoop* m_warte = nullptr;
    bool m_bFertig = false;      // the host ended the current wait

    Schreiber* m_schreiber = nullptr;  // the file being written
    std::unique_ptr<ReportXmlWriter> m_xml;
};

}  // namespace zarp::model
