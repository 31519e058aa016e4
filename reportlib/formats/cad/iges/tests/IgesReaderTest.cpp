/*
 * Runs the IGES reader over fixture drawings and over files written on the spot, and checks
 * records, header items, directory lines and error numbers. Most calls go through invoke by member
 * name, so the member table is tested along with the parsing. The worked example with its three
 * notes is the common base for the tests on line ends, repeated import, clearing and stamping.
 * Expected values are listed in the order of the notes in a fixture, so both have to change
 * together. The test that sets the log folder resets the shared library state at its end.
 */
#include "reportlib/formats/cad/iges/clsIGES.h"

#include "platform/com/ComError.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Variant.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include "reportlib/formats/cad/tests/CadFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace zarp::cadimport {
namespace {

using com::MemberKind;
using vb::Variant;


/// A reader as the drawing window and the imports hold it: reached by
/// member name only.
struct Reader {
    // Shared ownership ends with the Reader, so the destructor of clsIGES runs at the end of the
    // enclosing scope. The test on temporary files depends on this.
    std::shared_ptr<clsIGES> obj;

    explicit Reader(IgesImportOptions options = {}) : obj(std::make_shared<clsIGES>(zarp::platform::Prompter::installed(), options)) {}

    Variant get(const char* member, com::Args args = {}) const { return obj->invoke(QString::fromLatin1(member), MemberKind::PropertyGet, args); }
    // The index goes in as a 16-bit number, so items up to 32767 can be asked for.
    QString text(const char* member, int item) const { return get(member, {Variant(int16_t(item))}).toString(); }
    int count() const { return get("Count").toLong(); }
    bool import(const QString& path) const { return obj->invoke(u"IGES_Import", MemberKind::Method, {Variant(path)}).toBool(); }
    // ASSERT_TRUE returns from this helper only. After a failed import the calling test runs on
    // and reports further mismatches.
    void importFixture(const char* name) const { ASSERT_TRUE(import(test::fixture("iges", name))); }
};

/// The runtime error number a call fails with through the component
/// layer (0 when it does not fail), and its description.
int failure(const std::function<void()>& f, QString* description = nullptr)
{
    // The low 16 bits of the error code hold the runtime error number, for example 13 for a type
    // mismatch. Another kind of exception is not caught and fails the test.
    try {
        f();
    } catch (const com::ComError& e) {
        if (description)
            *description = e.description();
        return int(uint32_t(e.code()) & 0xFFFF);
    }
    return 0;
}

/// Every field of every record, for comparing two imports.
QStringList dump(const Reader& r)
{
    // Directory lines are not among these fields, so a test that cares about them compares
    // Zeilenarray separately.
    static const char* const fields[] = {"boxwidth", "boxheight", "Fontcode", "Fontgroesse", "XKoordinate", "YKoordinate", "ZKoordinate",
                                         "Rotation", "Istwert", "sollwert", "ot", "ut", "EntityNumber", "CharacteristicNumber", "Einheit"};
    QStringList out;
    // Stops at Count, which leaves out the open slot behind the last record.
    for (int i = 0; i < r.count(); ++i) {
        QStringList line;
        for (const char* f : fields)
            line << r.text(f, i);
        out << line.join(u'|');
    }
    return out;
}

TEST(IgesReader, WorkedExampleThroughTheComponentLayer)
{
    Reader r;
    r.importFixture("worked_example_crlf.igs");
    EXPECT_EQ(r.get("KoordinatenSystemTyp").toString(), u"IGES");
    EXPECT_EQ(r.get("GesamtEinheit").toString(), u"mm");
    EXPECT_EQ(r.get("IgesVersion").toString(), u"11");
    // A wrong count ends the test here, before the table below asks for items that may not exist.
    ASSERT_EQ(r.count(), 3);

    struct Row {
        const char* field;
        int item;
        const char* expected;
    };
    // Item is the zero-based index, so item 0 has CharacteristicNumber 1. Item 3 equals Count and
    // is the open slot, which can be read though it is not counted.
    const Row rows[] = {
        // Three strings in file order: 25.4 at 100, +0.1 and -0.2 at 110.
        {"sollwert", 0, "25.4"}, {"ot", 0, "0.1"}, {"ut", 0, "-0.2"}, {"Einheit", 0, "mm"},
        {"XKoordinate", 0, "100"}, {"YKoordinate", 0, "50"}, {"ZKoordinate", 0, "0."},
        {"CharacteristicNumber", 0, "1"}, {"EntityNumber", 0, "5"}, {"Fontcode", 0, "1"},
        {"Fontgroesse", 0, "4H"}, {"boxwidth", 0, "8.8.8."}, {"boxheight", 0, "3.5"}, {"Rotation", 0, "0"},
        {"Istwert", 0, ""},
        // "x 1.25" at 50, then "M8" further left at 40: sorted from the left.
        {"sollwert", 1, "M8 x 1.25"}, {"XKoordinate", 1, "40"}, {"ot", 1, ""}, {"CharacteristicNumber", 1, "2"},
        {"EntityNumber", 1, "9"},
        // Vertical strings (rotation 1.5708): the lower one anchors, sorted from the bottom.
        {"sollwert", 2, "H7 12"}, {"YKoordinate", 2, "55"}, {"XKoordinate", 2, "20"}, {"Rotation", 2, "1.5708"},
        {"EntityNumber", 2, "13"}, {"CharacteristicNumber", 2, "3"},
        // The open slot reads empty.
        {"sollwert", 3, ""}, {"EntityNumber", 3, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " " + std::to_string(row.item));
        EXPECT_EQ(r.text(row.field, row.item), QString::fromUtf8(row.expected));
    }

    // Both directory lines of each note, and one spare item.
    const Variant lines = r.get("Zeilenarray");
    ASSERT_TRUE(lines.isArray());
    // Three notes with two lines each and the spare item make 7. The "5" closing the first line is
    // the EntityNumber expected for item 0 above, the link that Stempeln follows.
    ASSERT_EQ(lines.array().size(), 7);
    EXPECT_TRUE(lines.array()[0].toString().startsWith(u"     212       3"));
    EXPECT_TRUE(lines.array()[0].toString().endsWith(u"D      5"));
    EXPECT_TRUE(lines.array()[6].toString().isEmpty());
}

TEST(IgesReader, SameRecordsWhateverTheLineEnds)
{
    Reader crlf;
    crlf.importFixture("worked_example_crlf.igs");
    const QStringList expected = dump(crlf);
    // Makes sure there is something to compare; two empty dumps would be equal as well.
    ASSERT_EQ(expected.size(), 3);
    for (const char* name : {"worked_example_lf.igs", "worked_example_noeol.igs"}) {
        SCOPED_TRACE(name);
        Reader r;
        r.importFixture(name);
        EXPECT_EQ(dump(r), expected);
        // The stored directory lines must agree too: the reader shifts line ends out of a record
        // before keeping it, so none may show up in them.
        EXPECT_EQ(r.get("Zeilenarray").array().values(), crlf.get("Zeilenarray").array().values());
    }
}

TEST(IgesReader, MeaningOfTheNoteTexts)
{
    Reader r;
    r.importFixture("texts.igs");
    struct Case {
        const char* name;
        const char* sollwert;
        const char* ot;
        const char* ut;
        const char* einheit;
    };
    // The row number is the item number in texts.igs. The tolerance rows cover the branches of
    // fillNote: "+" loses its sign, "-" keeps it, and a symmetric value is written twice, the
    // second time with "-". Where only a tolerance is present, the nominal value stays empty.
    const Case cases[] = {
        {"0 is a lower tolerance", "", "", "0", "mm"},
        {"+0.1 is the upper tolerance", "", "0.1", "", "mm"},
        {"-0.2 is the lower tolerance", "", "", "-0.2", "mm"},
        {"45$ in font 1002 is degrees", "45", "", "", "°"},
        {"a further string in font 1 decides the unit", "45 H7", "", "", "mm"},
        {"a lone # in font 1002", "20", "0.1", "-0.1", "mm"},
        {"#0.05 in font 1002", "", "0.05", "-0.05", "mm"},
        {"grave accent in font 1003", "", "0.05", "-0.05", "mm"},
        {"#5 and an apostrophe", "", "5", "-5", "mm"},
        {"Hollerith text with a comma", "25,4", "", "", "mm"},
        {"^ in a text comes back as a comma", "1,5", "", "", "mm"},
        {"box and font fields", "10", "0.2", "", "mm"},
    };
    // Compared before the loop, so that a missing or extra note does not shift the rows and show
    // up as many unrelated mismatches.
    ASSERT_EQ(r.count(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.text("sollwert", i), QString::fromUtf8(c.sollwert));
        EXPECT_EQ(r.text("ot", i), QString::fromUtf8(c.ot));
        EXPECT_EQ(r.text("ut", i), QString::fromUtf8(c.ut));
        EXPECT_EQ(r.text("Einheit", i), QString::fromUtf8(c.einheit));
        EXPECT_EQ(r.get("CharacteristicNumber", {Variant(int32_t(i))}).toLong(), i + 1);
    }
    // Two strings: widths joined, the rest from the last string; it lies
    // left of the first, so it anchors.
    EXPECT_EQ(r.text("boxwidth", 11), u"12.53.");
    EXPECT_EQ(r.text("boxheight", 11), u"2.125");
    EXPECT_EQ(r.text("Fontcode", 11), u"1001");
    EXPECT_EQ(r.text("Fontgroesse", 11), u"4H");
    EXPECT_EQ(r.text("ZKoordinate", 11), u"1.5");
    // The index is a double here and a 32-bit number in the loop above, so several number types
    // are covered as index. Rotation 2.5 lies outside the range from 0 to 2, so the strings count
    // as horizontal and X is the coordinate that moves to 90.
    EXPECT_EQ(r.get("Rotation", {Variant(11.0)}).toDouble(), 2.5);
    EXPECT_EQ(r.text("XKoordinate", 11), u"90");
}

TEST(IgesReader, NotesAreTakenBehindATrigger)
{
    struct Case {
        const char* name;
        bool alleTexte;
        QStringList values;
    };
    // Taking note 2 clears the flag, which leaves note 3 untaken. The record beginning with "110,"
    // arms again because the reader looks at the start of a record and not at the entity it
    // belongs to. With all texts on, the flag is set at every record the main loop reads.
    const Case cases[] = {
        // Note 1 comes before any trigger, note 3 right after note 2; note 4
        // follows a continuation record that begins with "110,".
        {"behind triggers only", false, {QStringLiteral("2"), QStringLiteral("4")}},
        {"all texts", true, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r(IgesImportOptions{c.alleTexte});
        r.importFixture("arming.igs");
        QStringList values;
        for (int i = 0; i < r.count(); ++i)
            values << r.text("sollwert", i);
        // Comparing the whole list checks number and order of the notes at once.
        EXPECT_EQ(values, c.values);
    }
}

TEST(IgesReader, CoordinatesReadTheWholeReal)
{
    Reader r;
    r.importFixture("coordinates.igs");
    // 123.456 keeps all its digits and 1.5E+01 reads like 1.5D1.
    const char* const expected[] = {"123.456", "15", "0.15", "15", "25", "-12.75", "0.0625"};
    ASSERT_EQ(r.count(), int(std::size(expected)));
    for (int i = 0; i < r.count(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(r.text("XKoordinate", i), QString::fromLatin1(expected[i]));
    }
}

TEST(IgesReader, FailuresEndTheImportAndKeepTheRecordsBefore)
{
    struct Case {
        const char* name;
        QString path;
        int error;
        int recordsKept;
        const char* message;  ///< part of the description
    };
    // Error 13 comes from a coordinate that is no number, 62 from text that ends too early and 53
    // from a file that is not there. The two cases with error 62 keep 3 records, because a note is
    // committed before the next one is read.
    const Case cases[] = {
        {"empty coordinate", test::fixture("iges", "coordinate_empty.igs"), 13, 0, "Type mismatch"},
        {"D without exponent", test::fixture("iges", "coordinate_d_without_exponent.igs"), 13, 0, "Type mismatch"},
        {"truncated inside a record", test::fixture("iges", "truncated.igs"), 62, 3, "Input past end of file"},
        {"line end after the last record, no terminate record", test::fixture("iges", "no_terminate.igs"), 62, 3, "Input past end of file"},
        {"missing file", test::fixture("iges", "missing.igs"), 53, 0, "File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, since records of an earlier import would stay and change the
        // count.
        Reader r;
        QString description;
        EXPECT_EQ(failure([&] { r.import(c.path); }, &description), c.error);
        EXPECT_TRUE(description.contains(QString::fromLatin1(c.message))) << description.toStdString();
        EXPECT_EQ(r.count(), c.recordsKept);
        // The note that failed leaves nothing in the open slot.
        EXPECT_TRUE(r.text("EntityNumber", c.recordsKept).isEmpty());
    }
}

// Size is no reason to refuse a drawing: a file beyond 64 MB, a long global
// section and a note whose parameters run over many records are read like
// any other; a note that never ends fails as a truncated file.
TEST(IgesReader, LargeInputIsReadLikeAnyOther)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile worked(test::fixture("iges", "worked_example_lf.igs"));
    ASSERT_TRUE(worked.open(QIODevice::ReadOnly));
    const QByteArray example = worked.readAll();
    const QByteArrayList lines = example.split('\n');
    Reader small;
    small.importFixture("worked_example_lf.igs");
    ASSERT_GT(small.count(), 0);

    // The worked example behind start records that take it beyond 64 MB.
    const QString big = dir.filePath(QStringLiteral("big.igs"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 72 blanks, the letter S and seven columns of number make 80 characters before the line
        // end. The number may repeat because the reader does not look at it.
        const QByteArray start = QByteArray(72, ' ') + "S      1\n";
        // A block has 1024 lines of 81 bytes, 82944 bytes in all, so the loop passes 64 MB after
        // some hundred writes.
        const QByteArray block = start.repeated(1024);
        while (f.size() <= 64LL * 1024 * 1024)
            f.write(block);
        f.write(example);
    }
    const QByteArray terminate = QByteArray(72, ' ') + "T      1\n";
    // A global section of some megabytes.
    const QString longGlobal = dir.filePath(QStringLiteral("global.igs"));
    {
        QFile f(longGlobal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines[0] + '\n');
        // 40000 records with 72 characters each give 2,880,000 characters of global text. Without
        // notes, the expected outcome is zero records and no failure.
        for (int i = 1; i <= 40000; ++i)
            f.write(QByteArray(72, 'X') + 'G' + QByteArray::number(i).rightJustified(7, ' ') + '\n');
        f.write(terminate);
    }
    // A note whose parameters run over many records, with and without an end.
    const auto longNote = [&](const QString& path, bool ends) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Entity 216 arms the note behind it. Data fills 64 columns, then come an eight-column
        // pointer, the section letter and a seven-column number, so the records keep the 80
        // columns the reader counts on.
        f.write(QByteArray("216,1,0,0,0,0;").leftJustified(64, ' ') + "       1P      1\n");
        f.write(QByteArray("212,1,4,").leftJustified(64, ' ') + "       3P      2\n");
        const int records = 20000;
        // 21 times "1.," is 63 characters and one more comma makes 64. The blanks in front of the
        // pointer are what cutTail needs to find the end of the data.
        for (int i = 0; i < records; ++i)
            f.write(QByteArray("1.,").repeated(21) + ',' + "       3P" + QByteArray::number(i + 3).rightJustified(7, ' ') + '\n');
        // Only this record brings the ";". Without it the reader looks for more records until the
        // text runs out, which is error 62.
        if (ends)
            f.write(QByteArray("1.;").leftJustified(64, ' ') + "       3P" + QByteArray::number(records + 3).rightJustified(7, ' ') + '\n' +
                    terminate);
    };
    const QString endedNote = dir.filePath(QStringLiteral("note.igs")), openNote = dir.filePath(QStringLiteral("open.igs"));
    longNote(endedNote, true);
    longNote(openNote, false);

    struct Case {
        const char* name;
        QString path;
        int error;
        int count;
    };
    // The note over many records counts as one record though it holds no text: its count is 4 and
    // "4H" occurs nowhere, so no string is read. For the same reason it needs no header for the
    // unit.
    const Case cases[] = {
        {"file beyond 64 MB", big, 0, small.count()},
        {"global section", longGlobal, 0, 0},
        {"note over many records", endedNote, 0, 1},
        {"note without an end", openNote, 62, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r;
        // The expected error 0 means that the import did not throw.
        EXPECT_EQ(failure([&] { r.import(c.path); }), c.error);
        EXPECT_EQ(r.count(), c.count);
        if (c.path == big) {
            EXPECT_EQ(r.text("sollwert", 0), small.text("sollwert", 0));
        }
    }
}

TEST(IgesReader, MoreNotesThanCountHoldsFail)
{
    // Every note taken, each on one parameter record: the 32768th note
    // overflows the 16-bit numbers and ends the import.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile worked(test::fixture("iges", "worked_example_lf.igs"));
    ASSERT_TRUE(worked.open(QIODevice::ReadOnly));
    QByteArray text;
    // Parameter and terminate records are left out. The directory records have to stay, since they
    // set the header from which every note below takes its unit.
    for (const QByteArray& line : worked.readAll().split('\n'))
        if (line.size() == 80 && (line[72] == 'S' || line[72] == 'G' || line[72] == 'D'))
            text += line + '\n';
    // 64 columns of data and nine for pointer and letter make 73; the seven-column number
    // completes the 80. The note has one string, "1H5", with nominal value 5.
    const QByteArray note = QByteArray("212,1,1,8.,3.5,1,0.,0.,0,0,1.,2.,0.,1H5;").leftJustified(64, ' ') + "       5P";
    for (int i = 1; i <= 32768; ++i)
        text += note + QByteArray::number(i).rightJustified(7, ' ') + '\n';
    const QString path = dir.filePath(QStringLiteral("many.igs"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // Closing writes out what is still buffered; otherwise the reader could find a shortened file.
    f.close();

    // With all texts on, the notes are taken without a trigger in front.
    Reader r(IgesImportOptions{true});
    EXPECT_EQ(failure([&] { r.import(path); }), 6);
    // The last note has index 32767 and would get number 32768, above the 16-bit limit, so error 6
    // comes before its commit. Item 32767 is then the open slot, which the reader has emptied
    // again.
    EXPECT_EQ(r.count(), 32767);
    EXPECT_EQ(r.get("CharacteristicNumber", {Variant(int32_t(32766))}).toLong(), 32767);
    EXPECT_TRUE(r.text("sollwert", 32767).isEmpty());
}

TEST(IgesReader, TextWithSemicolonEndsTheNote)
{
    Reader r;
    r.importFixture("semicolon_text.igs");
    ASSERT_EQ(r.count(), 2);
    // The text is complete although it contains the record delimiter, because it is taken by its
    // character count from a first record that is kept whole.
    EXPECT_EQ(r.text("sollwert", 0), u"7;5");
    EXPECT_EQ(r.text("ot", 0), u"");
    EXPECT_EQ(r.text("XKoordinate", 0), u"100");
    EXPECT_EQ(r.text("sollwert", 1), u"9");
}

TEST(IgesReader, GlobalSection)
{
    struct Case {
        const char* file;
        const char* unit;
        const char* version;
    };
    // The unit is item 13 and the version item 22, so 22 parameters still give a unit but no
    // version, and 23 give both. Flag 4 is not among the units the reader knows and gives an empty
    // text.
    const Case cases[] = {
        {"global_delimiters.igs", "mm", "11"},
        {"global_default_delimiters.igs", "mm", "11"},
        // Commas inside the texts of author and organisation.
        {"global_autodesk.igs", "mm", "11"},
        {"global_units4.igs", "", "11"},
        {"global_units_blank.igs", "", "11"},
        {"global_units1_version9.igs", "INCH", "9"},
        {"global_22_params.igs", "mm", ""},
        {"global_23_params.igs", "mm", "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Reader r;
        r.importFixture(c.file);
        EXPECT_EQ(r.get("GesamtEinheit").toString(), QString::fromUtf8(c.unit));
        EXPECT_EQ(r.get("IgesVersion").toString(), QString::fromUtf8(c.version));
        // The same unit must reach the record, as fillNote asks GesamtEinheit for it.
        EXPECT_EQ(r.text("Einheit", 0), QString::fromUtf8(c.unit));
    }

    Reader declared;
    declared.importFixture("global_delimiters.igs");
    Reader defaults;
    defaults.importFixture("global_default_delimiters.igs");
    const auto items = [](const Reader& r) { return r.get("Headerarray").array().values(); };
    ASSERT_EQ(items(declared).size(), 26u);
    ASSERT_EQ(items(defaults).size(), 26u);
    // Texts stay in the form in which the file writes them, with count and "H". Delimiters left at
    // their default appear as empty items, so the comparison of the two headers starts at item 2.
    EXPECT_EQ(items(declared)[0].toString(), u"1H,");
    EXPECT_EQ(items(declared)[1].toString(), u"1H;");
    EXPECT_EQ(items(defaults)[1].toString(), u"");
    for (size_t i = 2; i < 26; ++i)
        EXPECT_EQ(items(declared)[i].toString(), items(defaults)[i].toString()) << i;
    EXPECT_EQ(items(declared)[13].toString(), u"2");
    EXPECT_EQ(items(declared)[25].toString(), u"4Hnone");  // the record delimiter is no part of it

    Reader autodesk;
    autodesk.importFixture("global_autodesk.igs");
    // The nine characters behind "9H" include a comma, which must not split the item. If it did,
    // the version would move away from item 22.
    EXPECT_EQ(items(autodesk)[20].toString(), u"9HDoe, John");
    EXPECT_EQ(items(autodesk)[21].toString(), u"19Hfrom Autodesk, Inc.");
    EXPECT_EQ(items(autodesk)[22].toString(), u"11");
}

TEST(IgesReader, SecondImportAppends)
{
    Reader r;
    r.importFixture("worked_example_lf.igs");
    r.importFixture("worked_example_lf.igs");
    ASSERT_EQ(r.count(), 6);
    // Numbers run from 1 to 6, since the second import continues behind the three records already
    // there.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r.get("CharacteristicNumber", {Variant(int16_t(i))}).toLong(), i + 1);
    // Item 4 is the second note of the second import and has the same entity number as item 1. Six
    // notes with two lines each and one spare item make 13.
    EXPECT_EQ(r.text("EntityNumber", 4), u"9");
    EXPECT_EQ(r.get("Zeilenarray").array().size(), 13);
}

TEST(IgesReader, NewReaderAndRecordAccess)
{
    Reader r;
    EXPECT_EQ(r.count(), 0);
    EXPECT_TRUE(r.get("Headerarray").isEmpty());
    // Even a new reader has the spare item that the first directory line of a note will fill.
    EXPECT_EQ(r.get("Zeilenarray").array().size(), 1);
    // Index 0 is the open slot while Count is 0. One further is error 9, as the first case below
    // shows.
    EXPECT_EQ(r.text("sollwert", 0), u"");
    struct Case {
        const char* name;
        std::function<void()> call;
        int error;
    };
    const Case cases[] = {
        {"index above Count", [&] { r.text("sollwert", 1); }, 9},
        {"negative index", [&] { r.text("ZKoordinate", -1); }, 9},
        {"index that is no number", [&] { r.get("ot", {Variant(QStringLiteral("a"))}); }, 13},
        {"GesamtEinheit before any directory record", [&] { r.get("GesamtEinheit"); }, 13},
        {"IgesVersion before any directory record", [&] { r.get("IgesVersion"); }, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(c.call), c.error);
    }
}

TEST(IgesReader, AddCADMerkmalAndClear)
{
    Reader r;
    r.importFixture("worked_example_lf.igs");
    // Parts are divided by "^": number first, nominal value third, coordinates eighth and ninth.
    // The closing "^" in the accepted lines adds an empty tenth part, without which nothing is
    // added.
    const auto add = [&](const char* line) {
        com::Args args{Variant(QString::fromUtf8(line))};
        r.obj->invoke(u"AddCADMerkmal", MemberKind::Method, args);
    };
    add("7^Bore^10^0.1^-0.1^mm^teil.igs^12.5^40");  // nine parts: nothing
    EXPECT_EQ(r.count(), 3);
    add("7^Bore^10^0.1^-0.1^mm^teil.igs^12.5^40^");
    ASSERT_EQ(r.count(), 4);
    // The number is taken from the line and not counted on, so the fourth record has number 7.
    EXPECT_EQ(r.get("CharacteristicNumber", {Variant(int16_t(3))}).toLong(), 7);
    EXPECT_EQ(r.text("XKoordinate", 3), u"12.5");
    EXPECT_EQ(r.text("YKoordinate", 3), u"40");
    EXPECT_EQ(r.text("sollwert", 3), u"10");

    // A number that cannot be read still adds the record, numbered 0: the
    // drawing window gives such a balloon its running number.
    add("A1^Bore^10^0.1^-0.1^mm^teil.igs^12.5^40^");
    ASSERT_EQ(r.count(), 5);
    EXPECT_EQ(r.get("CharacteristicNumber", {Variant(int16_t(4))}).toLong(), 0);

    r.obj->invoke(u"Clear", MemberKind::Method);
    EXPECT_EQ(r.count(), 0);
    // Clear empties the records only.
    EXPECT_EQ(r.get("GesamtEinheit").toString(), u"mm");
    EXPECT_EQ(r.get("Zeilenarray").array().size(), 7);
}

TEST(IgesReader, StempelnFindsTheDirectoryEntry)
{
    Reader r;
    r.importFixture("worked_example_lf.igs");
    // Characteristic 2 has entity number 9, and a stored directory line carries that number, hence
    // 1.
    EXPECT_EQ(r.obj->invoke(u"Stempeln", MemberKind::Method, {Variant(int16_t(2))}).toLong(), 1);
    r.obj->AddCADMerkmal(QStringLiteral("7^Bore^10^0.1^-0.1^mm^teil.igs^12.5^40^"));  // no entity
    // The added record has an empty entity number, which reads as 0 and fits none of the stored
    // lines.
    EXPECT_EQ(r.obj->invoke(u"Stempeln", MemberKind::Method, {Variant(int16_t(4))}).toLong(), 0);
    EXPECT_TRUE(r.obj->invoke(u"OpenTempFiles", MemberKind::Method).toBool());
    EXPECT_TRUE(r.obj->invoke(u"WriteEnd", MemberKind::Method).toBool());

    Reader noUnit;
    noUnit.importFixture("global_units4.igs");
    testing::TestPrompter prompter;
    // The answer has to be ready before Stempeln is called, because a drawing without a known unit
    // shows a message and then returns -1.
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("No unit of the IGES draft found"));
    EXPECT_EQ(noUnit.obj->invoke(u"Stempeln", MemberKind::Method, {Variant(int16_t(1))}).toLong(), -1);
}

TEST(IgesReader, ReleaseDeletesTheTemporaryFilesItOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path of a temporary directory has no slash at its end; it is added here because the
    // reader puts the file name directly behind the folder.
    foundation::lib<foundation::LibraryPaths>().LogPfad = dir.path() + u'/';
    const QString teil1 = dir.filePath(QStringLiteral("teil1.tmp"));
    const QString teil2 = dir.filePath(QStringLiteral("teil2.tmp"));
    const auto touch = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(touch(teil1) && touch(teil2));
    {
        Reader r;
        // Gives the reader its file numbers. At the closing brace it is released, and the checks
        // that follow see the result of its destructor.
        EXPECT_TRUE(r.obj->invoke(u"OpenTempFiles", MemberKind::Method).toBool());
    }
    EXPECT_FALSE(QFile::exists(teil1));
    EXPECT_FALSE(QFile::exists(teil2));

    // Without OpenTempFiles the reader holds no file numbers: it says so
    // and leaves the files.
    ASSERT_TRUE(touch(teil1));
    {
        // Declared before the reader and therefore destroyed after it, so the prompter is still
        // there when the destructor of the reader shows its message.
        testing::TestPrompter prompter;
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Bad file name or number"));
        Reader r;
    }
    EXPECT_TRUE(QFile::exists(teil1));
    // The log folder is shared by the whole library. Without the reset, later tests would work
    // with the path of a directory that has been deleted.
    foundation::resetLibraryState();
}

TEST(IgesReader, HeaderarrayAndZeilenarrayCanBeSet)
{
    Reader r;
    // Bounds 0 to 13 give 14 items, just enough for the units flag in item 13. Flag "10" means cm,
    // and the version, which needs 23 items, stays empty. No import is needed, because the set
    // header takes the place of one read from a file.
    vb::VariantArray header(0, 13);
    for (int i = 0; i < 14; ++i)
        header[i] = Variant(QString::number(i));
    header[13] = Variant(QStringLiteral("10"));
    r.obj->invoke(u"Headerarray", MemberKind::PropertyLet, {Variant(header)});
    EXPECT_EQ(r.get("GesamtEinheit").toString(), u"cm");
    EXPECT_EQ(r.get("IgesVersion").toString(), u"");
}

}  // namespace
}  // namespace zarp::cadimport
