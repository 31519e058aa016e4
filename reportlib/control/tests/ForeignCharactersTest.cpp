// Characters that the report file's code page lacks: the control says which
// characters a save would lose, refuses to turn them into "?", and keeps
// them as UTF-16 or as their special-character markers when asked to.
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/TextFile.h"
#include "reportlib/control/tests/ControlTestEnv.h"
#include "reportlib/model/ReportFileFormat.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using zarp::platform::Prompter;
using zarp::platform::TextEncoding;
using zarp::platform::TextFile;
using zarp::testing::TestPrompter;

const QString kLagerSample = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");

class ForeignCharacters : public zarp::control::testenv::ControlTest {
protected:
    std::shared_ptr<zarp::control::ZarpMess> c;

    void SetUp() override
    {
        ControlTest::SetUp();
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
    }
    void TearDown() override
    {
        c.reset();
        ControlTest::TearDown();
    }
    void open(const QString& file)
    {
        c->Clear();
        ASSERT_TRUE(c->LoadMessWerte(file));
    }
    void setField(const char* sym, const QString& value) { c->SetFeldValue(QString::fromLatin1(sym), value); }
    QString field(const char* sym) { return c->ZarpSymValue(QString::fromLatin1(sym)); }
    QString lost(bool withMarkers) { return c->VerloreneZeichen(withMarkers); }
    // Lines of every kind in the sample's dimension part report, loaded
    // and saved: the bytes stay as they were.
    void checkLinesOfEveryKind()
    {
        // The sample as this system writes it: the reference for the bytes.
        open(kLagerSample);
        const QString written = path(QStringLiteral("written.bfr"));
        c->SendMessWerte(written);
        QStringList lines = TextFile::decodeAnsi(bytesOf(written)).split(QStringLiteral("\r\n"));
        qsizetype first = -1;
        for (qsizetype i = 0; i < lines.size() && first < 0; ++i)
            if (lines[i].startsWith(QStringLiteral("MERK=")) && lines[i].contains(QStringLiteral("^Nutbreite^")))
                first = i;
        ASSERT_GE(first, 0);
        const QString line = lines[first];
        const struct {
            const char* name;
            const char* text;  // in place of "Nutbreite"
        } kinds[] = {
            {"ascii", "Nutbreite A"},
            {"ascii with a line break", "Nutbreite\x0B\x0Czweite Zeile"},
            {"latin-1", "Nutbreite \xC3\xBC\xC3\x9F"},          // üß
            {"code page beyond latin-1", "Nutbreite 5 \xE2\x82\xAC"},  // €
            {"ascii after them", "Nutbreite B"},
        };
        QStringList added;
        for (const auto& k : kinds)
            added << QString(line).replace(QStringLiteral("^Nutbreite^"), u'^' + QString::fromUtf8(k.text) + u'^');
        // Many ASCII lines around them, so that they meet in every piece the
        // writer hands on.
        for (int i = 0; i < 400; ++i)
            added << added.at(i % 5 == 0 ? 0 : i % 5);
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(first + 1 + i, added.at(i));
        const QByteArray mixed = TextFile::encodeRaw(lines.join(QStringLiteral("\r\n")), TextEncoding::Ansi);
        const QString source = path(QStringLiteral("mixed.bfr"));
        writeBytes(source, mixed);

        open(source);
        EXPECT_EQ(lost(false), QString());
        const QString saved = path(QStringLiteral("saved.bfr"));
        c->SendMessWerte(saved);
        EXPECT_EQ(bytesOf(saved), mixed);

        // One line the code page cannot hold, after all the others.
        lines.insert(first + 1 + added.size(), QString(line).replace(QStringLiteral("^Nutbreite^"), QStringLiteral("^Nutbreite ≤ 3^")));
        writeBytes(source, TextFile::encode(lines.join(QStringLiteral("\r\n")), TextEncoding::Utf16Le));
        open(source);
        c->setUnicodeBericht(false);
        EXPECT_EQ(lost(false), QStringLiteral("≤"));
    }
    /// The file's text and the encoding it was written in.
    static QString textOf(const QString& file, TextEncoding* encoding)
    {
        return TextFile::read(file, nullptr, encoding).value_or(QString());
    }
};

