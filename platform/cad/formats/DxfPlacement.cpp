#include "platform/cad/formats/DxfPlacement.h"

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
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'{' || c == u'}')
            continue;
        if (c != u'\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const QChar k = raw[++i];
        switch (k.unicode()) {
        case 'P':
            out += paragraph;
            break;
        case '~':
            out += u' ';
            break;
        case '\\':
        case '{':
        case '}':
            out += k;
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N':
            break;
        case 'U':
            if (i + 5 < raw.size() && raw[i + 1] == u'+') {
                bool ok = false;
                const ushort code = raw.mid(i + 2, 4).toUShort(&ok, 16);
                if (ok) {
                    out += QChar(code);
                    i += 5;
                    break;
                }
            }
            out += k;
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
            out += split < 0 ? stack({body, {}, QChar()}) : stack({body.left(split), body.mid(split + 1), body[split]});
            i = end < 0 ? raw.size() : end;
            break;
        }
        default:  // codes with a value up to ";": \f \F \H \W \Q \T \A \C \c \p
            if (QStringView(u"fFHWQTACcp").contains(k)) {
                const qsizetype end = raw.indexOf(u';', i);
                i = end < 0 ? raw.size() : end;
            } else {
                out += k;
            }
        }
    }
    return out;
}

}  // namespace zarp::cad::formats
