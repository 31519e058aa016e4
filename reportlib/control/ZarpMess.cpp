#include "reportlib/control/ControlParts.h"
#include "reportlib/control/ZarpMess.h"
#include "common/CommonState.h"

#include "platform/cad/ui/CadViewIds.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Installation.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/formats/cad/window/CadUserSettings.h"
#include "reportlib/control/MaskAdapter.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/foundation/GetSysPath.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/foundation/MessModulePaths.h"
#include "reportlib/foundation/CallLog.h"
#include "reportlib/foundation/DisplayText.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"
#include "common/Registry.h"
#include "common/UserLocale.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/IMaskControl.h"
#include "platform/vb/Conversions.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/ToleranceImageList.h"
#include "reportlib/model/ReportSession.h"

#include <QDir>

#include <algorithm>

namespace zarp::control {

using foundation::callLog;
using foundation::lib;

namespace {

const QString kMaskProgId = QStringLiteral("HxMenue.Menue");
const QString kCadProgId = QStringLiteral("HxCAD.Hx_CAD");
constexpr int kTextBuyer = 1208;
const QString kSettingsKey = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings");

}  // namespace

// --- the surface widget -----------------------------------------------------------

QWidget* ZarpMess::maskWidget(QWidget* parent)
{
    if (!m_ownMask)
        return nullptr;
    return m_ownMask->object().surfaceWidget(parent);
}

// --- construction -------------------------------------------------------------

ZarpMess::ZarpMess() : ZarpMess(nullptr, nullptr)
{
    // The editor: the mask control by its ProgID.
    m_ownMask = MaskAdapter::create(kMaskProgId);
    if (m_ownMask) {
        m_mask = m_ownMask.get();
        m_menue = m_ownMask.get();
        // The mask's events reach the report through the control's handlers;
        // a failing handler ends only its own event.
        m_ownMask->onEvents([this](const QString& name, com::Args& args) { vb::step([&] { maskEvent(name, args); }); });
        m_typ->m_pMask = m_mask;
        vb::step([this] { m_mask->setToolmode(1); });
    }
}

ZarpMess::ZarpMess(model::IMaskControl* mask, IMenueControl* menue)
    : ComObject(&module()),
      m_mask(mask),
      m_menue(menue),
      m_wait(HostWait::Surface{[this](bool b) { SetEditLock(b); }, [this](bool b) { m_bSync = b; },
                               [this](bool b) { emit progressChanged(b, 1); }, [this](int v) { emit progressChanged(true, v); }}),
      m_parts(std::make_unique<ControlParts>(m_ctx, m_ctx, m_ctx, m_ctx, m_ctx, m_prompter))
{
    m_typHost = std::make_unique<BerichtHost>(*this);
    m_fileHost = std::make_unique<FileHost>(*this);
    m_languages = std::make_unique<LanguageList>(*this);
    m_typ = std::make_unique<model::BerichtstypEngine>(*m_typHost);
    m_file = std::make_unique<model::ReportFileEngine>(*m_typ, *m_fileHost, m_prompter);
    m_typ->m_pMask = m_mask;
    m_typ->m_pLanguage = m_languages.get();
    construct();
}

void ZarpMess::construct()
{
    auto& mm = lib<foundation::LibraryPaths>();
    ControlState& cs = controlState();
    ++cs.liveControls;
    m_bCounted = true;

    // The call log starts afresh for every new report control.
    vb::step([&] {
        lib<foundation::CallLog>().Logger = foundation::ClsLogging();
        lib<foundation::CallLog>().Logger.StartLogging();
    });
    // Texts in the user's language until the host sets one.
    vb::step([] { platform::ownStringTable().LangNr = common::userLanguageId(); });
    // No drawing data before the first drawing import.
    cs.CADDaten.clear();
    // The form view's picture list (tolerance bars, process steps).
    if (!lib<foundation::FormSheetState>().g_imlToleranz)
        lib<foundation::FormSheetState>().g_imlToleranz = std::make_shared<printform::ToleranceImageList>();
    // The installation and data folders, as every control of the library finds them.
    vb::step([this] { foundation::MessModule::StartOrdner(m_prompter); });
    // Without a data folder the logs and work files go to the user-only
    // per-user folder: never straight into the shared temporary folder,
    // where another user may have planted links under the names we use.
    if (mm.LogPfad.isEmpty())
        mm.LogPfad = platform::PathHelper::folderForm(platform::Installation::userDir());
    // No signatures yet; measured values in lists are separated by ";".
    model::controlSession().Unterschriften = {};
    lib<foundation::ValueFormat>().WertTrenner[0] = QStringLiteral(";");
    // The value displays start on column "ist2" (writes its own call-log line).
    setZarpMode(1);
    // Until the host sets PathName the data folder is the base of "data" paths.
    m_host.sPathName = mm.DatenPfad;
    // The form view's closed state and height and the drawing view's inversion,
    // as the user left them.
    const platform::UserSettings settings;
    vb::step([&] {
        cs.FormGeschlossen = vb::Val(settings.get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("FormClose"), QStringLiteral("0"))) != 0;
        m_parts->layout.setFormHeight(int32_t(vb::Val(settings.get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("FormHeight"), QStringLiteral("2500")))));
        cs.CADViewInverse = settings.get(QStringLiteral("HxCAD"), QStringLiteral("Settings"), QStringLiteral("ViewInverse"), QStringLiteral("0")) != u"0";
    });
    // An empty list of import lines; values shown with four decimals by default.
    m_file->import().m_sImportZeilen.clear();
    common::commonState().StdFormat = QStringLiteral("0.0000");
    model::modelState().MerkmalDaten = {nullptr};
    model::modelState().clearStempel(true);
    // The mail client (the comparison is exact).
    vb::step([&] {
        const QString client = common::Registry::RegLesen(common::Registry::Root::CurrentUser, kSettingsKey, QStringLiteral("MailClient")).toString();
        if (client == u"lotus")
            cs.LotusMail = true;
        else if (client == u"others")
            m_host.bMailOthers = true;
    });
    // One empty measurement-protocol type.
    m_parts->messProtokolle.reset();
    // The free-field titles come with the host's settings string; the drawing
    // import's switches are per-user settings.
    lib<foundation::ReportTypeSettings>().FreiDefTitel = QStringList{QString()};
    m_parts->excel.resetExportData();
    vb::step([&] {
        const cadimport::CadUserSettings stored = cadimport::CadUserSettings::load();
        cs.CADStempelPfad = stored.stampFolder;
        cs.CADAlleTexteAn = stored.allTexts;
        cs.CADBlockRefAn = stored.blockRefs;
        cs.CADStempelBlockAlleTexteAn = stored.blockAllTexts;
    });
    // The drawing control, when installed. Its events arrive as one generic
    // event; the drawing files it sends become attachments.
    auto cad = com::ClassFactory::instance().tryCreate(kCadProgId);
    if (cad)
        connect(cad.get(), &com::ComObject::eventRaised, this, [this](int, const QString& name, com::Args& args) {
            // Only the files it sends are taken; other events may carry
            // objects, which have no text.
            if (name != u"SendCADFile")
                return;
            QVariantList params;
            try {
                if (!args.empty())
                    params << args.front().toString();
            } catch (const vb::VbError&) {
                return;  // no file list
            }
            attachments().HxCAD_OCX_ObjectEvent(name, params);
        });
    m_parts->cadExchange.setCadControl(std::move(cad));
    // The drawing viewer is a library of its own (hxcadview), installed with or
    // without the drawing control; it only counts with both of its parts.
    const bool doc = com::ClassFactory::instance().tryCreate(cad::progid::Document) != nullptr;
    const bool view = com::ClassFactory::instance().tryCreate(cad::progid::View) != nullptr;
    cs.SpicerVorhanden = doc && view;
    // Lines read while the viewer is there record their drawing places.
    if (cs.SpicerVorhanden)
        m_file->settings().cadRecords = true;
}

