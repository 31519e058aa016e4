// A report file opened through the built library as a host drives it:
// created by ProgID, called by name, the result read back from the file the
// control writes.
#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>

namespace {

using zarp::com::ComObject;
using zarp::com::MemberKind;
using zarp::vb::Variant;

const QString kOpenedSample = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");

/// A report control of the built library, set up as the desktop program
/// sets up its own; the user is "tester".
class HxZarpOpenedFile : public zarp::control::testenv::HostedControl {
protected:
    /// File > Open as the desktop does it: the type comes from the file.
    void open(const QString& file)
    {
        call(u"Clear", MemberKind::Method);
        ASSERT_TRUE(call(u"LoadMessWerte", MemberKind::Method, {Variant(file)}).toBool());
        call(u"DoPruef", MemberKind::Method);
    }
    QString save(const QString& name)
    {
        const QString file = path(name);
        call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
        return file;
    }
    static QStringList linesOf(const QString& file)
    {
        return QString::fromLatin1(bytesOf(file)).split(QStringLiteral("\r\n"));
    }
    static QStringList historyOf(const QString& file) { return linesOf(file).filter(QRegularExpression(QStringLiteral("^HIST="))); }
};

TEST_F(HxZarpOpenedFile, SaveAndLockOfAnOpenedFileNameTheUser)
{
    open(kOpenedSample);
    call(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(2))});   // save from the mask
    call(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(35))});  // lock
    const QString file = save(QStringLiteral("saved.bfr"));

    const QStringList before = historyOf(kOpenedSample);
    const QStringList after = historyOf(file);
    ASSERT_EQ(after.size(), before.size() + 3);
    EXPECT_EQ(after.mid(0, before.size()), before);
    for (const QString& entry : after.mid(before.size())) {
        SCOPED_TRACE(entry.toStdString());
        EXPECT_EQ(entry.split(u'^').value(3), QStringLiteral("tester"));
    }
    const QStringList props = linesOf(file).filter(QRegularExpression(QStringLiteral("^PROPS=")));
    ASSERT_EQ(props.size(), 1);
    EXPECT_TRUE(props[0].endsWith(QStringLiteral("/tester^"))) << props[0].toStdString();
}

TEST_F(HxZarpOpenedFile, ATypeSetBeforeLoadingGivesTheSameFile)
{
    open(kOpenedSample);
    const QString alone = save(QStringLiteral("alone.bfr"));

    call(u"Clear", MemberKind::Method);
    call(u"berichtstyp", MemberKind::PropertyLet, {Variant(QStringLiteral("vda25"))});
    ASSERT_TRUE(call(u"LoadMessWerte", MemberKind::Method, {Variant(kOpenedSample)}).toBool());
    const QString typeFirst = save(QStringLiteral("type_first.bfr"));

    EXPECT_EQ(linesOf(typeFirst), linesOf(alone));
}

TEST_F(HxZarpOpenedFile, AnEnglishReportSavedByAHostThatNamesNoLanguageKeepsItsBytes)
{
    // The language is the file's: neither the German report opened before
    // nor a type set before loading makes the English report German.
    const QString english = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25eng_bearing_housing.bfr");
    const struct {
        const char* name;
        bool typeFirst;
    } orders[] = {{"opened alone", false}, {"the type set before loading", true}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        open(kOpenedSample);
        call(u"Clear", MemberKind::Method);
        if (order.typeFirst)
            call(u"berichtstyp", MemberKind::PropertyLet, {Variant(QStringLiteral("vda25"))});
        ASSERT_TRUE(call(u"LoadMessWerte", MemberKind::Method, {Variant(english)}).toBool());
        call(u"DoPruef", MemberKind::Method);
        const QString saved = save(QStringLiteral("english.bfr"));
        EXPECT_EQ(linesOf(saved), linesOf(english));
        EXPECT_EQ(bytesOf(saved), bytesOf(english));
    }
}

TEST_F(HxZarpOpenedFile, ALanguageTheHostSetStaysWhateverTheFilesBring)
{
    // The host names English: the German sample opens with the English
    // type, and so does every file after it, until the host names another.
    const QString english = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25eng_bearing_housing.bfr");
    const auto typeAndParts = [](const QString& file) {
        QStringList lines = linesOf(file).filter(QRegularExpression(QStringLiteral("^(TYP|BERICHT)=")));
        return lines.join(u'|');
    };
    const QString englishType = QStringLiteral("TYP=VDA25eng|BERICHT=Results|BERICHT=Dimensions|BERICHT=Functions|BERICHT=Materials");
    const QString germanType = QStringLiteral("TYP=VDA25|BERICHT=Ergebnisse|BERICHT=Ma\u00dfe|BERICHT=Funktion|BERICHT=Werkstoff");
    const struct {
        const char* name;
        const char* hostLanguage;  ///< given before the file, or nothing
        const QString* file;
        const QString* type;
    } steps[] = {
        {"English named, the German sample", "eng", &kOpenedSample, &englishType},
        {"the English sample after it", nullptr, &english, &englishType},
        {"the German sample once more", nullptr, &kOpenedSample, &englishType},
        {"the host names none again", "", &kOpenedSample, &germanType},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.hostLanguage)
            call(u"Set_Language_Event", MemberKind::Method, {Variant(QString::fromLatin1(step.hostLanguage))});
        open(*step.file);
        EXPECT_EQ(typeAndParts(save(QStringLiteral("saved.bfr"))), *step.type);
    }
}

TEST_F(HxZarpOpenedFile, TheReportIdIsWhatZarpnumReturnsAndWhatTheFileKeeps)
{
    const auto zarpnum = [this] { return call(u"ZarpSymValue", MemberKind::PropertyGet, {Variant(QStringLiteral("zarpnum"))}).toString(); };
    open(kOpenedSample);
    EXPECT_EQ(zarpnum(), QStringLiteral("20261124_0912"));

    call(u"Id", MemberKind::PropertyLet, {Variant(QStringLiteral("host-4711"))});
    EXPECT_EQ(zarpnum(), QStringLiteral("host-4711"));
    EXPECT_TRUE(linesOf(save(QStringLiteral("host_id.bfr"))).contains(QStringLiteral("ID=host-4711")));

    call(u"NewZarp", MemberKind::Method);
    EXPECT_EQ(zarpnum(), QString());
}

TEST_F(HxZarpOpenedFile, ARefusedSaveLeavesTheLockedFileAsItWas)
{
    open(kOpenedSample);
    call(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(35))});
    const QString locked = save(QStringLiteral("locked.bfr"));
    ASSERT_FALSE(linesOf(locked).contains(QStringLiteral("SPERRE=")));

    // Flag 37 defaults the date, and the mask stamps the report date on a save.
    call(u"SetFlag_Event", MemberKind::Method, {Variant(QString()), Variant(int16_t(37))});
    open(locked);
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(zarp::platform::Prompter::Ok);
        call(u"vmsDialog_VarCommand", MemberKind::Method, {Variant(int16_t(2))});
        EXPECT_TRUE(prompter.allAnswered());
    }
    // File > Save of the desktop program.
    const QString again = save(QStringLiteral("again.bfr"));
    EXPECT_EQ(linesOf(again), linesOf(locked));
}

}  // namespace
