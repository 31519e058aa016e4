// The deferred set-up of the control and the definition files it reads.

#include "platform/com/ComModule.h"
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
}  // namespace

void ZarpMess::LoadSyntaxFiles()
{
    m_bInit = true;
    auto spec = std::make_shared<SpecTextBlock>();
    m_paSpec = spec;
    m_typ->m_disKopf = spec;
    // The Excel schema files "excelimp" and "excelexp" are read by the Excel
    // exchange's schema parser (AddSchema) once it is part of the library.
    if (!m_bProtokollEnde) {
        const QString file = ownFolder() + QStringLiteral("/messprotokol.txt");
        if (QFileInfo::exists(file)) {
            try {
                auto stream = foundation::modTextFile::OpenTextFileForReading(file);
                while (!stream->AtEndOfStream()) {
                    const QString line = stream->ReadLine();
                    if (!line.startsWith(u'#'))
                        AddMessProtokoll(line);
                }
                stream->Close();
            } catch (...) {
                // A file that cannot be read is skipped like a missing one.
            }
        }
    }
    if (m_menue)
        try {
            m_menue->setGridMinColWidth(100);
        } catch (...) {
        }
    ShowFormControls(false);
}

void ZarpMess::AddMessProtokoll(const QString& synzeile)
{
    foundation::callLog().AddLog(QStringLiteral(".AddMessProtokoll \"") + synzeile + u'"');
    auto& types = controlState().MessProtokollTypen;
    try {
        auto current = [&]() -> model::clsMessProtokollTyp& {
            while (types.size() <= m_nProtokollTyp)
                types.append(nullptr);
            auto& slot = types[m_nProtokollTyp];
            if (!slot)
                slot = std::make_shared<model::clsMessProtokollTyp>();
            return *slot;
        };
        if (synzeile.contains(u"NAME=")) {
            ++m_nProtokollTyp;
            current().m_sName = synzeile.mid(5);
        } else if (synzeile.contains(u"TYP=")) {
            current().m_sTyp = synzeile.mid(4);
        } else if (synzeile.contains(u"SEARCH=")) {
            current().m_sSearchCols = synzeile.mid(7);
        } else if (synzeile.contains(u"MODE=")) {
            current().m_sWriteMode = synzeile.mid(5);
        } else if (synzeile.startsWith(u"MAP=")) {
            const QString rest = synzeile.mid(4);
            const qsizetype caret = rest.indexOf(u'^');
            if (caret >= 0)
                current().m_colMap.append({rest.left(caret), rest.mid(caret + 1)});
        } else if (synzeile == u"<ENDE>") {
            m_bProtokollEnde = true;
        }
    } catch (...) {
        platform::Prompter::current().message(platform::ResourceModule::ResText(kTextProtocolError), foundation::commonState().AppTitle,
                                              platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
    }
}

}  // namespace zarp::control
