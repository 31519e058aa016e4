/*
 * Turns the system locale's language into a Windows language number, with 1033 (English) for a
 * language the switch does not name.
 */
#include "common/UserLocale.h"

#include <QLocale>

namespace zarp::common {

int32_t userLanguageId()
{
    const QLocale l = QLocale::system();
    switch (l.language()) {
    case QLocale::Bulgarian: return 1026;
    case QLocale::Czech: return 1029;
    case QLocale::German: return 1031;
    case QLocale::French: return 1036;
    case QLocale::Hungarian: return 1038;
    case QLocale::Italian: return 1040;
    case QLocale::NorwegianBokmal: return 1044;
    case QLocale::Polish: return 1045;
    case QLocale::Turkish: return 1055;
    case QLocale::Chinese: return 2052;
    // Portuguese alone looks at the territory: Brazil gives 1046, Portugal or Angola 2070.
    // Austrian German still gives 1031.
    case QLocale::Portuguese: return l.territory() == QLocale::Brazil ? 1046 : 2070;
    case QLocale::Spanish: return 3082;
    default: return 1033;
    }
}

}  // namespace zarp::common
