// File > Properties: the settings control of the report library hosted by
// its ProgID in front of the report control, as a user meets it.
#include "host/tests/DeskTestEnv.h"

#include "platform/registry/UserSettings.h"
#include "platform/text/StringTable.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using zarp::host::MainWindow;
using zarp::platform::UserSettings;

namespace {

QString setting(const char* key)
{
    return UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QString::fromLatin1(key));
}

class Properties : public DeskWindowTest {
protected:
    static QTabWidget* tabs(const MainWindow& w)
    {
        return w.settingsContainer() ? w.settingsContainer()->findChild<QTabWidget*>(QStringLiteral("TabStrip1")) : nullptr;
    }
    template <class T>
    static T* part(const MainWindow& w, const char* name)
    {
        return w.settingsContainer()->findChild<T*>(QString::fromLatin1(name));
    }
    static void clickOn(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    /// File > Properties: a fixed number of decimals typed and saved.
    static void saveFixedDecimals(MainWindow& w, const QString& decimals)
    {
        w.mnuFileProperties_Click();
        ASSERT_TRUE(w.settingsControl());
        clickOn(part<QRadioButton>(w, "optNachkomma(0)"));
        auto* number = part<QLineEdit>(w, "txtNachkomma");
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, decimals);
        clickOn(part<QAbstractButton>(w, "btnSave"));
        QTest::qWait(0);
    }
};

TEST_F(Properties, ShowsTheFiveTabsInFrontAndSaveStoresTheUsersDecimals)
{
    MainWindow w;
    w.Form_Load();
    w.resize(1100, 800);
    w.show();
    w.mnuFileProperties_Click();
    ASSERT_TRUE(w.settingsControl());
    ASSERT_TRUE(tabs(w));
    EXPECT_EQ(tabs(w)->count(), 5);
    EXPECT_TRUE(w.settingsContainer()->isVisible());
    EXPECT_EQ(w.settingsContainer()->geometry(), w.centralWidget()->rect());
    // A second Properties makes no second control.
    auto* first = w.settingsControl();
    w.mnuFileProperties_Click();
    EXPECT_EQ(w.settingsControl(), first);

    // On the desktop the decimals are the user's own: preset 3.
    auto* preset = part<QRadioButton>(w, "optNachkomma(0)");
    ASSERT_TRUE(preset);
    clickOn(preset);
    auto* number = part<QLineEdit>(w, "txtNachkomma");
    ASSERT_TRUE(number->isEnabled());
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("x3"));
    EXPECT_EQ(number->text(), QStringLiteral("3"));
    // Only the general settings can be changed here.
    EXPECT_FALSE(part<QWidget>(w, "chkAutoSave")->isEnabledTo(w.settingsContainer()));
    clickOn(part<QAbstractButton>(w, "btnSave"));
    EXPECT_EQ(setting("Nachkomma"), QStringLiteral("nein"));
    EXPECT_EQ(setting("NachkommaAnzahl"), QStringLiteral("3"));
    // Save ends the settings; the explorer takes the selection list of the
    // saved string, which the fixed string of the desktop leaves empty.
    QTest::qWait(0);
    EXPECT_FALSE(w.settingsControl());
    EXPECT_FALSE(w.settingsContainer());
    EXPECT_TRUE(w.explorerSymbols().isEmpty());
}

TEST_F(Properties, CancelLeavesTheSettingsAsTheyWere)
{
    MainWindow w;
    w.Form_Load();
    w.show();
    w.mnuFileProperties_Click();
    ASSERT_TRUE(w.settingsControl());
    clickOn(part<QRadioButton>(w, "optNachkomma(2)"));
    clickOn(part<QAbstractButton>(w, "btnCancel"));
    QTest::qWait(0);
    EXPECT_FALSE(w.settingsControl());
    EXPECT_TRUE(setting("Nachkomma").isEmpty());
}

}  // namespace

