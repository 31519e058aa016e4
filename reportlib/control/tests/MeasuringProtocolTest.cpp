/*
 * Drives a control's list of measuring protocol types through each way it is filled: from the
 * installation's definition file when the report type is set, line by line through a call by name,
 * and by direct calls to AddMessProtokoll. The tests then look at the resulting types, their count
 * and the mark that the list is complete. The last test leaves the control aside and creates two
 * protocol readers through the class factory. The fixture adds helpers to list the file patterns
 * and to write a definition file.
 */
#include "ControlTestEnv.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/ControlStart.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/model/MessProtokollDefinitionen.h"

#include <QDir>
#include <QFile>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;

namespace {

class MeasuringProtocols : public ControlTest {
protected:
    // Skips the entry at index 0, because the types count from 1: with one type defined, Anzahl()
    // is 1 and the type is Typ(1).
    static QStringList patterns(const ZarpMess& c)
    {
        QStringList out;
        for (const auto& t : c.messProtokolle().Typen().mid(1))
            out << t->m_sTyp;
        return out;
    }
    // Returns void because ASSERT_TRUE needs it. A failed open ends this helper but not the test
    // that called it. The file is closed when f goes out of scope, so the text is on disk before a
    // control looks for it.
    void writeText(const QString& file, const QByteArray& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

}  // namespace

TEST_F(MeasuringProtocols, TheSampleInstallationNamesEveryKindTheImportReads)
{
    auto c = makeControl();
    desktopStart(*c);
    ASSERT_TRUE(loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
    EXPECT_TRUE(c->messProtokolle().Komplett());
    // The comparison fixes the order as well as the content: the types stand as they were defined,
    // eleven measuring protocols first and eight other kinds after them.
    EXPECT_EQ(patterns(*c), (QStringList{QStringLiteral("*.clp"), QStringLiteral("*.sta"), QStringLiteral("*.dfq"), QStringLiteral("*.zei"),
                                         QStringLiteral("*.vid"), QStringLiteral("*.wrt"), QStringLiteral("*.wer"), QStringLiteral("*.3dz"),
                                         QStringLiteral("*.prn"), QStringLiteral("*.myc"), QStringLiteral("*.erg"),
                                         // the other kinds of the import into a part report
                                         QStringLiteral("*.dxf"), QStringLiteral("*.igs"), QStringLiteral("*.jpg"), QStringLiteral("*.tif"),
                                         QStringLiteral("*.pdf"), QStringLiteral("*.xml"), QStringLiteral("*.docx"), QStringLiteral("*.doc")}));
    // The CLP type maps the actual values.
    const auto clp = c->messProtokolle().Typ(c->messProtokolle().findeMuster(u"*.clp"));
    // Stops here on a null type, since the loop below dereferences it.
    ASSERT_TRUE(clp);
    bool actual = false;
    // UboundMessProtData serves as an exclusive limit here, so the entries run from 0 to one below
    // it.
    for (int16_t i = 0; i < clp->UboundMessProtData(); ++i)
        actual = actual || clp->GetMessProtData(i)->m_strDestinationCol == u"ist1";
    EXPECT_TRUE(actual);
    // Read to its end: a second report type does not read it again.
    c->setBerichtstyp(QStringLiteral("vda25"));
    // 11 + 8 = 19 types. NAME lines add types without looking for an equal one, so a second
    // reading would show up as a higher count.
    EXPECT_EQ(c->messProtokolle().Anzahl(), 19);
}

TEST_F(MeasuringProtocols, DefinitionsWithoutEndLineAreReadOnceAtTheSetUp)
{
    QDir().mkpath(path(QStringLiteral("install")));
    setEnv("ZARP_INSTALL_DIR", path(QStringLiteral("install")));
    // The comment line contains NAME= on purpose: a reader searching for the key anywhere in the
    // line would produce a second type. The CR of the line ends must not stay in the pattern,
    // which is compared as exactly *.a. There is no <ENDE>, so the list stays incomplete.
    writeText(path(QStringLiteral("install/messprotokol.txt")), "# comment NAME=not read\r\nNAME=A\r\nTYP=*.a\r\n");
    auto c = makeControl();
    TestPrompter prompter;  // no message: an installation without the type reads nothing else
    c->setBerichtstyp(QStringLiteral("vda25"));
    EXPECT_EQ(patterns(*c), QStringList{QStringLiteral("*.a")});
    c->setBerichtstyp(QStringLiteral("vda25"));
    // Still one entry. Since the list is not complete even at the end, completeness alone cannot
    // be what prevents the second reading.
    EXPECT_EQ(patterns(*c), QStringList{QStringLiteral("*.a")});
    EXPECT_FALSE(c->messProtokolle().Komplett());
}

// The definition lines a host hands by name reach the control's types (the
// format's tests read what the types make of a file).
TEST_F(MeasuringProtocols, DefinitionLinesHandedByNameBecomeTheControlsTypes)
{
    auto c = makeControl();
    // Seven lines yield a single type: NAME opens it, the following lines fill it, and <ENDE>
    // marks the whole list complete.
    for (const char* line : {"NAME=CLP", "TYP=*.clp", "MODE=6", "SEARCH=pos", "MAP=Istwert^ist1", "END", "<ENDE>"})
        c->invoke(u"AddMessProtokoll", com::MemberKind::Method, {vb::Variant(QString::fromLatin1(line))});
    ASSERT_EQ(c->messProtokolle().Anzahl(), 1);
    EXPECT_EQ(c->messProtokolle().Typ(1)->m_sName, QStringLiteral("CLP"));
    EXPECT_EQ(c->messProtokolle().Typ(1)->m_sWriteMode, QStringLiteral("6"));
    EXPECT_TRUE(c->messProtokolle().Komplett());
}

TEST_F(MeasuringProtocols, AFailingDefinitionLineIsReportedAndDropped)
{
    auto c = makeControl();
    // 32767 is the largest int16_t value. Equal names are not merged, so each line adds a type and
    // the list is exactly full afterwards.
    for (int i = 0; i < 32767; ++i)
        c->AddMessProtokoll(QStringLiteral("NAME=x"));
    // Created only after the list is full, so the one expected message belongs to the line that no
    // longer fits.
    TestPrompter prompter;
    prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("Error while reading measuring protocol data."));
    c->AddMessProtokoll(QStringLiteral("NAME=one too many"));
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(c->messProtokolle().Anzahl(), 32767);
    // The dropped line does not block the list: the end mark is still accepted.
    c->AddMessProtokoll(QStringLiteral("<ENDE>"));
    EXPECT_TRUE(c->messProtokolle().Komplett());
}

TEST_F(HxZarpLibrary, TheProtocolReadersAreCreatableByProgId)
{
    for (const char* progId : {"HxZarp.clsMessProtokollImpSTA", "HxZarp.clsMessProtokollImpDFQ"}) {
        SCOPED_TRACE(progId);
        auto reader = com::ClassFactory::instance().create(QString::fromLatin1(progId));
        ASSERT_TRUE(reader);
        // The class is requested without a version but reports its ProgID with the version suffix
        // .1.
        EXPECT_EQ(reader->classInfo().progId, QString::fromLatin1(progId) + QStringLiteral(".1"));
        // Without a report nothing is read.
        EXPECT_FALSE(reader->invoke(u"Import", com::MemberKind::Method, {vb::Variant(path(QStringLiteral("none.txt")))}).toBool());
        EXPECT_EQ(reader->invoke(u"UboundMerkmalArray", com::MemberKind::PropertyGet).toInteger(), 0);
    }
}
