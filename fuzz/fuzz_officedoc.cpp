// Office documents: any bytes, opened as a workbook and as a Word document
// by the office stand-in. Every sheet's first cells are read, a cell and a
// copy of the first worksheet are written and the workbook saved and opened
// again; every failure must be an OfficeError, never a crash.
#include "fuzz/FuzzEnv.h"

#include "platform/office/OfficeError.h"
#include "platform/office/Workbook.h"
#include "platform/office/WordDocument.h"

#include <QLocale>

namespace office = zarp::platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QString xlsx = zarp::fuzz::writeInput(QStringLiteral("input.xlsx"), data, size);
    try {
        office::Workbook book = office::Workbook::open(xlsx);
        for (int p = 1; p <= book.sheetCount() && p <= 8; ++p) {
            if (book.isChartSheet(p))
                continue;
            for (const char* address : {"A1", "B2", "C3", "XFD1048576"})
                (void)book.cellText(p, QString::fromLatin1(address), QLocale::c());
        }
        if (book.worksheetCount() > 0) {
            const int first = book.worksheetPosition(1);
            book.setCellText(first, QStringLiteral("A1"), QStringLiteral("12.5"));
            book.copySheetAfter(first, first);
            const QString saved = book.saveAs(zarp::fuzz::workDir() + QStringLiteral("/saved.xlsx"));
            office::Workbook again = office::Workbook::open(saved);
            if (again.cellText(first, QStringLiteral("A1"), QLocale::c()) != QStringLiteral("12.5"))
                zarp::fuzz::fail("written cell", again.cellText(first, QStringLiteral("A1"), QLocale::c()));
        }
    } catch (const office::OfficeError&) {
    }
    const QString docx = zarp::fuzz::writeInput(QStringLiteral("input.docx"), data, size);
    try {
        const office::WordDocument doc = office::WordDocument::open(docx);
        for (const office::WordTable& t : doc.tables())
            for (int c = 1; c <= 3 && c <= t.cellCount(); ++c)
                (void)t.firstCellOfColumn(c);
    } catch (const office::OfficeError&) {
    }
    return 0;
}
