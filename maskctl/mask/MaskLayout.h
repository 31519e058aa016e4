#pragma once

#include "maskctl/mask/EinPosi.h"
#include "maskctl/mask/MaskSurface.h"
#include "maskctl/mask/Rek.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zarp::mask {

/// The measures automatic placement works with (twips).
struct LayoutMetrics {
    int32_t zeichenBreite = 0;  ///< m_nZeichenBreite: one character
    int32_t zeilenHoehe = 0;    ///< m_nZeilenHoehe: default row height
    int32_t datumBreite = 0;    ///< m_nDatumBreite: body of a date field
    int32_t feldTabStop = 200;  ///< m_nFeldTabStop: horizontal raster, 0 or less: none
    int32_t labelHeight = 285;  ///< height of the label template lblLabel(0)
    int32_t strichHeight = 240; ///< height of the separator template picStrich(0): a caption fits
};

/// The page being arranged and the area it is placed in (twips).
struct LayoutPage {
    int16_t page = 1;
    int32_t left = 0, top = 0;    ///< origin of the page area
    int32_t pageW = 0, pageH = 0; ///< size of the page area (and of frmPage)
};

/// What decides whether a placed control may be written: the mask's
/// read-only and locked state, and the host's answer on a right.
struct LayoutRights {
    bool readOnly = false;    ///< m_bReadOnly: the whole mask
    bool gesperrt = false;    ///< m_bBerichtGesperrt: the report is locked
    bool rightsFlag = false;  ///< m_bRightsFlag: rights are asked from the host
    bool winstart = false;    ///< the host's start mask: catalog buttons hidden
    /// Raises CheckRight(field, "write") and returns the host's answer.
    std::function<bool(const QString&)> checkRight;
};

/// Decides whether a grid is shown on a page: report type, the grid's
/// Visible flag and the caption of the selected tab.
bool gridShownOnPage(int16_t page, const QString& berichtstyp, bool visible, const QString& tabCaption);

/// Where one definition of the page goes and how its controls are activated.
struct Placement {
    int16_t def = 0;   ///< position of the definition
    int16_t kind = 0;  ///< HxMode
    int32_t x = 0, y = 0, w = 0, h = 0;  ///< as handed to the control (setpos for fields)
    int16_t tabIndex = 0;
    bool inputLocked = false;  ///< input control disabled (locked or refused)
    bool dateButton = false, dateLocked = false;
    bool kataButton = false, kataLocked = false, kataHidden = false;
    bool gridShown = false, gridLocked = false;
};

/// The outcome of arranging one page.
struct LayoutResult {
    std::vector<Placement> placements;
    /// Content extent: the right edge of the last element that started
    /// right of it, and the top + 400 of the last element that started
    /// below it. An element starting inside the extent does not widen it.
    int32_t maxX = 0, maxY = 0;
    /// ObjIndex of the last definition visited.
    int16_t lastObjIndex = 0;
    /// A field was found writable (m_bSaveBar).
    bool saveBar = false;
    /// A grid is shown on a page after page 1 (the part-report entry).
    bool partReportGrid = false;
};

/// Arranges page `page.page`: visits every definition in order and places
/// those of this page, automatic ones on the page's row cursor and raster,
/// fixed ones at their own place; asks the rights in definition order.
/// Headless: coordinates only, no control is touched.
LayoutResult arrangePage(const std::vector<std::shared_ptr<EinPosi>>& defs, int16_t count, const LayoutMetrics& metrics, const LayoutPage& page,
                         const LayoutRights& rights, const std::function<bool(const EinPosi&)>& gridRule);

/// The scroll bars of a page after its arrangement.
struct PageScroll {
    clsScroll record;         ///< bar places as stored (F5), flags and maxima
    MaskRect hor, vert;       ///< where the bars stand now
    int32_t frmPageWidth = 0, frmPageHeight = 0;  ///< frmPage after the bars took their room
};

/// The bars of an arranged page from its content extent: the vertical bar
/// when the extent reaches within 200 of frmPage's bottom, the horizontal
/// one when it reaches beyond frmPage's width. `failed` (the arrangement broke off)
/// gives the shorter vertical maximum and no room-taking under the modern
/// scheme. `bar` is the bars' thickness.
PageScroll pageScroll(const LayoutPage& page, const LayoutResult& result, bool modern, bool failed, int32_t bar);

/// The raster point the automatic cursor moves to (raster 200: 1050 -> 1200).
int32_t rasterCursor(int32_t cursor, int32_t left, int32_t tabStop);

}  // namespace zarp::mask
