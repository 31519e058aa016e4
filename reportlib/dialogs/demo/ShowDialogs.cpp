// Shows one of the library's editing dialogs filled with sample data, for
// looking at it on a display: dialogs_show formular|titel|update|info|about|aboutnew
#include "reportlib/dialogs/frmFormular.h"
#include "reportlib/dialogs/frmTitel.h"
#include "reportlib/dialogs/frmUpdate.h"
#include "reportlib/dialogs/ui/FormularDialog.h"
#include "reportlib/dialogs/ui/TitelDialog.h"
#include "reportlib/dialogs/ui/UpdateDialog.h"
#include "reportlib/dialogs/ui/frmAbout.h"
#include "reportlib/dialogs/ui/frmAboutNew.h"

#include "platform/text/StringTable.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>

#include <cstdio>

using namespace zarp::dialogs;

// Picks one branch by the first argument. The branches with a separate dialog class fill the form
// object, install that class, call Show and print the resulting fields; the two about windows are
// run directly and print nothing.
int main(int argc, char** argv)
{
    // Qt needs the application object before any widget is created.
    QApplication app(argc, argv);
    zarp::platform::ownStringTable().LangNr = 1033;
    zarp::platform::QtPrompter prompter;
    // Declared after the prompter, so the scope ends before the prompter is destroyed.
    zarp::platform::PrompterScope scope(prompter);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (which == u"formular") {
        frmFormular f;
        const char* languages[][2] = {{"Deutsch", "7"}, {"English", "9"}, {"Français", "10"}, {"Italiano", "12"}, {"Español", "16"}};
        const char* forms[][2] = {{"PPAP", "Production part approval"}, {"VDA", "Initial sample inspection report"},
                                  {"EMPB", "Erstmusterprüfbericht"}, {"FAI", "First article inspection"}};
        // The bound must follow the number of rows in forms. The row AddFormular returns is the
        // one its five languages are attached to.
        for (int i = 0; i < 4; ++i) {
            const int row = f.AddFormular(QString::number(i + 1), QString::fromUtf8(forms[i][0]), QString::fromUtf8(forms[i][1]));
            for (const auto& l : languages)
                f.AddSprache(row, QString::fromUtf8(l[0]), QString::fromUtf8(l[1]));
        }
        // Each entry ends with "^" and holds a form number followed by language numbers from the
        // table above: "2:9:" names form 2 with English only.
        f.SetValues(QStringLiteral("1:7:9:10:12:16:^2:9:^3:12:9:^4:7:9:12:^"));
        f.Work();
        FormularDialog::install();
        f.Show();
        std::printf("m_iResult=%d GetResult=%s\n", f.m_iResult, qPrintable(f.GetResult()));
    } else if (which == u"titel") {
        frmTitel t(prompter);
        // Symbols and labels are parallel lists, each item closed by "$": the fifth symbol, t_nr,
        // belongs to "Part number". Both must keep the same count and order.
        t.m_sQuellVaris = QStringLiteral("l_b_nr$a_b_nr$f_typ$t_name$t_nr$l_name$a_name$datum$");
        t.m_sQuellLbls = QStringLiteral("Supplier report no.$Customer report no.$Form type$Part name$Part number$Supplier$Customer$Date$");
        t.m_sDefVaris = QStringLiteral("l_b_nr$a_b_nr$f_typ$");
        t.m_sZielVaris = QStringLiteral("l_b_nr$t_name$t_nr$");
        // This list is separated by "^", unlike the "$" lists above.
        t.m_sPflichtSyms = QStringLiteral("l_b_nr^a_b_nr^f_typ^");
        t.DoWork();
        TitelDialog::install();
        t.Show();
        std::printf("strReturn=%s m_sZielVaris=%s\n", qPrintable(t.strReturn), qPrintable(t.m_sZielVaris));
    } else if (which == u"update" || which == u"info") {
        frmUpdate u(prompter);
        u.lblBericht = QStringLiteral("vda25");
        u.lblAlt = QStringLiteral("3B");
        u.lblNeu = QStringLiteral("4A");
        // The two names share one dialog and the same sample data; only this flag differs.
        u.setUpdate(which == u"update");
        UpdateDialog::install();
        u.Show();
        std::printf("m_bNeu=%d\n", int(u.m_bNeu));
    } else if (which == u"about") {
        frmAbout about;
        about.setSystem(true);
        about.exec();
    } else if (which == u"aboutnew") {
        frmAboutNew about(frmAboutNew::libraryTexts());
        about.exec();
    } else {
        // A missing argument leaves the name empty and ends here as well, with exit code 2.
        std::fprintf(stderr, "usage: dialogs_show formular|titel|update|info|about|aboutnew\n");
        return 2;
    }
    return 0;
}
