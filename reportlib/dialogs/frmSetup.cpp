#include "reportlib/dialogs/frmSetup.h"

#include "common/CommonState.h"
#include "common/modTextFile.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"

#include <QSaveFile>

namespace zarp::dialogs {

namespace {

constexpr int kTextCannotWrite = 2478;

frmSetup::Shower& setupShower()
{
    static frmSetup::Shower s;
    return s;
}

}  // namespace

void frmSetup::setShower(Shower s) { setupShower() = std::move(s); }

void frmSetup::Show()
{
    if (setupShower())
        setupShower()(*this);
    else
        cancel();
}

QString frmSetup::settingsFile() const { return common::modTextFile::nativePath(m_pelmoraPath + QStringLiteral("\\data\\zarp.dat")); }

bool frmSetup::save()
{
    // Read by a program outside the system: VB's words for the truth values.
    const QByteArray content = "BOLD=" + QByteArray(bold ? "True" : "False") + "\r\nSIZE=" + size.toLatin1() + "\r\n";
    QSaveFile file(settingsFile());
    const bool written = file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    if (!written) {
        // A settings change that did not reach the file is no change.
        m_prompter.message(platform::ownStringTable().ResText(kTextCannotWrite).replace(QStringLiteral("%s"), settingsFile()),
                           common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Critical);
        m_changeOk = false;
        return false;
    }
    m_changeOk = true;
    return true;
}

}  // namespace zarp::dialogs
