// The export dialog's and the combined dialog's windows offscreen: what
// they show of their headless dialogs and how clicks, typing and the close
// box reach them.
#include "reportlib/export/ui/ExportDialog.h"
#include "reportlib/export/ui/MapiDialog.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/export/frmExport.h"
#include "reportlib/export/frmMapi.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zarp::exports {
namespace {

using platform::Prompter;

// Runs the real windows against headless models. The presenters and the library state outlive a
// single test, so SetUp() installs them afresh and TearDown() empties them again.
class ExportWindows : public zarp::testing::IsolatedTest {
protected:
    QString temp;
    void SetUp() override
    {
        IsolatedTest::SetUp();
        foundation::resetLibraryState();
        // The trailing slash matters: the tests form expected paths by plain concatenation, such
        // as temp + "abc.htm".
        temp = path(QStringLiteral("tmp/"));
        foundation::lib<foundation::LibraryPaths>().LogPfad = temp;
        ExportDialog::install();
        MapiDialog::install();
    }
    void TearDown() override
    {
        frmExport::setPresenter({});
        frmExport::setAddressPicker({});
        frmMapi::setPresenter({});
        foundation::resetLibraryState();
        IsolatedTest::TearDown();
    }
    // Finds a widget by object name and class at any depth below the window. A wrong name or class
    // is recorded as a failure and gives null, as EXPECT does not leave the function.
    template <class W>
    static W* part(QWidget& d, const char* name)
    {
        auto* w = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Replaces the text as an edit. setText() would not emit textEdited, the signal by which
    // MapiDialog notices a typed path.
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        box->insert(text);
    }
    /// Shows a dialog modally; `user` acts on its window once it is up.
    template <class M>
    static void run(M& model, const std::function<void(QDialog&)>& user)
    {
        // Must be queued before showModal(), which blocks: the timer fires inside the dialog's own
        // event loop, when the window is the active modal widget. `user` has to end by closing the
        // dialog, or showModal() does not return.
        QTimer::singleShot(0, [user] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            user(*d);
        });
        model.showModal();
    }
};

// Starts on the mail option, switches to the page export and types a bare name. "abc" has neither
// folder nor extension, so both are supplied and the model ends with temp + "abc.htm".
TEST_F(ExportWindows, ThePartReportTypedByNameIsTakenIntoTheTemporaryFolderWithItsExtension)
{
    frmExport model{zarp::platform::Prompter::installed()};
    model.Form_Load();
    run(model, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Export of external data/characteristics"));
        EXPECT_TRUE(part<QRadioButton>(d, "optionbuttonsenden")->isChecked());
        EXPECT_EQ(part<QPushButton>(d, "cmdOK")->text(), QStringLiteral("Send"));
        part<QRadioButton>(d, "OptHtmlExport")->click();
        EXPECT_FALSE(part<QLineEdit>(d, "txtadresse")->isEnabled());
        EXPECT_EQ(part<QPushButton>(d, "cmdOK")->text(), QStringLiteral("Export"));
        type(part<QLineEdit>(d, "txtDateiPfad"), QStringLiteral("abc"));
        part<QPushButton>(d, "cmdOK")->click();
    });
    // The results these tests tell apart: 2 for the page export, 1 for mail, 0 for the close box
    // and -1 for Escape.
    EXPECT_EQ(model.m_iResult, 2);
    EXPECT_EQ(model.m_sHtmlPfad, temp + QStringLiteral("abc.htm"));
}

TEST_F(ExportWindows, TheCloseBoxGoesBackEscapeCancels)
{
    // Each pass gets its own model, so the result of the first way out cannot show up in the
    // second.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "close box");
        frmExport model{zarp::platform::Prompter::installed()};
        model.Form_Load();
        run(model, [escape](QDialog& d) {
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        });
        EXPECT_TRUE(model.hidden);
        EXPECT_EQ(model.m_iResult, escape ? -1 : 0);
    }
}

