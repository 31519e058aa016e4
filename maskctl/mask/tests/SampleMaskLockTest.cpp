/*
 * Reads the German and English sample masks and checks how their fields are tied to two lockable
 * areas. readSampleMask collects field definitions and areas, lockArea sets Block on the matching
 * fields, and writableFields lists the input fields still open. The tests work on these plain
 * structures without a mask control, so they check the data of the mask files together with the
 * locking rule as written here.
 */
#include "maskctl/mask/EinPosi.h"

#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <vector>

using namespace zarp;
using namespace zarp::mask;

namespace {

// The masks of the bundled sample installation, read as the report type
// hands them to the mask: comment lines skipped, header definitions up to
// the first grid section, lock areas from their BER= lines.
struct SampleMask {
    struct Area {
        QString key;      // the number of the BER= line: the key of the menu entry BLOCK_<key>
        QString name;
        QStringList felder;  // its mandatory fields, group members included
    };
    std::vector<EinPosi> defs;
    std::vector<Area> areas;
};

QString sampleFile(const char* name)
{
    return QDir::cleanPath(QStringLiteral(MASKCTL_TESTDATA "/../../../../resources/install/daten/") + QString::fromLatin1(name));
}

SampleMask readSampleMask(const char* name)
{
    // An unreadable file is reported and yields an empty mask. EXPECT is used because the ASSERT
    // macros of gtest need a function that returns void.
    SampleMask m;
    const auto lines = platform::TextFile::readLines(sampleFile(name));
    EXPECT_TRUE(lines.has_value()) << name;
    if (!lines)
        return m;
    bool header = false;
    for (const QString& line : *lines) {
        if (line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"<KOPF>")) {
            header = true;
        } else if (line.startsWith(u"<SCROLL>")) {
            // From here on POSI= lines belong to grids and are passed over; BER= lines are taken
            // wherever they stand.
            header = false;
        } else if (header && line.startsWith(u"POSI=")) {
            m.defs.push_back(parseMaskLine(line.mid(5)).posi);
        } else if (line.startsWith(u"BER=")) {
            // A line "BER=1^Name^a$b:c" gives key "1", name "Name" and the fields a, b and c,
            // since both $ and : separate fields. value() reads a missing part as empty text.
            const QStringList t = line.mid(4).split(u'^');
            m.areas.push_back({t.value(0), t.value(1), t.value(2).split(QRegularExpression(QStringLiteral("[$:]")))});
        }
    }
    return m;
}

bool locksWithItsArea(const EinPosi& p) { return IstEingabeFeld(p.HxMode) || p.HxMode == HxModes::Grid; }

// Locking an area blocks every input field and grid whose area is the key
// of the area's menu entry; a blocked or read-only field takes no input.
void lockArea(SampleMask& m, const QString& key)
{
    // Block is set here and not cleared, so a second call adds its area to those already locked.
    for (EinPosi& p : m.defs)
        if (locksWithItsArea(p) && p.BlockBereich == key)
            p.Block = true;
}

QSet<QString> writableFields(const SampleMask& m)
{
    QSet<QString> out;
    for (const EinPosi& p : m.defs)
        if (IstEingabeFeld(p.HxMode) && !p.ReadOnly && !p.Block)
            out.insert(p.sym);
    return out;
}

const char* const kSampleMasks[] = {"vda25.msk", "vda25eng.msk"};

}  // namespace

TEST(SampleMaskLock, EveryFieldNamesAnAreaByItsNumber)
{
    for (const char* file : kSampleMasks) {
        SCOPED_TRACE(file);
        const SampleMask m = readSampleMask(file);
        ASSERT_EQ(m.areas.size(), 2u);
        EXPECT_EQ(m.areas[0].key, QStringLiteral("1"));
        EXPECT_EQ(m.areas[1].key, QStringLiteral("2"));
        QSet<QString> keys;
        for (const auto& a : m.areas)
            keys.insert(a.key);
        int inAreas = 0;
        for (const EinPosi& p : m.defs) {
            if (!locksWithItsArea(p) || p.BlockBereich.isEmpty())
                continue;
            ++inAreas;
            EXPECT_TRUE(keys.contains(p.BlockBereich)) << qPrintable(p.sym) << " names area '" << qPrintable(p.BlockBereich) << "'";
        }
        // Without this count the test would also pass on a mask in which no field names an area.
        EXPECT_GT(inAreas, 0);
    }
}

TEST(SampleMaskLock, LockingAnAreaMakesExactlyItsFieldsReadOnly)
{
    for (const char* file : kSampleMasks) {
        SCOPED_TRACE(file);
        const SampleMask open = readSampleMask(file);
        ASSERT_EQ(open.areas.size(), 2u);
        const QSet<QString> all = writableFields(open);
        const auto& supplier = open.areas[0];
        const auto& customer = open.areas[1];
        // Checked first because the tests below look for the absence of a field: a misspelt name
        // would be absent anyway and pass.
        for (const QString& f : supplier.felder + customer.felder)
            ASSERT_TRUE(all.contains(f)) << qPrintable(f) << " is not a writable field of the open mask";

        // The lock is set on a copy; supplier and customer keep referring to the areas of the
        // untouched mask.
        SampleMask m = open;
        lockArea(m, supplier.key);
        const QSet<QString> afterSupplier = writableFields(m);
        for (const QString& f : supplier.felder)
            EXPECT_FALSE(afterSupplier.contains(f)) << qPrintable(f) << " stays writable with area 1 locked";
        for (const QString& f : customer.felder)
            EXPECT_TRUE(afterSupplier.contains(f)) << qPrintable(f) << " of area 2 was locked with area 1";
        // The cover page belongs to the supplier as a whole.
        for (const EinPosi& p : m.defs) {
            // Looks at Block itself and not at writableFields, so read-only input fields of page 1
            // have to be locked too.
            if (IstEingabeFeld(p.HxMode) && p.Seite == 1) {
                EXPECT_TRUE(p.Block) << qPrintable(p.sym);
            }
        }

        lockArea(m, customer.key);
        const QSet<QString> afterBoth = writableFields(m);
        for (const QString& f : customer.felder)
            EXPECT_FALSE(afterBoth.contains(f)) << qPrintable(f) << " stays writable with area 2 locked";
        // Nothing may be left over: a writable field that names neither area would still be in the
        // set and be listed in the message.
        EXPECT_TRUE(afterBoth.isEmpty()) << qPrintable(QStringList(afterBoth.values()).join(u','));
    }
}

TEST(SampleMaskLock, GermanAndEnglishMasksShareTheirAreas)
{
    const SampleMask de = readSampleMask("vda25.msk");
    const SampleMask en = readSampleMask("vda25eng.msk");
    // Fields are paired by position, so their order has to agree as well. The sizes are asserted
    // first because the loop indexes both lists.
    ASSERT_EQ(de.defs.size(), en.defs.size());
    for (size_t i = 0; i < de.defs.size(); ++i) {
        SCOPED_TRACE(qPrintable(de.defs[i].sym));
        EXPECT_EQ(de.defs[i].sym, en.defs[i].sym);
        EXPECT_EQ(de.defs[i].BlockBereich, en.defs[i].BlockBereich);
    }
    ASSERT_EQ(de.areas.size(), en.areas.size());
    // Only the field lists are compared; the names of the areas may differ between the languages.
    for (size_t i = 0; i < de.areas.size(); ++i)
        EXPECT_EQ(de.areas[i].felder, en.areas[i].felder);
}