ZarpMess::~ZarpMess()
{
    // The surface goes first: its controls are the form sheets' view.
    m_surfaceSlot.destroy();
    // The runtime's run of the teardown; the host may have run it already.
    vb::step([this] { UserControl_Terminate(); });
    m_wait.finish();
}

// --- teardown -------------------------------------------------------------------

void ZarpMess::UserControl_Terminate()
{
    callLog().AddLog(QStringLiteral(".UserControl_Terminate"));
    auto& mm = lib<foundation::FieldRights>();
    ControlState& cs = controlState();
    if (!m_bGeschlossen) {
        vb::step([this] { Clear(); });
        vb::step([this] {
            if (m_paSpec)
                m_paSpec->Clear();
        });
        vb::step([this] { ReleaseObjects(); });
    }
    // The lists of the library belong to every control of the process:
    // only the last control to end empties them.
    const bool last = !m_bCounted || cs.liveControls <= 1;
    if (m_bCounted) {
        --cs.liveControls;
        m_bCounted = false;
        if (last) {
            vb::step([&] { mm.MerkSym = common::csvSep(); });
            model::controlSession().Unterschriften = {};
            cs.CADDaten.clear();
            model::modelState().MerkmalDaten.clear();
            model::modelState().clearStempel(false);
            cs.IQSDaten.reset();
            vb::step([] { printform::PrintForm::EraseFormGeometrien(); });
            mm.FeldRechte.clear();
            lib<foundation::ReportTypeSettings>().FreiDefTitel.clear();
        }
    }
    m_parts->analysis.releaseRows();
    m_parts->excel.dropExportData();
    m_file->import().m_sImportZeilen.clear();
    cs.SpracheGesetzt = false;
    m_parts->cadExchange.setCadControl(nullptr);
    m_bTerminated = true;
}

