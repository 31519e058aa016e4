#include "reportlib/formats/cad/window/frmCADSkalierung.h"

#include "common/MessModuleValues.h"
#include "platform/cad/ui/CadViewIds.h"
#include "platform/cad/viewer/ViewerSettings.h"
#include "platform/com/ClassFactory.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/ClsDialog.h"
#include "reportlib/foundation/MessModulePaths.h"

namespace zarp::cadimport {

using platform::ResourceModule::ResText;

namespace {
const QString kScaleSection = QStringLiteral("File");
const QString kIgsKey = QStringLiteral("IGS Input Scale Factor");
const QString kDxfKey = QStringLiteral("DXF Input Scale Factor");
// Hides the read-only box of the open dialog.
constexpr int32_t kHideReadOnly = 4;
// Shown when the settings file is there but cannot be read; a fixed text,
// in no language table.
const QString kIniUnreadable = QStringLiteral("Spicer INI-Datei nicht gefunden");

frmCADSkalierung::Presenter& presenterSlot()
{
    static frmCADSkalierung::Presenter p;
    return p;
}
}  // namespace

frmCADSkalierung::frmCADSkalierung(platform::Prompter& prompter, CadWindowHost* host, QObject* parent)
    : QObject(parent), m_prompter(prompter), m_host(host ? host : &m_ownHost)
{
}

frmCADSkalierung::~frmCADSkalierung() = default;

void frmCADSkalierung::setPresenter(Presenter presenter) { presenterSlot() = std::move(presenter); }
const frmCADSkalierung::Presenter& frmCADSkalierung::presenter() { return presenterSlot(); }

void frmCADSkalierung::showModal()
{
    if (!m_loaded)
        Form_Load();
    m_visible = true;
    emit changed();
    if (const Presenter& p = presenter()) {
        p(*this);
        return;
    }
    btnCancel_Click();
}

void frmCADSkalierung::hide()
{
    m_visible = false;
    emit hidden();
}

std::optional<QString> frmCADSkalierung::GetINISetting(const QString& file, const QString& section, const QString& key, const QString& fallback)
{
    std::optional<QString> v = cad::ViewerSettings(file).value(section, key, fallback);
    // The value as the profile-string function hands it over: up to the first NUL.
    if (v && v->contains(QChar(0)))
        v = v->left(v->indexOf(QChar(0)));
    return v;
}

void frmCADSkalierung::SaveINISetting(const QString& file, const QString& section, const QString& key, const QString& value)
{
    cad::ViewerSettings(file).setValue(section, key, value);
}

void frmCADSkalierung::Form_Load()
{
    m_loaded = true;
    // The viewer's own settings file, which the viewer reads the factors from.
    Text1 = cad::ViewerSettings().path();
    Text2 = m_host->stampFolder();
    LeseSkalierung();
    // A ticked box stores its value again, as a click does.
    if (m_host->allTexts()) {
        chkAlleTexte = true;
        chkAlleTexte_Click();
    }
    if (m_host->blockRefs()) {
        chkBlockRef = true;
        chkBlockRef_Click();
    }
    if (m_host->blockAllTexts()) {
        chkBlockAlleTexte = true;
        chkBlockAlleTexte_Click();
    }
    lblVersion.clear();
    try {
        auto configuration = com::ClassFactory::instance().create(cad::progid::Configuration);
        com::Args args{vb::Variant(vb::VariantArray(0, 1))};
        args[0].array()[0] = vb::Variant(QString());
        args[0].array()[1] = vb::Variant(QString());
        configuration->invokeById(cad::configid::VersionInfo, com::MemberKind::Method, args);
        lblVersion = args[0].array()[1].toString();
    } catch (const std::exception&) {
        // No version to show: the label stays empty.
    }
    emit changed();
}

void frmCADSkalierung::LeseSkalierung()
{
    const std::optional<QString> igs = GetINISetting(Text1, kScaleSection, kIgsKey, QStringLiteral("1"));
    const std::optional<QString> dxf = GetINISetting(Text1, kScaleSection, kDxfKey, QStringLiteral("1"));
    if (!igs || !dxf) {
        m_prompter.message(kIniUnreadable, QString(), platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Critical);
        return;
    }
    txtSkalierungsfaktorIGS = m_igsRead = *igs;
    txtSkalierungsfaktorDXF = m_dxfRead = *dxf;
    emit changed();
}

void frmCADSkalierung::btnOK_Click()
{
    // Written only when edited, and always to the file the viewer reads,
    // whichever file the dialog showed.
    if (txtSkalierungsfaktorIGS != m_igsRead || txtSkalierungsfaktorDXF != m_dxfRead) {
        const QString own = cad::ViewerSettings().path();
        SaveINISetting(own, kScaleSection, kIgsKey, txtSkalierungsfaktorIGS);
        SaveINISetting(own, kScaleSection, kDxfKey, txtSkalierungsfaktorDXF);
    }
    m_host->setStampFolder(Text2);
    m_host->setBlockRefs(chkBlockRef);
    hide();
}

void frmCADSkalierung::btnCancel_Click() { hide(); }

void frmCADSkalierung::Command1_Click()
{
    if (!m_dialog)
        m_dialog = std::make_unique<foundation::ClsDialog>(m_prompter);
    foundation::ClsDialog& d = *m_dialog;
    d.setCancelError(false);
    d.setDialogTitle(ResText(2360));
    d.setInitDir(m_host->workingFolder());
    d.setDefaultExt(QStringLiteral("ini"));
    d.setFilter(QStringLiteral("Spicer INI-Datei (*.ini)| *.ini"));
    d.setFileName(QStringLiteral("*.ini"));
    d.setFlags(kHideReadOnly);
    d.ShowOpen();
    const QString name = d.FileName();
    if (name.isEmpty() || name == u"*.ini")
        return;
    Text1 = name;
    LeseSkalierung();
    emit changed();
}

void frmCADSkalierung::Command2_Click()
{
    const QString folder = foundation::MessModule::OrdnerWahl(ResText(2254), m_prompter);
    if (folder.isEmpty())
        return;
    Text2 = folder;
    m_host->setStampFolder(folder);
    emit changed();
}

void frmCADSkalierung::chkAlleTexte_Click() { m_host->setAllTexts(chkAlleTexte); }
void frmCADSkalierung::chkBlockRef_Click() { m_host->setBlockRefs(chkBlockRef); }
void frmCADSkalierung::chkBlockAlleTexte_Click() { m_host->setBlockAllTexts(chkBlockAlleTexte); }

void frmCADSkalierung::filterFactorKey(const QString& box, int16_t& KeyAscii)
{
    // A comma is the point typed on a German keyboard; like a typed point
    // it is taken only once, so a factor never holds two points.
    if (KeyAscii == ',')
        KeyAscii = '.';
    if (KeyAscii == '.') {
        if (box.contains(u'.'))
            KeyAscii = 0;
        return;
    }
    // Factors are never negative.
    if (KeyAscii == '-' || common::MessModule::TasteGanzzahl(KeyAscii))
        KeyAscii = 0;
}

void frmCADSkalierung::txtSkalierungsfaktorIGS_KeyPress(int16_t& KeyAscii) { filterFactorKey(txtSkalierungsfaktorIGS, KeyAscii); }
void frmCADSkalierung::txtSkalierungsfaktorDXF_KeyPress(int16_t& KeyAscii) { filterFactorKey(txtSkalierungsfaktorDXF, KeyAscii); }

}  // namespace zarp::cadimport
