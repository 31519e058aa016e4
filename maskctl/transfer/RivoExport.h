#pragma once

#include "platform/ui/Prompter.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zarp::mask::transfer {

/// The export writers of the transfer-file control: they give the lines the
/// host handed over (pieces of an XML document, DFQ lines, "^"-separated
/// cell rows) their file form. Every target is written through a temporary
/// file in its folder renamed to the path exactly as given, so a failed
/// write leaves an existing file as it was; the lines are emptied only once
/// their file is in place, so that the host can try again after a failure.
class RivoExport {
public:
    /// lines is the control's store of transfer lines; messages go to
    /// prompter (neither owned).
    RivoExport(QStringList& lines, platform::Prompter& prompter) : m_lines(lines), m_prompter(prompter) {}

    /// Called with (lines done, all lines) while a writer runs, and with
    /// (-1, -1) when it ends, so that the control can show and hide its
    /// progress display.
    std::function<void(int, int)> progress;

    /// The lines joined as one XML document, written in the encoding its
    /// declaration names (UTF-8 when none). For targets other than ".qdx"
    /// every "&" that begins no entity or character reference becomes
    /// "&amp;"; the pair of characters 11, 12 becomes a blank. A document
    /// that is not well-formed (a DTD included) is reported with its line
    /// and reason and not written.
    bool writeXmlFile(const QString& path);
    /// A workbook of one sheet whose cells hold the items of the lines as
    /// texts: item j of line i (each item ended by "^") goes to row i + 1,
    /// column j + 1. A ".xls" target is written as ".xlsx" beside it.
    bool writeExcelFile(const QString& path);
    /// The lines as ANSI text, each ended by CR LF.
    bool writeLineFile(const QString& path);

    /// The export to a path the host names: ".xml" and ".qdx" as XML, ".dfq"
    /// as text lines, in any case. A failed write, and a path with another
    /// ending (nothing written), end with the error box "Fehler beim
    /// Schreiben der Datei".
    void exportToPath(const QString& path);

    /// The export to the target the user picked (empty = none picked):
    /// ".xls" (or ".xlsx"), ".hxp" or ".xml" in any case, each confirmed or
    /// reported by its box; another ending writes nothing and says so.
    void exportPicked(const QString& path);

    /// The member Create_Export_File_Event without its events: the export
    /// picker offers the kind fileType names ("XML", "HXP", else a
    /// workbook), then exportPicked() writes what the user confirmed.
    /// False when the user cancelled the picker or the export failed
    /// unexpectedly: the host hears VarKommand 4 then.
    bool pickAndExport(const QString& fileType);

private:
    void done();
    void plainBox(const QString& text);
    void errorBox(const QString& text);
    void infoBox(const QString& text);
    QStringList& m_lines;
    platform::Prompter& m_prompter;
};

}  // namespace zarp::mask::transfer
