/*
 * Carries out the exports of the open report, from a direct call or from the export dialog to a
 * file, a host command or a mail. ExportBericht stores the dialog's choices in members and then,
 * by result code, runs the wizard, exportMail, exportTeilbericht or exportDatei, which lean on the
 * public exports. A mail has a fixed order: the file is written into the temporary folder, sent,
 * then removed by mailAufraeumen. HtmlMailSeiten has to fill m_aHtmlDateien before
 * SendMAPI("html") reads it, and that list ends in one empty slot at all times. Failures mostly
 * end as a message plus false or an empty string.
 */
#include "reportlib/control/exchange/ExportExchange.h"

#include "common/CommonState.h"
#include "common/MessModuleDocuments.h"
#include "platform/com/MemberRows.h"
#include "platform/mail/MailSender.h"
#include "platform/registry/Installation.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/control/exchange/ExcelExchange.h"
#include "reportlib/control/exchange/Wizard.h"
#include "reportlib/control/formview/ReportPrinting.h"
#include "reportlib/export/ExportZiel.h"
#include "reportlib/export/frmExport.h"
#include "reportlib/export/frmLogin.h"
#include "reportlib/formats/html/HtmlSatz.h"
#include "reportlib/formats/html/HtmlSeiten.h"
#include "reportlib/formats/mail/MailAnhang.h"
#include "reportlib/formats/zip/ZipPacker.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/Zarp.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <exception>