void ZarpMess::ReleaseObjects()
{
    // Closing the report and the end of the control drop the Excel schemas
    // (they are not read again for this control).
    m_parts->excel.clearSchemata();
    try {
        if (controlState().liveControls <= 1) {
            model::modelState().MerkmalDaten = {nullptr};
            model::modelState().clearStempel(true);
        }
        emit progressChanged(true, 2);
        m_paSpec.reset();
        emit progressChanged(true, 3);
        emit progressChanged(true, 4);
        emit progressChanged(true, 5);
        m_typ->releaseBericht();
        m_typ->m_zrpZarp.reset();
        emit progressChanged(true, 6);
        emit progressChanged(true, 7);
        emit progressChanged(false, 0);
    } catch (...) {
        // The first failure ends the release.
    }
}

void ZarpMess::ShowFormControls(bool bVisible) { m_bFormControls = bVisible; }

// --- report lifecycle ------------------------------------------------------------

bool ZarpMess::hasHostIdentity() const { return m_version.accepted || model::session().StandAlone; }

bool ZarpMess::DoWork()
{
    callLog().AddLog(QStringLiteral("x = .DoWork"));
    if (hasHostIdentity()) {
        vb::step([this] { m_parts->autoSave.RestoreAutoSave(); });
        vb::step([this] { m_parts->autoSave.start(); });
        vb::step([this] {
            if (m_parts->maskData.lastAreaLocked() && m_mask)
                m_mask->setToolbarSperr(true);
        });
        vb::step([this] {
            if (m_menue)
                m_menue->SetLanguage(platform::ownStringTable().LangNr);
        });
    } else {
        vb::step([this] {
            if (m_menue)
                m_menue->setReadOnlyAll(true);
            if (m_mask)
                m_mask->ArrangeFields();
        });
        vb::step([this] {
            if (m_mask)
                m_mask->setToolmode(7);
        });
        m_parts->editLock.setAttachmentBarEnabled(false);
        vb::step([this] { CloseBericht(); });
    }
    emit surfaceChanged();
    return false;
}

bool ZarpMess::SendeBericht(const QString& sStr)
{
    callLog().AddLog(QStringLiteral("x = .SendeBericht(\"") + sStr + QStringLiteral("\")"));
    setBerichtstyp(sStr);
    return false;
}

void ZarpMess::DoPruef()
{
    callLog().AddLog(QStringLiteral(".DoPruef"));
    ShowFormControls(true);
    m_nFormZeile = 1;
    if (controlState().IQSAn && m_menue)
        m_menue->setIQS(true);
    if (m_host.bRufAktiv && m_menue)
        m_menue->setRUF(true);
    if (m_menue)
        m_menue->setToolbar(!m_host.bSteuerung);
    if (m_bTeileliste) {
        m_parts->autoSave.switchOff();
        m_parts->attachments.hideToolbar();
        if (m_mask)
            m_mask->setToolmode(6);
    } else if (m_mask) {
        m_mask->setToolmode(model::session().StandAlone ? 8 : 4);
    }
    m_parts->surfaceLayout.UserControl_Resize();
    if (m_mask)
        m_mask->setVisible(true);
    if (m_menue)
        m_menue->Work();
    model::Bericht* b = m_typ->bericht();
    if (!b)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // The first page counts its own pages, from its first paint on: it
    // needs no numbering over the report.
    if (const auto first = b->pageForm(1))
        first->setRelPage(true);
    b->setActivePage(1);
    if (const auto& form = b->frdFormular()) {
        form->LocFormular(0);
        form->Display();
    }
    if (controlState().AutoVergleich && m_menue)
        m_menue->MessWert_AutoVergleich(m_host.sSchwellWert);
    if (m_parts->maskData.lastAreaLocked() && m_mask)
        m_mask->setToolbarSperr(true);
    if (m_mask && m_mask->m_bRightsFlag() && m_menue)
        m_menue->CheckFieldRights();
    emit surfaceChanged();
    // The output language the report was last viewed in, on the desktop.
    if (const auto zarp = b->zrpZarp(); zarp && model::session().StandAlone) {
        const QString view = zarp->VariSym(QStringLiteral("viewlanguage"));
        if (!view.isEmpty()) {
            const qsizetype i = m_languages->items.indexOf(foundation::MessModule::SpracheName(view));
            if (i >= 0)
                m_languages->index = int16_t(i);
        }
    }
    // Buyer mode: the report's use is "Buyer" and work starts on page 2.
    if (lib<foundation::HostModes>().ArbeitsModus == 1 && m_menue) {
        const QString buyer = platform::ResourceModule::ResText(kTextBuyer);
        m_menue->setDoNotFeldFocus(true);
        m_menue->SetFeld(QStringLiteral("zrp_verw"), buyer);
        if (const auto zarp = b->zrpZarp())
            zarp->SetVariSym(buyer, QStringLiteral("zrp_verw"), 0);
        m_menue->TabClick(2);
        m_menue->SetFeldFocus(QStringLiteral("a_b_nr"));
        if (m_mask)
            m_mask->setChangeMode(false);
        m_menue->setDoNotFeldFocus(false);
    }
}

