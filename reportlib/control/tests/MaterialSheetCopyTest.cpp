// Copy from a master report into a report with a material data sheet, as a
// user reaches it: the control created by ProgID in a window, embedded in a
// host (stand-alone mode off), the master's lines handed over after command
// 500, the copy window worked through its widgets. The report type STOFFTEST
// (data/inhaltsstoffe) has ingredient symbols in its cover, the material data
// sheet "Inhaltsstoffe" and the ingredients sheet "Inhaltsstoffe 1".
#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/testsupport/EachModalDialog.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/ControlTestEnv.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;
using Answer = zarp::platform::Prompter::Answer;

const QString kStoffOrdner = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/control/tests/data/inhaltsstoffe");

class HxZarpMaterialSheetCopy : public zarp::control::testenv::HostedWindowControl {
protected:
    QString install;

    void SetUp() override
    {
        HostedWindowControl::SetUp();
        startInWindow(QStringLiteral("stofftest"));
        // A copy of the sample installation with the test's report type added.
        install = path(QStringLiteral("install"));
        zarp::control::testenv::copyTree(zarp::platform::Installation::root(), install);
        zarp::control::testenv::copyTree(kStoffOrdner, install);
        call(u"ClientInstallPath", MemberKind::PropertyLet, {Variant(install + u'\\')});
    }
    /// Opens a report as the desktop opens it, then embeds the control in a host.
    void open(const QString& name)
    {
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(true)});
        openReport(install + u'/' + name);
        call(u"zarpwinapp", MemberKind::PropertyLet, {Variant(false)});
        QApplication::processEvents();
    }
    /// Copy from a master as the user starts it: the wizard's first choice,
    /// then the host answers command 500 with the master's lines through
    /// TransDataKopie; drive works the copy window meanwhile.
    void kopie(const QString& master, const std::function<void(QDialog&)>& drive)
    {
        QFile f(master);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        const auto host = QObject::connect(c.get(), &zarp::com::ComObject::eventRaised, [&](int, const QString& name, zarp::com::Args& args) {
            if (name != u"VarCommand" || args.at(0).toLong() != 500)
                return;
            for (const QByteArray& line : lines) {
                const QString text = QString::fromLatin1(line).remove(u'\r');
                if (!text.isEmpty())
                    call(u"TransDataKopie", MemberKind::Method, {Variant(text)});
            }
            call(u"TransDataKopie", MemberKind::Method, {Variant(QString())});
        });
        QStringList seen;
        std::optional<zarp::testing::EachModalDialog> answer;
        answer.emplace([&](QDialog& dialog) {
            QDialog* d = &dialog;
            seen << d->objectName();
            if (d->objectName() == u"frmAssistent") {
                d->findChild<QRadioButton*>(QStringLiteral("optImport"))->click();
                d->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
            } else if (d->objectName() == u"frmZarpKopie") {
                drive(*d);
                if (d->isVisible())
                    d->done(QDialog::Rejected);
            }
        });
        call(u"vmsdialog_toolbar", MemberKind::PropertyLet, {Variant(QStringLiteral("ASSISTENT"))});
        QApplication::processEvents();
        answer.reset();
        QObject::disconnect(host);
        EXPECT_EQ(seen, (QStringList{QStringLiteral("frmAssistent"), QStringLiteral("frmZarpKopie")}));
    }
    /// Cover and line data of the report as the control saves it.
    QStringList saved()
    {
        const QString file = path(QStringLiteral("saved.bfr"));
        call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
        QStringList out;
        for (const QByteArray& line : bytesOf(file).split('\n'))
            if (line.startsWith("MERK=") || line.startsWith("KOPFDATA=") || line.startsWith("BERICHT="))
                out << QString::fromLatin1(line).trimmed();
        return out;
    }
    static QString kopfdaten(const QStringList& lines) { return lines.filter(QStringLiteral("KOPFDATA=")).value(0); }

    // --- the copy window ---
    static QTreeWidgetItem* root(QDialog& d, const char* tree) { return d.findChild<QTreeWidget*>(QLatin1String(tree))->topLevelItem(0); }
    /// The child of item whose text starts with text.
    static QTreeWidgetItem* child(QTreeWidgetItem* item, const QString& text)
    {
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->text(0).startsWith(text))
                return item->child(i);
        return nullptr;
    }
    static QStringList texts(QTreeWidgetItem* item)
    {
        QStringList out;
        for (int i = 0; item && i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }
    static void click(QDialog& d, const char* tree, QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        auto* t = d.findChild<QTreeWidget*>(QLatin1String(tree));
        t->scrollToItem(item);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(item).center());
    }
    static void press(QDialog& d, const char* button) { d.findChild<QPushButton*>(QLatin1String(button))->click(); }
    /// Marks the master's contents and moves them onto the target node.
    static void contentsOnto(QDialog& d, const QString& target)
    {
        click(d, "tvTreeQuell", child(child(root(d, "tvTreeQuell"), QStringLiteral("Material data sheet")), QStringLiteral("Contents")));
        click(d, "tvTreeZiel", child(root(d, "tvTreeZiel"), target));
        press(d, "btnAdd");
    }
};

