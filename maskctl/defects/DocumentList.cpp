/*
 * Collects the documents named by the record on show and opens the chosen one, either with the
 * viewer from the user's settings or through the desktop. fill reads the fields through a
 * callback, so no mask is needed here; each fill raises m_revision, even when the entries come out
 * the same.
 */
#include "maskctl/defects/DocumentList.h"

#include "common/MessModuleDocuments.h"
#include "common/modTextFile.h"
#include "maskctl/defects/FehlhistIds.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"

#include <QFileInfo>
#include <QProcess>

namespace zarp::mask::defects {

QString DocumentList::fieldSymbol(int i) { return QStringLiteral("dokref_0") + QString::number(i); }

void DocumentList::fill(const std::function<QString(const QString& sym)>& fieldValue)
{
    m_entries.clear();
    for (int i = 0; i < kFields; ++i)
        if (const QString v = fieldValue(fieldSymbol(i)); !v.isEmpty())
            m_entries << v;
    if (!m_entries.isEmpty())
        m_visible = true;
    ++m_revision;
}

void DocumentList::open(const QString& path, platform::Prompter& prompter)
{
    const std::optional<QString> viewer = platform::UserSettings().find(QStringLiteral("HXMESS"), QStringLiteral("STYLE"), QStringLiteral("VIEWER"));
    // Three cases: a setting with an empty value stops here and leaves the list as it is, a filled
    // one starts that viewer, and a missing one hands the path to DateiOeffnen.
    if (viewer && viewer->isEmpty()) {
        prompter.inform(platform::ResourceModule::ResText(texts::DefineViewer), QString());
        return;
    }
    if (viewer) {
        // An absolute path cannot be taken for an option of the viewer.
        const QString document = QFileInfo(common::modTextFile::nativePath(path)).absoluteFilePath();
        // A viewer that does not start is not reported: the user sees no window.
        QProcess::startDetached(common::modTextFile::nativePath(*viewer), {document});
    } else {
        common::MessModule::DateiOeffnen(path, prompter);
    }
    m_visible = false;
}

}  // namespace zarp::mask::defects
