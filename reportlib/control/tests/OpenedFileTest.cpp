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

/// TYP= and BERICHT= lines of a saved report, joined by "|".
QString typeAndParts(const QStringList& lines)
{
    return lines.filter(QRegularExpression(QStringLiteral("^(TYP|BERICHT)="))).join(u'|');
}

const QString kEnglishParts = QStringLiteral("BERICHT=Results|BERICHT=Dimensions|BERICHT=Functions|BERICHT=Materials");
const QString kGermanParts = QStringLiteral("BERICHT=Ergebnisse|BERICHT=Ma\u00dfpr\u00fcfung|BERICHT=Funktionspr\u00fcfung|BERICHT=Werkstoffpr\u00fcfung");

TEST_F(HxZarpOpenedFile, TypeFilesTakeTheHostsSuffixAndTheSavedTypeIsTheOpenReportsKey)
{
    // Its type key ends with the language word.
    const QString englishFile = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25eng_bearing_housing.bfr");
    const struct {
        const char* name;
        const char* hostLanguage;  ///< given before the step, or nothing
        QString file;              ///< opened, or empty
        const char* typeSet;       ///< set after opening, or nothing
        QString saved;
    } steps[] = {
        // A host that names no language: the reader takes the word off the
        // key and the plain type is read, whatever the file's language.
        {"no language, the English file", nullptr, englishFile, nullptr, QStringLiteral("TYP=VDA25|") + kGermanParts},
        {"its type set again", nullptr, englishFile, "vda25", QStringLiteral("TYP=vda25|") + kGermanParts},
        {"a new report of the English type", nullptr, QString(), "vda25eng", QStringLiteral("TYP=vda25eng|") + kEnglishParts},
        // A language the host names stays until it names another; the key is
        // written without it.
        {"English named, the German sample", "eng", kOpenedSample, nullptr, QStringLiteral("TYP=VDA25|") + kEnglishParts},
        {"the English file after it", nullptr, englishFile, nullptr, QStringLiteral("TYP=VDA25|") + kEnglishParts},
        {"the type set", nullptr, kOpenedSample, "vda25", QStringLiteral("TYP=vda25|") + kEnglishParts},
        {"the host names none again", "", kOpenedSample, nullptr, QStringLiteral("TYP=VDA25|") + kGermanParts},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.hostLanguage)
            call(u"Set_Language_Event", MemberKind::Method, {Variant(QString::fromLatin1(step.hostLanguage))});
        if (!step.file.isEmpty())
            open(step.file);
        if (step.typeSet)
            call(u"berichtstyp", MemberKind::PropertyLet, {Variant(QString::fromLatin1(step.typeSet))});
        EXPECT_EQ(typeAndParts(linesOf(save(QStringLiteral("saved.bfr")))), step.saved);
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
