#pragma once

#include "maskctl/transfer/RivoImport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask::transfer {

/// The Excel-list reader: the first worksheet's row 1 gives the column
/// titles, every following row up to the first with an empty column A one
/// line of cell texts, each followed by "^". A column whose type is "D" is
/// read as a date ("DD.MM.YY"); the type text's last part never applies, so
/// "D" alone reads no date column and "D^" reads column 1 as a date.
class RivoImportListe {
public:
    struct Table {
        QStringList titles;             ///< empty when cell A1 is empty
        QList<QStringList> cells;       ///< the texts of each data row
        QStringList lines;              ///< each row's texts joined, "^" after each
    };
    /// What the selection dialog answered: its result (1 import, 0 back,
    /// -1 cancel) with its ok flag, and which rows stayed selected.
    struct Choice {
        int16_t result = -1;
        bool ok = false;
        QList<bool> selected;
    };
    /// Shows the table with every row selected and returns the user's choice.
    using Chooser = std::function<Choice(const Table&)>;

    /// The chooser of the control: the selection list frmMerkKopie with the
    /// mask library's fixed German captions, a hidden first column, one
    /// column per title and every row selected.
    static Chooser selectionList();

    /// Reads the table; on failure shows the message and returns nothing.
    static std::optional<Table> read(const QString& path, int16_t columns, const std::optional<QStringList>& types,
                                     platform::Prompter& prompter);

    /// The whole reader: read, let the user choose, send the chosen lines.
    /// back runs the whole import again with the picker mode it is given,
    /// always 1 (the "&Zurück" answer); the result is a RivoImport reader
    /// result.
    static int16_t run(const QString& path, int16_t columns, const std::optional<QStringList>& types,
                       const Chooser& choose, const RivoImportEvents& events, const std::function<void(int16_t mode)>& back);
};

}  // namespace zarp::mask::transfer
