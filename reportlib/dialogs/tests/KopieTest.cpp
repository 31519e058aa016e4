/*
 * Checks the text helpers behind the copy dialog and which of its controls can be used. The column
 * list of a part report is looked up in small master files written to a temporary data folder,
 * which the shared library paths point to for the length of the test. The window test builds model
 * and window once stand-alone and once as in a host program, and compares the enabled controls by
 * name.
 */
#include "reportlib/dialogs/frmZarpKopie.h"
#include "reportlib/dialogs/ui/KopieDialog.h"

#include "platform/ui/Prompter.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/ReportSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zarp::dialogs::frmZarpKopie;
using zarp::dialogs::KopieDialog;

namespace {

// The folder must exist already, since opening a file does not create it. The file is closed when
// f goes out of scope, so the text is on disk before the code under test reads it. A failed ASSERT
// leaves only this helper, not the calling test.
void write(const QString& file, const QByteArray& text)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(KopieLines, MerkTextListsTheItemsBeforeTheLastSeparator)
{
    // Each "^" becomes a blank and the text behind the last one is dropped: "1^Bore" keeps only "1
    // ", and a text without "^" gives nothing.
    EXPECT_EQ(frmZarpKopie::MerkText(QStringLiteral("1^Bore^12^")), QStringLiteral("1 Bore 12 "));
    EXPECT_EQ(frmZarpKopie::MerkText(QStringLiteral("1^Bore")), QStringLiteral("1 "));
    EXPECT_EQ(frmZarpKopie::MerkText(QStringLiteral("no separator")), QString());
    EXPECT_TRUE(frmZarpKopie::istInhaltsSymbol(QStringLiteral("blei_in")));
    EXPECT_TRUE(frmZarpKopie::istInhaltsSymbol(QStringLiteral("x_chemg_ok")));
    EXPECT_FALSE(frmZarpKopie::istInhaltsSymbol(QStringLiteral("l_b_nr")));
}

TEST(KopieLines, AnEmptyColumnListComesFromThePlainMasterTypesFiles)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("daten"));
    // The order of the TEILBERICHT lines ties a part report to its grid in the dialog file: Eins
    // takes the first <SCROLL> section, Zwei the second. The field under <KOPF> belongs to no grid
    // and shows up in no result.
    write(dir.filePath(QStringLiteral("daten/vda99.zrp")), "NAME=VDA99\r\nTEILBERICHT=Eins\r\nTEILBERICHT=Zwei\r\nDIALOG=vda99.msk\r\n");
    write(dir.filePath(QStringLiteral("daten/vda99.msk")),
          "<KOPF>\r\nPOSI=Nr.,l_b_nr,1\r\n<SCROLL>\r\nPOSI=pos,Nr.,5\r\n<SCROLL>\r\nPOSI=pos,Nr.,5\r\nPOSI=merkbez,Merkmal,60\r\n");
    // A secret beside the data folder that a crafted type must not reach.
    write(dir.filePath(QStringLiteral("evil.zrp")), "TEILBERICHT=Zwei\r\nDIALOG=evil.msk\r\n");
    zarp::foundation::resetLibraryState();
    // The path is set after the reset, which would otherwise undo it, and points to the folder
    // above "daten".
    zarp::foundation::lib<zarp::foundation::LibraryPaths>().DatenPfad = dir.path() + u'/';
    // Type and part report are matched without regard to case, so "zwei" finds Zwei and yields
    // "pos^merkbez^". An unknown part report, a missing type and a refused name all end in the
    // same empty text.
    const struct {
        const char* name;
        QString typ, teil, symbols;
    } cases[] = {
        {"second part report, second grid", "vda99", "zwei", "pos^merkbez^"},
        {"first part report", "VDA99", "Eins", "pos^"},
        {"not one of its part reports", "vda99", "Drei", ""},
        {"no such type", "vda98", "Eins", ""},
        {"a path instead of a name", "../evil", "Zwei", ""},
        {"a name with a dot", "vda99.zrp", "Zwei", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frmZarpKopie::typSymbole(c.typ, c.teil, QString()), c.symbols);
    }
    zarp::foundation::resetLibraryState();
}

TEST(KopieWindow, StandAloneLeavesOnlyBackAndCancel)
{
    zarp::foundation::resetLibraryState();
    for (const bool standAlone : {true, false}) {
        SCOPED_TRACE(standAlone ? "stand-alone" : "host");
        // Set before model and window are built, because the window is compared as it stands right
        // after construction.
        zarp::model::setStandAlone(standAlone);
        frmZarpKopie model{zarp::platform::Prompter::installed()};
        model.Work();
        KopieDialog w(model);
        QStringList usable;
        // isEnabled is also false for a control inside a disabled frame, so disabling a parent is
        // enough to take its children out. Widgets without a name and Qt's own inner ones, named
        // "qt_...", are skipped.
        for (auto* part : w.findChildren<QWidget*>())
            if (!part->objectName().isEmpty() && !part->objectName().startsWith(u"qt_") && part->isEnabled())
                usable << part->objectName();
        // Sorted so that the joined text does not depend on the order in which the window creates
        // its controls.
        usable.sort();
        if (standAlone) {
            EXPECT_EQ(usable.join(u' ').toStdString(), "btnCancel cmdZurueck");
        } else {
            // >> and << wait for a choice in the trees.
            for (const char* n : {"fraQuell", "tvTreeQuell", "Frame1", "tvTreeZiel", "btnNeu", "btnOK", "btnCancel", "cmdZurueck"})
                EXPECT_TRUE(usable.contains(QLatin1String(n))) << n;
            EXPECT_FALSE(usable.contains(QStringLiteral("btnAdd")));
        }
    }
    zarp::foundation::resetLibraryState();
}

}  // namespace
