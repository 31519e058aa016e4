// The deferred set-up of the control and the definition files it reads.

#include "common/CommonState.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Installation.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlParts.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/DisplayText.h"
#include "common/modTextFile.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/printform/layout/PrintForm.h"

#include <QFileInfo>

namespace zarp::control {

namespace {
const char kLibraryAnchor = 0;
constexpr int kTextProtocolError = 2064;

/// The folder of the library file that holds the control.
QString ownFolder() { return QFileInfo(com::ComModule::libraryPathOf(&kLibraryAnchor)).absolutePath(); }

/// A definition file of the library folder (measuring protocols, Excel
/// schemas): beside the library file, where an installed system keeps them
/// with the library; else in the installation folder, which holds the
/// library folder's files when the library runs from a build tree. Empty
/// when neither has the file.
QString bibliotheksDatei(const QString& name)
{
    for (const QString& folder : {ownFolder(), platform::Installation::root()}) {
        const QString file = folder + u'/' + name;
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}
}  // namespace

void ZarpMess::LoadSyntaxFiles()
{
    m_bInit = true;
    // The header strip: the report library's columns layout on a light
    // grey picture (the layout paints no background of its own).
    auto block = std::make_shared<foundation::DisplayText>(foundation::DisplayText::Layout::Columns);
    auto picture = std::make_shared<foundation::DisplayPicture>();
    picture->BackColor = QColor(0xD3, 0xD3, 0xD3);
    block->SetPicBox(std::move(picture));
    m_paSpec = block;
    m_typ->m_disKopf = block;
    // The Excel schemas: read once per control, unless the host feeds them.
    m_parts->excel.readSchemaFiles(bibliotheksDatei);
    LeseMessProtokolle();
    // The control's own screen form sheet, bound to the view's controls.
    auto sheet = std::make_shared<printform::PrintForm>(m_prompter);
    sheet->set_m_zrpAktZarp(m_typ->m_zrpZarp);
    sheet->set_m_pVmsDialog(m_typ->m_pMask);
    sheet->setControls(m_typ->m_controls);
    sheet->setPelmoraPath(PathName());
    m_ownSheet = std::move(sheet);
    m_font = {QStringLiteral("Arial"), 8};
    if (m_menue)
        try {
            m_menue->setGridMinColWidth(100);
        } catch (...) {
        }
    ShowFormControls(false);
}

void ZarpMess::LeseMessProtokolle()
{
    // Definition lines a host handed up to "<ENDE>" stand in for the file.
    if (m_parts->messProtokolle.Komplett())
        return;
    const QString file = bibliotheksDatei(model::MessProtokollDefinitionen::dateiName());
    if (file.isEmpty())
        return;
    try {
        auto stream = common::modTextFile::OpenTextFileForReading(file);
        while (stream && !stream->AtEndOfStream()) {
            const QString line = stream->ReadLine();
            if (!line.startsWith(u'#'))
                AddMessProtokoll(line);
        }
        if (stream)
            stream->Close();
    } catch (...) {
        // A file that cannot be read is skipped like a missing one.
    }
}

void ZarpMess::AddMessProtokoll(const QString& synzeile)
{
    foundation::callLog().AddLog(QStringLiteral(".AddMessProtokoll \"") + synzeile + u'"');
    try {
        m_parts->messProtokolle.AddZeile(synzeile);
    } catch (...) {
        m_prompter.message(platform::ResourceModule::ResText(kTextProtocolError), common::commonState().AppTitle,
                           platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
    }
}

}  // namespace zarp::control
