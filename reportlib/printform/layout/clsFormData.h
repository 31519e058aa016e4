#pragma once

#include <QString>

#include <cstdint>

namespace zarp::printform {

/// One grid geometry of a print form (a GEOM= line): where the grid of
/// characteristic lines lies on the form and how high its lines are, in
/// form units.
class clsFormData {
public:
    int32_t m_lngDeltaY = 0;        ///< height of one grid line
    int32_t m_lngDeltaYBem = 0;     ///< height of one remark line
    int32_t m_lngDeltaYNest = 0;    ///< height of one nest (cavity) line
    int32_t m_lngScrollLeft = 0;
    int32_t m_lngScrollHeight = 0;
    int32_t m_lngScrollTop = 0;
    int32_t m_lngScrollwidth = 0;
    int16_t m_nMaxLines = 0;        ///< grid lines per page
    QString m_strName;              ///< name of the geometry, compared with the mask's grid names
};

}  // namespace zarp::printform
