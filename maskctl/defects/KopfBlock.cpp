#include "maskctl/defects/KopfBlock.h"

namespace zarp::mask::defects {

namespace {
// The boxed header's measures in twips: company band and title (1000),
// date line and rule (500), one row per two specs, closing rule and margin.
constexpr int32_t kTop = 1100;
constexpr int32_t kRowHeight = 295;
constexpr int32_t kBottom = 340;
}  // namespace

void StoredKopfBlock::Display()
{
    const int32_t rows = int32_t((m_specs.size() + 1) / 2);
    m_height = kTop + rows * kRowHeight + kBottom;
}

QString StoredKopfBlock::plainText() const
{
    QStringList lines{m_firma, m_caption};
    lines << m_specs;
    return lines.join(u'\n');
}

}  // namespace zarp::mask::defects
