// The form-type set-up of the settings control: the form types the host
// offers, the current release and the release dialog.

#include "reportlib/settings/SettingsDialogs.h"
#include "reportlib/settings/ZarpInst.h"

#include "reportlib/foundation/MessModuleProtokoll.h"
#include "reportlib/model/clsFormular.h"

namespace zarp::settings {

namespace {

// The release dialog has room for this many form types.
constexpr int kMaxFormulare = 30;

QList<std::shared_ptr<model::clsFormular>>& liste()
{
    static QList<std::shared_ptr<model::clsFormular>> formulare;
    return formulare;
}

}  // namespace

void ZarpInst::resetFormulare() { liste().clear(); }
void ZarpInst::eraseFormulare() { liste().clear(); }

const QList<std::shared_ptr<model::clsFormular>>& ZarpInst::formulare() const { return liste(); }

void ZarpInst::SetFormSettings()
{
    m_pages[QStringLiteral("cmdFreeLockFormular")].visible = true;
    m_pages[QStringLiteral("Label15")].visible = true;
    m_pages.notify();
}

void ZarpInst::SetAktFormularData(const QString& sStr) { m_sAktFormularData = sStr; }

void ZarpInst::AddFormular(const QString& sStr)
{
    // Head "name^description^number", ":", then "language^code$" per print language.
    const qsizetype colon = sStr.indexOf(u':');
    if (colon < 0)
        return;
    const QStringList head = sStr.left(colon).split(u'^');
    if (head.size() < 3)
        return;
    if (liste().size() >= kMaxFormulare) {
        // The start log tells the administrator which type was left out.
        foundation::MessModule::Protokoll(QStringLiteral("AddFormular: more than %1 form types, not taken: ").arg(kMaxFormulare) + sStr.left(80), m_prompter);
        return;
    }
    auto formular = std::make_shared<model::clsFormular>();
    formular->m_strName = head[0];
    formular->m_strDescription = head[1];
    formular->m_strNr = head[2];
    const QStringList languages = sStr.mid(colon + 1).split(u'$');
    // What follows the last "$" is no language.
    for (qsizetype i = 0; i + 1 < languages.size(); ++i) {
        const QStringList pair = languages[i].split(u'^');
        if (pair.size() >= 2)
            formular->AddPrintLanguages(pair[0], pair[1]);
    }
    liste() << formular;
}

void ZarpInst::StartFormData()
{
    const auto& dialog = settingsDialogs().formular;
    // Without a form type there is nothing to release.
    if (!dialog || liste().isEmpty())
        return;
    FormularDialogCall call;
    call.formulare = liste();
    call.release = m_sAktFormularData;
    dialog(call);
    // A cancelled dialog keeps the release the control had.
    if (call.m_iResult != 1)
        return;
    m_sAktFormularData = call.result;
    raiseVarCommand(701, m_sAktFormularData);
}

}  // namespace zarp::settings
