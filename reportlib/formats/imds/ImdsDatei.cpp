/*
 * Derives the kind line from a path and feeds a text file's lines to a callback until the stop
 * line. The two functions share no state, so a caller that needs both combines them itself.
 */
#include "reportlib/formats/imds/ImdsDatei.h"

#include "platform/text/TextFile.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace zarp::imdsimport {

QString ImdsArtZeile(const QString& sPfad)
{
    // lastIndexOf gives -1 when a separator is absent, so for "Company.dat" sep + 1 is 0 and the
    // whole path is the name.
    const qsizetype sep = std::max(sPfad.lastIndexOf(u'\\'), sPfad.lastIndexOf(u'/'));
    const QStringView name = QStringView(sPfad).mid(sep + 1);
    if (name.startsWith(u"Company"))
        return QStringLiteral("EDS_Company");
    if (name.startsWith(u"Reinstoffe"))
        return QStringLiteral("EDS_Reinstoffe");
    return {};
}

int ImdsZeilenLesen(const QString& sPfad, const std::function<void(const QString&)>& zeile)
{
    platform::TextFileReader reader;
    if (!reader.open(sPfad))
        throw vb::VbError(53, QStringLiteral("File not found"));
    int anzahl = 0;
    QString text;
    bool mehr = true;
    // Returns false at the stop line.
    auto eine = [&](QStringView l) {
        if (l.endsWith(u'\r'))
            l.chop(1);
        if (l.startsWith(u"CONTACT_IDs"))
            return false;
        zeile(l.toString());
        ++anzahl;
        return true;
    };
    while (mehr) {
        mehr = reader.appendChunk(text);
        qsizetype start = 0;
        for (qsizetype lf = text.indexOf(u'\n'); lf >= 0; lf = text.indexOf(u'\n', start)) {
            if (!eine(QStringView(text).mid(start, lf - start)))
                return anzahl;
            start = lf + 1;
        }
        // The unfinished tail stays in text, so a line cut by a chunk border is completed by the
        // next chunk.
        text.remove(0, start);
    }
    // A last line without a line break is still waiting here.
    if (!text.isEmpty())
        eine(text);
    return anzahl;
}

}  // namespace zarp::imdsimport
