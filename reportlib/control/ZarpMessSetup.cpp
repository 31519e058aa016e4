// The deferred set-up of the control and the definition files it reads.

#include "platform/com/ComModule.h"
#include "platform/registry/Installation.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/SpecTextBlock.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/LibraryState.h"
#include "common/modTextFile.h"
#include "reportlib/model/BerichtstypEngine.h"

#include <QFileInfo>

namespace zarp::control {

namespace {
const char kLibraryAnchor = 0;
constexpr int kTextProtocolError = 2064;

/// The folder of the library file that holds the control.
QString ownFolder() { return QFileInfo(com::ComModule::libraryPathOf(&kLibraryAnchor)).absolutePath(); }

/// The measuring-protocol definitions: beside the library file, where an
/// installed system keeps them with the library; else in the installation
/// folder, which holds the library folder's files when the library runs
/// from a build tree. Empty when neither has the file.
QString messProtokollDatei()
{
    const QString name = model::MessProtokollDefinitionen::dateiName();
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
    auto spec = std::make_shared<SpecTextBlock>();
    m_paSpec = spec;
    m_typ->m_disKopf = spec;
    // The Excel schema files "excelimp" and "excelexp" are read by the Excel
    // exchange's schema parser (AddSchema) once it is part of the library.
    LeseMessProtokolle();
    if (m_menue)
        try {
            m_menue->setGridMinColWidth(100);
        } catch (...) {
        }
    ShowFormControls(false);
}

void ZarpMess::LeseMessProtokolle()
{
    // Once read to its "<ENDE>" line the file is not read again; without
    // that line every report-type set-up reads it once more.
    if (m_messProtokolle.Komplett())
        return;
    const QString file = messProtokollDatei();
    if (file.isEmpty())
        return;
    try {
        auto stream = foundation::modTextFile::OpenTextFileForReading(file);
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
        m_messProtokolle.AddZeile(synzeile);
    } catch (...) {
        platform::Prompter::current().message(platform::ResourceModule::ResText(kTextProtocolError), foundation::commonState().AppTitle,
                                              platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
    }
}

}  // namespace zarp::control
