// Report files made to break the reader, opened as the desktop opens them:
// the control created by ProgID and called by name. Each is refused as a
// file that cannot be loaded, with words that say what is wrong with it,
// and the control opens the next file as usual.
#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>

namespace {

using zarp::com::ComObject;
using zarp::com::MemberKind;
using zarp::platform::Prompter;
using zarp::vb::Variant;

const QString kReadableAfterwards = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_erstmuster.bfr");

class HxZarpHostileFile : public zarp::control::testenv::HostedControl {
protected:
    /// File > Open as the desktop does it: the type comes from the file.
    bool open(const QString& file)
    {
        call(u"Clear", MemberKind::Method);
        return call(u"LoadMessWerte", MemberKind::Method, {Variant(file)}).toBool();
    }
    /// A report file of the given lines, each ended CR LF as our writer does.
    QString write(const QString& name, const QStringList& lines)
    {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return file;
    }
};

/// n lines made by line(1) ... line(n) between head and END.
QStringList linesBetween(QStringList head, int n, const std::function<QString(int)>& line)
{
    for (int i = 1; i <= n; ++i)
        head << line(i);
    head << QStringLiteral("END");
    return head;
}

TEST_F(HxZarpHostileFile, EachFailsWithItsErrorAndTheControlOpensTheNextFile)
{
    const QStringList vda25{QStringLiteral("TYP=VDA25"), QStringLiteral("KOPFDATA=")};
    struct Case {
        const char* name;
        QStringList lines;
        QString message;  // behind "Cannot load the file = "
    };
    const Case cases[] = {
        {"more characteristic lines than a part report holds",
         linesBetween(vda25 + QStringList{QStringLiteral("BERICHT=Ergebnisse")}, 32766,
                  [](int i) { return QStringLiteral("MERK=%1^Mass^").arg(i); }),
         QStringLiteral("Overflow")},
        {"a fifth part report in a type of four",
         vda25 + QStringList{"BERICHT=Ergebnisse", "BERICHT=Maßprüfung", "BERICHT=Funktionsprüfung", "BERICHT=Werkstoffprüfung", "BERICHT=Extra",
                             "MERK=1^a^", "END"},
         QStringLiteral("Subscript out of range")},
        {"a characteristic line before the first part report", vda25 + QStringList{"MERK=1^a^", "END"},
         QStringLiteral("Subscript out of range")},
        {"report data before the report type", {"ID=1", "MERK=1^a^", "TYP=VDA25", "END"},
         QStringLiteral("Object variable or With block variable not set")},
        {"enclosure pages beyond a 16-bit count", vda25 + QStringList{"ANL=40000", "END"}, QStringLiteral("Overflow")},
        {"enclosure pages below a 16-bit count", vda25 + QStringList{"ANL=-40000", "END"}, QStringLiteral("Overflow")},
        {"more attachments than a report holds",
         linesBetween(vda25, 32768, [](int i) { return QStringLiteral("OLE=C:\\Anlagen\\a%1.pdf").arg(i); }),
         QStringLiteral("Overflow")},
        {"more part reports than a 16-bit count", linesBetween(vda25, 32768, [](int) { return QStringLiteral("BERICHT=Extra"); }),
         QStringLiteral("Overflow")},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString file = write(QStringLiteral("hostile%1.bfr").arg(++n), k.lines);
        {
            zarp::testing::TestPrompter prompter;
            prompter.answerMessage(Prompter::Ok, QStringLiteral("Cannot load the file = ") + k.message);
            EXPECT_FALSE(open(file));
            EXPECT_TRUE(prompter.allAnswered());
            ASSERT_EQ(prompter.seen().size(), 1);
            EXPECT_EQ(prompter.seen().first().text, QStringLiteral("Cannot load the file = ") + k.message);
        }
        // Still usable: the next file opens and shows its report.
        ASSERT_TRUE(open(kReadableAfterwards));
        call(u"DoPruef", MemberKind::Method);
        EXPECT_EQ(call(u"berichtstyp", MemberKind::PropertyGet).toString().toLower(), QStringLiteral("vda25"));
    }
}

}  // namespace
