#pragma once

#include "platform/text/CompactText.h"
#include "reportlib/model/ReportFileFormat.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zarp::foundation {
class IDisplayText;
}

namespace zarp::model {

class Bericht;
class ReportFileContext;
class TeilBericht;

/// Reads report files: the line parser (TransData) and the file reader
/// (LoadMessWerte), with what they show of the report (lock areas, pages).
class ReportFileReader {
public:
    explicit ReportFileReader(ReportFileContext& ctx) : m_ctx(ctx) {}

    /// Reads a report file line by line: -1 loaded with an accepted report
    /// type, 0 otherwise (after a message by number); the context's outcome
    /// says which and at what line. A load that fails after it changed the
    /// open report closes that report, so no half report can be saved over
    /// the file.
    int16_t LoadMessWerte(const QString& sFile);
    /// Applies one report line; its line breaks are restored in place.
    /// -1 when the type question ended the load, else 0. A line the report
    /// cannot take (one that needs an open report, a part report that does
    /// not exist, more lines or attachments than a report holds) throws its
    /// runtime error to the caller.
    int16_t TransData(QString& sStr);

    /// Shows the report as locked or unlocked.
    void ApplySecurityMode(bool bGesperrt);
    /// Lines fed from elsewhere than a file (an XML file, an import) start
    /// here: the type-accepted flag takes its preset, no cancel is pending.
    void beginLines();
    /// True once when the user cancelled the type question.
    bool takeCancelled();
    /// The part report and line the next MERK= line goes to.
    void setPosition(int16_t nTeil, int16_t nZeile);
    /// The line number the next MERK= line is stored under.
    int16_t position() const { return m_nAktZeile; }

private:
    /// The open report; a line that needs one before TYP= made it is refused.
    Bericht& report() const;
    int16_t applyType(const QString& sValue);
    /// TransData of a line of the file being read (text; marked when it
    /// holds a masked line break), copied into line where TransData needs
    /// it as a string of its own.
    int16_t takeLine(QStringView text, bool marked, QString& line);
    /// Whether a "MERK=" line is applied without TransData: neither check
    /// sums nor the call log want to see it.
    bool characteristicsDirect() const;
    /// takeLine for an ASCII line of a file read as bytes.
    int16_t takeLine(QLatin1StringView ascii, bool marked, QString& line);
    /// A "MERK=" line: the report changes by its characteristic.
    void applyCharacteristicLine(QStringView sLine);
    void applyCharacteristic(QStringView sValue);
    /// applyCharacteristic for a value given as Latin-1 bytes, applied
    /// without widening it where it can be; false, with nothing stored,
    /// when the value must go the text's way.
    bool applyCharacteristicLatin1(QLatin1StringView sValue);
    /// The part report the next characteristic line goes to; throws where
    /// the line cannot be stored.
    TeilBericht& characteristicPart();
    /// The characteristic line v, reordered, stored and handed to the mask.
    void keepCharacteristic(TeilBericht& tb, QString& v);
    /// The line just stored added to the batch for the grid: the report's
    /// own text of it, or made() where the report keeps none.
    template <typename Made>
    void gatherRow(const TeilBericht& tb, Made&& made);
    /// row added to the batch for the grid.
    void gatherRow(platform::CompactText row);
    /// The drawing record of the line just stored (host flag 31).
    void noteDrawingRecord(TeilBericht& tb);
    void applyCoverData(const QString& sValue);
    QString MapKopfData(const QString& sDaten) const;
    void applyHistory(const QString& sValue);
    void applyAttachment(const QString& sValue);
    void applyPartReport(const QString& sValue);
    void applyEnd();
    void applyChecksum(const QString& sValue);
    /// Hands the lines gathered for the grid to the mask, in one call.
    void handOverRows();

    ReportFileContext& m_ctx;
    int16_t m_nAktTeilbericht = 0;
    int16_t m_nAktZeile = 1;
    QString m_fileCoverSymbols;  // KOPFSYM= of the file being read
    QString m_coverPieces;       // KOPFDATA_NEW= pieces until KOPFDATA=
    QString m_checkedText;       // the lines a checksum covers
    QString m_fileType;          // TYP= of the file being read
    // The marker names of the language of the lines read: looked up at the
    // first line with a marker of each load.
    std::optional<ReportFileFormat::MarkerNames> m_markerNames;
    /// The marker names of the current language, looked up again when it changed.
    const ReportFileFormat::MarkerNames& markerNames();
    // What the lines of a part report need of its symbol line, looked up
    // once per symbol line rather than for every line read.
    struct LineColumns {
        QString symbols;
        int16_t art = -1;                   // the "art" column, -1 none
        std::optional<bool> drawingColumns;  // looked up at the first drawing record
    };
    LineColumns m_columns;
    LineColumns& columnsOf(const TeilBericht& tb);
    bool m_cancelled = false;    // the type question was cancelled
    bool m_changed = false;      // this load changed the open report
    bool m_endRead = false;      // this load saw the END line
    bool m_closed = false;       // a checksum mismatch closed the report
    // While a file is read, its lines reach the grid of their part report
    // in batches rather than one call each; any other line hands over what
    // was gathered first, so the mask sees the lines in the file's order.
    bool m_gatherRows = false;
    // The report head held while a file is read (drawn at the cover data
    // and at the end, not at each filling); null outside a load.
    std::shared_ptr<foundation::IDisplayText> m_heldHead;
    int16_t m_rowsGrid = 0;
    std::vector<platform::CompactText> m_rows;
    static constexpr size_t kRowBatch = 512;
    // The characteristic line being read: one room for all of them.
    QString m_line;
    QByteArray m_lineBytes;  ///< the same for a line reordered as bytes
    // The "art" text put into the last line read as bytes, in Latin-1 (the
    // texts stand in one table: most lines of a part report share one);
    // empty bytes when the text is beyond Latin-1.
    QString m_artText;
    QByteArray m_artBytes;
};

}  // namespace zarp::model
