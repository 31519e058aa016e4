/*
 * Recognises numeric nominal texts and rids texts of characters that would upset a characteristic
 * line.
 */
#include "reportlib/formats/cad/window/NominalText.h"

#include "platform/vb/Conversions.h"

namespace zarp::cadimport::nominal {

bool isNumber(const QString& text)
{
    if (vb::IsNumeric(text))
        return true;
    const QString t = text.trimmed();
    // The size check turns away "()", while "(5)" is judged by its inner "5".
    return t.size() > 2 && t.front() == u'(' && t.back() == u')' && vb::IsNumeric(t.mid(1, t.size() - 2));
}

QString withoutSeparators(QString text)
{
    text.remove(u'#');
    text.remove(u'^');
    return text;
}

QString pointDecimal(QString text)
{
    text.replace(u',', u'.');
    return text;
}

}  // namespace zarp::cadimport::nominal
