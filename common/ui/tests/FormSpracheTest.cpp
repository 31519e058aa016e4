#include <gtest/gtest.h>

#include "common/CommonState.h"
#include "common/ui/FormSprache.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace zarp::common;
using ResourceModule::FormSprache;
using ResourceModule::kTagProperty;

namespace {

// A small print dialog as a designer would lay it out: every text is a number.
struct TestForm {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QMenuBar* menuBar = new QMenuBar(form.get());
    QMenu* fileMenu = nullptr;
    QAction* printAction = nullptr;
    QAction* plainAction = nullptr;
    QLabel* label = new QLabel(QStringLiteral("design"), form.get());
    QPushButton* button = new QPushButton(QStringLiteral("design"), form.get());
    QGroupBox* group = new QGroupBox(QStringLiteral("design"), form.get());
    QTabWidget* tabs = new QTabWidget(form.get());
    QToolBar* toolBar = new QToolBar(form.get());
    QAction* toolAction = nullptr;
    QTreeWidget* list = new QTreeWidget(form.get());
    QLabel* last = new QLabel(QStringLiteral("design"), form.get());

    TestForm()
    {
        form->setProperty(kTagProperty, QStringLiteral("1150"));
        form->setWindowTitle(QStringLiteral("design"));
        fileMenu = menuBar->addMenu(QStringLiteral("1173"));
        printAction = fileMenu->addAction(QStringLiteral("2026"));
        fileMenu->addSeparator();
        plainAction = fileMenu->addAction(QStringLiteral("Datei"));
        label->setProperty(kTagProperty, QStringLiteral("1300"));
        label->setToolTip(QStringLiteral("1308"));
        button->setProperty(kTagProperty, QStringLiteral("1151"));
        group->setProperty(kTagProperty, QStringLiteral("1316"));
        tabs->addTab(new QWidget, QStringLiteral("1317"));
        tabs->addTab(new QWidget, QStringLiteral("1319"));
        toolAction = toolBar->addAction(QStringLiteral("print"));
        toolAction->setProperty(kTagProperty, QStringLiteral("1"));
        toolAction->setToolTip(QStringLiteral("2348"));
        list->setColumnCount(2);
        list->headerItem()->setData(0, Qt::UserRole, QStringLiteral("1611"));
        list->headerItem()->setData(1, Qt::UserRole, QStringLiteral("1612"));
        last->setProperty(kTagProperty, QStringLiteral("1616"));
    }
};

struct FormSpracheTest : ::testing::Test {
    void SetUp() override { resetCommonState(); }
    void TearDown() override { resetCommonState(); }
};

}  // namespace

TEST_F(FormSpracheTest, TranslatesAFormIntoEnglishAndGerman)
{
    struct Case {
        int32_t lang;
        QStringList texts;  // title, menu, menu entry, label, tip, button, group, tabs, tool tip, headers, last
    } cases[] = {
        {1033,
         {"Print ZARP", "Part reports", "Print", "Part Report", "Number of positions of a part report", "&Print",
          "Graphic", "Buyer", "Supplier", "Print", "Char. No.", "Characteristic", "Unit"}},
        {1031,
         {"ZARP drucken", "Teilberichte", "Drucken", "Teilbericht", "Anzahl der Positionen eines Teilberichts",
          "&Drucken", "Grafik", "Abnehmer", "Lieferant", "Drucken", "Merkm.-Nr.", "Merkmal", "Einheit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        zarp::platform::ownStringTable().LangNr = c.lang;
        TestForm t;
        FormSprache(t.form.get());
        const QStringList got{t.form->windowTitle(), t.fileMenu->title(), t.printAction->text(), t.label->text(),
                              t.label->toolTip(), t.button->text(), t.group->title(), t.tabs->tabText(0),
                              t.tabs->tabText(1), t.toolAction->toolTip(), t.list->headerItem()->text(0),
                              t.list->headerItem()->text(1), t.last->text()};
        EXPECT_EQ(got, c.texts);
        EXPECT_EQ(t.plainAction->text(), QStringLiteral("Datei"));
    }
}

TEST_F(FormSpracheTest, TagsWithoutANumberKeepTheDesignText)
{
    zarp::platform::ownStringTable().LangNr = 1033;
    QWidget form;
    struct Case {
        const char* tag;
        const char* tip;
        const char* caption;
        const char* toolTip;
    } cases[] = {
        {"0", "", "design", ""},
        {"abc", "abc", "design", "abc"},
        {"", "1301a", "design", "Positions:"},  // leading number of the tool tip
        {"1302x", "99999", "Pages:", "99999"},   // an untranslatable tool tip is skipped
    };
    std::vector<QLabel*> labels;
    for (const Case& c : cases) {
        auto* l = new QLabel(QStringLiteral("design"), &form);
        l->setProperty(kTagProperty, QString::fromUtf8(c.tag));
        l->setToolTip(QString::fromUtf8(c.tip));
        labels.push_back(l);
    }
    auto* after = new QLabel(QStringLiteral("design"), &form);
    after->setProperty(kTagProperty, QStringLiteral("1303"));
    FormSprache(&form);
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(cases[i].tag);
        EXPECT_EQ(labels[i]->text(), QString::fromUtf8(cases[i].caption));
        EXPECT_EQ(labels[i]->toolTip(), QString::fromUtf8(cases[i].toolTip));
    }
    EXPECT_EQ(after->text(), QStringLiteral("Page:"));
}

TEST_F(FormSpracheTest, FirstFailureEndsTheTranslationQuietly)
{
    zarp::platform::ownStringTable().LangNr = 1031;
    struct Case {
        const char* name;
        std::function<void(QWidget&)> addBadControl;
    } cases[] = {
        {"tab strip tab with an empty tag",
         [](QWidget& f) {
             auto* bar = new QTabBar(&f);
             bar->addTab(QStringLiteral("design"));
         }},
        {"menu caption above 32767", [](QWidget& f) { (new QMenuBar(&f))->addAction(QStringLiteral("40000")); }},
        {"tag number without any text", [](QWidget& f) {
             (new QLabel(&f))->setProperty(kTagProperty, QStringLiteral("9999"));
         }},
        {"tagged widget without a caption", [](QWidget& f) {
             (new QWidget(&f))->setProperty(kTagProperty, QStringLiteral("1300"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        form.setProperty(kTagProperty, QStringLiteral("1150"));
        auto* before = new QLabel(QStringLiteral("design"), &form);
        before->setProperty(kTagProperty, QStringLiteral("1300"));
        c.addBadControl(form);
        auto* after = new QLabel(QStringLiteral("design"), &form);
        after->setProperty(kTagProperty, QStringLiteral("1301"));
        FormSprache(&form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("ZARP drucken"));
        EXPECT_EQ(before->text(), QStringLiteral("Teilbericht"));
        EXPECT_EQ(after->text(), QStringLiteral("design"));
    }
}

TEST_F(FormSpracheTest, StandAloneTabStripTakesTagsAndToolTips)
{
    zarp::platform::ownStringTable().LangNr = 1033;
    QWidget form;
    auto* bar = new QTabBar(&form);
    bar->addTab(QStringLiteral("design"));
    bar->setTabData(0, QStringLiteral("1208"));
    bar->setTabToolTip(0, QStringLiteral("1209"));
    FormSprache(&form);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("Buyer"));
    EXPECT_EQ(bar->tabToolTip(0), QStringLiteral("Supplier"));
}
