/*
 * Pins down how the tables of SchemaSyntax and BerichtSyntax are filled and read through index
 * members that the caller moves. To append, a caller enlarges the table, sets the value and then
 * raises the index, in that order. SchemaSyntax writes and reads at the index, while BerichtSyntax
 * writes one below it and reads at it. An index outside the table throws a VbError.
 */
#include <gtest/gtest.h>

#include "platform/vb/VbError.h"
#include "reportlib/formats/excel/BerichtSyntax.h"
#include "reportlib/formats/excel/SchemaSyntax.h"

#include <QStringList>

using namespace zarp;
using namespace zarp::model;

TEST(SchemaSyntax, NewSchemaHasOneSlotPerTable)
{
    SchemaSyntax s;
    EXPECT_EQ(s.uboundTransArrayRow(), 0);
    EXPECT_EQ(s.uboundTransArrayMap(), 0);
    EXPECT_EQ(s.uboundTransArrayAnzeige(), 0);
    EXPECT_EQ(s.uboundTransArrayUebernahme(), 0);
    EXPECT_EQ(s.uboundTransArrayArt(), 0);
    EXPECT_EQ(s.uboundTransArrayWertArt(), 0);
    EXPECT_EQ(s.uboundTransArrayWertArtFeld(), 0);
    EXPECT_EQ(s.TransArrayRow(), QString());
    EXPECT_TRUE(s.m_bExcelSperre);
    EXPECT_THROW(s.TransArrayAnzeige(), vb::VbError);  // its index starts at 1
    s.anzeigeindex = 0;
    EXPECT_EQ(s.TransArrayAnzeige(), 0);
    // Writing does not enlarge a table: position 1 does not exist until the redim call has made
    // it.
    s.rowindex = 1;
    EXPECT_THROW(s.setTransArrayRow(QStringLiteral("x")), vb::VbError);
}

TEST(SchemaSyntax, AppendProtocolOfTheParser)
{
    SchemaSyntax s;
    const QStringList rows{QStringLiteral("r0"), QStringLiteral("r1"), QStringLiteral("r2")};
    for (int i = 0; i < rows.size(); ++i) {
        s.redimTransArrayRow();
        s.setTransArrayRow(rows.at(i));
        ++s.rowindex;
        s.redimTransArrayAnzeige();
        s.setTransArrayAnzeige(int16_t(10 + i));
        ++s.anzeigeindex;
    }
    // Three rows fill 0 to 2. The flags start at 1 and fill 1 to 3, so their position 0 keeps its
    // initial 0.
    EXPECT_EQ(s.uboundTransArrayRow(), 2);
    EXPECT_EQ(s.uboundTransArrayAnzeige(), 3);
    for (int16_t i = 0; i <= s.uboundTransArrayRow(); ++i) {
        s.rowindex = i;
        s.anzeigeindex = int16_t(i + 1);
        EXPECT_EQ(s.TransArrayRow(), rows.at(i));
        EXPECT_EQ(s.TransArrayAnzeige(), 10 + i);
    }
    s.anzeigeindex = 0;
    EXPECT_EQ(s.TransArrayAnzeige(), 0);
}

TEST(BerichtSyntax, WritesBelowTheIndexAndReadsAtIt)
{
    // The index starts at 1 but only position 0 exists, hence the throw. After enlarging, the
    // value lands in 0 and position 1 reads empty.
    BerichtSyntax b;
    EXPECT_THROW(b.TransArrayBericht(), vb::VbError);
    b.redimTransArrayBericht();
    b.setTransArrayBericht(QStringLiteral("vda"));
    EXPECT_EQ(b.TransArrayBericht(), QString());
    b.berichtindex = 0;
    EXPECT_EQ(b.TransArrayBericht(), QStringLiteral("vda"));
}

TEST(BerichtSyntax, TypeLineAndTwoPartReports)
{
    BerichtSyntax b;
    auto appendName = [&](const QString& v) {
        b.redimTransArrayBericht();
        b.setTransArrayBericht(v);
        ++b.berichtindex;
    };
    auto appendSymbols = [&](const QString& v) {
        b.redimTransArrayTbsym();
        b.setTransArrayTbsym(v);
        ++b.tbsymindex;
    };
    appendName(QStringLiteral("vda"));
    ++b.tbsymindex;  // the TYP= line leaves position 0 of the symbol lines empty
    appendName(QStringLiteral("Masse"));
    appendSymbols(QStringLiteral("pos^ist1^"));
    appendName(QStringLiteral("Material"));
    appendSymbols(QStringLiteral("pos^merkbez^"));
    // Three names fill 0 to 2 and the table ends one position further. Skipping a symbol position
    // keeps name and symbol line of a part report at the same index.
    EXPECT_EQ(b.uboundTransArrayBericht(), 3);
    EXPECT_EQ(b.uboundTransArrayTbsym(), 3);
    b.berichtindex = 0;
    EXPECT_EQ(b.TransArrayBericht(), QStringLiteral("vda"));
    b.berichtindex = 2;
    b.tbsymindex = 2;
    EXPECT_EQ(b.TransArrayBericht(), QStringLiteral("Material"));
    EXPECT_EQ(b.TransArrayTbsym(), QStringLiteral("pos^merkbez^"));
    b.tbsymindex = 1;
    EXPECT_EQ(b.TransArrayTbsym(), QStringLiteral("pos^ist1^"));
}