TEST_F(ForeignCharacters, ASaveThatWouldLoseCharactersWritesNothingAndNamesThem)
{
    open(kLagerSample);
    setField("l_kunde", QStringLiteral("Kunde ≤ 5 ≥ 3 ≤"));
    EXPECT_EQ(lost(false), QStringLiteral("≤≥"));
    EXPECT_EQ(lost(true), QString()) << "both have markers";
    EXPECT_FALSE(c->UnicodeBericht());

    const QString file = path(QStringLiteral("kunde.bfr"));
    writeBytes(file, "alt");
    {
        TestPrompter prompter;
        prompter.answerMessage(Prompter::Ok, QStringLiteral("cannot hold the characters ≤≥"));
        c->SendMessWerte(file);
    }
    EXPECT_EQ(bytesOf(file), QByteArray("alt")) << "the old file stays";
}

TEST_F(ForeignCharacters, MarkersOrUnicodeKeepTheCharacters)
{
    const struct {
        const char* name;
        bool markers;
        bool unicode;
        TextEncoding encoding;
        const char* stored;
        const char* reopened;
    } cases[] = {
        {"markers", true, false, TextEncoding::Ansi, "^Kunde ~2266~ 5 ~2267~ 3^", "Kunde ~2266~ 5 ~2267~ 3"},
        {"unicode", false, true, TextEncoding::Utf16Le, "^Kunde ≤ 5 ≥ 3^", "Kunde ≤ 5 ≥ 3"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        open(kLagerSample);
        setField("l_kunde", QStringLiteral("Kunde ≤ 5 ≥ 3"));
        if (k.unicode)
            c->setUnicodeBericht(true);
        const QString file = path(QString::fromLatin1(k.name) + QStringLiteral(".bfr"));
        if (k.markers)
            c->SendMessWerteMitMarkern(file);
        else
            c->SendMessWerte(file);
        TextEncoding encoding = TextEncoding::Ansi;
        const QString text = textOf(file, &encoding);
        EXPECT_EQ(encoding, k.encoding);
        EXPECT_TRUE(text.contains(QString::fromUtf8(k.stored))) << text.left(2000).toStdString();
        EXPECT_FALSE(text.contains(u'?'));
        open(file);
        EXPECT_EQ(field("l_kunde"), QString::fromUtf8(k.reopened));
        EXPECT_EQ(c->UnicodeBericht(), k.unicode);
    }
}

// Most lines of a report are plain ASCII and reach an ANSI file as their
// own bytes; the others are encoded on their way. Lines of every kind, one
// after another, keep their place and their bytes, and the lines that a
// code page cannot hold are still found among thousands that it can.
TEST_F(ForeignCharacters, LinesOfEveryKindKeepTheirPlaceAndBytes)
{
    // Without a column list of the host the lines keep the part report's
    // column order; the desktop hands over its list, and the lines are
    // written in that order.
    for (const bool hostList : {false, true}) {
        SCOPED_TRACE(hostList ? "host column order" : "own column order");
        if (hostList)
            c->setSetMerkSym(zarp::model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")));
        checkLinesOfEveryKind();
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ForeignCharacters, AUnicodeReportIsSavedAsUnicodeAgain)
{
    // The sample as a UTF-16 file, as another program version writes it,
    // with a customer name in Chinese.
    QStringList lines = TextFile::decodeAnsi(bytesOf(kLagerSample)).split(QStringLiteral("\r\n"));
    const auto at = [&](const char* key) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(QLatin1String(key)))
                return i;
        return qsizetype(-1);
    };
    const qsizetype sym = at("KOPFSYM="), data = at("KOPFDATA=");
    ASSERT_GE(sym, 0);
    ASSERT_GE(data, 0);
    const qsizetype kunde = lines[sym].mid(8).split(u'^').indexOf(QStringLiteral("l_kunde"));
    ASSERT_GE(kunde, 0);
    QStringList values = lines[data].mid(9).split(u'^');
    values[kunde] = QStringLiteral("上海汽车");
    lines[data] = QStringLiteral("KOPFDATA=") + values.join(u'^');
    const QString file = path(QStringLiteral("cjk.bfr"));
    writeBytes(file, TextFile::encode(lines.join(QStringLiteral("\r\n")), TextEncoding::Utf16Le));

    open(file);
    ASSERT_EQ(field("l_kunde"), QStringLiteral("上海汽车"));
    EXPECT_TRUE(c->UnicodeBericht());
    EXPECT_EQ(lost(false), QString()) << "nothing is lost: the file stays UTF-16";
    c->SendMessWerte(file);
    TextEncoding encoding = TextEncoding::Ansi;
    EXPECT_TRUE(textOf(file, &encoding).contains(QStringLiteral("^上海汽车^")));
    EXPECT_EQ(encoding, TextEncoding::Utf16Le);
}

}  // namespace
