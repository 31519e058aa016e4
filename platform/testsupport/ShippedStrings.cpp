/*
 * Holds a library's text lookup to the string tables in the source tree. expectShippedTexts()
 * walks the languages listed for the library, loads each table through shippedTable() and compares
 * text by text.
 */
#include "platform/testsupport/ShippedStrings.h"

#include <gtest/gtest.h>

#include <QFile>

namespace zarp::testsupport {

std::vector<int> shippedLanguages(const QString& library)
{
    if (library == u"hxzarp" || library == u"hxmenue")
        return {1026, 1029, 1031, 1033, 1036, 1038, 1040, 1044, 1045, 1055, 2052, 2070, 3082};
    if (library == u"zarpdesk")
        return {1029, 1031, 1033, 1034, 1036, 1040};
    if (library == u"hxstatgraph")
        return {1029, 1031, 1033, 1036, 1040, 3082};
    // A library not named above, even a misspelled one, gets this pair.
    return {1031, 1033};
}

std::optional<platform::StringTableLanguage> shippedTable(const QString& library, int lang)
{
    // Library hxmenue and language 1031 give resources/strings/hxmenue/1031.txt.
    QFile f(QStringLiteral(ZARP_SOURCE_DIR "/resources/strings/") + library + u'/' + QString::number(lang) +
            QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    platform::StringTableLanguage table;
    if (!platform::parseStringTable(QString::fromUtf8(f.readAll()), table))
        return std::nullopt;
    return table;
}

QStringList expectShippedTexts(const QString& library, const std::vector<int>& numbers,
                               const std::function<QString(int32_t, int32_t)>& lookup)
{
    QStringList absent;
    for (int lang : shippedLanguages(library)) {
        SCOPED_TRACE(::testing::Message() << library.toStdString() << " " << lang);
        const auto table = shippedTable(library, lang);
        if (!table) {
            absent << QString::number(lang);
            // Fails while kEveryLanguageShipped is true, but EXPECT does not return, so the
            // remaining languages are still checked.
            EXPECT_FALSE(kEveryLanguageShipped) << "no table";
            continue;
        }
        for (int n : numbers) {
            SCOPED_TRACE(n);
            // A number the table lacks gives an empty text, so the emptiness check keeps a lookup
            // that also returns nothing from passing.
            const QString expected = table->texts.value(n);
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_EQ(lookup(lang, n), expected);
        }
    }
    return absent;
}

}  // namespace zarp::testsupport
