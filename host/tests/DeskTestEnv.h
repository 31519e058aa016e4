#pragma once

#include "host/MainWindow.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/testsupport/IsolatedTest.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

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

    /// The title of the Excel export's template list.
    static inline const QString kChooseTemplate = QStringLiteral("Select Excel Export Template");

    /// The modal dialogs of one step answered as a user answers them:
    /// `start` opens the first, `answer` works each dialog once (named by
    /// its object name, else by its title). Returns the names in order.
    static QStringList throughDialogs(const std::function<void()>& start, const std::function<void(QDialog*, const QString&)>& answer)
    {
        QStringList seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            const QString name = !d ? QString() : d->objectName().isEmpty() ? d->windowTitle() : d->objectName();
            if (!d || seen.contains(name))
                return;
            seen << name;
            answer(d, name);
        });
        poll.start(20);
        start();
        QApplication::processEvents();
        poll.stop();
        return seen;
    }

    /// Chooses `entry` in the dialog's list and confirms it.
    static void chooseFromList(QDialog* d, const QString& entry)
    {
        auto* list = d->findChild<QListWidget*>();
        const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << entry.toStdString();
        if (!found.isEmpty())
            list->setCurrentItem(found.first());
        d->accept();
    }

    /// The wizard from the File menu with its export chosen; `fill` works
    /// the export dialog, a template list takes `templateName`.
    static QStringList exportThroughWizard(zarp::host::MainWindow& w, const std::function<void(QDialog*)>& fill, const QString& templateName)
    {
        return throughDialogs([&] { w.item(QStringLiteral("mnuFileAssistent"))->trigger(); },
                              [&](QDialog* d, const QString& name) {
                                  if (name == u"frmAssistent") {
                                      d->findChild<QRadioButton*>(QStringLiteral("optExpDat"))->click();
                                      d->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
                                  } else if (name == u"frmExport") {
                                      fill(d);
                                  } else if (name == kChooseTemplate) {
                                      chooseFromList(d, templateName);
                                  } else {
                                      d->reject();
                                  }
                              });
    }

    /// The wizard's file export with `target` typed into the file box.
    static QStringList exportToFile(zarp::host::MainWindow& w, const QString& target, const QString& templateName = QString())
    {
        return exportThroughWizard(
            w,
            [&](QDialog* d) {
                auto* option = d->findChild<QRadioButton*>(QStringLiteral("optdateiexport"));
                // Offered for a report opened with File > Open.
                EXPECT_TRUE(option->isEnabled());
                option->click();
                auto* box = d->findChild<QLineEdit*>(QStringLiteral("txtExportPfad"));
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, target);
                d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            },
            templateName);
    }
};