bool ZarpMess::NewZarp()
{
    callLog().AddLog(QStringLiteral("x = .NewZarp"));
    vb::step([this] {
        if (m_menue)
            m_menue->Clear();
    });
    m_file->clearReport();
    model::Bericht* b = m_typ->bericht();
    vb::step([&] {
        if (b && b->frdFormular())
            b->frdFormular()->Display();
    });
    vb::step([&] {
        if (b && m_mask)
            m_mask->SetID(b->Id());
    });
    raiseCommand(704, QString(), WaitForm::None);
    return true;
}

bool ZarpMess::reportLocked() const { return m_file->display().m_bBerichtGesperrt; }

void ZarpMess::Clear()
{
    callLog().AddLog(QStringLiteral(".Clear"));
    vb::step([this] {
        if (m_mask)
            m_mask->ClearMask();
    });
    vb::step([this] {
        if (lib<foundation::ReportTypeSettings>().NeueFormulare && m_typ->m_pLanguage)
            m_typ->m_pLanguage->Clear();
    });
    m_typ->m_zrpZarp.reset();
    if (!m_parts->autoSave.restoring())
        vb::step([this] { m_typ->releaseBericht(); });
    ShowFormControls(false);
    emit surfaceChanged();
}

void ZarpMess::CloseBericht()
{
    vb::step([this] {
        if (m_mask)
            m_mask->setVisible(false);
    });
    emit progressChanged(true, 1);
    m_parts->autoSave.stop();
    emit progressChanged(true, 2);
    vb::step([this] { m_parts->autoSave.removeFiles(); });
    emit progressChanged(true, 3);
    raiseCommand(299, QString(), WaitForm::None);
    emit progressChanged(true, 4);
    vb::step([this] { Clear(); });
    vb::step([this] {
        if (m_paSpec)
            m_paSpec->Clear();
    });
    vb::step([this] { ReleaseObjects(); });
    m_bGeschlossen = true;
    raiseEnde();
    m_bTeileliste = false;
    emit progressChanged(false, 0);
    emit surfaceChanged();
}

// --- host commands and the edit lock --------------------------------------------------

void ZarpMess::raiseCommand(int16_t nNr, const QString& sStr, WaitForm form)
{
    com::Args args{vb::Variant(nNr), vb::Variant(sStr)};
    raise(events::VarCommand, args);
    m_wait.wait(form);
}

void ZarpMess::SetEditLock(bool bLock) { m_parts->editLock.SetEditLock(bLock); }

// --- the engines' host seams ------------------------------------------------------------

model::Bericht* ZarpMess::bericht() const { return m_typ->bericht(); }

ZarpMess::Context& ZarpMess::makeContext()
{
    m_context = std::make_unique<Context>(*this);
    return *m_context;
}

QStringList ZarpMess::outputLanguages() const { return m_languages->items; }

void ZarpMess::setOutputLanguageIndex(int index) { m_languages->index = int16_t(index); }

int ZarpMess::outputLanguage() const
{
    // The text given before its entry was added shows that entry.
    return m_languages->index >= 0 ? m_languages->index : int(m_languages->items.indexOf(m_languages->text));
}

}  // namespace zarp::control
