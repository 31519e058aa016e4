// The print dialog and the label window on a display, to look at them:
// ZARP_PRINT_SHOW=<seconds> shows each for that long (run it with a real
// platform, e.g. QT_QPA_PLATFORM=xcb on a virtual display); without it the
// test only builds both windows.
#include "reportlib/printform/print/tests/PrintTestEnv.h"

#include "reportlib/printform/print/ui/frmArrangment.h"
#include "reportlib/printform/print/ui/frmPrint.h"

#include "platform/testsupport/TestPrompter.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace zarp::printform {
namespace {

// A subclass without additions, which gives these tests their own suite name on the sample report
// fixture.
class Screens : public printtest::SampleReportTest {};

TEST_F(Screens, PrintDialogAndLabelWindow)
{
    // An unset or non-numeric variable gives 0, and then none of the waits below runs.
    const int seconds = qEnvironmentVariableIntValue("ZARP_PRINT_SHOW");
    auto d = dialog();
    d->m_bEtiketten = true;
    d->m_sEtikettenArten = QStringLiteral("Erstmusteretikett$1^");
    // dialog() has already run Init without labels, so it runs again for the two label settings to
    // take effect.
    d->Init();
    frmPrint window(*d);
    // Stands in for the pick list, which would wait for a user. It has to be in place before tab 3
    // is selected, because selecting that tab calls it.
    window.pickLabelKind = [](const QStringList&) { return 0; };
    window.refresh();
    window.show();
    if (seconds > 0)
        QTest::qWait(seconds * 1000);
    // The page orientation tab, which the dialog keeps hidden, to look at it.
    window.tabPrint()->setTabVisible(2, true);
    // The tab change makes the window load the user scale for the chosen entry and refresh itself.
    // The sample picture counts as visible only because the window is shown and its tab is in
    // front.
    window.tabPrint()->setCurrentIndex(2);
    EXPECT_TRUE(window.picMuster()->isVisible());
    if (seconds > 0)
        QTest::qWait(seconds * 1000);
    // Runs the label path of the window: the replaced pick function answers 0, and the model takes
    // that kind and sets the label mode.
    window.tabPrint()->setCurrentIndex(3);
    EXPECT_EQ(d->m_iEtikettenModus, 1);
    if (seconds > 0)
        QTest::qWait(seconds * 1000);

    LabelRequest request = d->ShowEtiketten();
    request.m_bErst = true;
    frmArrangment labels(request, &report(), zarp::platform::Prompter::installed());
    EXPECT_EQ(labels.arrangement().sheet().perPage(), 8);
    EXPECT_TRUE(labels.arrangement().error().isEmpty()) << labels.arrangement().error().toStdString();
    // The constructor has already painted the first page, so the picture exists before the window
    // is shown.
    EXPECT_FALSE(labels.preview()->pixmap().isNull());
    labels.show();
    if (seconds > 0)
        QTest::qWait(seconds * 1000);
}

TEST_F(Screens, AnOversizedLabelTemplateIsRefusedAndABundledOnePrints)
{
    QTemporaryDir data;
    // Templates are looked up in the daten folder below the request's path, so a temporary folder
    // can hold both the oversized file and a copy of the bundled one.
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("daten")));
    {
        QFile huge(data.filePath(QStringLiteral("daten/huge.xml")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("<labels version=\"1\"><label>");
        // 30000 elements are far beyond the limit of 2000 that the message names.
        for (int i = 0; i < 30000; ++i)
            huge.write("<text x=\"1\" y=\"1\" w=\"5\" h=\"5\">{PB-Nummer}</text>\n");
        huge.write("</label></labels>");
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARP_SOURCE_DIR "/resources/install/daten/etikettendruck.xml"),
                            data.filePath(QStringLiteral("daten/etikettendruck.xml"))));
    auto d = dialog();
    d->m_bEtiketten = true;
    d->m_sEtikettenArten = QStringLiteral("Erstmusteretikett$1^");
    d->Init();
    LabelRequest request = d->ShowEtiketten();
    request.m_iMode = 1;
    request.m_iAnzahl = 8;
    request.m_sPfad = data.path() + u'/';

    request.m_sEtikettenFile = QStringLiteral("huge.xml");
    {
        zarp::testing::TestPrompter prompter;
        // The window loads the template in its constructor and reports the failure there, so the
        // answer must be ready before the window is built.
        prompter.answerMessage(platform::Prompter::Ok, QStringLiteral("The label template holds more than 2000 elements and is not used."));
        frmArrangment labels(request, &report(), zarp::platform::Prompter::installed());
        EXPECT_TRUE(prompter.allAnswered());
        // A refused template leaves no elements at all, not the first 2000.
        EXPECT_TRUE(labels.arrangement().elements().isEmpty());
    }

    // Only the file name changes; the same request now has to load without an error.
    request.m_sEtikettenFile = QStringLiteral("etikettendruck.xml");
    frmArrangment labels(request, &report(), zarp::platform::Prompter::installed());
    EXPECT_TRUE(labels.arrangement().error().isEmpty()) << labels.arrangement().error().toStdString();
    EXPECT_GT(labels.arrangement().elements().size(), 5);
    const QString pdf = data.filePath(QStringLiteral("labels.pdf"));
    // exportPdf takes the path directly and so goes past the file dialog of savePdf.
    ASSERT_TRUE(labels.exportPdf(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

}  // namespace
}  // namespace zarp::printform
