#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

namespace zarp::model {

class ReportFileContext;

/// Writes the open report as report-file lines: to a file, to the host, or
/// line by line to the XML converter; with the host's column list.
class ReportFileWriter {
public:
    explicit ReportFileWriter(ReportFileContext& ctx) : m_ctx(ctx) {}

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

    /// While set, the lines of the file being written go to sink instead
    /// (the XML export); an empty function ends that.
    void setXmlSink(std::function<void(const QString&)> sink) { m_xmlSink = std::move(sink); }

    /// SetMerkSym: the host's characteristic column list.
    void SetMerkSym(const QString& sSym);
    /// Position (from 0) of a symbol in the host list; -1 when absent.
    static int16_t MerkSymPosi(const QString& sSym);
    /// Re-orders a "^" value line from the symbol line into the host list
    /// (unchanged without a host list).
    static QString MapSymOrder(const QString& sValues, const QString& sSymbols);

private:
    struct FileSink;

    int16_t emitLine(int16_t nFile, const QString& sStr);
    int16_t emitLine(int16_t nFile, QStringView sKey, QStringView sValue);
    bool writesDirectly() const;  // lines go straight into the file buffer

    ReportFileContext& m_ctx;
    FileSink* m_sink = nullptr;  // the file being written
    std::function<void(const QString&)> m_xmlSink;
};

}  // namespace zarp::model
