// The exports of the open report that the control writes itself (HTML
// pages), has its host write (QDX, DFQ, report XML for ".zfs") or packs
// (".zfs", the HTML mail archive), and the mail of an export.

#include "platform/mail/MailSender.h"
#include "platform/registry/Installation.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/export/ExportZiel.h"
#include "reportlib/export/HtmlSatz.h"
#include "reportlib/export/HtmlSeiten.h"
#include "reportlib/export/ZipPacker.h"
#include "reportlib/export/frmLogin.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/Zarp.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <exception>

namespace zarp::control {

namespace {

constexpr int kTextOverwrite = 2076;
constexpr int kTextMailFailed = 2085;
constexpr int kTextExportDone = 2191;
constexpr int kTextAccessDenied = 2218;
constexpr int kTextExportFailed = 2287;
constexpr int kTextPacked = 2441;
constexpr int kTextNotFound = 2482;
constexpr int kTextNoAccess = 2483;
constexpr int kTextConfirmAttachments = 2842;
constexpr int kTextInOutbox = 2843;

using platform::Prompter;
using platform::ResourceModule::ResText;

QString quoted(const QString& s) { return u'"' + s + u'"'; }

void logCall(const QString& line) { foundation::callLog().AddLog(line); }

/// The pages of the open report; captions from the mask's grid when there
/// is a mask (else the column symbols).
std::unique_ptr<exports::HtmlSeiten> seitenVon(const ZarpMess& c)
{
    // Throws instead of returning null, so the callers use the result without testing it.
    const model::Bericht* b = c.bericht();
    if (!b || !b->zrpZarp())
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // Stays empty without a mask, which is how HtmlSeiten is told that there are no captions to
    // ask for.
    exports::HtmlSeiten::ColName colName;
    if (com::ComObject* mask = c.maskObject()) {
        // The lookup keeps the plain mask pointer, so the pages object must not outlive the mask.
        // A failed lookup costs only that caption: it comes back empty and the page is still
        // written.
        colName = [mask](int16_t nnr, int16_t nCol) {
            try {
                return mask->invoke(u"GetColName", com::MemberKind::Method, {vb::Variant(nnr), vb::Variant(nCol)}).toString();
            } catch (const std::exception&) {
                return QString();
            }
        };
    }
    return std::make_unique<exports::HtmlSeiten>(*b->zrpZarp(), b->Id(), b->BerTyp(), foundation::lib().MessModule.DatenPfad, colName);
}

// Common frame of the simple page methods. The pages object is built for this one call, and a
// standard exception from building or writing becomes false, so the caller learns that it failed
// but not why.
template <class F>
bool seite(const ZarpMess& c, F&& write)
{
    try {
        return write(*seitenVon(c));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// --- HTML pages -----------------------------------------------------------------------------

bool ZarpMess::HtmlStart(const QString& path)
{
    // Logged before the work, so a failing call leaves its trace as well. The line has the form of
    // a call: for a.htm it reads x = .HtmlStart ("a.htm").
    logCall(QStringLiteral("x = .HtmlStart (") + quoted(path) + u')');
    return seite(*this, [&](const exports::HtmlSeiten& s) { return s.HtmlStart(path); });
}

bool ZarpMess::HtmlKopf(const QString& path)
{
    logCall(QStringLiteral("x = .HtmlKopf (") + quoted(path) + u')');
    return seite(*this, [&](const exports::HtmlSeiten& s) { return s.HtmlKopf(path); });
}

bool ZarpMess::HtmlNavleiste(const QString& path)
{
    logCall(QStringLiteral("x = .HtmlNavleiste (") + quoted(path) + u')');
    return seite(*this, [&](const exports::HtmlSeiten& s) { return s.HtmlNavleiste(path); });
}

bool ZarpMess::HtmlDeckblatt(const QString& path)
{
    logCall(QStringLiteral("x = .HtmlDeckblatt (") + quoted(path) + u')');
    return seite(*this, [&](const exports::HtmlSeiten& s) { return s.HtmlDeckblatt(path); });
}

bool ZarpMess::HtmlTeilberichtVorlage(const QString& path, int16_t nTeilbericht, const QString& sName)
{
    // For a.htm, part 2 and the name Kopf the line ends in ("a.htm", 2, "Kopf"); the number goes
    // unquoted.
    logCall(QStringLiteral("x = .HtmlTeilberichtVorlage (") + quoted(path) + QStringLiteral(", ") + QString::number(nTeilbericht) +
            QStringLiteral(", ") + quoted(sName) + u')');
    // A failure while filling goes to the caller.
    return seitenVon(*this)->HtmlTeilberichtVorlage(path, nTeilbericht, sName);
}

// An empty result stands for failure, and exportTeilbericht shows its message on exactly that.
QString ZarpMess::HtmlTeilbericht(const QString& path, int16_t nTeilbericht, const QString& sKuerzel)
{
    logCall(QStringLiteral("x = .HtmlTeilbericht (") + quoted(path) + QStringLiteral(", ") + QString::number(nTeilbericht) +
            QStringLiteral(", ") + quoted(sKuerzel) + u')');
    try {
        return seitenVon(*this)->HtmlTeilbericht(path, nTeilbericht, sKuerzel);
    } catch (const std::exception&) {
        return {};
    }
}

bool ZarpMess::HtmlMailSeiten()
{
    // Reset first, so that a failed run leaves just the closing empty entry and no file names of
    // an earlier mail.
    m_aHtmlDateien = QStringList{QString()};
    try {
        const auto seiten = seitenVon(*this);
        const model::Zarp& zarp = *bericht()->zrpZarp();
        QStringList names;
        // Part reports count from 1. A missing one still adds an empty name, which keeps part n at
        // index n - 1 of the list.
        for (int16_t n = 1; n <= zarp.m_nAnzTeilberichte; ++n) {
            const model::TeilBericht* tb = zarp.teilBericht(n);
            names << (tb ? tb->Name() : QString());
        }
        const auto list = exports::HtmlSatz(*seiten, exports::tempOrdner(), names, bericht()->Id()).schreiben();
        // No list means failure without a message from this method; only an exception is shown
        // below.
        if (!list)
            return false;
        m_aHtmlDateien = *list;
        // The list always closes with an empty entry. SendMAPI and mailAufraeumen both subtract
        // it, so leaving it out would cost them the last real file.
        m_aHtmlDateien << QString();
        return true;
    } catch (const std::exception& e) {
        Prompter::current().message(ResText(2072) + u' ' + QString::fromUtf8(e.what()), QString(), Prompter::Buttons::OkOnly,
                                    Prompter::Icon::Critical);
        return false;
    }
}

// --- exports through the host ---------------------------------------------------------------

bool ZarpMess::exportFehler(const QString& reason)
{
    // The wait's own lock ends with the wait; a lock left by a failure
    // inside it must not outlive the export.
    if (model::controlSession().EditLocked)
        SetEditLock(false);
    Prompter::current().message(ResText(kTextExportFailed) + u' ' + reason, QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
    // Always false, so a caller can show the failure and return it in one statement.
    return false;
}

bool ZarpMess::ExportQDX(const QString& path)
{
    logCall(QStringLiteral("x = .ExportQDX (") + quoted(path) + u')');
    try {
        // Only an existing file leads to the question, and declining returns false without a
        // failure message.
        if (QFileInfo::exists(path) &&
            Prompter::current().message(ResText(kTextOverwrite), QString(), Prompter::Buttons::YesNo, Prompter::Icon::Question) != Prompter::Yes)
            return false;
        SendMessWerte(QString());
        // The command number in the message shows which of the two steps gave up.
        if (!raiseCommand(717, path))
            return exportFehler(QStringLiteral("(717)"));
        // The companion file: only the extension itself is replaced.
        const QString companion =
            path.endsWith(QStringLiteral(".qdx")) ? path.left(path.size() - 4) + QStringLiteral(".extension.qdx") : path;
        // The values are sent again for the second command rather than once for both.
        SendMessWerte(QString());
        if (!raiseCommand(718, companion))
            return exportFehler(QStringLiteral("(718)"));
        return true;
    } catch (const std::exception& e) {
        return exportFehler(QString::fromUtf8(e.what()));
    }
}

// Returns the command string, not the file name; callers only need to know that it is not empty.
// Exceptions are not caught here and reach the caller.
QString ZarpMess::ExportDFQ(const QString& sFile, int16_t nTeilbericht)
{
    logCall(QStringLiteral("x = .ExportDFQ (") + quoted(sFile) + QStringLiteral(", ") + QString::number(nTeilbericht) + u')');
    SendMessWerte(QString());
    // Both fields are closed by '^': a.dfq with part 3 gives "a.dfq^3^".
    const QString sStr = sFile + u'^' + QString::number(nTeilbericht) + u'^';
    // An abandoned wait is a failed export: the caller tells the user.
    if (!raiseCommand(712, sStr))
        return {};
    return sStr;
}

// Expects the path with the ending .xml, which exportDatei sets before calling. The ending .zfs is
// put in place here, and only when an archive is really made.
bool ZarpMess::ZipBericht(const QString& path)
{
    logCall(QStringLiteral("x = .ZipBericht (") + quoted(path) + u')');
    try {
        SendMessWerte(QString());
        // Without additional files the host writes the XML straight to the target path and no
        // archive is built.
        if (!controlState().ZusatzDateien) {
            if (!raiseCommand(708, path))
                return exportFehler(QStringLiteral("(708)"));
            return true;
        }
        // The XML and the PDF only go into the archive: they are made under
        // their own names in a private folder, so no file of the user's
        // beside the target is replaced or deleted.
        QTemporaryDir work(platform::Installation::userDir() + QStringLiteral("/zfs-XXXXXX"));
        // Invalid when the folder could not be created. Otherwise the folder is deleted with its
        // contents when work goes out of scope, on each return and on an exception too.
        if (!work.isValid())
            return exportFehler(work.errorString());
        // Only the file name is taken over: /x/r7.xml becomes r7.xml inside the private folder.
        const QString xml = work.filePath(QFileInfo(path).fileName());
        if (!raiseCommand(708, xml))
            return exportFehler(QStringLiteral("(708)"));
        // The PDF name derives from the XML in the private folder, the archive name below from the
        // target path. For /x/r7.xml the PDF is a temporary r7.pdf, while the archive becomes
        // /x/r7.zfs.
        const QString pdf = exports::mitEndung(xml, QStringLiteral(".xml"), QStringLiteral(".pdf"));
        const QString zfs = exports::mitEndung(path, QStringLiteral(".xml"), QStringLiteral(".zfs"));
        // The PDF is a fixed part of the archive, so without it nothing is packed and the message
        // names the PDF.
        if (!CreatePDFFile(pdf))
            return exportFehler(pdf);
        // The host wrote no XML: nothing to pack.
        if (!QFileInfo(xml).isFile())
            return false;
        QStringList attachments;
        if (model::Bericht* b = bericht()) {
            // OLEItem counts from 1, so the upper bound belongs to the loop.
            for (int i = 1; i <= b->ole().Count(); ++i)
                attachments << b->ole().OLEItem(i);
        }
        // Written straight under its name: an existing archive is replaced
        // only by a complete new one.
        exports::packeZfs(zfs, xml, attachments, pdf);
        Prompter::current().message(ResText(kTextPacked), QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Information);
        return true;
    } catch (const vb::VbError& e) {
        // Caught ahead of the general handler because description() holds the text to show.
        return exportFehler(e.description());
    } catch (const std::exception& e) {
        return exportFehler(QString::fromUtf8(e.what()));
    }
}

// --- mail ---------------------------------------------------------------------------------

void ZarpMess::mailAufraeumen(const QString& path)
{
    // "html" is a marker, not a file name: it stands for the page set in m_aHtmlDateien. Any other
    // non-empty path is the one file made for this mail.
    if (path == u"html") {
        // The pages; the pictures are the template folder's own.
        const qsizetype pages = std::max<qsizetype>(0, m_aHtmlDateien.size() - 1 - 3);
        for (qsizetype i = 0; i < pages; ++i)
            QFile::remove(m_aHtmlDateien.at(i));
    } else if (!path.isEmpty()) {
        QFile::remove(path);
    }
    // Reset for single files as well, so a second clean-up has no pages left to delete.
    m_aHtmlDateien = QStringList{QString()};
}

namespace {

/// Tells the user what became of a mail.
void meldeVersand(const platform::mail::SendResult& r)
{
    using K = platform::mail::SendResult::Kind;
    // Three outcomes: handed to the mail program, placed in the outbox with its location named,
    // and everything else, which is shown as a failure with the sender's reason.
    auto& p = Prompter::current();
    if (r.kind == K::HandedOver)
        // Handed to the mail program, not sent yet.
        p.message(ResText(kTextExportDone), QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Information);
    else if (r.kind == K::Outboxed)
        p.message(ResText(kTextInOutbox).replace(QStringLiteral("%1"), r.where), QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Information);
    else
        p.message(ResText(kTextMailFailed) + u' ' + r.error, QString(), Prompter::Buttons::OkOnly);
}

}  // namespace

void ZarpMess::SendLotusNotes(const QString& path)
{
    logCall(QStringLiteral(".SendLotusNotes (") + quoted(path) + u')');
    meldeVersand(platform::mail::MailSender().openMemo(path));
    // Runs whatever openMemo reported, so the export file is removed after a failed handover too.
    mailAufraeumen(path);
}

// Takes a file path, or the marker "html" for the pages that HtmlMailSeiten has listed before.
// Each way out, whether a refused login, a packing failure or the send itself, ends with
// mailAufraeumen.
void ZarpMess::SendMAPI(const QString& path)
{
    logCall(QStringLiteral(".SendMAPI (") + quoted(path) + u')');
    auto& p = Prompter::current();
    const auto& mm = foundation::lib().MessModule;
    if (m_bMailOthers) {
        exports::frmLogin login;
        login.Show();
        // There is no mail profile to sign on to: the texts are not used
        // and not kept.
        login.txtPassword.fill(u' ');
        // A login that was not confirmed counts as a failed mail, and the message carries no
        // further reason.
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
            // Drops the closing empty entry. A list holding nothing else becomes empty, and then
            // no archive is packed.
            const QStringList files = m_aHtmlDateien.mid(0, m_aHtmlDateien.size() - 1);
            if (!files.isEmpty()) {
                const model::Bericht* b = bericht();
                // The archive name carries the part of the report Id that idTeil returns; without
                // a report it is formed from an empty Id.
                const QString zip = exports::tempOrdner() + QStringLiteral("ZARP_") + exports::HtmlNamen::idTeil(b ? b->Id() : QString()) +
                                    QStringLiteral(".zip");
                exports::packeHtmlArchiv(zip, files);
                m.attachments << zip;
            }
        } else {
            m.attachments << path;
            // The report's own attachments are added only for a single-file mail, and only if the
            // setting asks for them.
            if (mm.EmailAnhang)
                m.attachments << berichtsAnlagen();
        }
    } catch (const vb::VbError& e) {
        // A failure while packing stops the mail before it is sent.
        p.message(ResText(kTextMailFailed) + u' ' + e.description(), QString(), Prompter::Buttons::OkOnly);
        mailAufraeumen(path);
        return;
    }
    meldeVersand(platform::mail::MailSender().send(m));
    // Only after send has returned, because a single-file mail names the very file that is deleted
    // here.
    mailAufraeumen(path);
}

QStringList ZarpMess::berichtsAnlagen()
{
    auto& p = Prompter::current();
    QStringList found;
    model::Bericht* b = bericht();
    // No report means no attachments, and the user is asked nothing.
    if (!b)
        return found;
    for (int i = 1; i <= b->ole().Count(); ++i) {
        const QString f = b->ole().OLEItem(i);
        const QFileInfo info(f);
        // A missing or unreadable file is named and left out; the loop goes on with the others.
        if (!info.isFile()) {
            p.message(ResText(kTextNotFound).replace(QStringLiteral("%s"), f), QString(), Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
        } else if (!info.isReadable()) {
            p.message(ResText(kTextNoAccess).replace(QStringLiteral("%s"), f) + QStringLiteral("\r\n\r\n") + ResText(kTextAccessDenied), QString(),
                      Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
        } else {
            found << f;
        }
    }
    // The report's files may have come from others: the user sees what
    // leaves with the mail before it goes.
    if (!found.isEmpty() &&
        p.message(ResText(kTextConfirmAttachments).replace(QStringLiteral("%1"), found.join(u'\n')), QString(), Prompter::Buttons::YesNo,
                  Prompter::Icon::Question) != Prompter::Yes)
        found.clear();
    // After a refusal the list is empty. SendMAPI then still sends the mail, with the exported
    // report as its only attachment.
    return found;
}

}  // namespace zarp::control
