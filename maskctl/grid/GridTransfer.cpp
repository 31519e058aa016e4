// Column transfer: target columns follow the values of their source columns.
#include "maskctl/grid/GridEditor.h"

#include "maskctl/grid/IGridHost.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Step.h"
#include "platform/vb/Conversions.h"

#include <QSet>
#include <QStringList>

#include <cmath>

namespace zarp::mask {

using com::Args;
using vb::Variant;


void GridEditor::AddNorm(const QString& sStr)
{
    // A mask holds at most 31 mappings; further ones change nothing.
    if (m_st.m_nAnzNormal >= int16_t(m_st.m_aNormal.size()))
        return;
    const QStringList items = (sStr + u',').split(u',');
    auto number = [&](int i) { return i < items.size() ? vb::Val(items[i]) : 0.0; };
    Normal n;
    step([&] { n.QuellGrid = vb::CInt(number(0)); });
    step([&] { n.ZielGrid = vb::CInt(number(1)); });
    step([&] { n.QuellSpalte = vb::CInt(number(2)); });
    n.ZielSpalte = Variant(number(3));
    m_st.m_aNormal[size_t(m_st.m_nAnzNormal)] = n;
    ++m_st.m_nAnzNormal;
    // A target grid keeps no entry row: one made before the mapping arrived goes.
    step([&] {
        if (grid(n.ZielGrid) && m_st.entryRow[size_t(n.ZielGrid)])
            dropEntryRow(n.ZielGrid);
    });
}

void GridEditor::AbgleichAlleNormal()
{
    for (int i = 0; i < m_st.m_nAnzNormal && i < int(m_st.m_aNormal.size()); ++i) {
        const Normal& n = m_st.m_aNormal[size_t(i)];
        step([&] { AbgleichNormal(n.QuellGrid, n.ZielGrid, n.QuellSpalte, n.ZielSpalte.toInteger()); });
    }
}

void GridEditor::AbgleichNormal(int16_t nQuellGrid, int16_t nZielGrid, int16_t nQuellSpalte, int16_t nZielSpalte)
{
    platform::FlexGrid* sp = grid(nQuellGrid);
    platform::FlexGrid* zp = grid(nZielGrid);
    if (!sp || !zp)
        return;
    platform::FlexGrid& S = *sp;
    platform::FlexGrid& Z = *zp;
    bool changed = false;

    // Value sets instead of scans: a source of thousands of rows is
    // compared once per value, not once per target row.
    QSet<QString> sourceValues;
    step([&] {
        for (int i = 1; i < S.rows(); ++i)
            sourceValues.insert(S.textMatrix(i, nQuellSpalte));
    });

    step([&] {
        QSet<QString> targetValues;
        for (int i = 1; i < Z.rows(); ++i)
            targetValues.insert(Z.textMatrix(i, nZielSpalte));
        for (int i = 1; i < S.rows(); ++i) {
            const QString v = S.textMatrix(i, nQuellSpalte);
            if (v.isEmpty() || targetValues.contains(v))
                continue;
            if (Z.rows() == 1) {
                Z.setBackColorSel(Z.backColor());
                Z.setForeColorSel(Z.foreColor());
            }
            Z.setRows(Z.rows() + 1);
            Z.setTextMatrix(Z.rows() - 1, nZielSpalte, v);
            targetValues.insert(v);
            changed = true;
        }
    });

    // Rows whose value left the source go, top to bottom; after a removal
    // the next row has moved up into the same index.
    step([&] {
        int i = 1;
        while (i < Z.rows()) {
            const QString v = Z.textMatrix(i, nZielSpalte);
            if (v.isEmpty() || sourceValues.contains(v)) {
                ++i;
                continue;
            }
            if (Z.rows() == 2)
                Z.setRows(1);
            else
                Z.removeItem(i);
            // The host keeps one row per target row: it hears of every
            // removal, the last data row included.
            Args a{Variant(int16_t(i)), Variant(true), Variant(QString())};
            m_control.raise(events::DeleteRow, a);
            changed = true;
        }
    });

    step([&] {
        if (Z.rows() < 2) {
            Z.setForeColorSel(0);
            Z.setBackColorSel(GridColors::ButtonFace);
        } else {
            Z.setBackColorSel(0xFFFFFF);
        }
    });
    if (changed)
        step([&] { MakeNummerGrid(true, nZielGrid); });
}

}  // namespace zarp::mask
