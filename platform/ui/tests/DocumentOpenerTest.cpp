// The desktop's document opener as every caller reaches it: the real
// "xdg-open" process, here one of the test's own first on PATH.
#include "platform/testsupport/FakeDesktopOpener.h"
#include "platform/ui/DocumentOpener.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using zarp::platform::DocumentOpener;
using zarp::testing::FakeDesktopOpener;

TEST(DocumentOpener, TheOpenersExitCodeDecides)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("Prüfbericht 1.pdf"));
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    struct Case {
        const char* what;
        int exitCode;
        QByteArray complaint;
        QString file;
        bool opened;
    } cases[] = {
        {"opened", 0, {}, doc, true},
        {"no program for the type", 3, "xdg-open: no method available for opening", doc, false},
        {"the program failed", 4, {}, doc, false},
        {"a missing file", 0, {}, dir.filePath(QStringLiteral("fehlt.pdf")), false},
        // A name that looks like an option is still a file to the opener.
        {"a file named like an option", 0, {}, dir.filePath(QStringLiteral("--help")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDesktopOpener opener(c.exitCode, c.complaint);
        EXPECT_EQ(DocumentOpener::open(c.file), c.opened);
        EXPECT_EQ(opener.opened(), QStringList{c.file});
    }
}

TEST(DocumentOpener, WithoutAnOpenerOnTheDesktopNothingOpens)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("a.pdf"));
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()));
    const bool opened = DocumentOpener::open(doc);
    qputenv("PATH", path);
    EXPECT_FALSE(opened);
}
