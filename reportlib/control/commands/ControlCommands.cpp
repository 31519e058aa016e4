/*
 * Carries out the numbered commands on the open report, such as delete, save, copy, lock and
 * unlock, as well as the complaint and client-move actions. A command typically brings fields,
 * history and props up to date in memory, has the file engine write the report and its backup,
 * raises the matching host command and then waits for the host with editing locked. The order
 * matters, because whatever is changed after the write is missing from the file. Most steps run
 * guarded, so one that fails doesn't hold up those after it. The old and new report numbers, the
 * copy flag for versions and the flag for a running set-up are kept between steps.
 */
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/EditLock.h"
#include "reportlib/control/commands/ControlCommands.h"

#include "common/CommonState.h"
#include "platform/com/MemberRows.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/control/attachments/Attachments.h"
#include "reportlib/control/exchange/ExcelExchange.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/MD5.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "common/MessModuleValues.h"
#include "common/SystemClock.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ReportSession.h"

#include <QLocale>

namespace zarp::control {

using foundation::lib;
using common::commonState;
using platform::Prompter;

namespace {

constexpr int kTextComplaintAreas = 2288;  // "Suppliers^Customers/Internal^"
constexpr int kTextDelete = 1633;      // "Delete ZARP"
constexpr int kTextClosed = 2032;      // "Report is closed. ..."
constexpr int kTextNoTPart = 2395;     // "Part grid without "T" part"
constexpr int kTextTPartField = 2450;  // "You have to fill out the field %s in the T part line."
// This number and the next serve twice: as the text to look up for display, and, written out as
// digits, as the value stored in zrp_verw.
constexpr int kTextBuyerWord = 1208;
constexpr int kTextSupplierWord = 1209;
// Longest piece of the catalogue list, in characters, that goes out in one SendData event.
constexpr int kKatChunk = 4096;

// Runs one step and swallows whatever it throws, so the caller goes on with the next. What the
// step did before the throw stays done. A result that the step assigns keeps its starting value on
// failure, so the caller picks that value to decide whether a failed check passes or refuses.
template <typename F>
void guardedStep(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

/// The open report, or the failure a step without one ends with.
model::Bericht* need(model::Bericht* b)
{
    // Throwing on null lets a guarded step go without a check of its own: with no report open,
    // just that step ends.
    if (!b)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return b;
}

QString resText(int n) { return platform::ResourceModule::ResText(n); }
// Two-digit-year form for history, props and lock text; report fields take their date from
// shortToday instead.
QString todayStamp() { return common::SystemClock::now().toString(QStringLiteral("dd.MM.yy")); }

void informBox(Prompter& prompter, int nText, Prompter::Icon icon)
{
    prompter.message(resText(nText), commonState().AppTitle, Prompter::Buttons::OkOnly, icon);
}

/// Today as the report fields store dates.
QString shortToday() { return common::SystemClock::dataDate(common::SystemClock::now().date()); }

}  // namespace

// The collaborators are kept as references and not owned, so each of them has to outlive this
// object.
ControlCommands::ControlCommands(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, HostEvents& host, FormViewRole& view,
                                 platform::Prompter& prompter, EditLock& editLock, exchange::ExcelExchange& excel, Attachments& attachments)
    : m_report(report), m_steps(steps), m_maskRole(maskRole), m_host(host), m_view(view), m_prompter(prompter), m_editLock(editLock), m_excel(excel),
      m_attachments(attachments)
{
}

void ControlCommands::vmsDialog_VarCommand(int16_t nNr)
{
    foundation::callLog().AddLog(QStringLiteral(".vmsDialog_VarCommand ") + QString::number(nNr));
    runCommand(nNr);
}

// Numbers without a case are ignored. MandantenUmbuchen also enters here for its save, which
// therefore passes the same check for a running set-up.
void ControlCommands::runCommand(int16_t nNr)
{
    // While command 3 is setting up a new report, a command that arrives in between is dropped, so
    // it can't work on a half-built report.
    if (m_bNeuAnlage)
        return;
    switch (nNr) {
    case 1: deleteReport(); break;
    case 2: saveReport(); break;
    case 3:
        m_bNeuAnlage = true;
        // The guard matters for the flag: an exception escaping from here would leave it set, and
        // every later command would be dropped.
        guardedStep([this] { m_steps.NewZarp(); });
        m_bNeuAnlage = false;
        guardedStep([this] {
            if (m_maskRole.mask())
                m_maskRole.mask()->set_m_bBerichtOpen(false);
        });
        // The new report starts with the form view, not the old one's preview.
        guardedStep([this] {
            if (controlState().SpicerVorhanden && m_attachments.vorschau())
                m_attachments.btnVorschauClose_Click();
        });
        // Comes after NewZarp, because the value has to go into the new report and not into the
        // one it replaces.
        guardedStep([this] { buyerField(); });
        break;
    case 30:
        // The remembered number belongs to the report as it was; kept, it could turn up as the old
        // number in a later history remark.
        m_sLbnrOld.clear();
        guardedStep([this] { m_report.openZarp()->SetVariSym(QString(), QStringLiteral("zarpnum"), 0); });
        guardedStep([this] { m_report.openZarp()->DisKopf(); });
        guardedStep([this] { m_host.raiseCommand(30, QString(), WaitForm::None); });
        guardedStep([this] { buyerField(); });
        break;
    case 31: m_steps.DisplayPropertys(); break;
    case 33: copyReport(); break;
    case 34: unlockReport(); break;
    case 35: lockReport(); break;
    case 100: {
        // Without a menu the event still goes out, with an empty string as its argument.
        com::Args args{vb::Variant(m_maskRole.menue() ? m_maskRole.menue()->m_sNormTrans() : QString())};
        m_host.raise(events::NormBerechnung, args);
        break;
    }
    default: break;
    }
}

// --- shared steps --------------------------------------------------------------------

void ControlCommands::normaliseVerw()
{
    // Turns the displayed word back into its text number, so the file doesn't depend on the
    // display language: "Abnehmer" or the current text 1208 becomes "1208", and "Lieferant" or
    // text 1209 becomes "1209". Other values stay as they are, including one already converted, so
    // a second call does no harm. Has to run before sendAndBackUp.
    model::Zarp* z = m_report.openZarp();
    const QString verw = z->VariSym(QStringLiteral("zrp_verw"));
    if (verw == u"Abnehmer" || verw == resText(kTextBuyerWord))
        z->SetVariSym(QString::number(kTextBuyerWord), QStringLiteral("zrp_verw"), 0);
    else if (verw == u"Lieferant" || verw == resText(kTextSupplierWord))
        z->SetVariSym(QString::number(kTextSupplierWord), QStringLiteral("zrp_verw"), 0);
}

void ControlCommands::setArbeitsweise()
{
    // The position in this list is the working mode: 0 stores "lieferant", 1 "abnehmer", 2
    // "intern". For a mode outside 0 to 2 the variable keeps its value.
    static const char* const kModes[] = {"lieferant", "abnehmer", "intern"};
    const int16_t mode = lib<foundation::HostModes>().ArbeitsModus;
    if (mode >= 0 && mode <= 2)
        m_report.openZarp()->SetVariSym(QString::fromLatin1(kModes[mode]), QStringLiteral("arbeitsweise"), 0);
}

void ControlCommands::setViewLanguage()
{
    model::Bericht* b = m_report.bericht();
    if (!b || !need(b)->frdFormular())
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // The form counts languages from 1 and the list from 0, so language 1 reads entry 0. An index
    // outside the list yields an empty name instead of failing.
    const int16_t language = need(b)->frdFormular()->Language();
    const QString name = m_report.outputLanguages().value(language - 1);
    QString id = foundation::MessModule::SpracheId(name);
    // A name without a known id still gets a valid entry, so viewlanguage is not stored empty.
    if (id.isEmpty())
        id = QStringLiteral("7");
    m_report.openZarp()->SetVariSym(id, QStringLiteral("viewlanguage"), 0);
}

void ControlCommands::dateDefault()
{
    // Fills d_dat only if the host asks for it and the field is still empty; a date already
    // entered is not overwritten.
    if (!m_host.hostSettings().bDatumSetzen)
        return;
    model::Zarp* z = m_report.openZarp();
    if (!z->VariSym(QStringLiteral("d_dat")).isEmpty())
        return;
    const QString date = shortToday();
    // The mask and the report hold the field separately, so both are set; otherwise the screen and
    // the saved file would differ.
    if (m_maskRole.menue())
        m_maskRole.menue()->SetFeld(QStringLiteral("d_dat"), date);
    z->SetVariSym(date, QStringLiteral("d_dat"), 0);
}

void ControlCommands::sendAndBackUp(const QString& sTarget)
{
    // The target is empty for delete, save and lock, and "33" for a copy. The second send, to
    // "tmp", happens each time.
    m_report.fileEngine().SendMessWerte(sTarget);
    m_report.fileEngine().SendMessWerte(QStringLiteral("tmp"));
    if (m_host.hostSettings().bMD5Pruefung) {
        // The digest is taken after both sends, so it describes the file at the backup path as
        // they left it. The host receives it with command 710.
        foundation::MD5 md5;
        m_host.raiseCommand(710, md5.DigestFileToHexStr(m_report.fileEngine().BackupPfad()), WaitForm::None);
    }
}

void ControlCommands::buyerField()
{
    // Applies in mode 1 alone. It stores the displayed word, not the number; normaliseVerw
    // converts it before the report is next written.
    if (lib<foundation::HostModes>().ArbeitsModus != 1)
        return;
    const QString buyer = resText(kTextBuyerWord);
    if (m_maskRole.menue())
        m_maskRole.menue()->SetFeld(QStringLiteral("zrp_verw"), buyer);
    m_report.openZarp()->SetVariSym(buyer, QStringLiteral("zrp_verw"), 0);
}

QString ControlCommands::historyEntry(int16_t nKind, const QString& sRemark) const
{
    // The clock is read once, so date and time belong to the same moment even around midnight. The
    // fields are kind, date, time, user and remark, each closed by a caret; a delete without a
    // remark gives "3^date^time^user^^". This file uses kind 2 for save, 3 delete, 5 lock, 6 copy,
    // 7 unlock, 9 complaint and 12 client move.
    const QDateTime now = common::SystemClock::now();
    const model::Bericht* b = m_report.bericht();
    return QString::number(nKind) + u'^' + now.toString(QStringLiteral("dd.MM.yy")) + u'^' + now.toString(QStringLiteral("hh:mm:ss")) + u'^' +
           (b ? b->User() : QString()) + u'^' + sRemark + u'^';
}

void ControlCommands::stampProps()
{
    model::Bericht* b = m_report.bericht();
    if (!b)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // The first section keeps the earliest stamp and the second takes the latest. From "^^", stamp
    // A gives "A^^"; a later stamp B gives "A^B^", and after that C gives "A^C^".
    const QString stamp = todayStamp() + u'/' + need(b)->User();
    const QString props = need(b)->Props();
    if (props == u"^^")
        need(b)->setProps(stamp + QStringLiteral("^^"));
    else
        need(b)->setProps(props.section(u'^', 0, 0) + u'^' + stamp + u'^');
}

bool ControlCommands::customerType() const
{
    // Decides whether the evaluation line is sent. Capitals in the type key don't matter, and with
    // no report open the answer is false, so callers may ask without a guard.
    const model::Bericht* b = m_report.bericht();
    if (!b)
        return false;
    const QString key = b->BerTyp().toLower();
    return key == u"tulvor" || key == u"tulvor_neu" || key == u"hxvda";
}

void ControlCommands::sendKatFelder()
{
    QString list = m_maskRole.menue() ? m_maskRole.menue()->GetKatFelder() : QString();
    // A list of 10000 characters goes out as 4096, 4096 and 1808. One of exactly 4096 skips the
    // loop and is sent whole below. The last piece is sent even when empty, and command 703
    // follows it once the list is through.
    while (list.size() > kKatChunk) {
        com::Args args{vb::Variant(list.left(kKatChunk))};
        m_host.raise(events::SendData, args);
        list.remove(0, kKatChunk);
    }
    com::Args args{vb::Variant(list)};
    m_host.raise(events::SendData, args);
    m_host.raiseCommand(703, QString(), WaitForm::Bare);
}

// --- the commands -----------------------------------------------------------------------

void ControlCommands::deleteReport()
{
    // Declining the question leaves the report, the host and the files untouched.
    if (!m_prompter.question(resText(kTextDelete), commonState().AppTitle))
        return;
    model::Bericht* b = m_report.bericht();
    // A locked report refuses the delete before anything is stamped on it;
    // the host still gets the report and the backup is still written.
    const bool locked = b && !need(b)->Sperre().isEmpty();
    if (!locked)
        guardedStep([&] { need(b)->hist().AddHist(historyEntry(3, QString())); });
    if (customerType())
        guardedStep([this] { SendTulvorZeile(); });
    guardedStep([this] { normaliseVerw(); });
    guardedStep([this] { sendAndBackUp(QString()); });
    if (locked) {
        // Hands the report's lock text to the mask. This branch returns before host command 1, so
        // the host is not told to delete a locked report.
        guardedStep([&] {
            if (m_maskRole.menue())
                m_maskRole.menue()->setSperrvariable(need(b)->Sperre());
        });
        informBox(m_prompter, kTextClosed, Prompter::Icon::Information);
        return;
    }
    // The host deletes the report it was sent; then a new empty one is set up.
    guardedStep([this] { m_host.raiseCommand(1, QString(), WaitForm::None); });
    // Follows the delete command, since it replaces the report which that command is about.
    guardedStep([this] { m_steps.NewZarp(); });
    if (m_host.hostWait().isOn()) {
        // Editing is locked for as long as the host works. The wait in between is guarded, so the
        // release after it is reached even if the wait fails.
        m_steps.SetEditLock(true);
        guardedStep([this] { m_host.hostWait().wait(WaitForm::FullWithBar); });
        m_steps.SetEditLock(false);
    }
    guardedStep([this] { buyerField(); });
}

void ControlCommands::saveReport()
{
    if (m_host.hostSettings().bSendKatFelder) {
        guardedStep([this] { sendKatFelder(); });
        // Starts as true, so a mandatory-field check that throws doesn't block the save; only a
        // clear "no" does. The save then ends before anything has been stamped.
        bool complete = true;
        guardedStep([&] { complete = !m_maskRole.menue() || m_maskRole.menue()->CheckPflicht(); });
        if (!complete)
            return;
    }
    model::Bericht* b = m_report.bericht();
    if (b && need(b)->BerTyp().toLower() == u"dvi_new" && !controlState().OhneDviPruefung) {
        // Starts as false, the opposite of the check above: if the part check throws, the save is
        // refused.
        bool ok = false;
        guardedStep([&] { ok = CheckTArtikel(); });
        if (!ok) {
            informBox(m_prompter, kTextNoTPart, Prompter::Icon::Critical);
            return;
        }
    }
    // Has to come before the steps below, which fill fields and add history; a locked report must
    // not pick up those changes.
    if (b && !need(b)->Sperre().isEmpty()) {
        refuseLockedSave(*b);
        return;
    }
    guardedStep([this] { FillAutoSaveFelder(); });
    guardedStep([this] { setArbeitsweise(); });
    guardedStep([this] { setViewLanguage(); });
    // Counts as a change of number only if the mask reports both a changed number and an opened
    // report. The remark then reads, for 100 changed to 200, "von 100 nach 200"; otherwise it
    // stays empty.
    const bool numberChanged = m_maskRole.menue() && m_maskRole.menue()->m_blbnrAendern() && m_maskRole.menue()->m_bBerichtOpenValue();
    guardedStep([&] {
        need(b)->hist().AddHist(historyEntry(2, numberChanged ? QStringLiteral("von ") + m_sLbnrOld + QStringLiteral(" nach ") + m_sLbnrNew : QString()));
    });
    guardedStep([this] { stampProps(); });
    if (customerType())
        guardedStep([this] { SendTulvorZeile(); });
    if (m_host.hostSettings().bBerichtVersionen) {
        // With the copy flag off, SetBerichtVersion at most fills an empty version with the start
        // version; an ordinary save doesn't count up.
        m_bVersionKopie = false;
        guardedStep([this] { SetBerichtVersion(); });
    }
    guardedStep([this] { normaliseVerw(); });
    guardedStep([this] { dateDefault(); });
    // From here the report is written and handed over, so editing is locked until the host is
    // done. Every step up to the release is guarded, which keeps the mask from staying locked
    // after a failure.
    m_steps.SetEditLock(true);
    guardedStep([this] { sendAndBackUp(QString()); });
    guardedStep([&] {
        m_host.raiseCommand(2, QString(), WaitForm::None);
        // Reached only if the command went through. The number now stored becomes the old one for
        // the next change.
        if (numberChanged)
            m_sLbnrOld = m_report.openZarp()->VariSym(QStringLiteral("l_b_nr"));
    });
    guardedStep([this] { m_host.hostWait().wait(WaitForm::FullWithBar); });
    m_steps.SetEditLock(false);
}

// Replaces the rest of saveReport for a report that carries a lock text. Unlike a normal save it
// neither raises host command 2 nor waits for the host.
void ControlCommands::refuseLockedSave(model::Bericht& b)
{
    // Nothing is stamped, filled or defaulted: a later save of the host
    // would write it into the locked file. The host still gets the report
    // and the backup is still written; the management field only goes back
    // to its stored form, so both equal the file as it was loaded.
    if (customerType())
        guardedStep([this] { SendTulvorZeile(); });
    guardedStep([this] { normaliseVerw(); });
    m_steps.SetEditLock(true);
    guardedStep([this] { sendAndBackUp(QString()); });
    guardedStep([&] {
        if (m_maskRole.menue())
            m_maskRole.menue()->setSperrvariable(b.Sperre());
    });
    // A refused save leaves the mask usable.
    m_steps.SetEditLock(false);
    informBox(m_prompter, kTextClosed, Prompter::Icon::Information);
}

void ControlCommands::copyReport()
{
    // A copy starts without a pending change of number, so both remembered numbers and the mask's
    // flag are reset; otherwise the next save could note a change that belongs to the source
    // report.
    m_sLbnrNew.clear();
    m_sLbnrOld.clear();
    guardedStep([this] {
        if (m_maskRole.menue())
            m_maskRole.menue()->set_m_blbnrAendern(false);
    });
    // With automatic numbering the copy gives up its number, in the report and in the mask.
    // SetBerichtVersion below may then find no number and count from the report's own version.
    if (m_host.hostSettings().bAutoId)
        guardedStep([this] {
            m_report.openZarp()->SetVariSym(QString(), QStringLiteral("l_b_nr"), 0);
            if (m_maskRole.menue())
                m_maskRole.menue()->SetFeldNoFocus(QStringLiteral("l_b_nr"), QString());
        });
    guardedStep([this] { setArbeitsweise(); });
    guardedStep([this] { setViewLanguage(); });
    model::Bericht* b = m_report.bericht();
    guardedStep([&] {
        // The copy is unlocked even if its source was locked. The copy entry is added after
        // Cancel, and its remark names the Id the report has at this point.
        need(b)->setSperre(QString());
        need(b)->hist().Cancel();
        need(b)->hist().AddHist(historyEntry(6, need(b)->Id()));
    });
    // Starts the props afresh with today in the first section, which later calls of stampProps
    // preserve. The user here is the host's login, not the user held by the report.
    guardedStep([&] { need(b)->setProps(todayStamp() + u'/' + m_host.hostSettings().sUserLogin + QStringLiteral("^^")); });
    if (customerType())
        guardedStep([this] { SendTulvorZeile(); });
    if (m_host.hostSettings().bBerichtVersionen) {
        // Only with this flag on does SetBerichtVersion count up. It is cleared right after the
        // guarded call, so it can't carry over into a later call.
        m_bVersionKopie = true;
        guardedStep([this] { SetBerichtVersion(); });
        m_bVersionKopie = false;
    }
    guardedStep([this] { normaliseVerw(); });
    guardedStep([this] { dateDefault(); });
    m_steps.SetEditLock(true);
    guardedStep([this] { sendAndBackUp(QStringLiteral("33")); });
    guardedStep([this] { m_host.raiseCommand(82, QString(), WaitForm::None); });
    guardedStep([this] {
        if (m_maskRole.mask())
            m_maskRole.mask()->set_m_bBerichtOpen(false);
    });
    // Progress is switched on here and off after the wait; the steps between are guarded, so the
    // display is not left on.
    m_view.notifyProgress(true, 0);
    guardedStep([this] { m_host.hostWait().wait(WaitForm::FullWithBar); });
    guardedStep([this] { m_report.fileEngine().ApplySecurityMode(false); });
    m_view.notifyProgress(false, 0);
    m_steps.SetEditLock(false);
}

// Changes the report and the mask in memory only. It writes no file and raises no host command, so
// the unlocking reaches the file with a later save.
void ControlCommands::unlockReport()
{
    if (!m_report.mayUnlock())
        return;
    model::Bericht* b = m_report.bericht();
    guardedStep([&] {
        need(b)->setSperre(QString());
        need(b)->hist().AddHist(historyEntry(7, QString()));
    });
    guardedStep([this] {
        if (m_maskRole.mask()) {
            // The mask gets its new state before it arranges its fields, so the arrangement can go
            // by that state.
            m_maskRole.mask()->setGesperrt(false);
            m_maskRole.mask()->ArrangeFields();
        }
    });
    m_report.fileEngine().display().m_bBerichtGesperrt = false;
    m_editLock.setEnclosureEnabled(true);
    // An unlocked report takes uploaded documents again.
    m_attachments.setDokumentMenusEnabled(true);
    m_view.notifySurfaceChanged();
}

void ControlCommands::lockReport()
{
    if (!m_report.mayLock())
        return;
    guardedStep([this] { setArbeitsweise(); });
    bool anyValue = false;
    guardedStep([&] {
        const QStringList values = m_report.openZarp()->DataString().split(u'^');
        // Each value ends with a caret, so the piece after the last one is no value and is left
        // out. "^^5^" splits into "", "", "5" and "", and the third piece counts; "^^^" has no
        // value. If reading the data throws, nothing counts as found and the report is not locked.
        for (qsizetype i = 0; i + 1 < values.size() && !anyValue; ++i)
            anyValue = !values[i].isEmpty();
    });
    if (!anyValue) {
        guardedStep([this] {
            if (m_maskRole.mask())
                m_maskRole.mask()->setGesperrt(false);
        });
        return;
    }
    model::Bericht* b = m_report.bericht();
    const bool numberChanged = m_maskRole.menue() && m_maskRole.menue()->m_blbnrAendern() && m_maskRole.menue()->m_bBerichtOpenValue();
    guardedStep([&] {
        // Locking also saves, so the history gets a save entry first and the lock entry after it.
        need(b)->hist().AddHist(historyEntry(2, numberChanged ? QStringLiteral("von ") + m_sLbnrOld + QStringLiteral(" nach ") + m_sLbnrNew : QString()));
    });
    guardedStep([this] { stampProps(); });
    guardedStep([&] {
        // Has to be set before sendAndBackUp, so that the written file carries the lock. The caret
        // makes the text non-empty even without a login, and a non-empty text is what the other
        // commands take as locked.
        need(b)->setSperre(m_host.hostSettings().sUserLogin + u'^' + todayStamp());
        need(b)->hist().AddHist(historyEntry(5, QString()));
    });
    if (customerType())
        guardedStep([this] { SendTulvorZeile(); });
    // Run stand-alone, the report is locked in memory only: no file is written and the host gets
    // no command 2.
    if (!model::session().StandAlone) {
        guardedStep([this] { normaliseVerw(); });
        guardedStep([this] { sendAndBackUp(QString()); });
        guardedStep([this] { m_host.raiseCommand(2, QString(), WaitForm::None); });
    }
    guardedStep([this] {
        if (m_maskRole.mask()) {
            m_maskRole.mask()->setGesperrt(true);
            m_maskRole.mask()->ArrangeFields();
        }
    });
    m_report.fileEngine().display().m_bBerichtGesperrt = true;
    m_editLock.setEnclosureEnabled(false);
    m_view.notifySurfaceChanged();
    if (m_host.hostWait().isOn()) {
        // The sync step encloses the edit lock and the wait. The wait is guarded, so both are
        // undone in reverse order even when it fails.
        m_host.openSyncStep();
        m_steps.SetEditLock(true);
        guardedStep([this] { m_host.hostWait().wait(WaitForm::Bare); });
        m_steps.SetEditLock(false);
        m_host.closeSyncStep();
    }
    // A locked report takes no uploaded document.
    m_attachments.setDokumentMenusEnabled(false);
}

void ControlCommands::setUploadEntryEnabled(bool enabled) { m_attachments.setDokumentMenusEnabled(enabled); }

// --- the evaluation summary line ----------------------------------------------------------

void ControlCommands::SendTulvorZeile()
{
    if (m_excel.auswertung().isEmpty())
        return;
    model::Bericht* b = m_report.bericht();
    model::Zarp* z = m_report.openZarp();
    const QString key = need(b)->BerTyp().toLower();
    const bool neu = key == u"tulvor_neu";
    QString line = QStringLiteral("TULVOR=");
    const QStringList syms = m_excel.auswertung().split(u'^');
    // The setting closes each symbol with a caret, so the piece after the last caret is skipped.
    for (qsizetype s = 0; s + 1 < syms.size(); ++s) {
        const QString sym = syms[s].toLower();
        if (sym == u"id") {
            line += need(b)->Id() + u'^';
        } else if (sym == u"ist1") {
            // These run over all part reports, so the line holds totals for the whole report.
            int rejected = 0, all = 0, za = 0, wa = 0, ef = 0, ke = 0;
            for (int16_t t = 1; t <= z->m_nAnzTeilberichte; ++t) {
                model::TeilBericht* tb = z->teilBericht(t);
                if (!tb)
                    continue;
                all += tb->anzmerk();
                for (int16_t r = 1; r <= tb->anzmerk(); ++r) {
                    // A characteristic counts as rejected if its value contains "n.i.O", in
                    // exactly this spelling, or an opening bracket.
                    const QString ist = tb->GetSymValue(r, QStringLiteral("ist1"), QString());
                    if (ist.contains(QStringLiteral("n.i.O")) || ist.contains(u'['))
                        ++rejected;
                    const QString cell = m_maskRole.menue() ? m_maskRole.menue()->GetGridDataMatrix(t, r, 8) : QString();
                    // The search starts at the second character, so a star in first place doesn't
                    // count. Cells with no later star, or with no colon, add nothing to the four
                    // mark counts, though the characteristic is already in the total.
                    const qsizetype star = cell.indexOf(u'*', 1);
                    if (star < 1)
                        continue;
                    const QStringList segments = cell.split(u':');
                    if (segments.size() < 2)
                        continue;
                    // A colon ahead of the star ends the whole method with an error. The callers'
                    // guard catches it, and no line is sent for this report.
                    if (cell.indexOf(u':') < star)
                        throw vb::VbError(5, QStringLiteral("Invalid procedure call or argument"));
                    bool hasZa = false, hasWa = false, hasEf = false, hasKe = false;
                    for (qsizetype g = 0; g + 1 < segments.size(); ++g) {
                        // The first segment is cut so that it begins at the star; the text before
                        // it is not part of the marks. The piece after the last colon is not read.
                        QString seg = g == 0 ? segments[0].mid(star) : segments[g];
                        if (seg.isEmpty())
                            continue;
                        // The added separator yields an empty last piece, so a segment of seven
                        // fields splits into eight pieces and just meets the size test below; m[7]
                        // then exists but is empty.
                        const QStringList m = (seg + u'°').split(u'°');
                        // The two layouts place their marks differently: tulvor_neu has just two,
                        // at 2 and 7, the others have four, at 1, 2, 3 and 8. Segments that are
                        // too short are passed over.
                        if (neu && m.size() >= 8) {
                            hasZa |= m[2] == u"X";
                            hasKe |= m[7] == u"X";
                        } else if (!neu && m.size() >= 9) {
                            hasWa |= m[1] == u"X";
                            hasZa |= m[2] == u"X";
                            hasEf |= m[3] == u"X";
                            hasKe |= m[8] == u"X";
                        }
                    }
                    // Each flag adds 0 or 1, so a characteristic counts once per mark however many
                    // of its segments carry it.
                    za += hasZa;
                    wa += hasWa;
                    ef += hasEf;
                    ke += hasKe;
                }
            }
            // The order is fixed and all six are always written; for tulvor_neu the fourth and
            // fifth are simply 0, which keeps the places the same for each type.
            for (int n : {rejected, all, za, wa, ef, ke})
                line += QString::number(n) + u'^';
        } else {
            line += z->VariSym(syms[s]) + u'^';
        }
    }
    com::Args args{vb::Variant(line)};
    m_host.raise(events::SendData, args);
}

// --- save preparation -----------------------------------------------------------------------

void ControlCommands::FillAutoSaveFelder()
{
    model::Bericht* b = m_report.bericht();
    if (!b)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // The area number is held from 0 and passed to the mask counted from 1, so 0 becomes "1".
    const QString area = QString::number(controlState().LockedAreaNr + 1);
    // Despite the name, the bound is the number of groups visited, not the last index; the inner
    // loop treats GetAutoSymUbound the same way.
    for (int16_t g = 0; g < need(b)->GetAutoSaveFelderUbound(); ++g) {
        auto group = need(b)->GetAutoSaveFelderArray(g);
        if (!group)
            continue;
        const QString trigger = group->m_strAutoSym;
        const auto stamped = m_report.autoFieldValue(trigger, shortToday());
        if (!stamped)
            continue;
        const QString& value = *stamped;
        for (int16_t i = 0; i < group->GetAutoSymUbound(); ++i) {
            const QString sym = group->GetAutoSym(i);
            // The mask decides whether a field may be filled in this area, so without a menu
            // nothing is filled. Mask and report get the value together to stay equal.
            if (m_maskRole.menue() && m_maskRole.menue()->CheckAutoFelder(sym, area)) {
                m_maskRole.menue()->SetFeldNoFocus(sym, value);
                m_report.openZarp()->SetVariSym(value, sym, 0);
            }
        }
    }
}

// The first row marked "T" in a part report named volet5 decides the result; later ones are not
// looked at. True needs both v14b and v14h filled in that row. With no such row the result is
// false, and the message is left to the caller.
bool ControlCommands::CheckTArtikel()
{
    model::Zarp* z = m_report.openZarp();
    for (int16_t t = 1; t <= z->m_nAnzTeilberichte; ++t) {
        model::TeilBericht* tb = z->teilBericht(t);
        if (!tb || tb->Name().toLower() != u"volet5")
            continue;
        for (int16_t r = 1; r <= tb->anzmerk(); ++r) {
            if (tb->GetSymValue(r, QStringLiteral("v14a"), QString()).toUpper() != u"T")
                continue;
            const char* missing = nullptr;
            // Only the first empty field is named, v14b ahead of v14h, so a user missing both
            // learns of them one at a time.
            if (tb->GetSymValue(r, QStringLiteral("v14b"), QString()).isEmpty())
                missing = "R\u00e9f.Art.";
            else if (tb->GetSymValue(r, QStringLiteral("v14h"), QString()).isEmpty())
                missing = "Code Source";
            if (!missing)
                return true;
            m_prompter.message(resText(kTextTPartField).replace(QStringLiteral("%s"), QString::fromUtf8(missing)),
                                         commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
            return false;
        }
    }
    return false;
}

// Keeps the version of the buyer's or the supplier's side, depending on the mode, each with its
// own number field. An empty version takes the start version, also on a copy, and is not counted
// up in the same call. Otherwise only a copy moves the version on, by the host's step.
void ControlCommands::SetBerichtVersion()
{
    model::Zarp* z = m_report.openZarp();
    const bool buyer = lib<foundation::HostModes>().ArbeitsModus == 1;
    const QString versionSym = buyer ? QStringLiteral("pbericht_aversion") : QStringLiteral("pbericht_lversion");
    const QString numberSym = buyer ? QStringLiteral("a_b_nr") : QStringLiteral("l_b_nr");
    // Stored versions use a point, while the numbers exchanged with the host use the locale's
    // decimal sign; the replacements below convert between the two.
    const QString dec = QLocale().decimalPoint();
    auto put = [&](const QString& v) {
        z->SetVariSym(v, versionSym, 0);
        if (m_maskRole.menue())
            m_maskRole.menue()->SetFeldNoFocus(versionSym, v);
    };
    const QString current = z->VariSym(versionSym);
    if (current.isEmpty() && !m_host.hostSettings().sStartVersion.isEmpty()) {
        put(QString(m_host.hostSettings().sStartVersion).replace(dec, QStringLiteral(".")));
        return;
    }
    if (m_host.hostSettings().sVersionSchritt.isEmpty() || !m_bVersionKopie)
        return;
    const QString number = z->VariSym(numberSym);
    // The host answers with the highest version of the number (SetMaxVersionNr);
    // a report without a number counts from its own version.
    if (!number.isEmpty())
        m_host.raiseCommand(707, QString::number(lib<foundation::HostModes>().ArbeitsModus) + u'^' + number, WaitForm::Plain);
    else
        m_host.keepMaxVersionNr(QString(current).replace(u'.', dec));
    // Read only now, because the request above is what puts the highest version into the host
    // settings.
    const QString base = QString(m_host.hostSettings().sMaxVersionNr).replace(u'.', dec);
    bool ok = false;
    // A highest version that isn't a number, or is empty, leaves the report's version as it was.
    QLocale().toDouble(base, &ok);
    if (!ok)
        return;
    // Val understands only a point, so both numbers are converted first. With a decimal comma,
    // "1,1" and a step of "0,1" are added as 1.1 and 0.1. Fifteen digits cut off the binary
    // remainder of the sum, which gives "1,2", stored as "1.2".
    const double sum = vb::Val(QString(base).replace(dec, QStringLiteral("."))) + vb::Val(QString(m_host.hostSettings().sVersionSchritt).replace(dec, QStringLiteral(".")));
    put(QLocale().toString(sum, 'g', 15).replace(dec, QStringLiteral(".")));
}

// --- complaint and client move ---------------------------------------------------------------

void ControlCommands::ReklamationAnlegen()
{
    model::Bericht* b = m_report.bericht();
    if (!b)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // The complaint entry goes in before the save that carries it; it is
    // taken out again when that save does not go through.
    need(b)->hist().AddHist(historyEntry(9, QString()));
    // The count right after adding is the position of the new entry, needed later to take it out
    // again.
    const int16_t entry = need(b)->hist().Count();
    if (m_maskRole.menue()) {
        // Cleared before SAVE, so that a success left over from an earlier save isn't taken for
        // this one.
        m_maskRole.menue()->set_m_bRUFSave(false);
        m_maskRole.menue()->set_m_bRUFAnlegen(true);
        m_maskRole.menue()->Kommando(QStringLiteral("SAVE"));
    }
    const bool saved = m_maskRole.menue() && m_maskRole.menue()->m_bRUFSave();
    // The kind is checked before removal, because the save ran in between and another entry might
    // now stand at this position.
    if (!saved && need(b)->hist().HistItem(entry).startsWith(QStringLiteral("9^")))
        need(b)->hist().RemoveHist(entry);

    QString sSym, sStr, sMode;
    const QStringList list = m_host.hostSettings().sRufDefinition.split(u'^');
    model::Zarp* z = m_report.openZarp();
    for (qsizetype k = 0; k + 1 < list.size(); ++k) {
        const QString& item = list[k];
        if (item.contains(QStringLiteral("RUFBEREICH="))) {
            // Skips the 11 characters of "RUFBEREICH=", so "RUFBEREICH=2" gives area "2". The item
            // itself still goes into the symbol list.
            sMode = item.mid(item.indexOf(QStringLiteral("RUFBEREICH=")) + 11);
        } else {
            std::optional<QString> value;
            if (item.compare(u"id", Qt::CaseInsensitive) == 0) {
                value = need(b)->Id();
            } else if (!item.contains(u'$')) {
                value = z->VariSym(item);
            } else {
                // Such an item names a part report, the symbol to read, the symbol to search by
                // and the value to find. "volet5$v14b$v14a$T$" reads v14b from the first row of
                // volet5 whose v14a is "T". Five pieces are required, hence the closing "$". The
                // part name must be in lower case, since it is compared with the lowered name.
                const QStringList parts = item.split(u'$');
                if (parts.size() >= 5) {
                    for (int16_t t = 1; t <= z->m_nAnzTeilberichte && !value; ++t) {
                        model::TeilBericht* tb = z->teilBericht(t);
                        if (!tb || tb->Name().toLower() != parts[0])
                            continue;
                        for (int16_t r = 1; r <= tb->anzmerk(); ++r)
                            if (tb->GetSymValue(r, parts[2], QString()) == parts[3]) {
                                value = tb->GetSymValue(r, parts[1], QString());
                                break;
                            }
                        // Only the first part report of that name is searched, even if no row in
                        // it matches.
                        break;
                    }
                }
            }
            if (value) {
                if (k == 0)
                    sStr += u'^';
                sStr += *value;
            }
        }
        sStr += u'^';
        sSym += item + u'^';
    }
    // Removes the separator after the last item; with an empty definition both strings are empty
    // and this does nothing.
    sSym.chop(1);
    sStr.chop(1);
    // Without an area in the definition the user picks one. A cancelled pick
    // also ends the complaint mode of the mask, so that its next SAVE asks
    // again.
    if (sMode.isEmpty()) {
        dialogs::frmKatalog pick;
        pick.FillKatalog(3, platform::ResourceModule::ResText(kTextComplaintAreas));
        pick.Show();
        if (pick.m_iResult < 0) {
            if (m_maskRole.menue())
                m_maskRole.menue()->set_m_bRUFAnlegen(false);
            return;
        }
        sMode = QString::number(pick.m_iResult);
    }
    // The data goes to the complaint side only if the save went through, so no complaint is opened
    // on a report that wasn't saved.
    if (saved) {
        com::Args args{vb::Variant(sSym), vb::Variant(sStr), vb::Variant(sMode)};
        m_host.raise(events::SendDataToRuf, args);
    }
    if (m_maskRole.menue())
        m_maskRole.menue()->set_m_bRUFAnlegen(false);
}

// The entry with the current client goes into the history first, then the host gets command 711
// with the report's Id, and the save comes last so that the file contains the entry. The steps
// here are not guarded: a failure ends the move and reaches the caller.
void ControlCommands::MandantenUmbuchen()
{
    model::Bericht* b = m_report.bericht();
    if (!b)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    need(b)->hist().AddHist(historyEntry(12, model::session().Mandant));
    m_host.raiseCommand(711, need(b)->Id(), WaitForm::None);
    if (m_host.hostWait().isOn()) {
        m_host.openSyncStep();
        m_steps.SetEditLock(true);
        m_host.hostWait().wait(WaitForm::Bare);
        m_steps.SetEditLock(false);
        m_host.closeSyncStep();
    }
    // Runs after the wait, so the save starts once the host has finished the move. It is the
    // ordinary save with all its checks, and a locked report is refused there as well.
    runCommand(2);
}

}  // namespace zarp::control
