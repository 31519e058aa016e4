/*
 * Drives the CAD-XML reader through its COM class, mostly by member name, and compares the
 * records, the drawing path and the VB error numbers it gives with expected values. A plan reaches
 * import() either as a path (mode 0), copied or written into a temporary folder, or as XML text
 * (mode 1); the getters then read the list by index. Imports append to the reader's list, so tests
 * that run several plans make a new reader or call Clear in between, unless appending is what they
 * check. The failure tests pin down what survives an error: completed records stay, and the
 * characteristic being filled is not counted.
 */
#include "reportlib/formats/cad/cadxml/clsCADXML.h"

#include "platform/com/ComError.h"
#include "platform/vb/Variant.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "reportlib/formats/cad/tests/CadFixtures.h"

#include <gtest/gtest.h>

namespace zarp::cadimport {
namespace {

using com::MemberKind;
using vb::Variant;


/// A reader as the CAD-XML imports hold it: created through its class and
/// called by member name.
class CadXmlReader : public ::testing::Test {
protected:
    // googletest builds the fixture anew for each test, so a test starts with an empty list and no
    // path. The table tests replace this pointer for each case to get the same fresh start.
    std::shared_ptr<com::ComObject> reader = clsCADXML::staticClassInfo().create();
    // Removed with the fixture. Plans are put here because a relative drawing name is resolved
    // against the plan's folder, which a test must therefore control.
    QTemporaryDir tmp;

    // The index travels as a 16-bit integer. An index out of range surfaces as com::ComError,
    // which is not caught here, so a test can expect the throw.
    Variant get(const char* member, int index) { return reader->invoke(QString::fromLatin1(member), MemberKind::PropertyGet, {Variant(int16_t(index))}); }
    QString text(const char* member, int index) { return get(member, index).toString(); }
    int count() { return reader->invoke(u"Count", MemberKind::PropertyGet).toInteger(); }
    QString filePath() { return reader->invoke(u"CAD_FilePath", MemberKind::PropertyGet).toString(); }
    /// The VB error number of a failing import, 0 when it returns true.
    int import(const QString& source, int mode)
    {
        // A returned false is a test failure of its own: the expectation below reports it, while
        // this helper still gives 0. Only an exception yields a number.
        try {
            const Variant ok = reader->invoke(u"CADXML_Import", MemberKind::Method, {Variant(source), Variant(int16_t(mode))});
            EXPECT_TRUE(ok.toBool());
            return 0;
        } catch (const com::ComError& e) {
            m_description = e.description();
            // The VB number sits in the low 16 bits of the COM code: one ending in 0x005B gives
            // 91. The cast makes the mask work on the bit pattern of a code that is negative as a
            // signed number.
            return int(uint32_t(e.code()) & 0xFFFF);
        }
    }
    // Text of the last failing import, printed with failed expectations. A successful import does
    // not clear it, so after one it may still hold an older error's text.
    QString m_description;

