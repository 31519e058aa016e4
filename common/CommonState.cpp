#include "common/CommonState.h"

#include "platform/text/ResourceModule.h"

#include <QHash>

#include <algorithm>

namespace zarp::common {

CommonState& commonState()
{
    static CommonState s;
    return s;
}

void resetCommonState()
{
    commonState() = CommonState();
    platform::ownStringTable().LangNr = 0;
}

QString reportLanguageText(int32_t nId)
{
    const int32_t language = commonState().reportLanguage;
    return language ? platform::ResourceModule::LadeResText(language, nId) : QString();
}

const QStringList& textInEveryLanguage(int32_t nId)
{
    // Asked for every line evaluated and printed: each number is looked up
    // once per table, on each thread that asks.
    thread_local struct {
        uint64_t generation = ~uint64_t(0);
        QHash<int32_t, QStringList> texts;
    } cache;
    const platform::StringTable& table = platform::ownStringTable();
    if (cache.generation != table.generation()) {
        cache.texts.clear();
        cache.generation = table.generation();
    }
    auto it = cache.texts.constFind(nId);
    if (it == cache.texts.cend()) {
        QStringList words;
        for (const int language : table.languages()) {
            const QString word = table.LadeResText(language, nId);
            if (!word.isEmpty() && !words.contains(word))
                words << word;
        }
        it = cache.texts.insert(nId, words);
    }
    return *it;
}

bool isReportText(const QString& sText, int32_t nId, Qt::CaseSensitivity cs)
{
    // Either way texts are equal only at equal length (case is folded
    // character by character): most words are told apart by it alone.
    const auto same = [&](const QString& word) { return sText.size() == word.size() && sText.compare(word, cs) == 0; };
    if (same(platform::ResourceModule::ResText(nId)))
        return true;
    const QString other = reportLanguageText(nId);
    if (!other.isEmpty() && same(other))
        return true;
    const QStringList& words = textInEveryLanguage(nId);
    return std::any_of(words.cbegin(), words.cend(), same);
}

}  // namespace zarp::common
