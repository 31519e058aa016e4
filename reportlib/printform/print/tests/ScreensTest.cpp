// The print dialog and the label window on a display, to look at them:
// ZARP_PRINT_SHOW=<seconds> shows each for that long (run it with a real
// platform, e.g. QT_QPA_PLATFORM=xcb on a virtual display); without it the
// test only builds both windows.
#include "reportlib/printform/print/tests/PrintTestEnv.h"

#include "reportlib/printform/print/ui/frmArrangment.h"
#include "reportlib/printform/print/ui/frmPrint.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace zarp::printform {
namespace {

class Screens : public printtest::SampleReportTest {};

TEST_F(Screens, PrintDialogAndLabelWindow)
{
    const int seconds = qEnvironmentVariableIntValue("ZARP_PRINT_SHOW");
    auto d = dialog();
    d->m_bEtiketten = true;
    d->m_sEtikettenArten = QStringLiteral("Erstmusteretikett$1^");
    d->Init();
    frmPrint window(*d);
    window.pickLabelKind = [](const QStringList&) { return 0; };
    window.refresh();
    window.show();
    if (seconds > 0)
        QTest::qWait(seconds * 1000);
    // The page orientation tab, which the dialog keeps hidden, to look at it.
    window.tabPrint()->setTabVisible(2, true);
    window.tabPrint()->setCurrentIndex(2);
    EXPECT_TRUE(window.picMuster()->isVisible());
    if (seconds > 0)
        QTest::qWait(seconds * 1000);
    window.tabPrint()->setCurrentIndex(3);
    EXPECT_EQ(d->m_iEtikettenModus, 1);
    if (seconds > 0)
        QTest::qWait(seconds * 1000);

    LabelRequest request = d->ShowEtiketten();
    request.m_bErst = true;
    frmArrangment labels(request, &report());
    EXPECT_EQ(labels.arrangement().sheet().perPage(), 8);
    EXPECT_TRUE(labels.arrangement().error().isEmpty()) << labels.arrangement().error().toStdString();
    EXPECT_FALSE(labels.preview()->pixmap().isNull());
    labels.show();
    if (seconds > 0)
        QTest::qWait(seconds * 1000);
}

}  // namespace
}  // namespace zarp::printform
