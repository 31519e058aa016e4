// The names and texts the drawing imports key their lines and files by.
#include "reportlib/formats/cad/import/CadImport.h"

#include <QLocale>

#include <gtest/gtest.h>

using zarp::cadimport::CadImport;

// Both "\" and "/" separate, whatever the platform the test runs on, and the name keeps its case.
// With "/a/b/" the final "/" stays part of the name, so the result is "b/" and not an empty
// string.
TEST(CadImport, TheDrawingNameIsWhatFollowsTheLastSeparator)
{
    const struct {
        const char* name;
        const char* path;
        const char* drawing;
    } cases[] = {
        {"windows path", "C:\\Zeichnungen\\Welle.dxf", "Welle.dxf"},
        {"slashes", "/home/qs/v1.2/Welle.DXF", "Welle.DXF"},
        {"no folder: the name as it is", "Welle.dxf", "Welle.dxf"},
        {"a separator at the end does not count", "/a/b/", "b/"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(CadImport::ZeichnungsName(QString::fromLatin1(k.path)), QString::fromLatin1(k.drawing));
    }
}

// Only dots after the last separator count: "/z/v1.2/Welle.dxf" must not be cut to "/z/v1". Within
// the file name the first dot decides, so "teil.rev2.igs" loses ".rev2" along with its extension.
TEST(CadImport, TheStampedDrawingIsCutAtTheFirstDotOfItsFileName)
{
    const struct {
        const char* name;
        const char* path;
        const char* stamped;
    } cases[] = {
        {"plain", "/z/Welle.dxf", "/z/Welle_stempel"},
        {"dot in a folder", "/z/v1.2/Welle.dxf", "/z/v1.2/Welle_stempel"},
        {"windows folder with a dot", "C:\\a.b\\Welle.dxf", "C:\\a.b\\Welle_stempel"},
        {"several dots in the name", "/z/teil.rev2.igs", "/z/teil_stempel"},
        {"no dot", "/z/Welle", "/z/Welle_stempel"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(CadImport::StempelName(QString::fromLatin1(k.path)), QString::fromLatin1(k.stamped));
    }
}

TEST(CadImport, CoordinatesAreWrittenWithAPointInEveryLocale)
{
    // German and French write a decimal comma, so a conversion that followed the default locale
    // would give "12,5" here.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        EXPECT_EQ(CadImport::Koordinate(12.5), u"12.5");
        EXPECT_EQ(CadImport::Koordinate(-0.25), u"-0.25");
        EXPECT_EQ(CadImport::Koordinate(105), u"105");
        // As doubles the sum is 0.30000000000000004; rounding to 15 digits drops that tail.
        EXPECT_EQ(CadImport::Koordinate(0.1 + 0.2), u"0.3") << "15 significant digits";
        EXPECT_EQ(CadImport::Koordinate(0), u"0");
    }
    // The default locale is process-wide and would otherwise stay French for tests run later in
    // the same program.
    QLocale::setDefault(QLocale::c());
}

TEST(CadImport, DrawingNamesMatchExactlyOrIgnoringCase)
{
    EXPECT_FALSE(CadImport::gleicheZeichnung(QStringLiteral("Teil.DXF"), QStringLiteral("teil.dxf"), Qt::CaseSensitive));
    EXPECT_TRUE(CadImport::gleicheZeichnung(QStringLiteral("Teil.DXF"), QStringLiteral("teil.dxf"), Qt::CaseInsensitive));
    // Ignoring case still compares whole names; a shared beginning is no match.
    EXPECT_FALSE(CadImport::gleicheZeichnung(QStringLiteral("Teil.dxf"), QStringLiteral("Teil2.dxf"), Qt::CaseInsensitive));
}
