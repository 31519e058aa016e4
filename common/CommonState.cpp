#include "common/CommonState.h"

#include "platform/text/ResourceModule.h"

#include <QHash>

#include <utility>
#include <vector>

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

namespace {

/// The pass and fail words of each language of the library's table.
const std::vector<std::pair<QString, QString>>& verdictWordsByLanguage()
{
    // Asked for every line evaluated and printed: read once per table, on
    // each thread that asks.
    thread_local struct {
        uint64_t generation = ~uint64_t(0);
        std::vector<std::pair<QString, QString>> words;
    } cache;
    const platform::StringTable& table = platform::ownStringTable();
    if (cache.generation != table.generation()) {
        cache.words.clear();
        for (const int language : table.languages())
            cache.words.emplace_back(table.LadeResText(language, kTextPassWord), table.LadeResText(language, kTextFailWord));
        cache.generation = table.generation();
    }
    return cache.words;
}

Verdict readingOf(const QString& word, const QString& pass, const QString& fail, Qt::CaseSensitivity cs)
{
    // Either way texts are equal only at equal length (case is folded
    // character by character): most words are told apart by it alone.
    const auto same = [&](const QString& w) { return !w.isEmpty() && word.size() == w.size() && word.compare(w, cs) == 0; };
    const bool passes = same(pass), fails = same(fail);
    if (passes == fails)
        return Verdict::None;
    return passes ? Verdict::Pass : Verdict::Fail;
}

}  // namespace

Verdict verdictOf(const QString& word, Qt::CaseSensitivity cs)
{
    if (word.isEmpty())
        return Verdict::None;
    namespace res = platform::ResourceModule;
    if (const Verdict v = readingOf(word, res::ResText(kTextPassWord), res::ResText(kTextFailWord), cs); v != Verdict::None)
        return v;
    if (commonState().reportLanguage != 0)
        if (const Verdict v = readingOf(word, reportLanguageText(kTextPassWord), reportLanguageText(kTextFailWord), cs); v != Verdict::None)
            return v;
    Verdict agreed = Verdict::None;
    for (const auto& [pass, fail] : verdictWordsByLanguage()) {
        const Verdict v = readingOf(word, pass, fail, cs);
        if (v == Verdict::None)
            continue;
        if (agreed != Verdict::None && v != agreed)
            return Verdict::None;
        agreed = v;
    }
    return agreed;
}

}  // namespace zarp::common
