#include "reportlib/foundation/MessModuleMarkers.h"

#include "platform/text/ResourceModule.h"

namespace zarp::foundation::MessModule {

namespace {

QList<int> markerNumbers(bool translationOrder)
{
    QList<int> n;
    for (int i = 2266; i <= 2278; ++i)
        n << i;
    // The translation has always treated the capital delta after the small omega.
    if (translationOrder)
        n.move(n.indexOf(2274), n.indexOf(2275));
    for (int i = 2150; i <= 2163; ++i)
        n << i;
    return n;
}

QString tilde(const QString& s) { return u'~' + s + u'~'; }

}  // namespace

const QList<int>& SymbolNummern()
{
    static const QList<int> n = markerNumbers(false);
    return n;
}

bool HatSymbol(const QString& sText)
{
    if (sText.isEmpty())
        return false;
    for (int nr : SymbolNummern()) {
        if (sText.contains(tilde(platform::ResourceModule::ResText(nr)), Qt::CaseSensitive)
            || sText.contains(tilde(QString::number(nr)), Qt::CaseSensitive))
            return true;
    }
    return false;
}

QString SymboleUebersetzen(QString& vText)
{
    static const QList<int> order = markerNumbers(true);
    QString s = vText;
    for (int nr : order)
        s.replace(tilde(QString::number(nr)), tilde(platform::ResourceModule::ResText(nr)), Qt::CaseSensitive);
    vText = s;
    return s;
}

QString SymboleUebersetzen(vb::Variant& vText)
{
    QString s = vText.toString();
    SymboleUebersetzen(s);
    vText = vb::Variant(s);
    return s;
}

}  // namespace zarp::foundation::MessModule
