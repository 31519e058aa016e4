#pragma once

#include "platform/ui/Prompter.h"
#include "reportlib/model/ReportFileContext.h"
#include "reportlib/model/ReportFileImport.h"
#include "reportlib/model/ReportFileKopie.h"
#include "reportlib/model/ReportFileReader.h"
#include "reportlib/model/ReportFileWriter.h"
#include "reportlib/model/ReportFileXml.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::model {

class BerichtstypEngine;
class IReportFileHost;
class ReportXmlWriter;

/// The report file members of the report control without the control: the
/// one object callers use. It owns the parts (reader, writer, XML, import,
/// copy), which share the report-type engine, the control's surface and
/// the flag groups, and forwards the documented members to them. The
/// control owns one beside its report-type engine.
class ReportFileEngine {
public:
    ReportFileEngine(BerichtstypEngine& typ, IReportFileHost& host, platform::Prompter& prompter);
    ReportFileEngine(const ReportFileEngine&) = delete;
    ReportFileEngine& operator=(const ReportFileEngine&) = delete;

    /// Set once by the host.
    ReportFileSettings& settings() { return m_ctx.settings; }
    /// Set by the control around one opening.
    ReportFileOpening& opening() { return m_ctx.opening; }
    /// What the last load left for the control to show.
    ReportFileDisplay& display() { return m_ctx.display; }
    /// How the last load ended.
    const ReportFileOutcome& outcome() const { return m_ctx.outcome; }
    /// What the engine and the imports that work on its report ask the user
    /// through: the prompter its owner handed it.
    platform::Prompter& prompter() const { return m_ctx.prompter; }

    ReportFileReader& reader() { return m_reader; }
    ReportFileWriter& writer() { return m_writer; }
    ReportFileXml& xml() { return m_xml; }
    ReportFileImport& import() { return m_import; }
    ReportFileKopie& kopie() { return m_kopie; }

    /// Empties the open report for a new one of the same type (the report's
    /// side of NewZarp): cover values, part reports, areas, identifier,
    /// properties, lock, history and held import lines; the invalid stamp and
    /// the second logo off, the security mode left. The control's surface
    /// follows in the host's NewZarp.
    void clearReport();

    // --- reading ---
    int16_t LoadMessWerte(const QString& sFile) { return m_reader.LoadMessWerte(sFile); }
    int16_t TransData(QString& sStr) { return m_reader.TransData(sStr); }
    void ApplySecurityMode(bool bGesperrt) { m_reader.ApplySecurityMode(bGesperrt); }

    // --- writing ---
    bool SendMessWerte(const QString& sFile, ReportFileWriter::FremdeZeichen zeichen = ReportFileWriter::FremdeZeichen::Verweigern)
    {
        return m_writer.SendMessWerte(sFile, zeichen);
    }
    bool SendMessWerteQuietly(const QString& sFile, ReportFileWriter::FremdeZeichen zeichen)
    {
        return m_writer.SendMessWerteQuietly(sFile, zeichen);
    }
    int16_t ErzeugeStr(int16_t nFile, const QString& sStr) { return m_writer.ErzeugeStr(nFile, sStr); }
    QString BackupPfad() const { return m_writer.BackupPfad(); }
    void SetMerkSym(const QString& sSym) { m_writer.SetMerkSym(sSym); }
    int16_t MerkSymPosi(const QString& sSym) const { return m_writer.MerkSymPosi(sSym); }
    static QString MapSymOrder(const QString& sValues, const QString& sSymbols)
    {
        return ReportFileWriter::MapSymOrder(sValues, sSymbols);
    }

    // --- XML twin ---
    void xmlsave(const QString& sLine) { m_xml.xmlsave(sLine); }
    ReportXmlWriter& xmlWriter() { return m_xml.xmlWriter(); }
    bool SaveXml(const QString& sFile) { return m_xml.SaveXml(sFile); }
    bool SendXml(const QString& sFile, const QDomDocument& doc) { return m_xml.SendXml(sFile, doc); }
    int16_t xmllesen(const QString& sFile) { return m_xml.xmllesen(sFile); }

    // --- import ---
    void OpenBerichtFile(const QString& sPfad) { m_import.OpenBerichtFile(sPfad); }
    void SendImportData(const QString& sStr) { m_import.SendImportData(sStr); }
    bool MergeIstWerte(QStringList& gehalten, const QString& sLine, const QString& sKeys, int16_t nTeil,
                       const QString& sMode)
    {
        return m_import.MergeIstWerte(gehalten, sLine, sKeys, nTeil, sMode);
    }

    // --- copying report content ---
    void AddMerkTb(const QString& sStr) { m_kopie.AddMerkTb(sStr); }
    void NeueKopie() { m_kopie.NeueKopie(); }
    void TransDataKopie(QString& sStr) { m_kopie.TransDataKopie(sStr); }
    void KopierMenue() { m_kopie.KopierMenue(); }
    void AutoSaveData(const QString& sWert) { m_kopie.AutoSaveData(sWert); }

    // --- handshake ---
    /// The host confirms the report type (ServerFormularOK_Event).
    void ServerFormularOK_Event() { m_ctx.typeAccepted = true; }
    /// Ends one wait for the host.
    void ServerFinish_Event() { m_ctx.finishWait(); }

private:
    ReportFileContext m_ctx;
    ReportFileReader m_reader;
    ReportFileWriter m_writer;
    ReportFileXml m_xml;
    ReportFileImport m_import;
    ReportFileKopie m_kopie;
};

}  // namespace zarp::model
