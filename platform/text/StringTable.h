#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zarp::platform {

/// The texts of one language of a string table. Texts are grouped in blocks
/// of 16 numbers (block = number / 16); a block exists in a language when
/// the table lists any number of it, and a listed block answers every
/// number in it (empty text for numbers it does not list).
struct StringTableLanguage {
    QHash<int, QString> texts;
    QSet<int> blocks;

    /// The text of nId, or nothing when its block does not exist here.
    std::optional<QString> text(int nId) const;
};

/// Reads a table file: one "<number><TAB><text>" per line, "\n", "\t" and
/// "\\" escaped; empty lines are skipped. On a malformed line returns false
/// with its 1-based number in badLine.
bool parseStringTable(const QString& content, StringTableLanguage& out, int* badLine = nullptr);

/// The texts by number of one library: its table (a folder of
/// "<lcid>.txt" files, usually Qt resources ":/zarp/strings/<library>") and
/// its current language. Every library (and test program) has its own
/// object, ownStringTable(), so that one library's language setting never
/// changes another's texts.
class StringTable {
public:
    /// Language used when a language has no block for a number.
    static constexpr int32_t kDefaultLanguage = 1033;

    /// Selects the library's table; drops languages loaded before.
    void setSource(const QString& library, const QString& folder);
    QString library() const;
    QString folder() const;
    /// Counts the tables selected: a reader that keeps texts of the table
    /// reads them again when it changed (or when LangNr did).
    uint64_t generation() const { return m_generation.load(std::memory_order_relaxed); }

    /// The languages (language identifiers) the table holds, ascending.
    std::vector<int> languages() const;
    /// One language of the table, loaded once; nothing when the table has no
    /// such language or its file is malformed.
    const StringTableLanguage* language(int lang) const;

    /// Text nId in language nLang; only the low 16 bits of nLang select the
    /// language. A listed block answers with its entry (possibly the empty
    /// text); when the language lacks the block the default language
    /// answers, then the other languages of the table. Throws vb::VbError
    /// 326 when no language has the number.
    QString LadeResText(int32_t nLang, int32_t nId) const;
    /// Text nId in the current language (LangNr).
    QString ResText(int32_t nId) const { return LadeResText(LangNr, nId); }

    /// Current language of all the library's texts (a Windows language
    /// identifier, 0 until set).
    int32_t LangNr = 0;

private:
    mutable std::mutex m_mutex;
    std::atomic<uint64_t> m_generation{0};
    QString m_library;
    QString m_folder;
    mutable std::map<int, std::unique_ptr<StringTableLanguage>> m_loaded;  // null = absent
};

// The per-library part: hidden, so that each shared library and program
// that includes this header keeps its own table object and language.
#pragma GCC visibility push(hidden)

/// The string table of the library (or program) this code is linked into;
/// without a registered table every lookup fails with error 326.
inline StringTable& ownStringTable()
{
    static StringTable table;
    return table;
}

/// Registers the library's table while static objects are constructed; the
/// build generates one per library (zarp_add_string_table).
struct StringTableRegistration {
    StringTableRegistration(const char* library, const char* folder)
    {
        ownStringTable().setSource(QString::fromUtf8(library), QString::fromUtf8(folder));
    }
};

#pragma GCC visibility pop

}  // namespace zarp::platform
