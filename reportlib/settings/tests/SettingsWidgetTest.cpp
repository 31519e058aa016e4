// The settings control's widget under the offscreen platform: the user
// types into its boxes and clicks its labels and buttons.
#include "SettingsTestEnv.h"

#include "reportlib/settings/ui/ZarpInstWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace zarp;
using namespace zarp::settings;
using namespace zarp::settings::testenv;

namespace {

class SettingsWidget : public SettingsTest {
protected:
    std::unique_ptr<ZarpInstWidget> w;

    void SetUp() override
    {
        SettingsTest::SetUp();
        w = std::make_unique<ZarpInstWidget>(*c);
        w->resize(900, 700);
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        SettingsTest::TearDown();
    }
    template <class T>
    T* part(const char* name)
    {
        auto* p = qobject_cast<T*>(w->part(QString::fromLatin1(name)));
        EXPECT_TRUE(p) << name;
        return p;
    }
    /// Clicks a button on its indicator, where a wide row still takes the click.
    static void clickOption(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    /// Shows the page of a control and gives the box the focus.
    QLineEdit* box(const char* name)
    {
        QLineEdit* e = part<QLineEdit>(name);
        for (int i = 0; i < w->tabs()->count(); ++i)
            if (w->tabs()->widget(i)->isAncestorOf(e))
                w->tabs()->setCurrentIndex(i);
        e->setFocus();
        return e;
    }
};

TEST_F(SettingsWidget, FiveTabsWithTheirTexts)
{
    ASSERT_EQ(w->tabs()->count(), 5);
    EXPECT_EQ(w->tabs()->tabText(0), QStringLiteral("&General"));
    EXPECT_EQ(w->tabs()->tabText(1), QStringLiteral("Operating Mode"));
    EXPECT_EQ(part<QPushButton>("btnSave")->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(part<QPushButton>("btnSave")->isDefault());
    // A label has no control to jump to: no accelerator mark shows.
    EXPECT_EQ(part<QLabel>("lblAutoSave")->text(), QStringLiteral("Automatically save the report while processing"));
}

TEST_F(SettingsWidget, TypedKeysPassTheFiltersOfTheirBoxes)
{
    addInst(QString());  // the boxes come empty from an empty string
    c->pages().check(QStringLiteral("chkVerAuto"), 1);
    QLineEdit* interval = box("txtVerInterval");
    QTest::keyClicks(interval, QStringLiteral("1,5"));
    EXPECT_EQ(interval->text(), QStringLiteral("1.5"));
    QTest::keyClick(interval, Qt::Key_Period);
    QTest::keyClick(interval, Qt::Key_Comma);
    EXPECT_EQ(interval->text(), QStringLiteral("1.5"));
    EXPECT_EQ(text("txtVerInterval"), QStringLiteral("1.5"));

    QLineEdit* start = box("txtVerStartNr");
    QTest::keyClicks(start, QStringLiteral("-ab2"));
    EXPECT_EQ(start->text(), QStringLiteral("2"));
    QTest::keyClick(start, Qt::Key_Backspace);
    EXPECT_TRUE(start->text().isEmpty());

    QLineEdit* nester = box("txtNestAnzahl");
    nester->clear();
    QTest::keyClicks(nester, QStringLiteral("-x47"));
    EXPECT_EQ(nester->text(), QStringLiteral("4"));
}

TEST_F(SettingsWidget, TheCatalogueLabelEnablesTheCatalogueBox)
{
    w->tabs()->setCurrentIndex(1);
    auto* kat = part<QCheckBox>("chkKatImmer");
    EXPECT_FALSE(kat->isEnabled());
    QTest::mouseClick(part<QLabel>("lblArbeitsweise(3)"), Qt::LeftButton);
    EXPECT_TRUE(part<QRadioButton>("optArbeitsweise(3)")->isChecked());
    EXPECT_TRUE(kat->isEnabled());
    clickOption(kat);
    EXPECT_TRUE(kat->isChecked());
    EXPECT_EQ(stored(QStringLiteral("ArbeitsModusKatImmer")), QStringLiteral("1"));
    QTest::mouseClick(part<QLabel>("lblArbeitsweise(1)"), Qt::LeftButton);
    EXPECT_FALSE(kat->isEnabled());
    EXPECT_TRUE(kat->isChecked());
    EXPECT_TRUE(part<QLabel>("lblArbeitsweise(1)")->font().bold());
    EXPECT_FALSE(part<QLabel>("lblArbeitsweise(3)")->font().bold());
}

TEST_F(SettingsWidget, OnTheDesktopOnlyTheGeneralSettingsCanBeUsed)
{
    standAlone(true);
    addInst(QString());
    EXPECT_TRUE(part<QLineEdit>("txtarbeitspfad")->isEnabledTo(w.get()));
    EXPECT_TRUE(part<QCheckBox>("chkmailanhang")->isEnabledTo(w.get()));
    EXPECT_TRUE(part<QRadioButton>("optNachkomma(0)")->isEnabledTo(w.get()));
    EXPECT_FALSE(part<QCheckBox>("chkAutoSave")->isEnabledTo(w.get()));
    EXPECT_FALSE(part<QCheckBox>("chkKopf")->isEnabledTo(w.get()));
    EXPECT_FALSE(part<QRadioButton>("optTll(0)")->isEnabledTo(w.get()));
    EXPECT_FALSE(part<QLineEdit>("txtFreiDef(0)")->isEnabledTo(w.get()));
    EXPECT_TRUE(part<QPushButton>("btnSave")->isEnabled());
}

TEST_F(SettingsWidget, SaveFromTheWindowHandsTheHostTheChangedString)
{
    addInst(QString());
    w->tabs()->setCurrentIndex(4);
    clickOption(part<QRadioButton>("optTll(0)"));
    EXPECT_TRUE(part<QCheckBox>("chkEinTll")->isEnabled());
    clickOption(part<QRadioButton>("optTll(2)"));
    EXPECT_FALSE(part<QCheckBox>("chkEinTll")->isEnabled());
    EXPECT_FALSE(part<QRadioButton>("optTll(0)")->isChecked());
    w->tabs()->setCurrentIndex(0);
    QLineEdit* folder = box("txtarbeitspfad");
    QTest::keyClicks(folder, QStringLiteral("/work"));
    events.clear();
    QTest::mouseClick(part<QPushButton>("btnSave"), Qt::LeftButton);
    ASSERT_EQ(events.size(), 2);
    foundation::csvSep sent;
    sent.setQuellstring(events[0].mid(9, events[0].size() - 10));
    EXPECT_EQ(sent.varis(15), QStringLiteral("/work"));
    EXPECT_EQ(sent.varis(11), QStringLiteral("2"));
    EXPECT_EQ(events[1], QStringLiteral("ende()"));
}

}  // namespace

namespace {

TEST_F(SettingsWidget, EscapeCancelsAndDoWorkMarksThePositionBoxes)
{
    c->DoWork();
    EXPECT_TRUE(part<QLineEdit>("txtNestAnzahl")->font().bold());
    EXPECT_EQ(part<QLineEdit>("txtNestAnzahl")->palette().color(QPalette::Text), QColor(Qt::blue));
    events.clear();
    QLineEdit* folder = box("txtarbeitspfad");
    QTest::keyClick(folder, Qt::Key_Escape);
    EXPECT_EQ(events, QStringList{QStringLiteral("ende()")});
}

}  // namespace
