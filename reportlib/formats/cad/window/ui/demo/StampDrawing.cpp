// Opens the drawing window for stamping on a DXF or IGES drawing, as the CAD
// imports will: the drawing read by its reader, the window shown modally.
// After OK the stamped drawing is saved beside the drawing (or in the folder
// given as the second argument) and the path is printed. For trying the
// window on a display; the viewer comes from the machine's component store,
// as in the desktop program.
#include "platform/com/ClassFactory.h"
#include "platform/ui/QtPrompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/iges/clsIGES.h"
#include "reportlib/formats/cad/window/CadWindowHost.h"
#include "reportlib/formats/cad/window/ui/CadOptionsDialog.h"
#include "reportlib/formats/cad/window/ui/CadWindowWidget.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

using namespace zarp;
using namespace zarp::cadimport;
using com::MemberKind;
using vb::Variant;

namespace {

class FolderHost : public CadWindowHost {
public:
    explicit FolderHost(QString folder) : m_folder(std::move(folder)) {}
    QString stampFolder() const override { return m_folder; }

private:
    QString m_folder;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: cadwindow_show <drawing.dxf|.igs> [stamp folder]\n");
        return 2;
    }
    platform::QtPrompter prompter;
    platform::PrompterScope prompterScope(prompter);
    CadOptionsDialog::install();

    const QString drawing = QFileInfo(args[1]).absoluteFilePath();
    std::shared_ptr<com::ComObject> reader;
    if (drawing.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive)) {
        auto dxf = std::make_shared<clsDXF>(prompter);
        if (!dxf->DXF_Import(drawing))
            return 1;
        reader = dxf;
    } else {
        auto iges = std::make_shared<clsIGES>(prompter);
        if (!iges->IGES_Import(drawing))
            return 1;
        reader = iges;
    }
    FolderHost host(args.size() > 2 ? args[2] : QFileInfo(drawing).absolutePath());
    auto engine = std::make_shared<frmCAD>(prompter);
    engine->setHost(&host);
    CadWindowWidget window(*engine);
    engine->invoke(u"m_sFilePath", MemberKind::PropertyLet, {Variant(drawing)});
    engine->invoke(u"m_strCADDatei", MemberKind::PropertyLet, {Variant(QFileInfo(drawing).fileName())});
    engine->invoke(u"clsCAD", MemberKind::PropertySet, {Variant(Variant::ObjectRef(reader))});
    engine->invoke(u"Work", MemberKind::Method);
    window.attachView();
    window.resize(1200, 820);
    window.exec();
    if (engine->m_iResult == 1) {
        // As the imports name it: the drawing's path with "_stempel", numbered from 1.
        const QFileInfo info(drawing);
        QString name = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral("_stempel");
        int16_t count = 1;
        const QString written = engine->Save(name, count, QStringLiteral("smf"));
        std::printf("%s\n", qPrintable(written));
    }
    engine->Form_Unload();
    return 0;
}