namespace zarp::control::exchange {

namespace {

// Numbers for ResText. Some of the texts hold a placeholder which the caller must fill: "%1" in
// kTextInOutbox, "%s" in kTextNotFound and kTextNoAccess. kTextExportFailed, kTextMailFailed and,
// in HtmlMailSeiten, kTextHtmlFailed get the reason appended after a space.
constexpr int kTextHtmlFailed = 2072;
constexpr int kTextOverwrite = 2076;
constexpr int kTextMailFailed = 2085;
constexpr int kTextHtmlFile = 2130;
constexpr int kTextExportDone = 2191;
constexpr int kTextAccessDenied = 2218;
constexpr int kTextTypeNotAvailable = 2262;
constexpr int kTextExportFailed = 2287;
constexpr int kTextPacked = 2441;
constexpr int kTextNotFound = 2482;
constexpr int kTextNoAccess = 2483;
constexpr int kTextInOutbox = 2843;

using platform::Prompter;
using platform::ResourceModule::ResText;

QString appTitle() { return common::commonState().AppTitle; }

void critical(Prompter& prompter, const QString& text) { prompter.message(text, appTitle(), Prompter::Buttons::OkOnly, Prompter::Icon::Critical); }

// The question comes up only when the file exists, since the first test short-circuits: a new path
// gives true without a prompt. Any answer other than Yes counts as a refusal.
bool overwriteAllowed(Prompter& prompter, const QString& path)
{
    return !QFileInfo::exists(path) ||
           prompter.message(ResText(kTextOverwrite), appTitle(), Prompter::Buttons::YesNo, Prompter::Icon::Question) == Prompter::Yes;
}

void logCall(const QString& line) { foundation::callLog().AddLog(line); }

/// The pages of the open report; captions from the mask's grid when there
/// is a mask (else the column symbols).
std::unique_ptr<htmlexport::HtmlSeiten> seitenVon(const OpenReport& report, const MaskRole& maskRole, platform::Prompter& prompter)
{
    const model::Bericht* b = report.bericht();
    // Throwing here lets the callers dereference the result without a null test; a null return
    // would crash them.
    if (!b || !b->zrpZarp())
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // Stays an empty function when there is no mask. The lambda below holds the bare mask pointer,
    // so the pages must not outlive the mask; callers therefore build them, use them and drop them
    // within one call.
    htmlexport::HtmlSeiten::ColName colName;
    if (com::ComObject* mask = maskRole.maskObject()) {
        colName = [mask](int16_t nnr, int16_t nCol) {
            try {
                return mask->invoke(u"GetColName", com::MemberKind::Method, {vb::Variant(nnr), vb::Variant(nCol)}).toString();
            } catch (const std::exception&) {
                // A mask that fails on GetColName costs this one caption, not the whole page.
                return QString();
            }
        };
    }
    return std::make_unique<htmlexport::HtmlSeiten>(*b->zrpZarp(), b->Id(), b->BerTyp(), foundation::lib<foundation::LibraryPaths>().DatenPfad, colName,
                                                 prompter);
}

// Builds a new HtmlSeiten for each page and runs write on it. A std::exception from the building
// or from the writing becomes false, so the four simple page methods share one failure rule and
// report nothing themselves.
template <class F>
bool seite(const OpenReport& report, const MaskRole& maskRole, platform::Prompter& prompter, F&& write)
{
    try {
        return write(*seitenVon(report, maskRole, prompter));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// --- HTML pages -----------------------------------------------------------------------------

bool ExportExchange::HtmlStart(const QString& path)
{
    // Logged before the work starts, so a call that fails is in the log too. The other public
    // exports do the same.
    logCall(QStringLiteral("x = .HtmlStart (") + foundation::quotedArg(path) + u')');
    return seite(m_report, m_maskRole, m_prompter, [&](const htmlexport::HtmlSeiten& s) { return s.HtmlStart(path); });
}

bool ExportExchange::HtmlKopf(const QString& path)
{
    logCall(QStringLiteral("x = .HtmlKopf (") + foundation::quotedArg(path) + u')');
    return seite(m_report, m_maskRole, m_prompter, [&](const htmlexport::HtmlSeiten& s) { return s.HtmlKopf(path); });
}

bool ExportExchange::HtmlNavleiste(const QString& path)
{
    logCall(QStringLiteral("x = .HtmlNavleiste (") + foundation::quotedArg(path) + u')');
    return seite(m_report, m_maskRole, m_prompter, [&](const htmlexport::HtmlSeiten& s) { return s.HtmlNavleiste(path); });
}

bool ExportExchange::HtmlDeckblatt(const QString& path)
{
    logCall(QStringLiteral("x = .HtmlDeckblatt (") + foundation::quotedArg(path) + u')');
    return seite(m_report, m_maskRole, m_prompter, [&](const htmlexport::HtmlSeiten& s) { return s.HtmlDeckblatt(path); });
}

// Does not go through seite: the error 91 that seitenVon raises without an open report also passes
// to the caller, who has to be ready for exceptions as well as for false.
bool ExportExchange::HtmlTeilberichtVorlage(const QString& path, int16_t nTeilbericht, const QString& sName)
{
    logCall(QStringLiteral("x = .HtmlTeilberichtVorlage (") + foundation::quotedArg(path) + QStringLiteral(", ") + QString::number(nTeilbericht) +
            QStringLiteral(", ") + foundation::quotedArg(sName) + u')');
    // A failure while filling goes to the caller.
    return seitenVon(m_report, m_maskRole, m_prompter)->HtmlTeilberichtVorlage(path, nTeilbericht, sName);
}

// The empty string is the failure sign that exportTeilbericht tests for; a std::exception is
// turned into it here, without a message.
QString ExportExchange::HtmlTeilbericht(const QString& path, int16_t nTeilbericht, const QString& sKuerzel)
{
    logCall(QStringLiteral("x = .HtmlTeilbericht (") + foundation::quotedArg(path) + QStringLiteral(", ") + QString::number(nTeilbericht) +
            QStringLiteral(", ") + foundation::quotedArg(sKuerzel) + u')');
    try {
        return seitenVon(m_report, m_maskRole, m_prompter)->HtmlTeilbericht(path, nTeilbericht, sKuerzel);
    } catch (const std::exception&) {
        return {};
    }
}

bool ExportExchange::HtmlMailSeiten()
{
    // Reset first, so that a failure further down leaves just the empty slot and no paths of an
    // earlier mail.
    m_aHtmlDateien = QStringList{QString()};
    try {
        const auto seiten = seitenVon(m_report, m_maskRole, m_prompter);
        // Needs no null test because seitenVon has already thrown if the report or its Zarp is
        // absent; keep this line after that call.
        const model::Zarp& zarp = *m_report.bericht()->zrpZarp();
        QStringList names;
        // Part reports count from 1 and the list from 0. A missing part adds an empty name instead
        // of being skipped, so part n stays at index n - 1: with part 2 of 3 missing the list is
        // name 1, "", name 3.
        for (int16_t n = 1; n <= zarp.m_nAnzTeilberichte; ++n) {
            const model::TeilBericht* tb = zarp.teilBericht(n);
            names << (tb ? tb->Name() : QString());
        }
        const auto list = htmlexport::HtmlSatz(*seiten, exports::tempOrdner(), names, m_report.bericht()->Id()).schreiben();
        if (!list)
            return false;
        // The member changes only once the whole set is written. With the slot added next, a set
        // of 8 files gives 9 entries; SendMAPI and mailAufraeumen both subtract that slot.
        m_aHtmlDateien = *list;
        m_aHtmlDateien << QString();
        return true;
    } catch (const std::exception& e) {
        m_prompter.message(ResText(kTextHtmlFailed) + u' ' + QString::fromUtf8(e.what()), QString(), Prompter::Buttons::OkOnly,
                               Prompter::Icon::Critical);
        return false;
    }
}

// --- exports through the host ---------------------------------------------------------------

bool ExportExchange::exportFehler(const QString& reason)
{
    // The wait's own lock ends with the wait; a lock left by a failure
    // inside it must not outlive the export.
    if (model::controlSession().EditLocked)
        m_steps.SetEditLock(false);
    m_prompter.message(ResText(kTextExportFailed) + u' ' + reason, QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
    // The constant false lets a failing export end with "return exportFehler(...)".
    return false;
}

// Runs two host commands, one for the file and one for its companion: "a.qdx" goes out with 717
// and "a.extension.qdx" with 718. Declining the overwrite question returns false without a further
// message.
bool ExportExchange::ExportQDX(const QString& path)
{
    logCall(QStringLiteral("x = .ExportQDX (") + foundation::quotedArg(path) + u')');
    try {
        if (QFileInfo::exists(path) &&
            m_prompter.message(ResText(kTextOverwrite), QString(), Prompter::Buttons::YesNo, Prompter::Icon::Question) != Prompter::Yes)
            return false;
        // SendMessWerte goes before the command, here and again before 718. ExportDFQ and
        // ZipBericht keep the same order, so a new host export should too.
        m_steps.SendMessWerte(QString());
        m_host.raiseCommand(717, path);
        // The companion file: only the extension itself is replaced.
        const QString companion =
            path.endsWith(QStringLiteral(".qdx")) ? path.left(path.size() - 4) + QStringLiteral(".extension.qdx") : path;
        m_steps.SendMessWerte(QString());
        m_host.raiseCommand(718, companion);
        // True says that both commands returned without an exception; it is not the result of
        // looking for the files.
        return true;
    } catch (const std::exception& e) {
        return exportFehler(QString::fromUtf8(e.what()));
    }
}

QString ExportExchange::ExportDFQ(const QString& sFile, int16_t nTeilbericht)
{
    logCall(QStringLiteral("x = .ExportDFQ (") + foundation::quotedArg(sFile) + QStringLiteral(", ") + QString::number(nTeilbericht) + u')');
    m_steps.SendMessWerte(QString());
    // File and part number, each closed by a caret: "a.dfq" and part 2 give "a.dfq^2^". The carets
    // also mean the returned text is never empty, which exportTeilbericht relies on to tell
    // success.
    const QString sStr = sFile + u'^' + QString::number(nTeilbericht) + u'^';
    m_host.raiseCommand(712, sStr);
    return sStr;
}

// Works in one of two ways. With ZusatzDateien off, the host writes the XML straight to path and
// the method is done; with it on, XML, PDF and attachments are packed into an archive beside path,
// and path itself is not written.
bool ExportExchange::ZipBericht(const QString& path)
{
    logCall(QStringLiteral("x = .ZipBericht (") + foundation::quotedArg(path) + u')');
    try {
        m_steps.SendMessWerte(QString());
        if (!controlState().ZusatzDateien) {
            m_host.raiseCommand(708, path);
            return true;
        }
        // The XML and the PDF only go into the archive: they are made under
        // their own names in a private folder, so no file of the user's
        // beside the target is replaced or deleted.
        QTemporaryDir work(platform::Installation::userDir() + QStringLiteral("/zfs-XXXXXX"));
        // QTemporaryDir removes the folder and its contents when work goes out of scope, so the
        // returns below and an exception alike clear away the XML and the PDF. Packing has to
        // finish before that.
        if (!work.isValid())
            return exportFehler(work.errorString());
        // Only the file name is taken from path. For "D:/out/A.xml" the host writes A.xml in the
        // private folder, A.pdf is made next to it, and the archive becomes "D:/out/A.zfs".
        const QString xml = work.filePath(QFileInfo(path).fileName());
        m_host.raiseCommand(708, xml);
        const QString pdf = zipexport::mitEndung(xml, QStringLiteral(".xml"), QStringLiteral(".pdf"));
        const QString zfs = zipexport::mitEndung(path, QStringLiteral(".xml"), QStringLiteral(".zfs"));
        // The PDF's path serves as the reason in the failure message, since CreatePDFFile gives
        // back only true or false.
        if (!m_printing.CreatePDFFile(pdf))
            return exportFehler(pdf);
        // The host wrote no XML: nothing to pack.
        if (!QFileInfo(xml).isFile())
            return false;
        // OLE items count from 1 up to and including Count. Without a report the list stays empty
        // and the archive holds just the XML and the PDF.
        QStringList attachments;
        if (model::Bericht* b = m_report.bericht()) {
            for (int i = 1; i <= b->ole().Count(); ++i)
                attachments << common::MessModule::AnlagenDatei(b->ole().OLEItem(i));
        }
        // Written straight under its name: an existing archive is replaced
        // only by a complete new one.
        zipexport::packeZfs(zfs, xml, attachments, pdf);
        // Success is announced here, which is why exportDatei returns right after calling this
        // method instead of showing its own closing message.
        m_prompter.message(ResText(kTextPacked), QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Information);
        return true;
    } catch (const vb::VbError& e) {
        // A VbError carries its text in description(); the general handler below takes what()
        // instead.
        return exportFehler(e.description());
    } catch (const std::exception& e) {
        return exportFehler(QString::fromUtf8(e.what()));
    }
}

// --- mail ---------------------------------------------------------------------------------

void ExportExchange::mailAufraeumen(const QString& path)
{
    // "html" is a marker for the page set in m_aHtmlDateien, not a file name. Any other non-empty
    // path is a single file to delete.
    if (path == u"html") {
        // The pages; the pictures are the template folder's own.
        const qsizetype pages = std::max<qsizetype>(0, m_aHtmlDateien.size() - 1 - 3);
        // The count leaves out the empty slot (1) and the pictures at the end (3): a list of 9
        // entries gives 5 pages to delete. A freshly reset list has 1 entry, so the difference is
        // -3 and the maximum turns it into 0. If the number of pictures in the set changes, the 3
        // has to follow, or the wrong files are deleted.
        for (qsizetype i = 0; i < pages; ++i)
            QFile::remove(m_aHtmlDateien.at(i));
    } else if (!path.isEmpty()) {
        QFile::remove(path);
    }
    // Back to the lone empty slot, so a later mail cannot pick up paths that have just been
    // deleted.
    m_aHtmlDateien = QStringList{QString()};
}

namespace {

/// Tells the user what became of a mail.
void meldeVersand(Prompter& p, const platform::mail::SendResult& r)
{
    using K = platform::mail::SendResult::Kind;
    // Any kind without a branch of its own ends in the last one and is shown as a failed mail with
    // r.error. A new kind of result therefore needs its own branch here.
    if (r.kind == K::HandedOver)
        // Handed to the mail program, not sent yet.
        p.message(ResText(kTextExportDone), QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Information);
    else if (r.kind == K::Outboxed)
        p.message(ResText(kTextInOutbox).replace(QStringLiteral("%1"), r.where), QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Information);
    else
        p.message(ResText(kTextMailFailed) + u' ' + r.error, QString(), Prompter::Buttons::OkOnly);
}

}  // namespace

// The file at path is deleted after the memo call whatever its result, so pass a copy made for the
// mail and not a file the user wants to keep.
void ExportExchange::SendLotusNotes(const QString& path)
{
    logCall(QStringLiteral(".SendLotusNotes (") + foundation::quotedArg(path) + u')');
    meldeVersand(m_prompter, platform::mail::MailSender().openMemo(path));
    mailAufraeumen(path);
}

// Mails one file, or the packed page set when path is "html". Each way out, including the failures
// it handles, runs mailAufraeumen, so path is gone afterwards; a new early return must do the
// same.
void ExportExchange::SendMAPI(const QString& path)
{
    logCall(QStringLiteral(".SendMAPI (") + foundation::quotedArg(path) + u')');
    auto& p = m_prompter;
    const auto& mm = foundation::lib<foundation::DialogMemory>();
    if (m_host.hostSettings().bMailOthers) {
        exports::frmLogin login;
        login.Show();
        // There is no mail profile to sign on to: the texts are not used
        // and not kept.
        login.txtPassword.fill(u' ');
        // Leaving the login without success is treated like a failed mail: a message, the cleanup,
        // and nothing is sent.
        if (!login.LoginSucceeded) {
            p.message(ResText(kTextMailFailed) + u' ', QString(), Prompter::Buttons::OkOnly);
            mailAufraeumen(path);
            return;
        }
    }
    platform::mail::MailMessage m;
    m.to = platform::mail::splitRecipients(mm.MailAdresse);
    m.subject = mm.MailBetreff;
    m.text = mm.MailText;
    try {
        if (path == u"html") {
            m.text += QStringLiteral("\r\n\r\n ");
            // Drops the trailing empty slot, which is no file. After a reset the list has one
            // entry, mid(0, 0) is empty, and the mail goes out with its text alone.
            const QStringList files = m_aHtmlDateien.mid(0, m_aHtmlDateien.size() - 1);
            if (!files.isEmpty()) {
                const model::Bericht* b = m_report.bericht();
                const QString zip = exports::tempOrdner() + QStringLiteral("ZARP_") + htmlexport::HtmlNamen::idTeil(b ? b->Id() : QString()) +
                                    QStringLiteral(".zip");
                zipexport::packeHtmlArchiv(zip, files);
                m.attachments << zip;
            }
        } else {
            // The report's own attachments are added only to a single-file mail and only with
            // EmailAnhang on; the HTML branch does not add them.
            m.attachments << path;
            if (foundation::lib<foundation::HostModes>().EmailAnhang)
                m.attachments << berichtsAnlagen();
        }
    } catch (const vb::VbError& e) {
        // Reached when packing or collecting attachments raises a VbError, before anything has
        // been sent.
        p.message(ResText(kTextMailFailed) + u' ' + e.description(), QString(), Prompter::Buttons::OkOnly);
        mailAufraeumen(path);
        return;
    }
    // The message holds paths, not contents, so the files must still exist during send; the
    // cleanup may only follow it.
    meldeVersand(p, platform::mail::MailSender().send(m));
    mailAufraeumen(path);
}

// Checks each attachment by itself and shows one message for each file it leaves out, so one bad
// file does not stop the mail and the rest still go along.
QStringList ExportExchange::berichtsAnlagen()
{
    auto& p = m_prompter;
    QStringList found;
    model::Bericht* b = m_report.bericht();
    if (!b)
        return found;
    for (int i = 1; i <= b->ole().Count(); ++i) {
        const QString f = common::MessModule::AnlagenDatei(b->ole().OLEItem(i));
        const QFileInfo info(f);
        // Existence is tested before readability because isReadable is also false for a missing
        // file, which would then be reported as access denied. isFile turns away a folder too.
        if (!info.isFile()) {
            p.message(ResText(kTextNotFound).replace(QStringLiteral("%s"), f), QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
        } else if (!info.isReadable()) {
            p.message(ResText(kTextNoAccess).replace(QStringLiteral("%s"), f) + QStringLiteral("\r\n\r\n") + ResText(kTextAccessDenied), QString(),
                      Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
        } else {
            found << f;
        }
    }
    return found;
}

void ExportExchange::ExportBericht()
{
    foundation::callLog().AddLog(QStringLiteral(".ExportBericht"));
    // The host hears of the export before the dialog opens, and so also when the user cancels it
    // afterwards.
    m_host.raiseCommand(706, QString());

    // Declared outside the block because the dialog is destroyed at the closing brace. The chosen
    // action, which may open the wizard or further messages, then runs with the dialog gone.
    int16_t result = 0;
    {
        exports::frmExport dlg(m_prompter);
        const ControlState& cs = controlState();
        dlg.PDFAusgabe = cs.PDFAusgabe;
        dlg.QDXAn = cs.QDXAn;
        dlg.ZipAn = cs.ZusatzDateien;
        dlg.DFQExport = cs.DFQExport;
        dlg.EDSFreigabe = cs.EDSFreigabe;
        dlg.MailLotus = cs.LotusMail;
        dlg.Arbeitspfad = cs.ArbeitsPfad;
        model::Bericht* b = m_report.bericht();
        // Without a report or a form sheet the dialog keeps its own default for this text.
        if (const auto sheet = b ? b->frdFormular() : nullptr)
            dlg.m_sTeilStr = sheet->Titel();
        dlg.m_berBericht = b;
        dlg.m_sHtmlPfad = m_sHtmlPfad;
        dlg.m_sExportPfad = m_sExportPfad;
        dlg.m_iExportOption = m_iExportOption;
        // Offered exactly when the export has a template to choose from.
        dlg.m_bExcelExport = !m_excel.schemata().exportVorlagen(QString()).namen.isEmpty();
        dlg.Form_Load();
        dlg.showModal();

        // The choices are taken over whatever the result, so even a cancelled dialog opens next
        // time with what was last entered.
        m_iExportTeilbericht = dlg.m_iTeilBericht;
        m_sHtmlPfad = dlg.m_sHtmlPfad;
        m_sExportPfad = dlg.m_sExportPfad;
        result = dlg.m_iResult;
        m_iExportOption = dlg.m_iExportOption;
        dlg.Form_Unload();
        // The one value read after Form_Unload; the others are read before it. Keep this order
        // when adding fields.
        m_sExportTeilbericht = dlg.m_sComboTeilbericht;
    }

    // Read from the local result, while the actions take paths and part number from the members
    // set above. Those members must be up to date before this point.
    switch (result) {
    case 0:
        // Back: the wizard is the step before this dialog.
        m_wizard.run();
        break;
    case 1: exportMail(); break;
    case 2: exportTeilbericht(); break;
    case 4: exportDatei(); break;
    default: break;  // Cancel; the IMDS export is offered but not carried out
    }
}

bool ExportExchange::berichtDatei(const QString& path, bool xml)
{
    // Comes before either writer runs, for the report file and for the XML alike.
    m_steps.endXmlMode();
    // The writers replace a file only once it is complete and name a
    // failure themselves; the export then says it failed.
    const bool ok = xml ? m_report.fileEngine().SaveXml(path) : m_report.fileEngine().SendMessWerte(path);
    // Only a successfully written report file clears the mask's change mode. An XML export or a
    // failed write leaves it as it was. Mailing a "bfr" passes through here too and clears it as
    // well.
    if (ok && !xml && m_maskRole.mask())
        m_maskRole.mask()->setChangeMode(false);
    return ok;
}

void ExportExchange::exportMail()
{
    auto& mm = foundation::lib<foundation::DialogMemory>();
    // The global keeps the cleaned name for the next dialog.
    mm.MailDateiname = mailexport::mailName(mm.MailDateiname);
    // Two different tests on the same entry: the full resource text decides on HTML, while the
    // first three letters in lower case choose the branch below, so "PDF ..." becomes "pdf".
    const bool html = mm.MailAnhangArt == ResText(kTextHtmlFile);
    const QString ext = mm.MailAnhangArt.left(3).toLower();
    // Without a format nothing happens. An empty file name is accepted for HTML only, because the
    // page set does not use it; the other formats would have no name to write to.
    if (mm.MailAnhangArt.isEmpty() || (mm.MailDateiname.isEmpty() && !html))
        return;
    const QString folder = exports::tempOrdner();
    m_sMailDatei = mailexport::mailDateiname(folder, mm.MailDateiname, mm.MailAnhangArt, html);
    const QString p = folder + m_sMailDatei;
    // Chooses the mail route for the report file and QDX. The HTML and PDF branches call SendMAPI
    // directly, whatever LotusMail says.
    const auto senden = [&] {
        if (controlState().LotusMail)
            SendLotusNotes(p);
        else
            SendMAPI(p);
    };

    if (ext == u"bfr") {
        if (!berichtDatei(p, false))
            return critical(m_prompter, ResText(kTextExportFailed) + u' ' + p);
        senden();
    } else if (ext == u"qdx") {
        // ExportQDX names its own failure.
        if (ExportQDX(p))
            senden();
    } else if (ext == u"htm") {
        // The pages travel through m_aHtmlDateien, not through p, hence the marker as argument. On
        // false the list is back to its empty slot and no mail is started.
        if (HtmlMailSeiten())
            SendMAPI(QStringLiteral("html"));
    } else if (ext == u"pdf") {
        if (m_printing.CreatePDFFile(p))
            SendMAPI(p);
        else
            critical(m_prompter, ResText(kTextExportFailed) + u' ' + p);
    }
    // Any other format (a language whose entry does not begin with the
    // extension) ends without action.
}

void ExportExchange::exportTeilbericht()
{
    QString kuerzel;
    // The default is the first two letters in lower case. "Prüfmittelliste" would give "pr" and
    // needs "pf"; "Inhaltstoffe 1" keeps an empty value instead of "in". The comparison is on the
    // dialog's entry text, so a changed entry falls back to the default.
    if (m_sExportTeilbericht == u"Prüfmittelliste")
        kuerzel = QStringLiteral("pf");
    else if (m_sExportTeilbericht != u"Inhaltstoffe 1")
        kuerzel = m_sExportTeilbericht.left(2).toLower();

    // Both are needed, the ".dfq" ending in any case and the host's DFQExport. Otherwise the HTML
    // page is written to the given path.
    const bool dfq = exports::dateiEndung(m_sHtmlPfad).toLower() == u".dfq" && controlState().DFQExport;
    QString result;
    if (overwriteAllowed(m_prompter, m_sHtmlPfad))
        result = dfq ? ExportDFQ(m_sHtmlPfad, m_iExportTeilbericht) : HtmlTeilbericht(m_sHtmlPfad, m_iExportTeilbericht, kuerzel);
    if (result.isEmpty())
        critical(m_prompter, ResText(dfq ? kTextExportFailed : kTextHtmlFailed));
}

// Picks the writer by the kind that exportArt finds for the path. Cases that break share the
// closing message below; cases that return have reported for themselves, and falling through to it
// would tell the user twice.
void ExportExchange::exportDatei()
{
    const QString path = m_sExportPfad;
    const auto misslungen = [this](const QString& reason) { critical(m_prompter, ResText(kTextExportFailed) + u' ' + reason); };
    using exports::ExportArt;
    const ExportArt art = exports::exportArt(path);
    if (path.isEmpty() || art == ExportArt::Keine) {
        m_prompter.message(ResText(kTextTypeNotAvailable), appTitle(), Prompter::Buttons::OkOnly, Prompter::Icon::Information);
        return misslungen(QString());
    }

    bool ok = false;
    switch (art) {
    case ExportArt::Pdf:
        // Declining the overwrite ends the export without a word.
        if (!overwriteAllowed(m_prompter, path))
            return;
        ok = m_printing.CreatePDFFile(path);
        break;
    // ExcelExport answers with text, and only the exact string "True" is success.
    case ExportArt::Excel: ok = m_excel.ExcelExport(path, QString()) == u"True"; break;
    case ExportArt::Bfr: ok = berichtDatei(path, false); break;
    case ExportArt::Xml: ok = berichtDatei(path, true); break;
    // ZipBericht expects the XML name and derives the archive's name from it, so the ending is
    // turned round first: "A.zfs" goes in as "A.xml" and comes out as "A.zfs" when ZusatzDateien
    // is on.
    case ExportArt::Zfs:
        // The archive operation and the host export report themselves.
        ZipBericht(zipexport::mitEndung(path, QStringLiteral(".zfs"), QStringLiteral(".xml")));
        return;
    // The result can be ignored because ExportQDX asks about overwriting and shows its own
    // failure.
    case ExportArt::Qdx: ExportQDX(path); return;
    case ExportArt::Keine: return;
    }
    if (ok)
        m_prompter.message(ResText(kTextExportDone), appTitle(), Prompter::Buttons::OkOnly, Prompter::Icon::None);
    else
        misslungen(path);
}

}  // namespace zarp::control::exchange
