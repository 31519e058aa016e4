#include "maskctl/transfer/RivoExcelRun.h"

#include "maskctl/transfer/Rivo.h"
#include "maskctl/transfer/RivoExcelTabelle.h"

#include "platform/ui/Prompter.h"

#include <QFileInfo>

namespace zarp::mask::transfer::RivoExcelRun {

namespace {

void configure(RivoExcelTabelle& table, Rivo& control)
{
    table.festePosi = control.festePosi();
    table.festePosiSym = control.festePosiSym();
    table.scrollPosi = control.scrollPosi();
    table.scrollPosiSym = control.scrollPosiSym();
    // The lists repeat themselves when TransMode 2 is set again: an entry
    // of a later round means the same month and year as the first.
    table.month = control.monthIndex() % 12 + 1;
    table.yearIndex = control.yearIndex() % 100;
    table.sendLineal = [&control](const QString& s) { control.raise(rivoevents::SendLineal, {vb::Variant(s)}); };
    table.sendData = [&control](const QString& s) { control.raise(rivoevents::SendData, {vb::Variant(s)}); };
}

}  // namespace

void readTables(Rivo& control, const QStringList& workbooks)
{
    RivoExcelTabelle table(control.prompter());
    configure(table, control);
    if (control.files().isEmpty()) {
        table.readFiles(control.folder(), {});  // says that there is no workbook
        return;
    }
    control.excelRunStarted();
    int count = 0;
    if (workbooks.isEmpty()) {
        // Nothing selected while only the selected files are read.
        table.sendLineal(table.lineal());
    } else {
        QStringList names;
        for (const QString& path : workbooks)
            names << QFileInfo(path).fileName();
        count = table.readFiles(QFileInfo(workbooks.first()).path(), names);
    }
    control.excelRunEnded(count);
}

void readWorkbook(Rivo& control, const QString& path)
{
    RivoExcelTabelle table(control.prompter());
    configure(table, control);
    control.excelRunStarted();
    control.excelRunEnded(table.readOne(path));
}

}  // namespace zarp::mask::transfer::RivoExcelRun
