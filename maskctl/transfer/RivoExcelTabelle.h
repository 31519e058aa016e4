#pragma once

#include "platform/ui/Prompter.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zarp::mask::transfer {

/// The Excel-table import of the transfer-file control: from the first
/// worksheet of each workbook it reads a set of fixed cells once and a set
/// of repeated cells row after row, and hands every row to the host as one
/// "^" line, the fixed values in front of the row values.
///
/// The four cell lists are "^" lists in which every item is ended by "^";
/// text after the last "^" is no item (except the first item of the
/// repeated cells, which is read for its start row all the same).
class RivoExcelTabelle {
public:
    /// Messages go to prompter (not owned).
    explicit RivoExcelTabelle(platform::Prompter& prompter) : m_prompter(prompter) {}

    /// Fixed cells: "M" the month, "J" the year's position, "N" the name
    /// the workbook was read under, "D<cell>" a date cell ("DD.MM.YY"),
    /// any other first character "<x><cell>" the cell's text.
    QString festePosi;
    QString festePosiSym;
    /// Repeated cells: kind ("D" date, else value), column letter, and on
    /// the first item the start row.
    QString scrollPosi;
    QString scrollPosiSym;
    /// The chosen month, 1 to 12.
    int month = 1;
    /// The position of the chosen year in the year list (0 for 1990).
    int yearIndex = 0;

    /// Receives the symbols of all columns once per run.
    std::function<void(const QString&)> sendLineal;
    /// Receives one line per row read.
    std::function<void(const QString&)> sendData;

    /// The symbols of the fixed cells directly followed by those of the
    /// repeated cells.
    QString lineal() const { return festePosiSym + scrollPosiSym; }

    /// One run over the workbooks named in folder, in order. Every workbook
    /// is counted, also one that cannot be read (it sends nothing). No
    /// names: the message "No Excel Sheets found" and -1, nothing sent.
    /// Otherwise the count of workbooks.
    int readFiles(const QString& folder, const QStringList& names);
    /// One run over a single workbook read under its full path; gives 1.
    int readOne(const QString& path);

    /// Reads one workbook; name is the text of the "N" kind. A table ends
    /// with its first row whose repeated cells are all empty (an empty date
    /// cell counts as empty), which is sent as the last line; a failure
    /// ends it silently without sending the row being read.
    void readWorkbook(const QString& path, const QString& name);

    /// The largest row number a table is read to.
    static constexpr int kLastRow = 32767;

private:
    platform::Prompter& m_prompter;
};

}  // namespace zarp::mask::transfer
