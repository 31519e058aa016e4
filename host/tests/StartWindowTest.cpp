#include "host/frmSplashNew.h"
#include "host/tests/DeskTestEnv.h"
#include "platform/ui/QtPrompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using zarp::host::MainWindow;
using zarp::host::frmSplashNew;

namespace {

/// A report with five part reports; its type has four, so opening it is
/// refused with a message.
constexpr char kFivePartReports[] = "TYP=VDA25\r\nKOPFDATA=\r\nBERICHT=Ergebnisse\r\nBERICHT=Masse\r\nBERICHT=Funktion\r\n"
                                    "BERICHT=Werkstoff\r\nBERICHT=Extra\r\nMERK=1^a^\r\nEND\r\n";

/// Answers every message box that opens (with its default button) and notes
/// whether the start window was on the screen while the box was.
class MessageWatch {
public:
    explicit MessageWatch(const QWidget& splash) : m_splash(splash)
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
        if (m_splash.isVisible())
            ++withSplashShown;
        QAbstractButton* b = box->defaultButton();
        if (!b)
            b = box->buttons().value(0);
        if (b)
            b->click();
        else
            box->close();
    }

    const QWidget& m_splash;
    QTimer m_timer;
};

}  // namespace

/// The program's start: start window shown, the report named on the command
/// line opened on real message boxes.
class StartWindowTest : public DeskWindowTest {};

TEST_F(StartWindowTest, AMessageWhileTheCommandLineReportOpensIsNotShownWithTheStartWindow)
{
    struct Case {
        const char* what;
        bool refused;            // the report is refused with a message
        bool splashShownAfter;   // the start window is still up once it is open
    };
    const Case cases[] = {
        {"refused report", true, false},
        {"good report", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString report;
        if (c.refused) {
            report = path(QStringLiteral("fuenf.bfr"));
            writeBytes(report, kFivePartReports);
        } else {
            report = sample(QStringLiteral("vda25_lagergehaeuse.bfr"), QStringLiteral("bericht.bfr"));
        }
        zarp::platform::QtPrompter prompter;
        zarp::platform::PrompterScope scope(prompter);
        frmSplashNew splash;
        splash.show();
        MessageWatch watch(splash);
        MainWindow w;
        w.Form_Load(report);
        EXPECT_EQ(watch.messages > 0, c.refused);
        EXPECT_EQ(watch.withSplashShown, 0);
        EXPECT_EQ(splash.isVisible(), c.splashShownAfter);
        EXPECT_EQ(w.docOpen(), !c.refused);
    }
}
