/*
 * These tests drive ClsDialog against a real QFileDialog instead of a scripted prompter. ShowOpen
 * and ShowSave block in a modal event loop, so each test arms a zero timer first, and its callback
 * finds the dialog as the active modal widget, reads its state and accepts it. The values read
 * there are kept in locals and compared after the call has returned, together with the file name
 * and error number of the ClsDialog. The prompter must be installed through PrompterScope before
 * the dialog object is built, since that takes the installed one.
 */
#include <gtest/gtest.h>

#include "platform/ui/Prompter.h"
#include "platform/ui/QtPrompter.h"
#include "reportlib/foundation/ClsDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace zarp::foundation;

// The dialog object on a real file dialog: filters, preselection and a
// multiple choice coming back as "folder;a;b".
TEST(ClsDialogOnQt, MultiSelectionThroughTheFileDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The files have to exist because names are picked from this folder below; empty ones are
    // enough.
    for (const char* name : {"a.HTM", "b.htm", "c.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // qt is declared before the scope that installs it, so it is destroyed after the scope has
    // ended.
    zarp::platform::QtPrompter qt;
    zarp::platform::PrompterScope scope(qt);

    QStringList shownFilters;
    QString preselected;
    // The timer is armed before ShowOpen, as nothing after that call runs until the dialog closes.
    // The callback fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            ADD_FAILURE() << "no file dialog open";
            return;
        }
        shownFilters = dlg->nameFilters();
        preselected = dlg->selectedNameFilter();
        // Position 1 in Qt's zero-based list is the second filter, which the dialog object reports
        // as FilterIndex 2.
        dlg->selectNameFilter(shownFilters.value(1));
        // Several names are given as one string, each in quotes, the way they would be typed into
        // the name field.
        dlg->selectFile(QStringLiteral("\"a.HTM\" \"b.htm\""));
        // accept is a protected slot of QFileDialog, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(dlg, "accept");
    });

    ClsDialog d{zarp::platform::Prompter::installed()};
    // The string holds pairs of description and pattern. The closing bar must not create a third
    // filter, and the blank before the second pattern must do no harm.
    d.setFilter(QStringLiteral("Text (*.txt)|*.txt|HTML-Datei (*.htm)| *.htm|"));
    // The index counts from 1, so this preselects the text filter; the callback then switches to
    // the other one.
    d.setFilterIndex(1);
    d.setInitDir(dir.path());
    d.setAllowMultiSelect(true);
    d.setFlags(4);
    d.ShowOpen();

    EXPECT_EQ(shownFilters.size(), 2);
    EXPECT_TRUE(preselected.startsWith(QStringLiteral("Text (*.txt)"))) << preselected.toStdString();
    EXPECT_EQ(d.LastError(), 0);
    EXPECT_EQ(d.FilterIndex(), 2);
    EXPECT_EQ(d.FileName(), dir.path() + QStringLiteral(";a.HTM;b.htm"));
}

// The save dialog on a real file dialog: it belongs to the window named by
// Ownerform, starts in InitDir under DialogTitle, adds DefaultExt to a typed
// name, and with OverwritePrompt asks before an existing file is replaced.
TEST(ClsDialogOnQt, SaveDialogTakesOwnerTitleFolderExtensionAndOverwriteQuestion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // This is the existing file that the overwrite cases run into.
        QFile f(dir.filePath(QStringLiteral("alt.bfr")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    zarp::platform::QtPrompter qt;
    zarp::platform::PrompterScope scope(qt);
    QWidget ownerWindow;
    ownerWindow.setWindowTitle(QStringLiteral("Export"));
    ownerWindow.show();
    QWidget otherWindow;
    otherWindow.show();
    otherWindow.activateWindow();  // the owner is not simply the active window

    struct Case {
        const char* name;
        bool overwritePrompt;
        // In the third case flag 2 alone brings the question although the prompt property is off;
        // in the fourth, flag 4 without the property does not.
        int32_t flags;
        // "neu" and "alt" are typed without an extension. "alt" only collides with the existing
        // file once it has become "alt.bfr".
        const char* typed;
        bool asks;  // the overwrite question comes (and is answered No, then Yes)
        const char* chosen;
    } const cases[] = {
        {"new name gets the extension", true, 0, "neu", false, "neu.bfr"},
        {"existing file, prompt on", true, 0, "alt.bfr", true, "alt.bfr"},
        {"existing file, flag 2", false, 2, "alt", true, "alt.bfr"},
        {"existing file, no prompt", false, 4, "alt.bfr", false, "alt.bfr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* parent = nullptr;
        QString title, folder, suffix;
        int questions = 0;
        // The question, when it comes, is answered No first (the dialog
        // stays open), then Yes.
        auto answer = [&](QMessageBox::StandardButton b) {
            // With no message box open this does nothing, so the count shows only questions that
            // really came.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            ++questions;
            box->button(b)->click();
        };
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg) {
                ADD_FAILURE() << "no file dialog open";
                return;
            }
            // The dialog is read while it is open; the values are compared after ShowSave has
            // returned.
            parent = dlg->parentWidget();
            title = dlg->windowTitle();
            folder = dlg->directory().absolutePath();
            suffix = dlg->defaultSuffix();
            dlg->selectFile(QString::fromLatin1(c.typed));
            // The answer must be queued before accept, because accept does not return while the
            // overwrite question is open.
            QTimer::singleShot(0, [&] { answer(QMessageBox::No); });
            QMetaObject::invokeMethod(dlg, "accept");
            if (c.asks) {
                // After the answer No the dialog has to stay open, so accepting it a second time
                // asks again.
                EXPECT_TRUE(dlg->isVisible());
                QTimer::singleShot(0, [&] { answer(QMessageBox::Yes); });
                QMetaObject::invokeMethod(dlg, "accept");
            }
        });
        ClsDialog d{zarp::platform::Prompter::installed()};
        d.setOwnerform(int32_t(ownerWindow.winId()));
        d.setDialogTitle(QStringLiteral("Bericht speichern"));
        d.setInitDir(dir.path());
        d.setFilter(QStringLiteral("Berichte (*.bfr)|*.bfr|"));
        d.setDefaultExt(QStringLiteral("bfr"));
        d.setOverwritePrompt(c.overwritePrompt);
        d.setFlags(c.flags);
        d.setFileName(QStringLiteral("*.bfr"));
        d.ShowSave();
        QCoreApplication::processEvents();  // an answer nobody asked for runs here, in scope

        EXPECT_EQ(parent, &ownerWindow);
        EXPECT_EQ(title, QStringLiteral("Bericht speichern"));
        EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
        EXPECT_EQ(suffix, QStringLiteral("bfr"));
        // A case that asks does so twice, once for No and once for Yes.
        EXPECT_EQ(questions, c.asks ? 2 : 0);
        EXPECT_EQ(d.LastError(), 0);
        // FileName carries the whole path, so only its last part is compared; Filetitle is the
        // bare name already.
        EXPECT_EQ(QFileInfo(d.FileName()).fileName(), QString::fromLatin1(c.chosen));
        EXPECT_EQ(d.Filetitle(), QString::fromLatin1(c.chosen));
    }
}
