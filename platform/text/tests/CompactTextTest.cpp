#include "platform/text/CompactText.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>
#include <vector>

using zarp::platform::CompactText;

namespace {

// Texts of every kind a report line can hold.
struct Kind {
    const char* name;
    QString text;
};

const Kind& lone(int i)
{
    static const Kind kinds[] = {
        {"lone high surrogate at the end", QStringLiteral("a^b") + QChar(0xD83D)},
        {"lone low surrogate", QStringLiteral("a^") + QChar(0xDE00) + QStringLiteral("^c")},
        {"high surrogate before a letter", QString(QChar(0xD83D)) + QStringLiteral("x^y")},
    };
    return kinds[i];
}

QList<Kind> allKinds()
{
    return {
        {"null", QString()},
        {"empty", QStringLiteral("")},
        {"plain", QStringLiteral("12^Bohrung 12^mm^^10.2^+0.1^-0.1^10.00012^^i.O.^^^")},
        {"umlauts and signs", QStringLiteral("3^Maße Ø 12 ±0,1 °C^µm^ÿ^")},
        {"far east", QStringLiteral("7^孔径^毫米^")},
        {"signs below and beyond 256", QStringLiteral("5^Ø ± 0,1^⌀ 12 ±^€^\u00FF\u0100^")},
        {"surrogate pair", QStringLiteral("8^") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("^x")},
        {"control characters", QStringLiteral("1^a\x0b\x0c" "b^\t^")},
        lone(0),
        lone(1),
        lone(2),
    };
}

}  // namespace

TEST(CompactText, ReadsBackEveryTextAsItWasGiven)
{
    for (const Kind& k : allKinds()) {
        SCOPED_TRACE(k.name);
        const CompactText c(k.text);
        const QString back = c.toString();
        EXPECT_EQ(back, k.text);
        EXPECT_EQ(back.isNull(), k.text.isNull());
        EXPECT_EQ(c.isNull(), k.text.isNull());
        EXPECT_EQ(c.isEmpty(), k.text.isEmpty());
        EXPECT_EQ(c.contains(u'^'), k.text.contains(u'^'));
        EXPECT_EQ(c.contains(u'\t'), k.text.contains(u'\t'));
    }
}

TEST(CompactText, CharactersBeyondAsciiReadBackWhereverTheyStand)
{
    // ASCII runs are measured several characters at a time: every offset
    // of the other characters in such a run.
    for (int k = 0; k < 10; ++k) {
        const QString text = QString(k, u'a') + QStringLiteral("\u00E4\u20AC") + QString::fromUcs4(U"\U0001F600") + QString(k, u'b');
        EXPECT_EQ(CompactText(text).toString(), text) << k;
        const QString lone = QString(k, u'a') + QChar(0xDC00) + QString(k % 3, u'b');
        EXPECT_EQ(CompactText(lone).toString(), lone) << k;
    }
}

TEST(CompactText, TextsBelowAndBeyondLatin1ReadBackWhereverTheCharactersStand)
{
    // Latin-1 texts are taken several characters at a time; a character
    // beyond it, at any offset in such a run, gives the text another form.
    const QChar beyond[] = {QChar(0x100), QChar(0x2300), QChar(0xFFFD)};
    for (int k = 0; k < 20; ++k) {
        QString latin1;
        for (int i = 0; i < k; ++i)
            latin1 += QChar(0x7E + i * 7 % 0x82);  // both sides of 0x80, up to 0xFF
        const CompactText plain(latin1);
        EXPECT_EQ(plain.toString(), latin1) << k;
        EXPECT_EQ(plain.section(u'\u00FF', 0), latin1.section(u'\u00FF', 0)) << k;
        for (const QChar c : beyond) {
            for (int at = 0; at <= k; ++at) {
                QString text = latin1;
                text.insert(at, c);
                const CompactText t(text);
                EXPECT_EQ(t.toString(), text) << k << " at " << at;
                EXPECT_TRUE(t.contains(c.unicode())) << k << " at " << at;
                EXPECT_FALSE(t == plain) << k << " at " << at;
            }
        }
    }
}

