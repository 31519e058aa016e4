// The sketch of the open report: shown from its field, inserted by the
// sketch catalog request.

#include "reportlib/control/maskdata/Sketch.h"

#include "common/MessModuleDocuments.h"
#include "common/Registry.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/foundation/ClsDialog.h"

#include <exception>

namespace zarp::control {

using platform::ResourceModule::ResText;

namespace {

constexpr int kTextInsertDraft = 2173;
constexpr int kTextGraphicsFiles = 2174;

}  // namespace

// Path and picture are replaced before the load, so after a file that cannot be read skizzePfad()
// already names the new file and skizze() is null, while skizzeBild() still holds the earlier
// picture. An exception from the load ends the same way, since it is swallowed here.
void Sketch::SkizzeAnzeigen(const QString& sPfad)
{
    m_sSkizzePfad = sPfad;
    m_picSkizze = QImage();
    try {
        if (!sPfad.isEmpty()) {
            m_picSkizze = common::MessModule::BildLaden(sPfad);
            if (m_picSkizze.isNull())
                return;  // the box keeps what it showed
        }
        // With an empty path the null picture lands here, which empties the box. The assignment
        // must precede the notification, because a repaint reads skizzeBild().
        m_skizzeBild = m_picSkizze;
        m_view.notifySketchChanged();
    } catch (const std::exception&) {
    }
}

// Loads the chosen file into skizze() and skizzePfad() only; skizzeBild() changes solely in
// SkizzeAnzeigen. The mask gets its answer in either case, an empty string when nothing was
// chosen.
void Sketch::SkizzeEinfuegen(const QString& sSym, const QString& sStr)
{
    QString chosen;
    if (dialogs.skizze) {
        chosen = dialogs.skizze(sStr);
    } else {
        foundation::ClsDialog dialog(m_prompter);
        dialog.setCancelError(false);
        dialog.setDialogTitle(ResText(kTextInsertDraft));
        dialog.setInitDir(common::Registry::suiteInstallFolder() + QStringLiteral("/pcx"));
        dialog.setFilter(ResText(kTextGraphicsFiles) + QStringLiteral(" | *.*"));
        dialog.setDefaultExt(QString());
        dialog.setFileName(sStr);
        dialog.ShowOpen();
        chosen = dialog.FileName();
    }
    QString result;
    if (!chosen.isEmpty()) {
        result = chosen;
        m_picSkizze = common::MessModule::BildLaden(chosen);
        m_sSkizzePfad = chosen;
        m_view.notifySurfaceChanged();
    }
    // Without a mask there is no field to fill, but picture and path stay set.
    if (IMenueControl* menue = m_maskRole.menue())
        menue->SetFeld(sSym, result);
}

}  // namespace zarp::control
