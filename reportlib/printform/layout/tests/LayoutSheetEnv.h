#pragma once

#include "common/csvSep.h"
#include "reportlib/printform/layout/tests/SheetParts.h"
#include "platform/ui/Prompter.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/tests/PrintFormTestEnv.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace zarp::printform::testenv {

/// A sheet bound to a report object with a cover sheet and part reports, zoom
/// 1 and a measuring font, ready to measure and paginate.
class LayoutSheetTest : public PrintFormTest {
protected:
    std::shared_ptr<model::Zarp> zarp = std::make_shared<model::Zarp>();
    PrintForm sheet{zarp::platform::Prompter::installed()};

    void SetUp() override
    {
        PrintFormTest::SetUp();
        sheet.set_m_zrpAktZarp(zarp);
        SheetParts::view(sheet).m_dblZoom = 1.0;
        SheetParts::definition(sheet).m_dblScreenSize = 8;
        SheetParts::view(sheet).m_sFont = QStringLiteral("Arial");
        sheet.setBoxFont(QStringLiteral("Arial"), 8);
        sheet.set_m_bFormLoad(true);
    }

    /// Cover sheet symbols and their values.
    void setCover(const std::vector<std::pair<QString, QString>>& fields)
    {
        QStringList syms, values;
        for (const auto& [s, v] : fields) {
            syms << s;
            values << v;
        }
        auto list = std::make_shared<common::csvSep>();
        list->setQuellstring(syms.join(u'^') + u'^');
        zarp->csvSym(list);
        zarp->setDataString(values.join(u'^') + u'^');
    }

    /// Part report n with its name and column symbols; the sheet shows it.
    model::TeilBericht& addPart(int16_t n, const QString& name, const QString& symbols)
    {
        while (zarp->m_nAnzTeilberichte < n) {
            const int16_t k = int16_t(zarp->m_nAnzTeilberichte + 1);
            zarp->AddTeilbericht(k, k == n ? name : QStringLiteral("teil%1").arg(k));
        }
        model::TeilBericht& tb = *zarp->teilBericht(n);
        tb.setName(name);
        if (!symbols.isEmpty())
            tb.setSymbols(symbols);
        sheet.setTeilNr(n);
        return tb;
    }

    /// A text of n lines (CR LF between them).
    static QString linesOf(int n)
    {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QStringLiteral("z%1").arg(i + 1);
        return l.join(QStringLiteral("\r\n"));
    }
};

}  // namespace zarp::printform::testenv
