#include "ReportFileFixture.h"

#include "common/CommonState.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/TextFile.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/MessModuleMarkers.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;
using zarp::testing::TestPrompter;

// The reports a new user meets first: the realistic sample reports of the
// examples folder and the master copy daten/Beispiel2.bfr of the sample
// installation that the copy command reads.

namespace {

QString masterCopy() { return platform::Installation::root() + QStringLiteral("/daten/Beispiel2.bfr"); }

struct Sample {
    const char* name;
    QString path;
    const char* sprachZusatz;  // the host's language suffix of the type files
};

const Sample kRealistic[] = {
    {"German", example(QStringLiteral("vda25_lagergehaeuse.bfr")), ""},
    {"English", example(QStringLiteral("vda25eng_bearing_housing.bfr")), "eng"},
};

class SampleReportTest : public ReportFileFixture {
protected:
    Bericht* bericht() const { return typ.bericht(); }
    TeilBericht* teil(int16_t n) const { return typ.bericht()->zrpZarp()->teilBericht(n); }
    void freshAttachments()
    {
        control.clearAttachmentMenu();
    }
};

}  // namespace

TEST_F(SampleReportTest, LoadWithoutMessagesAndSaveBackByteIdentically)
{
    std::vector<Sample> files(std::begin(kRealistic), std::end(kRealistic));
    files.push_back({"master copy", masterCopy(), ""});
    for (const Sample& s : files) {
        for (const bool unicode : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (unicode ? ", UTF-16" : ", ANSI"));
            common::commonState().UnicodeDateien = unicode;
            foundation::lib<foundation::ReportTypeSettings>().SprachZusatz = QString::fromLatin1(s.sprachZusatz);
            freshAttachments();
            QByteArray original = readAll(s.path);
            ASSERT_FALSE(original.isEmpty());
            if (unicode)
                original = platform::TextFile::encode(platform::TextFile::decodeAnsi(original), platform::TextEncoding::Utf16Le);
            const QString in = tmp(QStringLiteral("in.bfr"));
            writeBytes(in, original);

            TestPrompter prompter;  // any message fails the test
            ASSERT_EQ(loadAsTheDesktop(engine, in), -1);
            const QString out = tmp(QStringLiteral("out.bfr"));
            ASSERT_TRUE(engine.SendMessWerte(out));
            // The reader takes the language word off the type key; the
            // writer writes the key the open report holds.
            const QString text = platform::TextFile::decode(original);
            const QString expected = QString(text).replace(QStringLiteral("TYP=VDA25eng\r\n"), QStringLiteral("TYP=VDA25\r\n"));
            EXPECT_EQ(expected == text, !*s.sprachZusatz);
            EXPECT_EQ(readAll(out), platform::TextFile::encode(expected, unicode ? platform::TextEncoding::Utf16Le : platform::TextEncoding::Ansi));
        }
    }
}

