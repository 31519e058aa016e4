#include "host/Module1.h"
#include "host/tests/DeskTestEnv.h"
#include "platform/ui/QtPrompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

using zarp::host::MainWindow;

namespace {

/// A report with five part reports; its type has four, so opening it is
/// refused with a message.
constexpr char kFivePartReports[] = "TYP=VDA25\r\nKOPFDATA=\r\nBERICHT=Ergebnisse\r\nBERICHT=Masse\r\nBERICHT=Funktion\r\n"
                                    "BERICHT=Werkstoff\r\nBERICHT=Extra\r\nMERK=1^a^\r\nEND\r\n";

/// Answers every message box that opens (with its default button) and notes
/// whether the start window was on the screen while the box was.
class MessageWatch {
public:
    explicit MessageWatch(std::function<bool()> splashShown) : m_splashShown(std::move(splashShown))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    int messages = 0;
    int withSplashShown = 0;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++messages;
        if (m_splashShown())
            ++withSplashShown;
        QAbstractButton* b = box->defaultButton();
        if (!b)
            b = box->buttons().value(0);
        if (b)
            b->click();
        else
            box->close();
    }

    std::function<bool()> m_splashShown;
    QTimer m_timer;
};

}  // namespace

/// The program's start on real message boxes: the start window is gone
/// before the main window loads, so a message of the report named on the
/// command line is never hidden behind it.
class StartWindowTest : public DeskWindowTest {};

TEST_F(StartWindowTest, AMessageWhileTheCommandLineReportOpensComesAfterTheStartWindow)
{
    const QString report = path(QStringLiteral("fuenf.bfr"));
    writeBytes(report, kFivePartReports);
    zarp::platform::QtPrompter prompter;
    zarp::platform::PrompterScope scope(prompter);
    const auto splashShown = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"frmSplashNew" && top->isVisible())
                return true;
        return false;
    };
    MessageWatch watch(splashShown);
    const std::unique_ptr<MainWindow> w = zarp::host::Module1::Main(report);
    EXPECT_GT(watch.messages, 0);
    EXPECT_EQ(watch.withSplashShown, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->docOpen());
    EXPECT_TRUE(w->isVisible());
}
