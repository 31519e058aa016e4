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

    /// What a report file in the ANSI code page does with characters the
    /// code page lacks (a report that is UTF-16 keeps them all).
    enum class FremdeZeichen {
        Verweigern,  ///< the file is not written, and the message names them
        AlsMarker,   ///< those with a special-character marker are stored as it; any other refuses
        Unicode,     ///< the file is written as UTF-16 when it needs it (copies only this library reads)
    };

    /// Writes the open report: "" to the host, "33" to the host in copy
    /// mode, "tmp" to the backup file (UTF-16 when it needs it), else to
    /// that file (through a temporary file: a failed save keeps the old
    /// file), as UTF-16 when the report is a Unicode report. False after
    /// the message 2478, or 2812 for characters the file would lose.
    bool SendMessWerte(const QString& sFile, FremdeZeichen zeichen = FremdeZeichen::Verweigern);
    /// SendMessWerte to a file for a writer that ignores its failures (the
    /// auto-save): false without the message 2478.
    bool SendMessWerteQuietly(const QString& sFile, FremdeZeichen zeichen);
    /// The characters, each once, that the open report's file would lose
    /// under that rule; empty when it loses none or is written as UTF-16.
    /// Writes nothing and shows nothing.
    QString VerloreneZeichen(FremdeZeichen zeichen = FremdeZeichen::Verweigern);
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
    /// (unchanged without a host list): each value goes to the first host
    /// column of its symbol, a later one for the same column wins, values
    /// of other symbols are dropped; the line ends one empty item after the
    /// highest column set ("" when none is).
    static QString MapSymOrder(const QString& sValues, const QString& sSymbols);

private:
    struct FileSink;
    struct Durchgang {
        bool probe = false;    // only look: no file, no bar, no message
        bool marker = false;   // characters with a marker are written as it
        bool unicode = false;  // the file is UTF-16
        bool quiet = false;    // a failure shows no message
    };
    bool write(const QString& sFile, const Durchgang& d, QString* lost);
    bool sendMessWerte(const QString& sFile, FremdeZeichen zeichen, bool quiet);

    int16_t emitLine(int16_t nFile, const QString& sStr);
    int16_t emitLine(int16_t nFile, QStringView sKey, QStringView sValue);
    bool writesDirectly() const;  // lines go straight into the file buffer

    ReportFileContext& m_ctx;
    FileSink* m_sink = nullptr;  // the file being written
    std::function<void(const QString&)> m_xmlSink;
};

}  // namespace zarp::model
