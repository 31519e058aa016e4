// The stamped-drawing reader: any bytes given as an ".smf" file are read or
// refused with a reason; a file that reads writes again and reads back with
// the same layers and objects.
#include "fuzz/FuzzEnv.h"

#include "platform/cad/viewer/StampedDrawing.h"

#include <QFile>

using namespace zarp::cad;

// The input goes through a read, a write and a second read, and the two parsed results are
// compared from the outside in: layer count, object count per layer, then object fields. Later
// steps dereference and index on the strength of earlier checks, so they rely on fail not
// returning. Scale and description go to the writer but are not compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!zarp::fuzz::begin(size))
        return -1;
    const QString file = zarp::fuzz::writeInput(QStringLiteral("input.smf"), data, size);
    QString error;
    const auto read = readStampedDrawing(file, &error);
    if (!read) {
        if (error.isEmpty())
            zarp::fuzz::fail("a refused stamped drawing gives no reason");
        return 0;
    }
    const QString again = zarp::fuzz::workDir() + QStringLiteral("/again.smf");
    if (!writeStampedDrawing(again, read->drawing, read->scale, read->layers, read->description, &error))
        zarp::fuzz::fail("a stamped drawing that reads does not write", error);
    const auto back = readStampedDrawing(again, &error);
    if (!back)
        zarp::fuzz::fail("a written stamped drawing does not read", error);
    // Equal counts must hold before the loop, which indexes both layer lists with the same i.
    if (back->layers.size() != read->layers.size())
        zarp::fuzz::fail("the layers changed on the way through a file");
    for (qsizetype i = 0; i < read->layers.size(); ++i) {
        const auto& a = read->layers[i].objects();
        const auto& b = back->layers[i].objects();
        if (a.size() != b.size())
            zarp::fuzz::fail("the objects of a layer changed on the way through a file");
        // Objects are paired by position, so a changed order fails even if the same objects are
        // present.
        for (qsizetype j = 0; j < a.size(); ++j)
            if (a[j].id != b[j].id || a[j].kind != b[j].kind || a[j].points != b[j].points || a[j].text != b[j].text ||
                a[j].lineColour != b[j].lineColour)
                zarp::fuzz::fail("an object changed on the way through a file", QString::number(a[j].id));
    }
    // Strokes and texts are compared by number only, not by content.
    if (back->drawing.strokes.size() != read->drawing.strokes.size() || back->drawing.texts.size() != read->drawing.texts.size())
        zarp::fuzz::fail("the drawing changed on the way through a file");
    QFile::remove(again);
    return 0;
}
