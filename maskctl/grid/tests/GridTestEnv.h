#pragma once

#include "../../mask/tests/MaskTestEnv.h"

#include "maskctl/mask/Menue.h"
#include "platform/ui/FlexGrid.h"

#include <QStringList>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zarp::mask::testing {

/// A mask control with its look set up and grids made as field creation
/// makes them, whose events are written into a trace ("Name arg arg ...").
class GridTest : public MaskTest {
protected:
    void SetUp() override
    {
        MaskTest::SetUp();
        menue = std::make_shared<Menue>();
        menue->UserControl_Resize();
        QObject::connect(menue.get(), &com::ComObject::eventRaised, menue.get(), [this](int, const QString& name, com::Args& args) {
            if (name == QLatin1String("GridSpalteSym") && !traceColumnQuestions)
                return;
            QString line = name;
            for (const vb::Variant& a : args)
                line += u' ' + a.toString();
            trace << line;
        });
    }
    void TearDown() override
    {
        menue.reset();
        MaskTest::TearDown();
    }

    GridEditor& ed() { return menue->grid(); }
    platform::FlexGrid& grid(int16_t n) { return *menue->grid().grid(n); }

    /// A grid from column lines ("sym,Bez,Anz,Width,EinMode,HxMode,Unique,
    /// NotNull,Visible,ReadOnly,katname"), set up and shown; maxRows is the
    /// row limit of its mask line.
    int16_t makeGrid(const QStringList& columns, const QString& maxRows = {})
    {
        const int16_t posi = menue->mask().state().m_nAnzPosi;
        menue->AddMaskPos(QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,,,,scroll%1,%2").arg(posi).arg(maxRows));
        const int16_t n = ed().addGrid(posi);
        for (const QString& c : columns)
            ed().AddScrollData(n, QStringLiteral("POSI=") + c, false);
        ed().AddScrollData(n, QString(), true);
        ed().GridEnable(n, true);
        return n;
    }
    /// Four text columns a..d; column c is read-only.
    int16_t makeTextGrid(const QString& maxRows = {})
    {
        return makeGrid({QStringLiteral("a,A,20,1000,0,I,0,0,1,0,"), QStringLiteral("b,B,20,1000,0,I,0,0,1,0,"),
                         QStringLiteral("c,C,20,1000,0,I,0,0,1,1,"), QStringLiteral("d,D,20,1000,0,I,0,0,1,0,")},
                        maxRows);
    }
    /// Fills rows from row strings and numbers them, as a host does.
    void fill(int16_t n, const QStringList& rows)
    {
        ed().GridEnable(n, false);
        for (const QString& r : rows)
            ed().AddScroll(n, r);
        ed().GridEnable(n, true);
    }
    /// Puts the cursor on a cell with its events, then forgets them.
    void enter(int16_t n, int row, int col)
    {
        grid(n).setRow(row);
        grid(n).setCol(col);
        trace.clear();
    }

    std::shared_ptr<Menue> menue;
    QStringList trace;
    bool traceColumnQuestions = false;
};

}  // namespace zarp::mask::testing
