// Host behaviour flags: SetFlag_Event and the fifteen members that set one
// flag each.

#include "common/CommonState.h"
#include "reportlib/control/ControlParts.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportSession.h"

namespace zarp::control {

using foundation::callLog;
using foundation::lib;

namespace {

/// Applies flag iMode to the control's own fields, the library-wide values,
/// the report session and the engines' settings.
struct FlagTarget {
    // The references are bound when the struct is created, so each applyFlag call writes straight
    // into the shared states, with no copy to store back.
    ControlState& cs = controlState();
    foundation::HostModes& mm = lib<foundation::HostModes>();
    model::ReportSession& session = model::controlSession();
};

}  // namespace

void ZarpMess::SetFlag_Event(const QString& strFlag, int16_t iMode)
{
    callLog().AddLog(QStringLiteral(".SetFlag_Event ") + foundation::quotedArg(strFlag) + QStringLiteral(", ") + QString::number(iMode));
    applyFlag(strFlag, iMode);
}

// The flag setters in this file all end here. Only modes 2, 15, 17, 22, 29 and 34 read strFlag, so
// callers can pass an empty string for the others. Boolean flags are raised and not lowered,
// except by mode 17, which can also clear its two.
void ZarpMess::applyFlag(const QString& strFlag, int16_t iMode)
{
    FlagTarget t;
    // Taken as a reference so that the assignments below reach the engine's own settings. It is
    // fetched before the switch, so m_file must exist for every mode, even one that doesn't use
    // it.
    auto& files = m_file->settings();
    switch (iMode) {
    case 1: m_host.bArtikelSucheHost = true; break;
    case 2:
        // Without a menu the file name is dropped here; it isn't kept for a menu attached later.
        if (m_menue)
            m_menue->SetStartBatchFile(strFlag);
        break;
    case 3: t.session.SonderQS9000te = true; break;
    case 4: t.cs.StempelLoeschen = true; break;
    case 5: m_host.bSendKatFelder = true; break;
    case 6:
        // Both places are set together; behaviourFlag(6) reads back NeueFormulare alone.
        lib<foundation::ReportTypeSettings>().NeueFormulare = true;
        files.reportOpenedFiles = true;
        break;
    case 7:
        m_host.bAutoId = true;
        files.m_bKopieOhneNummer = true;
        break;
    case 8:
        if (m_menue)
            m_menue->set_m_bRightsFlag(true);
        // Outside the menu test, so the stored field rights are emptied even when no menu is
        // attached.
        lib<foundation::FieldRights>().FeldRechte.clear();
        break;
    case 9: t.cs.FormatImport = true; break;
    case 10: t.session.KeinIstwertTauschHost = true; break;
    case 11: t.cs.EDSFreigabe = true; break;
    case 12: t.cs.PDFAusgabe = true; break;
    case 13: m_host.bEtiketten = true; break;
    case 14:
        m_host.bAnlagenAn = true;
        // Enabled before the signal, so a directly connected slot already finds the bar in its new
        // state.
        m_parts->editLock.setAttachmentBarEnabled(true);
        emit surfaceChanged();
        break;
    case 15:
        // Empty text changes neither the stored definition nor bRufAktiv, so this mode can replace
        // an active definition but not remove it.
        if (!strFlag.isEmpty()) {
            m_host.sRufDefinition = strFlag;
            m_host.bRufAktiv = true;
        }
        break;
    case 16: t.cs.IQSAn = true; break;
    case 17:
        // Both flags are assigned from the same text, so they can't both end up true: "lotus"
        // gives true and false, "others" gives false and true. Other text clears both, including
        // "Lotus", because the comparison is case-sensitive.
        t.cs.LotusMail = strFlag == u"lotus";
        m_host.bMailOthers = strFlag == u"others";
        break;
    case 18: t.cs.AutoVergleich = true; break;
    case 19: t.mm.BizLayerModus = true; break;
    case 20: t.cs.AnalyseImmer = true; break;
    case 21: t.cs.ZusatzDateien = true; break;
    case 22:
        // The session takes the text in each case, while the menu is told only of values other
        // than "0". Mode 23 is the one that sends "0" to the menu, and it leaves the session
        // alone.
        t.session.Mandant = strFlag;
        if (strFlag != u"0" && m_menue)
            m_menue->setMandant(strFlag);
        break;
    case 23:
        if (m_menue)
            m_menue->setMandantNull(QStringLiteral("0"));
        break;
    case 24:
        m_host.bMD5Pruefung = true;
        files.checkSums = true;
        break;
    case 25: t.session.OtStattSoll = true; break;
    case 27: common::commonState().UnicodeDateien = true; break;
    case 28: t.cs.OhneDviPruefung = true; break;
    case 29:
        t.mm.DMSModus = true;
        t.cs.DMSSchluessel = strFlag;
        break;
    case 30:
        t.cs.OKNOKTexte = true;
        if (m_menue)
            m_menue->setOKNOK(true);
        break;
    case 31:
        // importVerzweigen checks SpicerVorhanden before it accepts a drawing or picture file,
        // whereas behaviourFlag(31) answers from CADViewer2, so the two must be set together.
        t.cs.SpicerVorhanden = true;
        t.cs.CADViewer2 = 1;
        files.cadRecords = true;
        break;
    case 32: t.cs.DFQExport = true; break;
    case 33: t.cs.QDEImport = true; break;
    case 34: t.session.Unterschriften[0] = strFlag; break;
    case 35: t.mm.UploadModus = true; break;
    case 36: t.mm.FpartModus = true; break;
    case 37: m_host.bDatumSetzen = true; break;
    case 38: t.cs.QDXAn = true; break;
    case 39:
        t.cs.ImportIdBehalten = true;
        files.markImports = true;
        break;
    default: break;  // 26 and modes outside 1 to 39
    }
}

// Gives the current state of a mode's flag. Modes 2, 8, 22, 23 and 34 have no case here and give
// false even after they were applied, so false doesn't prove that a mode was not set.
bool ZarpMess::behaviourFlag(int iMode) const
{
    const ControlState& cs = controlState();
    const auto& mm = lib<foundation::HostModes>();
    switch (iMode) {
    case 1: return m_host.bArtikelSucheHost;
    case 3: return model::session().SonderQS9000te;
    case 4: return cs.StempelLoeschen;
    case 5: return m_host.bSendKatFelder;
    case 6: return lib<foundation::ReportTypeSettings>().NeueFormulare;
    case 7: return m_host.bAutoId;
    case 9: return cs.FormatImport;
    case 10: return model::session().KeinIstwertTauschHost;
    case 11: return cs.EDSFreigabe;
    case 12: return cs.PDFAusgabe;
    case 13: return m_host.bEtiketten;
    case 14: return m_host.bAnlagenAn;
    case 15: return m_host.bRufAktiv;
    case 16: return cs.IQSAn;
    case 17: return cs.LotusMail || m_host.bMailOthers;
    case 18: return cs.AutoVergleich;
    case 19: return mm.BizLayerModus;
    case 20: return cs.AnalyseImmer;
    case 21: return cs.ZusatzDateien;
    case 24: return m_host.bMD5Pruefung;
    case 25: return model::session().OtStattSoll;
    case 27: return common::commonState().UnicodeDateien;
    case 28: return cs.OhneDviPruefung;
    case 29: return mm.DMSModus;
    case 30: return cs.OKNOKTexte;
    case 31: return cs.CADViewer2 == 1;
    case 32: return cs.DFQExport;
    case 33: return cs.QDEImport;
    case 35: return mm.UploadModus;
    case 36: return mm.FpartModus;
    case 37: return m_host.bDatumSetzen;
    case 38: return cs.QDXAn;
    case 39: return cs.ImportIdBehalten;
    default: return false;
    }
}

// The members that set one flag each behave exactly as their mode, after
// their own call-log line.

#define ZARP_FLAG_MEMBER(Name, Mode)                                     \
    void ZarpMess::Name()                                                \
    {                                                                    \
        callLog().AddLog(QStringLiteral("." #Name));                     \
        applyFlag(QString(), Mode);                                      \
    }

// The macro turns the member name into the log text, so IQS_event logs ".IQS_event". None of the
// modes listed here reads strFlag, so the empty string is enough; a mode that needs text must have
// its own member, as below.
ZARP_FLAG_MEMBER(IQS_event, 16)
ZARP_FLAG_MEMBER(Etiketten_Event, 13)
ZARP_FLAG_MEMBER(FormattedImport_Event, 9)
ZARP_FLAG_MEMBER(EDSFreigabe_Event, 11)
ZARP_FLAG_MEMBER(ZARP_KEIN_ISTWERT_TAUSCH_Event, 10)
ZARP_FLAG_MEMBER(PDF_Event, 12)
ZARP_FLAG_MEMBER(SonderQS9000te_Event, 3)
ZARP_FLAG_MEMBER(DeleteStamp_Event, 4)
ZARP_FLAG_MEMBER(SetCheckKat_Event, 5)
ZARP_FLAG_MEMBER(NewFormsFlag_Event, 6)
ZARP_FLAG_MEMBER(AutoIdFlag_Event, 7)
ZARP_FLAG_MEMBER(RightFlag_Event, 8)
#undef ZARP_FLAG_MEMBER

void ZarpMess::OLE_Event()
{
    // The logged spelling differs from the member name, which the macro could not produce.
    callLog().AddLog(QStringLiteral(".OLE_event"));
    applyFlag(QString(), 14);
}

void ZarpMess::RUF_event(const QString& sStr)
{
    callLog().AddLog(QStringLiteral(".RUF_event ") + foundation::quotedArg(sStr));
    applyFlag(sStr, 15);
}

void ZarpMess::StartBatchFile_Event(const QString& strFile)
{
    callLog().AddLog(QStringLiteral(".StartBatchFile_Event ") + foundation::quotedArg(strFile));
    applyFlag(strFile, 2);
}

}  // namespace zarp::control