TEST(CompactText, SectionsAreThePartsBetweenSeparators)
{
    for (const Kind& k : allKinds()) {
        SCOPED_TRACE(k.name);
        const CompactText c(k.text);
        const QStringList parts = k.text.split(u'^');
        for (int i = 0; i < parts.size(); ++i) {
            const QString part = c.section(u'^', i);
            EXPECT_EQ(part, k.text.isNull() ? QString() : parts[i]) << i;
            // Present parts are empty texts, not null ones, as mid gives them.
            EXPECT_EQ(part.isNull(), k.text.isNull()) << i;
            QString appended = QStringLiteral("x");
            EXPECT_EQ(c.appendSection(u'^', i, appended), !k.text.isNull()) << i;
            EXPECT_EQ(appended, QStringLiteral("x") + part) << i;
            // Room asked for after the part changes nothing in the text.
            QString roomy = QStringLiteral("x");
            c.appendSection(u'^', i, roomy, 2);
            roomy += u"\u00a7\u00b0";
            EXPECT_EQ(roomy, QStringLiteral("x") + part + QStringLiteral("\u00a7\u00b0")) << i;
        }
        EXPECT_TRUE(c.section(u'^', parts.size()).isNull());
        for (const qsizetype missing : {qsizetype(-1), parts.size()}) {
            QString appended = QStringLiteral("x");
            EXPECT_FALSE(c.appendSection(u'^', missing, appended)) << missing;
            EXPECT_EQ(appended, QStringLiteral("x")) << missing;
        }
        // A separator beyond ASCII too.
        const QStringList signs = k.text.split(u'±');
        for (int i = 0; i < signs.size(); ++i)
            EXPECT_EQ(c.section(u'±', i), k.text.isNull() ? QString() : signs[i]) << i;
        EXPECT_TRUE(c.section(u'^', -1).isNull());
    }
}

TEST(CompactText, PartsReadInAnyOrderAcrossLinesAreTheirSplit)
{
    // A page reads a line's columns one after the other, in the columns'
    // order, and sometimes turns to another line in between.
    const QStringList texts{QStringLiteral("1^Bohrung 1^mm^10.1^^i.O.^"), QStringLiteral("2^Welle^^20^"), QStringLiteral("ohne Trenner"),
                            QStringLiteral("Maße^Ø 5^±0,1^")};
    std::vector<CompactText> lines;
    for (const QString& t : texts)
        lines.push_back(CompactText::unshared(t));
    const std::vector<std::pair<int, int>> reads{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {0, 3}, {0, 3}, {0, 9}, {0, 4}, {0, 6}, {0, 7},
                                                 {2, 0}, {2, 0}, {2, 1}, {3, 2}, {3, 1}, {3, 0}, {3, 3}, {3, 4}, {1, 4}, {1, 5}, {1, 2}};
    for (const auto& [line, part] : reads) {
        const QStringList parts = texts[line].split(u'^');
        const QString got = lines[size_t(line)].section(u'^', part);
        if (part < parts.size()) {
            EXPECT_EQ(got, parts[part]) << line << " part " << part;
            EXPECT_FALSE(got.isNull()) << line << " part " << part;
        } else {
            EXPECT_TRUE(got.isNull()) << line << " part " << part;
        }
    }
}

TEST(CompactText, TheSameTextStoredTwiceInARowKeepsOneBuffer)
{
    // A report stores a line, then hands the same line to the grid.
    const QString line = QStringLiteral("1^Maße^mm^");
    const CompactText report(line);
    const CompactText grid(QString(line.constData(), line.size()));
    EXPECT_TRUE(grid.isSharedWith(report));
    // Another text between them: equal content, a buffer of its own.
    const CompactText other(QStringLiteral("2^Bohrung^"));
    const CompactText again(line);
    EXPECT_FALSE(again.isSharedWith(report));
    EXPECT_EQ(again, report);
    EXPECT_EQ(again.toString(), line);
    EXPECT_FALSE(other == report);
}

// A text made on its own reads back like any other, and neither shares
// the text made just before it nor is shared by the one after it.
TEST(CompactText, AnUnsharedTextReadsBackAndTakesNoPartInSharing)
{
    for (const Kind& k : allKinds()) {
        SCOPED_TRACE(k.name);
        const CompactText before(k.text);
        const CompactText own = CompactText::unshared(k.text);
        // The text made before stays the one a next equal text shares.
        const CompactText after(QString(k.text.constData(), k.text.size()));
        const CompactText unsharedAgain = CompactText::unshared(k.text);
        const CompactText last(QString(k.text.constData(), k.text.size()));
        if (!k.text.isEmpty()) {
            EXPECT_FALSE(own.isSharedWith(before));
            EXPECT_TRUE(after.isSharedWith(before));
            EXPECT_FALSE(last.isSharedWith(unsharedAgain));
        }
        EXPECT_EQ(own.isNull(), k.text.isNull());
        EXPECT_EQ(own.toString(), k.text);
        EXPECT_EQ(own, before);
    }
}

