#pragma once

#include "maskctl/mask/Menue.h"

#include <QStringList>

namespace zarp::mask {

/// Hands the lines of a mask file to a mask control the way a report host
/// does: header fields, then the grids with their columns, the page list and
/// the tab raster; ends with the arrangement and the first page. For the
/// mask viewer and the widget tests, which have no report around the mask.
inline void feedMaskLines(Menue& m, const QStringList& lines, const QString& name)
{
    bool header = false;
    int16_t grid = 0;
    for (const QString& line : lines) {
        if (line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"<KOPF>")) {
            m.setMaskenName(name);
            header = true;
        } else if (line.startsWith(u"<SCROLL>")) {
            if (grid == 0)
                m.CreateFields();
            else
                m.grid().AddScrollData(grid, QString(), true);
            ++grid;
            header = false;
        } else if (line.startsWith(u"POSI=")) {
            if (header)
                m.AddMaskPos(line.mid(5));
            else if (grid > 0)
                m.grid().AddScrollData(grid, line, false);
        } else if (line.startsWith(u"SEITEN=")) {
            m.setSetPages(line.mid(7));
        } else if (line.startsWith(u"TAB=")) {
            m.setFeldTabStop(int16_t(line.mid(4).toInt()));
        }
    }
    if (grid == 0)
        m.CreateFields();
    else
        m.grid().AddScrollData(grid, QString(), true);
    m.ArrangeFields();
    m.tabStrip_Click();
}

}  // namespace zarp::mask