    /// Copies a fixture into the temporary folder and gives its path there.
    QString copied(const char* name)
    {
        const QString to = tmp.filePath(QLatin1String(name));
        // QFile::copy does not overwrite: copying the same fixture twice within one test fails
        // this expectation.
        EXPECT_TRUE(QFile::copy(test::fixture("cadxml", name), to));
        return to;
    }
    // Creates an empty file. The function returns void because ASSERT_TRUE needs that; a failure
    // there leaves only this function, and the calling test goes on.
    void touch(const QString& relative)
    {
        const QString path = tmp.filePath(relative);
        // Parent folders come first, as opening a file creates none: "Zeichnungen/Teil.DXF" needs
        // its folder.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Writes a minimal plan naming the given drawing, under the same file name each time, so a
    // second call replaces the first plan. The name goes into the XML unescaped and must hold no
    // "&" or "<".
    QString writePlan(const QString& drawing)
    {
        const QString path = tmp.filePath(QStringLiteral("plan.xml"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The one empty characteristic is there to give a record 0, from which the drawing name
        // can be read back.
        f.write(QStringLiteral("<p><test_plan_head><drawing_file>%1</drawing_file></test_plan_head>"
                                  "<characteristic_level><characteristic/></characteristic_level></p>").arg(drawing).toUtf8());
        // The destructor of f flushes and closes the file on the way out, so the plan is complete
        // on disk before the caller imports it.
        return path;
    }
};

TEST_F(CadXmlReader, ReadsEveryCharacteristicOfAPlanFile)
{
    // Only the plan is copied, not a drawing, so the path expected below is the plan's folder with
    // the name in lower case.
    const QString plan = copied("plan_teil.xml");
    ASSERT_EQ(import(plan, 0), 0) << qPrintable(m_description);
    ASSERT_EQ(count(), 4);
    EXPECT_EQ(filePath(), tmp.filePath(QStringLiteral("teil.dxf")));

    // The expected texts are UTF-8 (they hold "Ø" and "°") and go through fromUtf8 before they are
    // compared; the type is checked on the record itself, the other columns through the getters.
    struct Row {
        int number;
        const char *type, *name, *nominal, *upper, *lower, *unit, *x, *y, *z, *entity;
    };
    // Second: a prefixed characteristic with its own drawing; third: a
    // nominal value with blanks kept and an empty z; fourth: no position.
    const Row rows[] = {
        {1, "D", "Bohrung Ø", "12.5", "+0.1", "-0.05", "mm", "120.25", "80.5", "", "301"},
        {2, "", "", "45", "", "", "°", "10", "20", "12.5", "302"},
        {3, "", "", "  7 ", "", "", "", "1", "2", "", "303"},
        {4, "", "", "M8", "", "", "", "", "", "", ""},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        EXPECT_EQ(get("CharacteristicNumber", i).toInteger(), r.number);
        EXPECT_EQ(text("merkbez", i), QString::fromUtf8(r.name));
        EXPECT_EQ(text("sollwert", i), QString::fromUtf8(r.nominal));
        EXPECT_EQ(text("ot", i), QString::fromUtf8(r.upper));
        EXPECT_EQ(text("ut", i), QString::fromUtf8(r.lower));
        EXPECT_EQ(text("Einheit", i), QString::fromUtf8(r.unit));
        EXPECT_EQ(text("XKoordinate", i), QString::fromUtf8(r.x));
        EXPECT_EQ(text("YKoordinate", i), QString::fromUtf8(r.y));
        EXPECT_EQ(text("ZKoordinate", i), QString::fromUtf8(r.z));
        EXPECT_EQ(text("EntityNumber", i), QString::fromUtf8(r.entity));
        // The head's drawing is expected in each row, also in the second, whose characteristic
        // names a drawing of its own.
        EXPECT_EQ(text("Zeichnung", i), u"teil.dxf");
        // The cast is unchecked and holds only because the fixture creates the reader from
        // clsCADXML's own class info.
        EXPECT_EQ(static_cast<clsCADXML&>(*reader).records().at(i).MerkmalsTyp, QString::fromUtf8(r.type));
    }
    // The open record reads empty; beyond it the index is out of range.
    EXPECT_TRUE(text("sollwert", 4).isEmpty());
    // The four records take the indexes 0 to 3 and the open one takes 4, so 5 is the first index
    // that throws.
    EXPECT_THROW(get("sollwert", 5), com::ComError);

    // A second import appends; Clear empties the list and keeps the path.
    ASSERT_EQ(import(plan, 0), 0);
    EXPECT_EQ(count(), 8);
    reader->invoke(u"Clear", MemberKind::Method);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(filePath(), tmp.filePath(QStringLiteral("teil.dxf")));
}

// Checks the order in which candidates for CAD_FilePath win: a file in the plan's own spelling,
// then the lower-case name, which is also the answer when nothing exists.
TEST_F(CadXmlReader, DrawingPathIsTheFileThatExists)
{
    struct Case {
        const char* name;
        QString drawing;        // drawing_file of the plan
        QString existing;       // file made beside the plan first (empty: none)
        QString expected;       // CAD_FilePath
    };
    const QString folder = tmp.path();
    // For "D:\CAD\Teil.DXF" only the last part is looked for beside the plan: with Teil.DXF there
    // the path becomes the folder's Teil.DXF, without it the whole Windows path in lower case. The
    // last case likewise expects its whole path in lower case, the temporary folder included.
    const Case cases[] = {
        {"a name beside the plan, no file", "Teil.DXF", "", folder + "/teil.dxf"},
        {"a name beside the plan, file in lower case", "Teil.DXF", "teil.dxf", folder + "/teil.dxf"},
        {"a name beside the plan, file in its own case", "Teil.DXF", "Teil.DXF", folder + "/Teil.DXF"},
        {"a Windows path, no file beside the plan", "D:\\CAD\\Teil.DXF", "", "d:\\cad\\teil.dxf"},
        {"a Windows path falls back beside the plan", "D:\\CAD\\Teil.DXF", "Teil.DXF", folder + "/Teil.DXF"},
        {"a path of this machine in any case", folder + "/Zeichnungen/Teil.DXF", "Zeichnungen/Teil.DXF", folder + "/Zeichnungen/Teil.DXF"},
        {"a path of this machine that does not exist", folder + "/Fehlt/Teil.DXF", "", (folder + "/Fehlt/Teil.DXF").toLower()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the case before would change the result: Teil.DXF from the third case
        // would make the fourth, which expects no file, fall back to the plan's folder.
        QDir(folder).removeRecursively();
        // The folder must exist again before writePlan opens its file; touch would create it, but
        // runs only for cases that name an existing file.
        QDir().mkpath(folder);
        if (!c.existing.isEmpty())
            touch(c.existing);
        // With the old reader, record 0 would still be the first case's, as imports append.
        reader = clsCADXML::staticClassInfo().create();
        ASSERT_EQ(import(writePlan(c.drawing), 0), 0) << qPrintable(m_description);
        EXPECT_EQ(filePath(), c.expected);
        // The records keep the plan's name in lower case whatever exists.
        EXPECT_EQ(text("Zeichnung", 0), c.drawing.toLower());
    }
}

TEST_F(CadXmlReader, TextImportLeavesTheDrawingPathAlone)
{
    // A marker is set first, because an empty path could not show whether the import left it alone
    // or cleared it.
    reader->invoke(u"CAD_FilePath", MemberKind::PropertyLet, {Variant(QStringLiteral("kept.dxf"))});
    QFile f(test::fixture("cadxml", "plan_teil.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_EQ(import(QString::fromUtf8(f.readAll()), 1), 0) << qPrintable(m_description);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(filePath(), u"kept.dxf");
}

TEST_F(CadXmlReader, PlanShapes)
{
    // One characteristic_level body per case, below a head naming Teil.DXF.
    struct Case {
        const char* name;
        const char* levels;     // what follows the head inside the document element
        int error;              // VB error number of the import, 0 for none
        int count;              // records afterwards
        const char* member;     // a getter to check on record 0 (null: none)
        const char* expected;
    };
    // Some cases only make sense side by side. A z of "0.0" is dropped but "0" is kept, so the
    // text decides and not the numeric value. Within a position the first x wins, while among a
    // characteristic's direct children the later value does. Error 13 is VB's type mismatch
    // ("A1"), 6 its overflow (40000 is above 32767), and 91 stands for a required element that was
    // not found.
    const Case cases[] = {
        {"z of 0.0 leaves Z empty",
         "<characteristic_level><characteristic><drawing_position><x_pos>1</x_pos><y_pos>2</y_pos><z_pos>0.0</z_pos><viewobject_id>9</viewobject_id>"
         "</drawing_position></characteristic></characteristic_level>",
         0, 1, "ZKoordinate", ""},
        {"an empty z leaves Z empty",
         "<characteristic_level><characteristic><drawing_position><x_pos>1</x_pos><y_pos>2</y_pos><z_pos/><viewobject_id>9</viewobject_id>"
         "</drawing_position></characteristic></characteristic_level>",
         0, 1, "ZKoordinate", ""},
        {"any other z is taken",
         "<characteristic_level><characteristic><drawing_position><x_pos>1</x_pos><y_pos>2</y_pos><z_pos>0</z_pos><viewobject_id>9</viewobject_id>"
         "</drawing_position></characteristic></characteristic_level>",
         0, 1, "ZKoordinate", "0"},
        {"the first x of a position counts",
         "<characteristic_level><characteristic><drawing_position><x_pos>1</x_pos><x_pos>5</x_pos><y_pos>2</y_pos><z_pos/><viewobject_id>9</viewobject_id>"
         "</drawing_position></characteristic></characteristic_level>",
         0, 1, "XKoordinate", "1"},
        {"a later child overwrites an earlier one",
         "<characteristic_level><characteristic><nominal_dimension>1</nominal_dimension><nominal_dimension>2</nominal_dimension></characteristic>"
         "</characteristic_level>",
         0, 1, "sollwert", "2"},
        {"a value is its whole text content",
         "<characteristic_level><characteristic><nominal_dimension>&#216;<b>12</b><![CDATA[<x>]]></nominal_dimension></characteristic>"
         "</characteristic_level>",
         0, 1, "sollwert", "Ø12<x>"},
        {"another element in a level is passed over",
         "<characteristic_level><characteristic><characteristic_no>5</characteristic_no></characteristic><note>x</note></characteristic_level>",
         0, 1, "CharacteristicNumber", "5"},
        {"a number is rounded to the even neighbour",
         "<characteristic_level><characteristic><characteristic_no>2.5</characteristic_no></characteristic></characteristic_level>", 0, 1,
         "CharacteristicNumber", "2"},
        {"a characteristic of its own drawing names the head's",
         "<characteristic_level><characteristic><characteristic_drawing_file>b.dxf</characteristic_drawing_file></characteristic>"
         "</characteristic_level>",
         0, 1, "Zeichnung", "teil.dxf"},
        {"two levels of two keep document order",
         "<characteristic_level><characteristic><characteristic_no>1</characteristic_no></characteristic><characteristic>"
         "<characteristic_no>2</characteristic_no></characteristic></characteristic_level><characteristic_level><characteristic>"
         "<characteristic_no>3</characteristic_no></characteristic><characteristic><characteristic_no>4</characteristic_no></characteristic>"
         "</characteristic_level>",
         0, 4, "CharacteristicNumber", "1"},
        {"a characteristic deeper down is no characteristic",
         "<characteristic_level><group><characteristic><characteristic_no>1</characteristic_no></characteristic></group></characteristic_level>", 0, 0,
         nullptr, nullptr},
        {"a number that is no number", "<characteristic_level><characteristic><characteristic_no>A1</characteristic_no></characteristic></characteristic_level>",
         13, 0, "sollwert", ""},
        {"a number beyond 16 bits", "<characteristic_level><characteristic><characteristic_no>40000</characteristic_no></characteristic></characteristic_level>",
         6, 0, nullptr, nullptr},
        {"a position without x",
         "<characteristic_level><characteristic><drawing_position><y_pos>2</y_pos><z_pos/><viewobject_id>9</viewobject_id></drawing_position>"
         "</characteristic></characteristic_level>",
         91, 0, nullptr, nullptr},
        {"a position without y",
         "<characteristic_level><characteristic><drawing_position><x_pos>2</x_pos><z_pos/><viewobject_id>9</viewobject_id></drawing_position>"
         "</characteristic></characteristic_level>",
         91, 0, nullptr, nullptr},
        {"a position without z",
         "<characteristic_level><characteristic><drawing_position><x_pos>2</x_pos><y_pos>2</y_pos><viewobject_id>9</viewobject_id></drawing_position>"
         "</characteristic></characteristic_level>",
         91, 0, nullptr, nullptr},
        {"a position whose x has a prefix",
         "<characteristic_level><characteristic><drawing_position><q:x_pos xmlns:q='urn:q'>2</q:x_pos><y_pos>2</y_pos><z_pos/>"
         "<viewobject_id>9</viewobject_id></drawing_position></characteristic></characteristic_level>",
         91, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reader = clsCADXML::staticClassInfo().create();
        const QString xml = QStringLiteral("<plan><test_plan_head><drawing_file>Teil.DXF</drawing_file></test_plan_head>%1</plan>").arg(QString::fromUtf8(c.levels));
        EXPECT_EQ(import(xml, 1), c.error) << qPrintable(m_description);
        // In the failing cases the characteristic had already been started; a count of 0 shows
        // that it was not committed.
        EXPECT_EQ(count(), c.count);
        // The "A1" case checks a getter although no record was counted: index 0 is then the open
        // record, which must read empty.
        if (c.member) {
            EXPECT_EQ(text(c.member, 0), QString::fromUtf8(c.expected));
        }
    }
}

// These plans fail before anything is stored, so besides the error each case checks that the list
// stays empty and the earlier path is kept.
TEST_F(CadXmlReader, PlansThatCannotBeReadFail)
{
    // A valid level goes into the sources that lack a usable head, so that the head alone is what
    // makes them fail.
    const QString level = QStringLiteral("<characteristic_level><characteristic/></characteristic_level>");
    struct Case {
        const char* name;
        QString source;
        int mode;
    };
    // The text that is not well-formed lacks only its closing tag and holds a complete
    // characteristic; the count of 0 expected for it means that no record may be taken from a text
    // that breaks off later. The plan given with mode 2 is readable, so only the mode can fail it.
    const Case cases[] = {
        {"no head", "<plan>" + level + "</plan>", 1},
        {"a head without a drawing", "<plan><test_plan_head/>" + level + "</plan>", 1},
        {"a head deeper down", "<plan><x><test_plan_head><drawing_file>a</drawing_file></test_plan_head></x>" + level + "</plan>", 1},
        {"a prefixed head", "<plan xmlns:q='urn:q'><q:test_plan_head><drawing_file>a</drawing_file></q:test_plan_head>" + level + "</plan>", 1},
        {"text that is not well-formed", "<plan><test_plan_head><drawing_file>a</drawing_file></test_plan_head>" + level, 1},
        {"empty text", "", 1},
        {"a file that does not exist", tmp.filePath(QStringLiteral("fehlt.xml")), 0},
        {"a mode that is neither file nor text", "<plan><test_plan_head><drawing_file>a</drawing_file></test_plan_head>" + level + "</plan>", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reader = clsCADXML::staticClassInfo().create();
        reader->invoke(u"CAD_FilePath", MemberKind::PropertyLet, {Variant(QStringLiteral("kept.dxf"))});
        EXPECT_EQ(import(c.source, c.mode), 91);
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(filePath(), u"kept.dxf");
    }
    // The first drawing_file below any head counts.
    reader = clsCADXML::staticClassInfo().create();
    // The first head holds no drawing_file, so the search goes on to the second, where "B.dxf"
    // wins over "c".
    ASSERT_EQ(import("<plan><test_plan_head/><test_plan_head><drawing_file>B.dxf</drawing_file><drawing_file>c</drawing_file></test_plan_head>" + level +
                         "</plan>",
                     1),
              0);
    EXPECT_EQ(text("Zeichnung", 0), u"b.dxf");
}

TEST_F(CadXmlReader, PositionWithoutViewObjectKeepsTheRecordsBeforeIt)
{
    EXPECT_EQ(import(copied("plan_no_viewobject.xml"), 0), 91);
    // Error 91 covers many causes; the description must name the missing element so that this one
    // can be told apart.
    EXPECT_TRUE(m_description.contains(u"viewobject_id")) << qPrintable(m_description);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(text("sollwert", 0), u"10");
    EXPECT_EQ(text("EntityNumber", 0), u"11");
    // The characteristic being filled is not counted, and leaves nothing behind.
    EXPECT_TRUE(text("sollwert", 1).isEmpty());
    // Index 1 is the open record here. A value left in it by the aborted characteristic would show
    // up now and could leak into the next record filled.
    EXPECT_TRUE(text("XKoordinate", 1).isEmpty());
    // The drawing path was worked out before the characteristics.
    EXPECT_EQ(filePath(), tmp.filePath(QStringLiteral("teil.dxf")));
}

TEST_F(CadXmlReader, ExternalEntitiesAreNeverRead)
{
    // The text file is placed beside the plan on purpose: were it absent, a reader that does
    // follow external entities would find nothing to load and the checks below would prove
    // nothing.
    copied("secret.txt");
    const int error = import(copied("plan_external_entity.xml"), 0);
    ASSERT_EQ(error, 0) << qPrintable(m_description);
    ASSERT_EQ(count(), 1);
    const char* members[] = {"merkbez", "sollwert", "Zeichnung"};
    for (const char* m : members) {
        SCOPED_TRACE(m);
        EXPECT_FALSE(text(m, 0).contains(u"SECRET"));
    }
    EXPECT_EQ(text("sollwert", 0), u"10");
    EXPECT_EQ(text("Zeichnung", 0), u"teil.dxf");
    // The search ignores case because a drawing path for which no file exists comes back in lower
    // case.
    EXPECT_FALSE(filePath().contains(u"SECRET", Qt::CaseInsensitive));
}

TEST_F(CadXmlReader, EntitiesThatMultiplyStaySmall)
{
    QString xml = QStringLiteral("<?xml version='1.0'?><!DOCTYPE plan [<!ENTITY a0 'lol'>");
    // Each entity is ten references to the one before: i = 1 gives a1 as ten times "&a0;".
    // Starting from the three letters of a0, a9 would expand to 3 x 10^9 characters.
    for (int i = 1; i <= 9; ++i)
        xml += QStringLiteral("<!ENTITY a%1 '&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;'>").arg(i).arg(i - 1);
    xml += QStringLiteral("]><plan><test_plan_head><drawing_file>t</drawing_file></test_plan_head><characteristic_level><characteristic>"
                          "<nominal_dimension>&a9;</nominal_dimension></characteristic></characteristic_level></plan>");
    const int error = import(xml, 1);
    // Refused as not well-formed, or read with a bounded text.
    if (error == 0)
        EXPECT_LT(text("sollwert", 0).size(), 100000);
    else
        EXPECT_EQ(error, 91);
}

// Covers two separate limits: the size of a file, which must not matter, and the 16-bit count of
// the list, which must stop the import with an overflow.
TEST_F(CadXmlReader, PlansOfAnySizeAreReadUpToTheCountOfAList)
{
    const QByteArray head = "<plan><test_plan_head><drawing_file>t</drawing_file></test_plan_head><characteristic_level><characteristic>"
                            "<nominal_dimension>12</nominal_dimension><drawing_position>";
    const QByteArray position = "<x_pos>1</x_pos><y_pos>2</y_pos><z_pos/><viewobject_id>7</viewobject_id>";
    const QByteArray tail = "</drawing_position></characteristic></characteristic_level></plan>";

    // A file of 17 MB, most of it blanks between the elements.
    const QString big = tmp.filePath(QStringLiteral("big.xml"));
    {
        // The enclosing braces end the life of f before the import, which flushes and closes the
        // file; otherwise the reader could see only part of it.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head + position);
        // The blanks fall inside drawing_position, after its last child, so the reader has to pass
        // over one text of 17,825,792 characters between two tags.
        f.write(QByteArray(17 * 1024 * 1024, ' '));
        f.write(tail);
    }
    EXPECT_EQ(import(big, 0), 0) << qPrintable(m_description);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(text("sollwert", 0), u"12");

    // A list counts 32767 records: the next characteristic overflows it,
    // and those read before it stay.
    reader->invoke(u"Clear", MemberKind::Method);
    QString many = QStringLiteral("<plan><test_plan_head><drawing_file>t</drawing_file></test_plan_head><characteristic_level>");
    // One more than the list can count: the first 32767 fill the indexes 0 to 32766, and the last
    // one overflows.
    for (int i = 0; i < 32768; ++i)
        many += QStringLiteral("<characteristic/>");
    many += QStringLiteral("</characteristic_level></plan>");
    EXPECT_EQ(import(many, 1), 6);
    EXPECT_EQ(count(), 32767);
    // The list is full at this point; without emptying it the next import would overflow on its
    // first characteristic.
    reader->invoke(u"Clear", MemberKind::Method);
    // Only the last characteristic is directly followed by the closing tag of the level, so the
    // replacement removes exactly one and leaves 32767. A list filled to its limit must still
    // import without an error.
    EXPECT_EQ(import(many.replace(QStringLiteral("<characteristic/></characteristic_level>"), QStringLiteral("</characteristic_level>")), 1), 0);
    EXPECT_EQ(count(), 32767);
}

}  // namespace
}  // namespace zarp::cadimport
