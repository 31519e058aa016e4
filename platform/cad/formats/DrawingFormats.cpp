#include "platform/cad/CadDrawing.h"

// Readers and writers of the drawing formats.

namespace zarp::cad {

namespace {
bool notYet(QString* error)
{
    if (error)
        *error = QStringLiteral("Drawing files cannot be read or written yet.");
    return false;
}
}  // namespace

std::optional<CadDrawing> loadDrawing(const QString&, double, QString* error)
{
    notYet(error);
    return std::nullopt;
}

bool writeTiff(const QImage&, const QString&, int, QString* error) { return notYet(error); }
bool writeCals(const QImage&, const QString&, int, QString* error) { return notYet(error); }
bool writeDxfWithMarkup(const QByteArray&, const QList<MarkupShape>&, const QString&, QString* error) { return notYet(error); }

}  // namespace zarp::cad
