/*
 * Lists the faces that draw symbols and tells which family really draws a character or text, since
 * Qt silently substitutes missing fonts.
 */
#include "platform/ui/Fonts.h"

#include <QFontInfo>
#include <QRawFont>

namespace zarp::platform::Fonts {

QFont symbolFont(qreal pointSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans Symbols"), QStringLiteral("Noto Sans Symbols2"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(pointSize);
    return f;
}

bool hasGlyph(const QFont& font, char32_t ucs4)
{
    for (const QString& family : font.families()) {
        QFont single(family);
        single.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 10);
        const QRawFont raw = QRawFont::fromFont(single);
        // A missing family resolves to a substitute, whose glyph would count as the family's own
        // without the name comparison.
        if (raw.isValid() && raw.familyName().compare(family, Qt::CaseInsensitive) == 0 && raw.supportsCharacter(ucs4))
            return true;
    }
    return false;
}

QString resolvedFamily(const QString& family) { return QFontInfo(QFont(family)).family(); }

}  // namespace zarp::platform::Fonts