TEST(CompactText, ViewsReadEveryTextThroughOneScratchBuffer)
{
    QString scratch;
    for (const Kind& k : allKinds()) {
        SCOPED_TRACE(k.name);
        const CompactText c(k.text);
        const QStringView v = c.view(scratch);
        EXPECT_EQ(v.toString(), k.text);
        EXPECT_EQ(v.isNull(), k.text.isNull());
    }
    // Lines read in turn reuse the buffer of the longest one before them.
    const CompactText longer(QStringLiteral("1^Durchmesser mit Übermaß^mm^"));
    const CompactText shorter(QStringLiteral("2^Länge^mm^"));
    const QChar* buffer = longer.view(scratch).data();
    EXPECT_EQ(shorter.view(scratch), u"2^Länge^mm^");
    EXPECT_EQ(shorter.view(scratch).data(), buffer);
}

TEST(CompactText, Latin1BytesAreHandedOutOnlyForTextsBelow256)
{
    for (const Kind& k : allKinds()) {
        SCOPED_TRACE(k.name);
        const CompactText c(k.text);
        bool below256 = true;
        for (const QChar ch : k.text)
            below256 = below256 && ch.unicode() < 256;
        const QLatin1StringView bytes = c.latin1();
        EXPECT_EQ(bytes.isNull(), k.text.isNull() || !below256);
        if (!bytes.isNull()) {
            EXPECT_EQ(QString(bytes), k.text);
        }
    }
}

TEST(CompactText, AnEqualTextOfEveryKindSharesTheBufferStoredJustBefore)
{
    for (const Kind& k : allKinds()) {
        if (k.text.isEmpty())
            continue;
        SCOPED_TRACE(k.name);
        const CompactText first(k.text);
        const CompactText copy(QString(k.text.constData(), k.text.size()));
        EXPECT_TRUE(copy.isSharedWith(first));
        // Read back and stored again: shared too.
        const CompactText other(QStringLiteral("x"));
        const CompactText back(first.toString());
        EXPECT_TRUE(back.isSharedWith(first));
        // One character more or less: a buffer of its own.
        const CompactText longer(k.text + u'^');
        EXPECT_FALSE(longer.isSharedWith(first));
        const CompactText shorter(k.text.chopped(1));
        EXPECT_FALSE(shorter.isSharedWith(first));
        EXPECT_EQ(shorter.toString(), k.text.chopped(1));
    }
}

TEST(CompactText, ATextOfTheSameLengthDifferingAnywhereGetsItsOwnBuffer)
{
    // Compared several characters at a time: a difference at each offset,
    // by a character below and one beyond Latin-1.
    const QString line = QStringLiteral("12^Maße Ø 10^mm^+0.1^");
    for (qsizetype at = 0; at < line.size(); ++at) {
        for (const QChar c : {QChar(u'x'), QChar(0x0178)}) {
            QString other = line;
            other[at] = c;
            const CompactText stored(line);
            const CompactText next(other);
            EXPECT_FALSE(next.isSharedWith(stored)) << at;
            EXPECT_EQ(next.toString(), other) << at;
        }
    }
}

TEST(CompactText, ManyTextsOutliveTheThreadThatMadeThemAndGoInAnyOrder)
{
    // Enough lines for many chunks, of every kind and of lengths up to
    // beyond what a chunk takes, mixed as a report mixes them; made on one
    // thread, read, copied and let go of on another.
    const QList<Kind> kinds = allKinds();
    QList<QString> texts;
    for (int i = 0; i < 3000; ++i) {
        const Kind& k = kinds[i % kinds.size()];
        texts.append(k.text.isNull() ? QString() : k.text + QString::number(i) + QString(i % 97 == 0 ? 1500 : i % 40, u'x'));
    }
    std::vector<CompactText> made;
    std::thread maker([&] {
        for (const QString& t : texts)
            made.emplace_back(t);
    });
    maker.join();
    ASSERT_EQ(made.size(), size_t(texts.size()));
    std::vector<CompactText> copies;
    std::thread reader([&] {
        for (size_t i = 0; i < made.size(); i += 3)
            copies.push_back(made[i]);
        // Every other text goes first, then the rest from the end.
        for (size_t i = 0; i < made.size(); i += 2)
            made[i] = CompactText();
    });
    reader.join();
    for (size_t i = made.size(); i-- > 0;) {
        if (i % 2 == 1) {
            EXPECT_EQ(made[i].toString(), texts[qsizetype(i)]) << i;
        }
        made[i] = CompactText();
    }
    for (size_t k = 0; k < copies.size(); ++k)
        EXPECT_EQ(copies[k].toString(), texts[qsizetype(3 * k)]) << 3 * k;
}

