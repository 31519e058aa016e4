#pragma once

#include "host/MainWindow.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/text/StringTable.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/testsupport/IsolatedTest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

/// The desktop program's window over the built report library (registered
/// into the test's own machine store, created by ProgID as the program does).
class DeskWindowTest : public zarp::testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXZARP_LIBRARY));
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
        zarp::platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"),
                                                           QStringLiteral("zarp_formspath"), path(QStringLiteral("data/")));
        // The program's texts are English from its start on.
        zarp::platform::ownStringTable().LangNr = 1033;
        // The program finds its installation through its installation key.
        zarp::platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install"),
                                                           QStringLiteral("Path"), install());
    }

    /// A copy of a sample report in the test's folder.
    QString sample(const QString& name, const QString& as)
    {
        const QString target = path(as);
        QFile::remove(target);
        QFile::copy(QStringLiteral(ZARP_SOURCE_DIR "/examples/") + name, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    static QString install() { return zarp::platform::Installation::root(); }

    /// Starts the window and opens `file` through File > Open.
    static void openThroughFileMenu(zarp::host::MainWindow& w, const QString& file)
    {
        w.Form_Load();
        zarp::testing::TestPrompter prompter;
        prompter.answerOpen({file});
        w.mnuFileOpen_Click();
    }

    /// Starts the window and makes a new report of the installation's type
    /// file `typeFile` (a name in daten/) through File > New.
    static void newThroughFileMenu(zarp::host::MainWindow& w, const QString& typeFile)
    {
        w.Form_Load();
        zarp::testing::TestPrompter prompter;
        prompter.answerOpen({install() + QStringLiteral("/daten/") + typeFile});
        w.mnuFileNew_Click();
    }

    /// Opens `file` through File > Open and shows the window active, as a
    /// user has it when typing.
    static void openShown(zarp::host::MainWindow& w, const QString& file)
    {
        openThroughFileMenu(w, file);
        ASSERT_TRUE(w.docOpen());
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};
