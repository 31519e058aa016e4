#include "reportlib/foundation/MessModuleMarkers.h"

#include "common/CommonState.h"
#include "common/SymbolFonts.h"
#include "platform/text/ResourceModule.h"

#include <QHash>

#include <algorithm>
#include <bitset>
#include <vector>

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

// The marker number of each character a marker stands for.
const QHash<char32_t, int>& markerOfCharacter()
{
    static const QHash<char32_t, int> table = [] {
        QHash<char32_t, int> t;
        for (int nr : SymbolNummern())
            if (const char32_t c = common::SymbolFonts::markerCharacter(nr); c != 0 && !t.contains(c))
                t.insert(c, nr);
        return t;
    }();
    return table;
}

}  // namespace

const QList<int>& SymbolNummern()
{
    static const QList<int> n = markerNumbers(false);
    return n;
}

bool HatSymbol(const QString& sText)
{
    // Every marker is written between two "~": most texts asked about
    // (every characteristic name of a line without limits) hold none.
    if (!sText.contains(u'~'))
        return false;
    // Each marker by its name in the session's language and by its number,
    // made once per language and string table: every printed line's name
    // is asked about.
    struct Needles {
        int32_t language = -1;
        uint64_t generation = ~uint64_t(0);
        MarkerIndex index;
    };
    thread_local Needles needles;
    const platform::StringTable& table = platform::ownStringTable();
    const int32_t language = table.LangNr;
    if (needles.language != language || needles.generation != table.generation() || needles.index.names().isEmpty()) {
        QStringList names;
        for (int nr : SymbolNummern())
            names << platform::ResourceModule::ResText(nr) << QString::number(nr);
        needles = Needles{language, table.generation(), MarkerIndex(std::move(names))};
    }
    return needles.index.any(sText);
}

MarkerIndex::MarkerIndex(QStringList names) : m_names(std::move(names))
{
    for (int i = 0; i < int(m_names.size()); ++i) {
        if (m_names.at(i).contains(u'~'))
            m_withTilde.push_back(i);
        else
            m_sorted.emplace_back(m_names.at(i), i);
    }
    std::sort(m_sorted.begin(), m_sorted.end());
}

template <class Found>
bool MarkerIndex::scan(const QString& text, Found&& found) const
{
    // A name without a "~" of its own stands in the text exactly when it is
    // the text between two neighbouring "~".
    const auto byName = [](const std::pair<QString, int>& entry, QStringView name) { return QStringView(entry.first) < name; };
    for (qsizetype a = text.indexOf(u'~'), b = a < 0 ? -1 : text.indexOf(u'~', a + 1); b > a; a = b, b = text.indexOf(u'~', a + 1)) {
        const QStringView between = QStringView(text).sliced(a + 1, b - a - 1);
        for (auto it = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), between, byName);
             it != m_sorted.cend() && QStringView(it->first) == between; ++it)
            if (found(it->second))
                return true;
    }
    for (const int i : m_withTilde)
        if (text.contains(tilde(m_names.at(i)), Qt::CaseSensitive) && found(i))
            return true;
    return false;
}

QVarLengthArray<int, 8> MarkerIndex::find(const QString& text) const
{
    QVarLengthArray<int, 8> places;
    scan(text, [&](int i) {
        places.append(i);
        return false;
    });
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

bool MarkerIndex::any(const QString& text) const
{
    return scan(text, [](int) { return true; });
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

int SymbolNummer(const QString& sInner)
{
    // The names of the current language and of the report type's language,
    // read once per pair: a marker name stored by a session of the type's
    // language is still read as its sign.
    struct Texts {
        int32_t language = -1;
        int32_t reportLanguage = -1;
        QHash<QString, int> byText;
        // The first characters of the names: most texts asked about are
        // values and words that start with none of them.
        std::bitset<128> firstAscii;
        bool firstOther = false;
    };
    static Texts texts;
    const int32_t language = platform::ownStringTable().LangNr;
    const int32_t reportLanguage = common::commonState().reportLanguage;
    if (texts.language != language || texts.reportLanguage != reportLanguage || texts.byText.isEmpty()) {
        texts = Texts{language, reportLanguage, {}, {}, false};
        static const QList<int> order = markerNumbers(true);
        for (int n : order)
            texts.byText.insert(QString::number(n), n);
        for (const bool inReport : {false, true}) {
            for (int n : order) {
                const QString t = inReport ? common::reportLanguageText(n) : platform::ResourceModule::ResText(n);
                if (!t.isEmpty() && !texts.byText.contains(t))
                    texts.byText.insert(t, n);
            }
        }
        for (auto it = texts.byText.cbegin(); it != texts.byText.cend(); ++it) {
            const char16_t first = it.key().at(0).unicode();
            if (first < 128)
                texts.firstAscii.set(first);
            else
                texts.firstOther = true;
        }
    }
    if (sInner.isEmpty())
        return 0;
    const char16_t first = sInner.at(0).unicode();
    if (first < 128 ? !texts.firstAscii.test(first) : !texts.firstOther)
        return 0;
    return texts.byText.value(sInner, 0);
}

bool HatMarker(char32_t c) { return markerOfCharacter().contains(c); }

QString ZeichenAlsMarker(const QString& sText)
{
    const auto& table = markerOfCharacter();
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < sText.size(); ++i) {
        if (sText[i].unicode() < 0x80)
            continue;
        const bool pair = sText[i].isHighSurrogate() && i + 1 < sText.size() && sText[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(sText[i], sText[i + 1]) : char32_t(sText[i].unicode());
        const auto it = table.constFind(c);
        if (it != table.constEnd()) {
            out += QStringView(sText).mid(copied, i - copied);
            out += tilde(QString::number(*it));
            copied = i + (pair ? 2 : 1);
        }
        if (pair)
            ++i;
    }
    if (copied == 0)
        return sText;
    out += QStringView(sText).mid(copied);
    return out;
}

QString SymboleUebersetzen(vb::Variant& vText)
{
    QString s = vText.toString();
    SymboleUebersetzen(s);
    vText = vb::Variant(s);
    return s;
}

}  // namespace zarp::foundation::MessModule
