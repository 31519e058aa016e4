// A cell as a reader reads it outside the grid.
#include "reportlib/model/TeilBericht.h"

#include "reportlib/foundation/MessModuleMarkers.h"

namespace zarp::model {

QString TeilBericht::LeseText(const QString& cell)
{
    QString text = foundation::MessModule::MarkerAlsZeichen(cell);
    // "*2/<n>*" or "*3/<n>*": the header is the system's, not the reader's.
    if (text.size() > 3 && text.startsWith(u'*') && (text.at(1) == u'2' || text.at(1) == u'3') && text.at(2) == u'/') {
        const qsizetype end = text.indexOf(u'*', 3);
        bool count = false;
        if (end > 3 && QStringView(text).mid(3, end - 3).toInt(&count) >= 0 && count) {
            QStringList samples = text.mid(end + 1).split(u';');
            while (!samples.isEmpty() && samples.last().isEmpty())
                samples.removeLast();
            text = samples.join(u'\n');
        }
    }
    return text;
}

}  // namespace zarp::model
