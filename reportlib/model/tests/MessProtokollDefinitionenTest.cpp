/*
 * Feeds definition lines one at a time to MessProtokollDefinitionen and compares the resulting
 * list of types. Position 0 holds a default type from the start; a line with NAME= appends a type,
 * and the other settings change the type added last, so line order decides where a setting lands.
 * The helpers build the definitions and flatten each type to one text, which lets a whole list be
 * compared at once.
 */
#include "platform/vb/VbError.h"
#include "reportlib/model/MessProtokollDefinitionen.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace zarp;
using namespace zarp::model;

namespace {

MessProtokollDefinitionen read(const QStringList& lines)
{
    MessProtokollDefinitionen defs;
    for (const QString& line : lines)
        defs.AddZeile(line);
    return defs;
}

/// What a type is, as one comparable text.
QString describe(const clsMessProtokollTyp& t)
{
    QStringList maps;
    // The bound itself is not a filled position: GetMessProtData gives null there, so the loop
    // must stop before it.
    for (int16_t i = 0; i < t.UboundMessProtData(); ++i)
        maps << t.GetMessProtData(i)->m_strSourceCol + u'>' + t.GetMessProtData(i)->m_strDestinationCol;
    return t.m_sName + u'|' + t.m_sTyp + u'|' + t.m_sWriteMode + u'|' + t.m_sSearchCols + u'|' + maps.join(u',');
}

}  // namespace

TEST(MessProtokollDefinitionen, LinesBuildTheTypesInFileOrder)
{
    struct Case {
        const char* name;
        QStringList lines;
        QStringList types;  // positions 0 to the last, described
        bool complete;
    };
    // NAME=, TYP= and SEARCH= are found anywhere in a line, but the value is cut by the keyword's
    // length from the line's start. "  NAME=x" loses five characters and leaves "E=x";
    // "MODE=zSEARCH=w" loses seven and leaves "EARCH=w". MAP= counts only at the start of the
    // line.
    const Case cases[] = {
        {"one CLP type",
         {"NAME=CLP", "TYP=*.clp", "MODE=6", "SEARCH=pos", "MAP=Istwert^ist1", "END", "<ENDE>"},
         {"||2|pos,merkbez|", "CLP|*.clp|6|pos|Istwert>ist1"},
         true},
        {"defaults without MODE and SEARCH", {"NAME=x"}, {"||2|pos,merkbez|", "x||2|pos,merkbez|"}, false},
        {"two leading blanks cut into the keyword", {"  NAME=x"}, {"||2|pos,merkbez|", "E=x||2|pos,merkbez|"}, false},
        {"map splits at the first caret", {"NAME=x", "MAP=a^b^c"}, {"||2|pos,merkbez|", "x||2|pos,merkbez|a>b^c"}, false},
        {"map without caret ignored", {"NAME=x", "MAP=ab", " MAP=a^b"}, {"||2|pos,merkbez|", "x||2|pos,merkbez|"}, false},
        {"lines before the first name change the default type", {"TYP=*.pre", "MODE=1", "NAME=x"}, {"|*.pre|1|pos,merkbez|", "x||2|pos,merkbez|"}, false},
        {"a TYP line naming NAME= starts a type", {"NAME=a", "TYP=NAME=b"}, {"||2|pos,merkbez|", "a||2|pos,merkbez|", "AME=b||2|pos,merkbez|"}, false},
        {"TYP before SEARCH before MODE", {"NAME=a", "SEARCH=xTYP=y", "MODE=zSEARCH=w"},
         {"||2|pos,merkbez|", "a|CH=xTYP=y|2|EARCH=w|"}, false},
        {"values keep their blanks", {"NAME= a ", "MODE= 3"}, {"||2|pos,merkbez|", " a || 3|pos,merkbez|"}, false},
        {"only the exact end line completes", {"NAME=a", "<ende>", "<ENDE> ", "END"}, {"||2|pos,merkbez|", "a||2|pos,merkbez|"}, false},
        {"end line then more types", {"<ENDE>", "NAME=a"}, {"||2|pos,merkbez|", "a||2|pos,merkbez|"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto defs = read(c.lines);
        QStringList got;
        for (const auto& t : defs.Typen())
            got << describe(*t);
        EXPECT_EQ(got, c.types);
        // Anzahl leaves out the default type at position 0, so it is one less than the length of
        // the list.
        EXPECT_EQ(defs.Anzahl(), c.types.size() - 1);
        EXPECT_EQ(defs.Komplett(), c.complete);
    }
}

TEST(MessProtokollDefinitionen, FindsTheFirstTypeOfAPatternFromPositionOne)
{
    // The first TYP line goes to the default type at position 0, which the search skips. Type a at
    // 1 differs in case, so b at 2 is found before c at 3.
    const auto defs = read({"TYP=*.clp", "NAME=a", "TYP=*.CLP", "NAME=b", "TYP=*.clp", "NAME=c", "TYP=*.clp"});
    EXPECT_EQ(defs.findeMuster(u"*.clp"), 2);
    EXPECT_EQ(defs.findeMuster(u"*.dfq"), -1);
    EXPECT_EQ(defs.Typ(4), nullptr);
    EXPECT_EQ(defs.Typ(-1), nullptr);
}

TEST(MessProtokollDefinitionen, ColumnMapKeepsASpareSlot)
{
    clsMessProtokollTyp typ;
    EXPECT_EQ(typ.UboundMessProtData(), 0);
    EXPECT_EQ(typ.GetMessProtData(0), nullptr);
    typ.AddMessProtData().m_strSourceCol = QStringLiteral("a");
    typ.AddMessProtData().m_strSourceCol = QStringLiteral("b");
    // Two entries fill positions 0 and 1; the bound of 2 names the spare slot, which reads as
    // null.
    EXPECT_EQ(typ.UboundMessProtData(), 2);
    ASSERT_NE(typ.GetMessProtData(1), nullptr);
    EXPECT_EQ(typ.GetMessProtData(1)->m_strSourceCol, QStringLiteral("b"));
    EXPECT_EQ(typ.GetMessProtData(2), nullptr);
    EXPECT_EQ(typ.GetMessProtData(-1), nullptr);
}

TEST(MessProtokollDefinitionen, RefusesMoreTypesThanItsCounterHolds)
{
    MessProtokollDefinitionen defs;
    // 32767 is the largest int16_t value. With the default type the list then holds 32768 entries.
    for (int i = 0; i < 32767; ++i)
        defs.AddZeile(QStringLiteral("NAME=x"));
    EXPECT_EQ(defs.Anzahl(), 32767);
    EXPECT_THROW(defs.AddZeile(QStringLiteral("NAME=y")), vb::VbError);
    EXPECT_EQ(defs.Typen().size(), 32768);
    // The refused NAME line added nothing, so this setting still reaches the last type that was
    // accepted.
    defs.AddZeile(QStringLiteral("TYP=*.x"));
    EXPECT_EQ(defs.Typen().last()->m_sTyp, QStringLiteral("*.x"));
}