// The first OK meets an empty text field and must leave the window open after the message; the
// second, with the text filled in, closes it. The file name stays disabled and is not asked for.
TEST_F(ExportWindows, TheHtmlFormatNeedsNoFileNameAndAMissingFieldKeepsTheDialogOpen)
{
    frmExport model{zarp::platform::Prompter::installed()};
    model.Form_Load();
    model.AnhangCombobox.items << QStringLiteral("html-File");
    testing::TestPrompter prompter;
    // Just one message is scripted, and allAnswered() below checks that it was really shown.
    prompter.answerMessage(Prompter::Ok, QStringLiteral("The field 'Attachment Text' is empty."));
    run(model, [](QDialog& d) {
        auto* formats = part<QComboBox>(d, "AnhangCombobox");
        formats->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated, which Qt reserves for a choice by the user,
        // so the test emits it itself.
        emit formats->activated(1);
        EXPECT_FALSE(part<QLineEdit>(d, "txtDateiname")->isEnabled());
        type(part<QLineEdit>(d, "txtadresse"), QStringLiteral("a@x"));
        part<QPushButton>(d, "cmdOK")->click();
        EXPECT_TRUE(d.isVisible());
        // Set through the property system, so the test need not name the editor's class; a
        // QLineEdit has no plainText property.
        d.findChild<QWidget*>(QStringLiteral("txtnote"))->setProperty("plainText", QStringLiteral("Seiten"));
        part<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(model.m_iResult, 1);
    // The dialog memory is checked after unloading, when the chosen format and the text are
    // expected to be kept for the next mail.
    model.Form_Unload();
    EXPECT_EQ(foundation::lib<foundation::DialogMemory>().MailAnhangArt, QStringLiteral("html-File"));
    EXPECT_EQ(foundation::lib<foundation::DialogMemory>().MailText, QStringLiteral("Seiten"));
}

TEST_F(ExportWindows, TheAddressBookListsTheAddressesUsedBefore)
{
    // One string with two addresses separated by a semicolon gives the two list entries counted
    // below.
    MailAdressen::merken(QStringLiteral("a@x;b@y"));
    frmExport model{zarp::platform::Prompter::installed()};
    model.Form_Load();
    run(model, [](QDialog& d) {
        // The address book is a second modal window, opened by the click below, which blocks until
        // the book closes. Its actions must therefore be queued before that click. Selecting entry
        // 1 of the two puts "b@y;" into the address box, separator included.
        QTimer::singleShot(0, [] {
            QWidget* book = QApplication::activeModalWidget();
            ASSERT_EQ(book->objectName(), QStringLiteral("MailAdressen"));
            auto* l = part<QListWidget>(*book, "lstAdressen");
            ASSERT_EQ(l->count(), 2);
            l->item(1)->setSelected(true);
            qobject_cast<QDialog*>(book)->accept();
        });
        part<QPushButton>(d, "cmdAddressDurchsuchen")->click();
        EXPECT_EQ(part<QLineEdit>(d, "txtadresse")->text(), QStringLiteral("b@y;"));
        d.close();
    });
}

// Each OK stops at the first missing field: address, then attachment file name, then attachment
// text. The test fills one field after each message, so three messages are answered and the fourth
// click closes the window. The subject stays empty without a message.
TEST_F(ExportWindows, TheCombinedDialogOpensOnTheFlaggedOptionAndChecksTheMailFieldsInItsOrder)
{
    frmMapi model{zarp::platform::Prompter::installed()};
    // The flag has to be set before Form_Load() and AnzeigeMode(), as it decides which option the
    // window opens on.
    model.m_bSenden = true;
    model.Form_Load();
    model.AnzeigeMode();
    EXPECT_FALSE(model.optTeilImport.enabled) << "no measuring protocols";
    testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("The field 'Mail Adress' is empty."));
    prompter.answerMessage(Prompter::Ok, QStringLiteral("The field 'Attachment File Name' is empty."));
    prompter.answerMessage(Prompter::Ok, QStringLiteral("The field 'Attachment Text' is empty."));
    run(model, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ZARP Import/Export"));
        EXPECT_TRUE(part<QRadioButton>(d, "optionbuttonsenden")->isChecked());
        EXPECT_EQ(part<QPushButton>(d, "cmdOK")->text(), QStringLiteral("Send"));
        EXPECT_FALSE(part<QLineEdit>(d, "Dateipfad")->isEnabled());
        auto* ok = part<QPushButton>(d, "cmdOK");
        ok->click();
        type(part<QLineEdit>(d, "txtadresse"), QStringLiteral("a@x"));
        ok->click();
        type(part<QLineEdit>(d, "txtDateiname"), QStringLiteral("4711"));
        ok->click();
        type(part<QLineEdit>(d, "txtnote"), QStringLiteral("Anbei"));
        ok->click();
    });
    EXPECT_TRUE(prompter.allAnswered());
    model.Form_Unload();
    EXPECT_TRUE(model.m_bSenden);
    EXPECT_EQ(model.m_sEmail, QStringLiteral("a@x"));
    // The test chooses no format, so this is the one the dialog starts with.
    EXPECT_EQ(model.m_sAnhang, QStringLiteral("xml-Datei"));
}

// Each case types one path, presses OK and compares the path the model keeps. An import uses
// Dateipfad and m_sPfad, a page export txtDateiPfad and m_sHtmlPfad.
TEST_F(ExportWindows, TheCombinedDialogsPathsAreTakenByTheirOwnExtension)
{
    struct Case {
        const char* name;
        int option;           // 1 report import, 4 part-report export
        const char* typed;
        const char* expected; // "~" : the temporary folder
    };
    // In the third case ".bfr" occurs only in a folder name and the file has no extension, so no
    // path is taken. In the fourth, "~abc.htm" expands to temp + "abc.htm", while a path with
    // folder and extension is kept unchanged.
    const Case cases[] = {
        {"report file", 1, "/in/r.bfr", "/in/r.bfr"},
        {"report XML", 1, "/in/r.xml", "/in/r.xml"},
        {"a folder named like a report", 1, "/in/r.bfr.d/liesmich", ""},
        {"page by name", 4, "abc", "~abc.htm"},
        {"page with its folder", 4, "/out/teil.html", "/out/teil.html"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        frmMapi model{zarp::platform::Prompter::installed()};
        model.m_bImport = k.option == 1;
        model.m_bHtmlExport = k.option == 4;
        model.Form_Load();
        model.AnzeigeMode();
        const char* box = k.option == 1 ? "Dateipfad" : "txtDateiPfad";
        const QString typed = QString::fromUtf8(k.typed);
        run(model, [box, typed](QDialog& d) {
            type(part<QLineEdit>(d, box), typed);
            part<QPushButton>(d, "cmdOK")->click();
        });
        QString expected = QString::fromUtf8(k.expected);
        if (expected.startsWith(u'~'))
            expected = temp + expected.mid(1);
        EXPECT_EQ(k.option == 1 ? model.m_sPfad : model.m_sHtmlPfad, expected);
    }
}

}  // namespace
}  // namespace zarp::exports