const QString kSheet = QStringLiteral("Material data sheet");

/// Lists compared as one readable text.
std::string str(const QStringList& list) { return list.join(QStringLiteral(" | ")).toStdString(); }

}  // namespace

TEST_F(HxZarpMaterialSheetCopy, BothTreesShowTheSheetsAndTheContentsOnlyWhereIngredientsHaveValues)
{
    open(QStringLiteral("stoff_bericht.bfr"));
    QStringList quelle, ziel, quellBlatt, zielBlatt, zielStoffe;
    kopie(kStoffOrdner + QStringLiteral("/stoff_vorlage.bfr"), [&](QDialog& d) {
        quelle = texts(root(d, "tvTreeQuell"));
        ziel = texts(root(d, "tvTreeZiel"));
        quellBlatt = texts(child(root(d, "tvTreeQuell"), kSheet));
        zielBlatt = texts(child(root(d, "tvTreeZiel"), kSheet));
        zielStoffe = texts(child(root(d, "tvTreeZiel"), QStringLiteral("Ingredients")));
    });
    const QStringList kinds{QStringLiteral("Cover"), QStringLiteral("Dimensional Test"), kSheet, QStringLiteral("Ingredients")};
    EXPECT_EQ(str(quelle), str(kinds));
    EXPECT_EQ(str(ziel), str(kinds));
    // The master's sheet: its contents, then its own line; the report's:
    // its contents (it has a value for lead) before its line.
    EXPECT_EQ(str(quellBlatt), str((QStringList{QStringLiteral("Contents"), QStringLiteral("1 Zink 95 ")})));
    EXPECT_EQ(str(zielBlatt), str((QStringList{QStringLiteral("Contents"), QStringLiteral("1 Kupfer 60 ")})));
    EXPECT_TRUE(zielStoffe.isEmpty());

    // A report without ingredient values shows its sheet without contents;
    // a master of another type offers neither cover nor sheets.
    open(QStringLiteral("stoff_ohne_inhalt.bfr"));
    kopie(kStoffOrdner + QStringLiteral("/stoff_vorlage.bfr"), [&](QDialog& d) { zielBlatt = texts(child(root(d, "tvTreeZiel"), kSheet)); });
    EXPECT_EQ(str(zielBlatt), str(QStringList{QStringLiteral("1 Kupfer 60 ")}));
    kopie(install + QStringLiteral("/daten/Beispiel2.bfr"), [&](QDialog& d) { quelle = texts(root(d, "tvTreeQuell")); });
    EXPECT_FALSE(quelle.isEmpty());
    EXPECT_FALSE(quelle.contains(QStringLiteral("Cover")));
    EXPECT_FALSE(quelle.contains(kSheet));
    EXPECT_FALSE(quelle.contains(QStringLiteral("Ingredients")));
}

TEST_F(HxZarpMaterialSheetCopy, ContentsGoOnlyOntoTheSheetOnceAndCopyWritesThemIntoTheCover)
{
    open(QStringLiteral("stoff_bericht.bfr"));
    const QStringList before = saved();
    ASSERT_EQ(kopfdaten(before), QStringLiteral("KOPFDATA=B-2^Gie\u00dferei Bericht^0,5^^^"));
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Unable to copy material data sheet to other part reports."))
        .answerMessage(Answer::Ok, QStringLiteral("Unable to copy characteristics to the material data sheet."))
        .answerMessage(Answer::Yes, QStringLiteral("Overwrite the data in the material data sheet ?"))
        .answerMessage(Answer::Ok, QStringLiteral("Data already available in the material data sheet."));
    QStringList blatt;
    kopie(kStoffOrdner + QStringLiteral("/stoff_vorlage.bfr"), [&](QDialog& d) {
        // A stop keeps the marks: the contents stay marked throughout.
        contentsOnto(d, QStringLiteral("Dimensional Test"));  // 2212
        // (the window rebuilds its trees after every step: nodes are found anew)
        const auto line = [&] { return child(child(root(d, "tvTreeQuell"), QStringLiteral("Dimensional Test")), QStringLiteral("1 ")); };
        click(d, "tvTreeQuell", line());
        click(d, "tvTreeZiel", child(root(d, "tvTreeZiel"), kSheet));
        press(d, "btnAdd");  // 2209, the line comes first
        click(d, "tvTreeQuell", line());  // unmarked again
        click(d, "tvTreeZiel", child(root(d, "tvTreeZiel"), kSheet));
        press(d, "btnAdd");       // 2210: Yes
        contentsOnto(d, kSheet);  // 2211
        blatt = texts(child(root(d, "tvTreeZiel"), kSheet));
        press(d, "btnOK");
    });
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(str(blatt), str((QStringList{QStringLiteral("Contents"), QStringLiteral("1 Kupfer 60 ")})));
    // The master's ingredient values by symbol; the other cover values and
    // every line stay.
    QStringList expected = before;
    expected.replace(expected.indexOf(kopfdaten(before)), QStringLiteral("KOPFDATA=B-2^Gie\u00dferei Bericht^0,01^0,002^ja^"));
    EXPECT_EQ(str(saved()), str(expected));
}

