// Members of the mask control that belong to field input, commands, data
// exchange, rights and locks.
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"

namespace zarp::mask {

using com::Args;
using vb::Variant;

void Menue::setMaskenName(const QString& value)
{
    m_st.m_sMaskenName = value;
    if (value == QStringLiteral(u"Meßwerte"))
        maskLib().g_bMesswertMaske = true;
}

void Menue::setFeldTabStop(int16_t value) { m_st.m_nFeldTabStop = value; }

bool Menue::askCheckRight(const QString& field, const QString& right)
{
    // False stays when no host answers: no right.
    m_pub.m_bRightValue = false;
    Args a{Variant(field), Variant(right)};
    raise(events::CheckRight, a);
    return m_pub.m_bRightValue;
}

}  // namespace zarp::mask
