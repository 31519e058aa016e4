#include "platform/cad/formats/DxfPlacement.h"

#include <algorithm>
#include <cmath>

namespace zarp::cad::formats {

QTransform dxfObjectToWorld(double nx, double ny, double nz, double elevation)
{
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len < 1e-12)
        return QTransform();
    nx /= len, ny /= len, nz /= len;
    if (std::abs(nx) < 1e-12 && std::abs(ny) < 1e-12 && nz > 0)
        return QTransform();  // the usual case: the elevation only moves along Z
    double ax, ay, az;
    if (std::abs(nx) < 1.0 / 64 && std::abs(ny) < 1.0 / 64) {  // Wy x N
        ax = nz, ay = 0, az = -nx;
    } else {  // Wz x N
        ax = -ny, ay = nx, az = 0;
    }
    const double al = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= al, ay /= al, az /= al;
    const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
    return QTransform(ax, ay, bx, by, nx * elevation, ny * elevation);
}

QTransform dxfBlockPlacement(QPointF base, QPointF insertion, double scaleX, double scaleY, double rotationDegrees,
                             const QTransform& objectToWorld)
{
    return QTransform::fromTranslate(-base.x(), -base.y()) * QTransform::fromScale(scaleX, scaleY) * QTransform().rotate(rotationDegrees) *
        QTransform::fromTranslate(insertion.x(), insertion.y()) * objectToWorld;
}

QString dxfMTextPlain(QStringView raw, QChar paragraph, const std::function<QString(const MTextStack&)>& stack)
{
    // Every code takes at least as many characters as it gives, except a
    // stack, whose text is whatever `stack` makes of it: the characters
    // are written into room for the whole text, which grows for a stack.
    QString out(raw.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    const char16_t* const r = raw.utf16();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char16_t c = r[i];
        if (c == u'{' || c == u'}')
            continue;
        if (c != u'\\' || i + 1 >= raw.size()) {
            o[n++] = c;
            continue;
        }
        const char16_t k = r[++i];
        switch (k) {
        case 'P':
            o[n++] = paragraph.unicode();
            break;
        case '~':
            o[n++] = u' ';
            break;
        case '\\':
        case '{':
        case '}':
            o[n++] = k;
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N':
            break;
        case 'U':
            if (i + 5 < raw.size() && r[i + 1] == u'+') {
                bool ok = false;
                const ushort code = raw.mid(i + 2, 4).toUShort(&ok, 16);
                if (ok) {
                    o[n++] = code;
                    i += 5;
                    break;
                }
            }
            o[n++] = k;
            break;
        case 'S': {
            // "\Supper^lower;": the first of ^ / # splits, ";" ends (a
            // backslash-escaped character stays in its part).
            const qsizetype end = raw.indexOf(u';', i);
            const QStringView body = raw.mid(i + 1, (end < 0 ? raw.size() : end) - i - 1);
            qsizetype split = -1;
            for (qsizetype j = 0; j < body.size() && split < 0; ++j) {
                if (body[j] == u'\\')
                    ++j;
                else if (body[j] == u'^' || body[j] == u'/' || body[j] == u'#')
                    split = j;
            }
            const QString stacked = split < 0 ? stack({body, {}, QChar()}) : stack({body.left(split), body.mid(split + 1), body[split]});
            i = end < 0 ? raw.size() : end;
            // Room for the stack and for the rest of the text.
            const qsizetype need = n + stacked.size() + (raw.size() - i);
            if (need > out.size()) {
                out.resize(need);
                o = reinterpret_cast<char16_t*>(out.data());
            }
            std::copy_n(reinterpret_cast<const char16_t*>(stacked.utf16()), stacked.size(), o + n);
            n += stacked.size();
            break;
        }
        default:  // codes with a value up to ";": \f \F \H \W \Q \T \A \C \c \p
            if (QStringView(u"fFHWQTACcp").contains(QChar(k))) {
                const qsizetype end = raw.indexOf(u';', i);
                i = end < 0 ? raw.size() : end;
            } else {
                o[n++] = k;
            }
        }
    }
    out.truncate(n);
    return out;
}

}  // namespace zarp::cad::formats
