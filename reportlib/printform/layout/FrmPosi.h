#pragma once

#include <QString>

#include <cstdint>

namespace zarp::printform {

/// One place on a print form: a head field (POS= line) or a grid column
/// (SPOS= line). Positions and sizes are form units (twips at zoom 1.0).
class FrmPosi {
public:
    QString sSym;            ///< field or column symbol, symbols joined by "+", or a "#" code
    QString sDel;            ///< delimiter or format code
    int32_t lngPos = 0;      ///< x
    int32_t lngWidth = 0;    ///< width
    int32_t lngYp = 0;       ///< y of a head field; 0 for a grid column
    int16_t nMode = 0;       ///< view mode; 0 = always shown
    int32_t FontSize = 0;    ///< font size of a head field; 0 = the sheet's size
    QString font;            ///< font of a head field; empty = the sheet's font
    bool FontBold = false;
    QString MaxRows;         ///< most text lines of a head field, as written; empty = one line
    int32_t lngYDIFF = 0;    ///< vertical offset of a grid column's text inside its grid line
};

}  // namespace zarp::printform