namespace {

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(Properties, DecimalsSavedThereShowInTheNextOpenedReportsPrintedValues)
{
    const QString report = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
    const auto printed = [&](MainWindow& w, const QString& name) {
        openThroughFileMenu(w, report);
        EXPECT_TRUE(w.docOpen());
        const QString pdf = path(name);
        // PDF output on, so that the file is written without the print dialog.
        w.reportControl()->invoke(u"SetFlag_Event", zarp::com::MemberKind::Method,
                                  {zarp::vb::Variant(QString()), zarp::vb::Variant(int16_t(12))});
        w.reportControl()->invoke(u"CreatePDFFile", zarp::com::MemberKind::Method, {zarp::vb::Variant(pdf)});
        return pdfText(pdf);
    };
    // Nothing stored: the decimals follow each line's nominal value and limits
    // (96 -0.2 +0.2: one decimal).
    {
        MainWindow w;
        const QString before = printed(w, QStringLiteral("before.pdf"));
        ASSERT_FALSE(before.isEmpty());
        EXPECT_TRUE(before.contains(QStringLiteral("95.9")));
        EXPECT_FALSE(before.contains(QStringLiteral("95.930")));
    }
    {
        MainWindow w;
        w.Form_Load();
        w.show();
        ASSERT_NO_FATAL_FAILURE(saveFixedDecimals(w, QStringLiteral("3")));
    }
    // The next report the desktop opens prints three decimals.
    MainWindow w;
    EXPECT_TRUE(printed(w, QStringLiteral("after.pdf")).contains(QStringLiteral("95.930")));
}

}  // namespace

TEST_F(Properties, ADecimalsChangeWaitsForTheNextReport)
{
    const QString file = sample(QStringLiteral("vda25eng_bearing_housing.bfr"), QStringLiteral("housing.bfr"));
    MainWindow w;
    openShown(w, file);
    const auto printed = [&](const char* name) {
        const QString pdf = path(QString::fromLatin1(name));
        w.reportControl()->invoke(u"SetFlag_Event", zarp::com::MemberKind::Method,
                                  {zarp::vb::Variant(QString()), zarp::vb::Variant(int16_t(12))});
        EXPECT_EQ(w.reportControl()->invoke(u"CreatePDFFile", zarp::com::MemberKind::Method, {zarp::vb::Variant(pdf)}).toInteger(), -1);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished();
        return QString::fromUtf8(text.readAllStandardOutput());
    };
    // The bearing seat's values follow its tolerance: three decimals.
    ASSERT_TRUE(printed("before.pdf").contains(QStringLiteral("62.011")));
    ASSERT_NO_FATAL_FAILURE(saveFixedDecimals(w, QStringLiteral("1")));
    ASSERT_TRUE(w.docOpen());
    // The saved setting is the user's; the report control takes it when it
    // is set up for the next report, not in the middle of this one.
    EXPECT_EQ(setting("NachkommaAnzahl"), QStringLiteral("1"));
    EXPECT_TRUE(printed("after.pdf").contains(QStringLiteral("62.011")));
}

TEST_F(Properties, TheWorkingModePageShowsEveryTextWholeInFrenchAt1100Pixels)
{
    auto& language = zarp::platform::ownStringTable().LangNr;
    const int32_t before = language;
    language = 1036;
    MainWindow w;
    w.Form_Load();
    w.resize(1100, 800);
    w.show();
    w.mnuFileProperties_Click();
    ASSERT_TRUE(tabs(w));
    tabs(w)->setCurrentIndex(1);
    QApplication::processEvents();
    QWidget* page = tabs(w)->currentWidget();
    ASSERT_NE(page, nullptr);
    int checked = 0;
    for (QWidget* part : page->findChildren<QWidget*>()) {
        if (!part->isVisibleTo(page))
            continue;
        SCOPED_TRACE(part->objectName().toStdString());
        if (auto* label = qobject_cast<QLabel*>(part); label && !label->text().isEmpty()) {
            ++checked;
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            EXPECT_GE(label->height(), needed) << label->text().toStdString();
            if (!label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(part); button && !button->text().isEmpty()) {
            ++checked;
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
        // Inside the page.
        const QRect inPage(part->mapTo(page, QPoint(0, 0)), part->size());
        EXPECT_TRUE(page->rect().contains(inPage)) << inPage.x() << ' ' << inPage.width();
    }
    EXPECT_GT(checked, 8);
    language = before;
}
