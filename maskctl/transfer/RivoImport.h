#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask::transfer {

/// What the import engines raise at the transfer-file control's host.
struct RivoImportEvents {
    std::function<void(const QString&)> sendData;
    std::function<void(const QString&)> sendFileName;
    std::function<void()> ende;
    /// What the import asks the user through.
    platform::Prompter& prompter;
};

/// The file import of the transfer-file control without its dialogs: the
/// column settings of the Excel list, the choice of a reader by the file's
/// ending and the answer to the host for each reader result. The control
/// shows its picker and hands the outcome to finish().
class RivoImport {
public:
    enum class Reader { None, ExcelList, Dfq, Xml };
    /// Reader results.
    static constexpr int16_t kDone = 1, kFailed = 0, kCancelled = -1, kBack = -2;

    /// The reader for the path's ending, compared in lower case.
    static Reader readerFor(const QString& path);

    /// Stores the column count and type text; a non-empty type text replaces
    /// the type list (its parts with one "^" appended, split at "^"), an
    /// empty one keeps the list of the previous call.
    void setColumns(int16_t spaltenanzahl, const QString& typen);
    int16_t spaltenanzahl() const { return m_iSpaltenanzahl; }
    const QString& typen() const { return m_sTypen; }
    /// Empty until a non-empty type text was given.
    const std::optional<QStringList>& typenListe() const { return m_aTypen; }

    /// The whole member Import_File_Event: stores the column settings, lets
    /// the user pick the source (mode 4 in the measurement program's picker,
    /// every other mode in the import picker, as its file kind), starting at
    /// the source remembered for every control of the library, remembers what
    /// the picker held, then reads the file and answers the host. The Excel
    /// list is shown in the selection list; its Back runs the whole member
    /// again with mode 1.
    void run(int16_t spaltenanzahl, const QString& typen, int16_t mode, const RivoImportEvents& events);

    /// Answers the host after the picker: pickerResult 0 sends "Abbruch" and
    /// ende, 1 reads path with its reader, anything else ends. A path that
    /// no reader takes is not read: the user is told which ending the
    /// picker's file kind wants, the host hears "Abbruch" and ende. excelListe
    /// runs the Excel-list reader (it needs the control's dialog) and returns
    /// a reader result.
    void finish(int16_t pickerResult, const QString& path, const RivoImportEvents& events,
                const std::function<int16_t(const QString&)>& excelListe) const;

    /// The DFQ reader: every characteristic line through sendData, 1; or 0
    /// with nothing sent when the file is unreadable or holds a value that
    /// is no number.
    static int16_t importDfq(const QString& path, const RivoImportEvents& events);
    /// The XML reader: the chunks, the pad count and "XML:" path as file
    /// name, 1; 0 when the file is rejected or fails while read.
    static int16_t importXml(const QString& path, const RivoImportEvents& events);
    /// The host's direct XML transfer: the chunks and pad count, then ende;
    /// a rejected file raises nothing.
    static void importXmlFile(const QString& path, const RivoImportEvents& events);

private:
    int16_t m_iSpaltenanzahl = 0;
    /// The file kind of the last run.
    int16_t m_iMode = 0;
    QString m_sTypen;
    std::optional<QStringList> m_aTypen;
};

}  // namespace zarp::mask::transfer
