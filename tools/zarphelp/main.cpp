// Turns the user guide (Markdown) into the PDF file that Help > Contents
// opens. Usage: zarphelp <guide.md> <output.pdf>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    // Fonts and text layout need a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zarphelp <guide.md> <output.pdf>\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zarphelp: cannot read %s\n", qUtf8Printable(args[1]));
        return 1;
    }
    QTextDocument doc;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setMarkdown(QString::fromUtf8(in.readAll()));

    // Written whole or not at all, so a failed build leaves no half guide.
    QSaveFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "zarphelp: cannot write %s\n", qUtf8Printable(args[2]));
        return 1;
    }
    {
        QPdfWriter pdf(&out);
        pdf.setTitle(QStringLiteral("ZARP – User guide"));
        pdf.setCreator(QStringLiteral("ZARP"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
        pdf.setResolution(300);
        doc.print(&pdf);
    }
    if (!out.commit()) {
        std::fprintf(stderr, "zarphelp: cannot write %s\n", qUtf8Printable(args[2]));
        return 1;
    }
    return 0;
}
