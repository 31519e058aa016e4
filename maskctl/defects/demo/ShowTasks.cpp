// Shows the defect history in task mode in a window, with a few tasks under
// two report types, in a language; with a task name the task is picked:
//   tasks_show [1033|1031] [task name]
#include "maskctl/defects/Fehlhist.h"
#include "maskctl/defects/FehlhistWidget.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>

using namespace zarp::mask::defects;
using zarp::vb::Variant;

// Puts one defect-history control into a window, feeds it sample data and stays in the event loop
// until the application quits. The prompter and the widget hook are installed before the control
// exists, and the tasks and the tree rows are handed over before Work is called. A task name on
// the command line is then looked up in the control's nodes and clicked as a user would do it.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    zarp::platform::QtPrompter prompter;
    zarp::platform::Prompter::install(&prompter);
    installFehlhistWidget();
    auto control = std::make_shared<Fehlhist>();
    // Argument 0 is the program itself, so the language is argument 1; text that is no number
    // becomes 0.
    control->SetLanguage(args.value(1, QStringLiteral("1033")).toInt());
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fehlhist"));
    window.resize(989, 721);
    QWidget* surface = control->surfaceWidget(&window);
    surface->resize(window.size());
    window.show();
    control->setPpMode(8);
    // Settings: e-mail and file channels on, weekly on Monday at 06:00, active.
    QStringList pos;
    // Filling all 72 places first lets the lines below assign by index, and keeps unset places as
    // empty fields in the joined string.
    for (int i = 0; i < 72; ++i)
        pos << QString();
    pos[1] = QStringLiteral("qa-team@example.com");
    pos[6] = QStringLiteral("\\\\server\\reports");
    pos[7] = QStringLiteral("Weekly sample report");
    pos[8] = QStringLiteral("Initial sample");
    pos[9] = QStringLiteral("06:00");
    pos[10] = QStringLiteral("Open reports of the week");
    pos[11] = QStringLiteral("01.01.27");
    pos[12] = QStringLiteral("31.12.27");
    pos[21] = QStringLiteral("PDF");
    pos[26] = QStringLiteral("Text");
    for (int i = 40; i <= 47; ++i)
        pos[i] = QString::number(i == 41 || i == 46 ? 1 : 0);
    pos[51] = QStringLiteral("Monday");
    pos[60] = QStringLiteral("Weekly");
    pos[61] = QStringLiteral("1");
    // The settings travel as a single ^ field of this task, divided inside by #, so no setting may
    // contain either character.
    control->AddData(QStringLiteral("100000^Weekly sample report^EMPB^^^^^^^^") + pos.join(u'#') + u'^');
    control->AddData(QStringLiteral("100001^Daily deviations^EMPB^"));
    control->AddData(QStringLiteral("100002^Complaint summary^REKL^"));
    control->AddTreeData(QStringLiteral("0^Notification tasks^"), QString(), 0);
    control->AddTreeData(QStringLiteral("Quality^Q^X0^"), QStringLiteral("G"), 1);
    control->AddTreeData(QStringLiteral("Initial sample^EMPB^Q^"), QStringLiteral("R"), 2);
    control->AddTreeData(QStringLiteral("Complaint^REKL^Q^"), QStringLiteral("R"), 2);
    control->Work();
    if (args.size() > 2) {
        zarp::foundation::TreeNodes& nodes = control->serieNodes();
        // Nodes count from 1. The loop does not stop at a match, so with equal texts the last one
        // stays selected.
        for (int i = 1; i <= nodes.Count(); ++i) {
            if (nodes.Item(i)->Text() == args.value(2)) {
                nodes.select(nodes.Item(i));
                control->serieNodeClick(nodes.Item(i)->Tag());
            }
        }
    }
    return app.exec();
}
