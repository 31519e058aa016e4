#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace zarp::foundation {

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

/// Selects the Qt resource folder (":/...") whose "<lcid>.txt" files form the
/// string table of the library this copy of the foundation is linked into.
/// The build registers it through a generated source (zarp_add_string_table).
void registerStringTables(const QString& resourceFolder);
QString stringTableFolder();

/// The languages (language identifiers) the registered table holds, ascending.
std::vector<int> stringTableLanguages();
/// One language of the registered table, loaded once; nothing when the table
/// has no such language or its file is malformed.
const StringTableLanguage* stringTableLanguage(int lang);

/// Registers a table folder while static objects are constructed.
struct StringTableRegistration {
    explicit StringTableRegistration(const char* resourceFolder)
    {
        registerStringTables(QString::fromUtf8(resourceFolder));
    }
};

}  // namespace zarp::foundation
