#include <gtest/gtest.h>

#include "platform/ui/Prompter.h"
#include "platform/ui/QtPrompter.h"
#include "reportlib/foundation/ClsDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

using namespace zarp::foundation;

// The dialog object on a real file dialog: filters, preselection and a
// multiple choice coming back as "folder;a;b".
TEST(ClsDialogOnQt, MultiSelectionThroughTheFileDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.HTM", "b.htm", "c.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    zarp::platform::QtPrompter qt;
    zarp::platform::PrompterScope scope(qt);

    QStringList shownFilters;
    QString preselected;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            ADD_FAILURE() << "no file dialog open";
            return;
        }
        shownFilters = dlg->nameFilters();
        preselected = dlg->selectedNameFilter();
        dlg->selectNameFilter(shownFilters.value(1));
        dlg->selectFile(QStringLiteral("\"a.HTM\" \"b.htm\""));
        QMetaObject::invokeMethod(dlg, "accept");
    });

    ClsDialog d{zarp::platform::Prompter::installed()};
    d.setFilter(QStringLiteral("Text (*.txt)|*.txt|HTML-Datei (*.htm)| *.htm|"));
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