TEST_F(HxZarpMaterialSheetCopy, ContentsOntoASheetWithoutContentsOfItsOwnReachTheCoverPastTheSheetsLines)
{
    open(QStringLiteral("stoff_ohne_inhalt.bfr"));
    const QStringList before = saved();
    QStringList blatt;
    kopie(kStoffOrdner + QStringLiteral("/stoff_vorlage.bfr"), [&](QDialog& d) {
        contentsOnto(d, kSheet);
        blatt = texts(child(root(d, "tvTreeZiel"), kSheet));
        press(d, "btnOK");
    });
    // The copied contents come first, before the sheet's own line.
    EXPECT_EQ(str(blatt), str((QStringList{QStringLiteral("Inhalt"), QStringLiteral("1 Kupfer 60 ")})));
    QStringList expected = before;
    expected.replace(expected.indexOf(kopfdaten(before)), QStringLiteral("KOPFDATA=B-3^Gie\u00dferei Bericht^0,01^0,002^ja^"));
    EXPECT_EQ(str(saved()), str(expected));
}

TEST_F(HxZarpMaterialSheetCopy, CopiedCoverDataLeaveTheIngredientsToTheSheet)
{
    struct Case {
        const char* name;
        bool contents;   // the master's contents copied onto the sheet too
        bool putBack;    // ... and put back with << before Copy
        bool neu;        // everything undone with New before Copy
        QString kopf;
    } cases[] = {
        {"cover alone", false, false, false, QStringLiteral("KOPFDATA=V-1^Gie\u00dferei Vorlage^0,5^^^")},
        {"cover and contents", true, false, false, QStringLiteral("KOPFDATA=V-1^Gie\u00dferei Vorlage^0,01^0,002^ja^")},
        {"contents put back", true, true, false, QStringLiteral("KOPFDATA=V-1^Gie\u00dferei Vorlage^0,5^^^")},
        {"all undone", true, false, true, QStringLiteral("KOPFDATA=B-2^Gie\u00dferei Bericht^0,5^^^")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        open(QStringLiteral("stoff_bericht.bfr"));
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Overwrite the data in the cover ?"));
        if (k.contents)
            prompter.answerMessage(Answer::Yes, QStringLiteral("Overwrite the data in the material data sheet ?"));
        if (k.neu)
            prompter.answerMessage(Answer::Yes, QStringLiteral("Undo all entries"));
        kopie(kStoffOrdner + QStringLiteral("/stoff_vorlage.bfr"), [&](QDialog& d) {
            click(d, "tvTreeQuell", child(child(root(d, "tvTreeQuell"), QStringLiteral("Cover")), QString()));
            click(d, "tvTreeZiel", child(root(d, "tvTreeZiel"), QStringLiteral("Cover")));
            press(d, "btnAdd");
            if (k.contents)
                contentsOnto(d, kSheet);
            if (k.putBack) {
                click(d, "tvTreeZiel", child(child(root(d, "tvTreeZiel"), kSheet), QStringLiteral("Contents")));
                press(d, "btnSub");
            }
            if (k.neu)
                press(d, "btnNeu");
            press(d, "btnOK");
        });
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(kopfdaten(saved()), k.kopf);
    }
}

TEST_F(HxZarpMaterialSheetCopy, LinesGoOntoTheIngredientsSheetInItsOwnColumns)
{
    open(QStringLiteral("stoff_bericht.bfr"));
    const QStringList before = saved();
    QStringList stoffe;
    kopie(kStoffOrdner + QStringLiteral("/stoff_vorlage.bfr"), [&](QDialog& d) {
        // The master's ingredients line and its sheet's line, in one step.
        click(d, "tvTreeQuell", child(root(d, "tvTreeQuell"), QStringLiteral("Ingredients")));
        click(d, "tvTreeQuell", child(child(root(d, "tvTreeQuell"), kSheet), QStringLiteral("1 ")));
        click(d, "tvTreeZiel", child(root(d, "tvTreeZiel"), QStringLiteral("Ingredients")));
        press(d, "btnAdd");
        stoffe = texts(child(root(d, "tvTreeZiel"), QStringLiteral("Ingredients")));
        press(d, "btnOK");
    });
    // Each line in the sheet's columns (pos, substance, CAS number): the
    // zinc line has no CAS number, its content has no column there.
    EXPECT_EQ(str(stoffe), str(QStringList{QStringLiteral("1 Zink  "), QStringLiteral("1 Blei 7439-92-1 ")}));
    const QStringList after = saved();
    const qsizetype at = after.indexOf(QStringLiteral("BERICHT=Inhaltsstoffe 1"));
    ASSERT_GE(at, 0);
    const QStringList lines = after.mid(at + 1);
    ASSERT_EQ(lines.size(), 2) << str(after);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("^Zink^"))) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("^95^"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("^7439-92-1^"))) << lines[1].toStdString();
    EXPECT_EQ(str(after.mid(0, at + 1)), str(before.mid(0, at + 1)));
}