TEST(CompactText, ATextBeyondLatin1AfterShortOnesLeavesThemIntact)
{
    // A text is tried in one byte per character first; one that turns out
    // to need more is made again, where the try stood.
    std::vector<CompactText> made;
    QList<QString> texts;
    for (int i = 0; i < 200; ++i) {
        texts.append(i % 3 == 2 ? QStringLiteral("7^孔径 %1^€^").arg(i) : QStringLiteral("%1^Bohrung^mm^").arg(i));
        made.emplace_back(texts.back());
    }
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(made[size_t(i)].toString(), texts[i]) << i;
}

TEST(CompactText, TextsLetGoOfTogetherLeaveEveryOtherHolderTheirText)
{
    // Lines made in a row, copied (as a grid shows a report's lines) and
    // let go of together, in runs that lie in one piece of memory, across
    // pieces, long texts and null ones among them; some copies outlive the
    // release, some go before it.
    QList<QString> texts;
    for (int i = 0; i < 5000; ++i)
        texts.append(i % 11 == 0 ? QString() : QStringLiteral("%1^Maß^").arg(i) + QString(i % 333 == 0 ? 2000 : i % 60, u'y'));
    std::vector<CompactText> made;
    for (const QString& t : texts)
        made.push_back(CompactText::unshared(t));
    std::vector<CompactText> copies(made.begin(), made.end());
    {
        CompactText::Release release;
        for (size_t i = 0; i < made.size(); ++i) {
            release(made[i]);
            EXPECT_TRUE(made[i].isNull()) << i;
            if (i % 3 == 0)
                copies[i] = CompactText();
        }
        // Still held by the release: the copies read on.
        for (size_t i = 1; i < copies.size(); i += 3)
            ASSERT_EQ(copies[i].toString(), texts[qsizetype(i)]) << i;
    }
    for (size_t i = 0; i < copies.size(); ++i)
        if (i % 3 != 0)
            ASSERT_EQ(copies[i].toString(), texts[qsizetype(i)]) << i;
    // Texts made after all that reuse the memory let go of and read back.
    std::vector<CompactText> again;
    for (const QString& t : texts)
        again.push_back(CompactText::unshared(t));
    {
        CompactText::Release release;
        for (size_t i = 0; i < copies.size(); i += 2)
            release(copies[i]);
    }
    for (size_t i = 0; i < again.size(); ++i)
        ASSERT_EQ(again[i].toString(), texts[qsizetype(i)]) << i;
    for (size_t i = 1; i < copies.size(); i += 2)
        if (i % 3 != 0)
            ASSERT_EQ(copies[i].toString(), texts[qsizetype(i)]) << i;
}

TEST(CompactText, TextsOfAThreadStillFillingItsMemoryGoOnAnotherThread)
{
    // A thread makes texts and keeps making more, while another lets go of
    // its copies of them and of texts it made itself; the first then lets
    // go of the rest and ends.
    std::vector<CompactText> first;
    for (int i = 0; i < 300; ++i)
        first.push_back(CompactText::unshared(QStringLiteral("%1^a^b").arg(i)));
    std::vector<CompactText> handed(first.begin(), first.end());
    std::thread other([&] {
        std::vector<CompactText> own;
        for (int i = 0; i < 300; ++i)
            own.push_back(CompactText::unshared(QStringLiteral("own %1").arg(i)));
        CompactText::Release release;
        for (CompactText& t : handed)
            release(t);
        for (CompactText& t : own)
            release(t);
    });
    other.join();
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(first[size_t(i)].toString(), QStringLiteral("%1^a^b").arg(i)) << i;
    const CompactText later = CompactText::unshared(QStringLiteral("later"));
    first.clear();
    EXPECT_EQ(later.toString(), QStringLiteral("later"));
}