TEST_F(SampleReportTest, RealisticReportIsAFullSubmission)
{
    mask.rightsFlag = true;
    for (const Sample& s : kRealistic) {
        SCOPED_TRACE(s.name);
        foundation::lib<foundation::ReportTypeSettings>().SprachZusatz = QString::fromLatin1(s.sprachZusatz);
        freshAttachments();
        log.calls.clear();
        {
            TestPrompter prompter;
            ASSERT_EQ(loadAsTheDesktop(engine, s.path), -1);
        }
        Bericht& b = *bericht();
        const auto& zarp = b.zrpZarp();
        ASSERT_EQ(zarp->m_nAnzTeilberichte, 4);
        // Read against the type of its language.
        EXPECT_EQ(teil(2)->Name(), *s.sprachZusatz ? QStringLiteral("Dimensions") : QStringLiteral("Maßprüfung"));

        // Every cover value of the supplier is filled; the customer's
        // decision is still open.
        const QStringList symbols = zarp->SymString().split(u'^', Qt::SkipEmptyParts);
        ASSERT_GT(symbols.size(), 40);
        for (const QString& sym : symbols) {
            const bool customer = sym.startsWith(u"l_ent_") || sym.endsWith(u"_kd");
            EXPECT_EQ(zarp->VariSym(sym).isEmpty(), customer) << qPrintable(sym);
        }
        EXPECT_TRUE(zarp->VariSym(QStringLiteral("l_grund_text")).contains(QStringLiteral("\r\n")));

        // Dimensions, functions and materials: characteristic lines with
        // measured samples, cavity cells of both kinds, markers.
        int lines = 0, measured = 0, nestCavities = 0, nestWithMean = 0, markers = 0, failed = 0;
        for (int16_t t = 2; t <= 4; ++t) {
            TeilBericht* tb = teil(t);
            ASSERT_NE(tb, nullptr);
            for (int16_t j = 1; j <= tb->anzmerk(); ++j) {
                ++lines;
                const QString ist = tb->GetSymString(j, QStringLiteral("ist1"));
                if (ist.startsWith(u"*3/2*"))
                    ++nestCavities;
                else if (ist.startsWith(u"*2/2*"))
                    ++nestWithMean;
                else if (!ist.isEmpty() && ist.at(0).isDigit())
                    ++measured;
                if (foundation::MessModule::HatSymbol(tb->MerkStr(j)))
                    ++markers;
                const QString ok = tb->GetSymString(j, QStringLiteral("ok"));
                if (ok == u"n.i.O." || ok == u"NOK")
                    ++failed;
            }
        }
        EXPECT_GE(lines, 40);
        EXPECT_GE(measured, 20);
        EXPECT_GE(nestCavities, 4);
        EXPECT_GE(nestWithMean, 2);
        EXPECT_GE(markers, 15);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(teil(1)->anzmerk(), 3);

        // The supplier's area was closed before the report went out: with
        // field rights it comes back locked, the customer's stays open.
        EXPECT_TRUE(log.calls.contains(QStringLiteral("TeilSperrung(1)")));
        EXPECT_FALSE(log.calls.contains(QStringLiteral("TeilSperrung(2)")));
        ASSERT_EQ(b.GetBereichsArrayUbound(), 2);
        EXPECT_TRUE(b.GetBereichsArray(0)->m_bGesperrt);
        EXPECT_FALSE(b.GetBereichsArray(1)->m_bGesperrt);
        EXPECT_EQ(b.ole().Count(), 2);
    }
}

TEST_F(SampleReportTest, MasterCopyReachesTheCopyDialogLineByLine)
{
    // As the desktop program passes it: ANSI lines, then the empty text.
    const auto lines = platform::TextFile::readLines(masterCopy());
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(loadAsTheDesktop(engine, example(QStringLiteral("vda25_lagergehaeuse.bfr"))), -1);
    QStringList seen;
    control.onKopie = [&](const QStringList& quelle) {
        seen = quelle;
        return 0;
    };
    engine.NeueKopie();
    for (QString line : *lines)
        engine.TransDataKopie(line);
    QString emptyLine;
    engine.TransDataKopie(emptyLine);

    ASSERT_EQ(seen.size(), lines->size());
    // Same type as the German sample, so the dialog offers its cover data.
    EXPECT_EQ(seen.first(), QStringLiteral("TYP=") + bericht()->BerTyp());
    EXPECT_TRUE(seen.contains(QStringLiteral("BERICHT=Maßprüfung")));
    // A masked line break arrives as a real one.
    const auto withBreak = std::find_if(seen.begin(), seen.end(), [](const QString& l) { return l.contains(QStringLiteral("\r\n")); });
    ASSERT_NE(withBreak, seen.end());
    EXPECT_TRUE(withBreak->startsWith(u"MERK="));
    // A master carries the supplier's data and standard lines, no results.
    int merk = 0;
    for (const QString& l : std::as_const(seen)) {
        if (!l.startsWith(u"MERK="))
            continue;
        ++merk;
        EXPECT_FALSE(l.contains(QStringLiteral("i.O."))) << qPrintable(l);
    }
    EXPECT_GE(merk, 20);
    const QString header = *std::find_if(seen.begin(), seen.end(), [](const QString& l) { return l.startsWith(u"KOPFDATA="); });
    EXPECT_TRUE(header.contains(QStringLiteral("^Hallberg Druckguss GmbH^")));
}
