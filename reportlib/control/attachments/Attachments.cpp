// The attachment bar (menu, count label, document-management links and
// HTTP uploads), the view menu with the preview in place of the form view,
// and the CAD control's file event and the drawing zoom.
#include "reportlib/control/attachments/Attachments.h"

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/exchange/CadExchange.h"
#include "reportlib/control/formview/SurfaceLayout.h"
#include "reportlib/dialogs/frmOLE_Objekte.h"
#include "reportlib/foundation/ClsDialog.h"
#include "reportlib/foundation/HostModes.h"
#include "common/MessModuleDocuments.h"
#include "common/MessModuleValues.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/ControlLayout.h"
#include "reportlib/control/ControlRoles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarp::control {

using foundation::lib;
using common::commonState;
using platform::ResourceModule::ResText;
using Prompter = platform::Prompter;

namespace {

constexpr int kTextDefect = 2010;
constexpr int kTextImport = 2134;
constexpr int kTextAllFiles = 2179;
constexpr int kTextNoSpicer = 2455;
// Longest part of a link that DMSReturn keeps in an entry's text. Insert and delete both cut with
// it, so a link of 120 characters is entered with its first 100 and is found again under the same
// text.
constexpr int kUriLength = 100;

// Holds the one opener that every Attachments object shares. It is null until
// setDrawingWindowOpener is called, and callers must test for that: AnhangDialog then offers no
// viewer, and CADVollbild hands the drawing to the view instead.
Attachments::DrawingWindowOpener& drawingWindowOpener()
{
    static Attachments::DrawingWindowOpener opener = nullptr;
    return opener;
}

// Raises the Visual Basic runtime error for an unset object. AnhangDialog catches it and shows its
// number and text in a message box.
[[noreturn]] void noReport() { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); }

/// Kinds the view menu offers to show (the last four characters of the
/// name, lower-cased); any other file opens with its own program.
const QStringList& viewerKinds()
{
    // The entries are compared with the last four characters, dot included. "plan.XLS" therefore
    // matches after lower-casing, while "plan.xlsx" yields "xlsx" and does not.
    static const QStringList kinds{QStringLiteral(".igs"), QStringLiteral(".dxf"), QStringLiteral(".xls"), QStringLiteral(".jpg"),
                                   QStringLiteral(".tif"), QStringLiteral(".pdf"), QStringLiteral(".dwg")};
    return kinds;
}

/// Kinds the view menu's "Edit/Import CAD" imports.
bool importKind(const QString& e)
{
    // Expects the ending already lower-cased. ".xls" is a viewer kind but not an import kind, so
    // the menu shows its import entry disabled.
    return e == u".igs" || e == u".dxf" || e == u".jpg" || e == u".tif" || e == u".pdf" || e == u".dwg";
}

}  // namespace

// Maps the names of mask events to handlers. The lambdas capture nothing and get the object as
// their first argument, so the rows are not tied to one instance.
MaskEventRows<Attachments> Attachments::maskEventRows()
{
    using A = com::Args;
    return {
        {"OLEClear",
         [](Attachments& a, A&) {
             // The report's own list is emptied first, then the menu. The label comes last because
             // updateAttachmentLabel counts the menu's entries and would otherwise show the old
             // number.
             vb::step([&] {
                 if (!a.m_report.bericht())
                     noReport();
                 a.m_report.bericht()->ole().Clear();
             });
             a.m_nAnzAnhang = 0;
             vb::step([&] { a.clearMenu(); });
             a.updateAttachmentLabel();
         }},
        // Ctrl+D in the mask.
        {"doculinking",
         [](Attachments& a, A&) {
             // Upload mode goes first and does not ask for bAnlagenAn; only the attachment dialog
             // depends on that setting.
             if (lib<foundation::HostModes>().UploadModus)
                 a.m_view.requestPopupMenu(QStringLiteral("mnuFileUpload"));
             else if (a.m_host.hostSettings().bAnlagenAn)
                 a.AnhangDialog();
         }},
    };
}

// --- the count label and the menu -------------------------------------------------------

void Attachments::updateAttachmentLabel()
{
    // The count comes from the menu's list, not from the report's. Whoever changes the menu must
    // call this afterwards, or the caption keeps the former number.
    const int count = m_anhang.count();
    m_bLblAnhang = count >= 1;
    m_sLblAnhang = m_bLblAnhang ? AttachmentBar::labelCaption(count) : QString();
    m_view.notifySurfaceChanged();
}

// Adds an entry under a key the caller supplies. Unlike addAttachmentEntry it leaves the label
// alone, so a caller that wants the new number shown must refresh the label itself.
void Attachments::addReceived(const QString& key, const QString& text)
{
    m_anhang.addKeyed(key, text);
    m_nAnzAnhang = int16_t(m_anhang.count());
}

// Empties the menu and its count only. The report keeps its attachments and the label keeps its
// text until it is refreshed.
void Attachments::clearMenu()
{
    m_anhang.clear();
    m_nAnzAnhang = 0;
}

// Puts a ready text in place of the counted caption; an empty text hides the label. The next
// updateAttachmentLabel overwrites it.
void Attachments::setLabel(const QString& text)
{
    m_bLblAnhang = !text.isEmpty();
    m_sLblAnhang = text;
    m_view.notifySurfaceChanged();
}

// Brings menu, count and label in line with the report's attachments. Without a report all three
// stay as they are.
void Attachments::rebuildFromReport()
{
    model::Bericht* b = m_report.bericht();
    if (!b)
        return;
    m_anhang.rebuild(b->ole());
    m_nAnzAnhang = int16_t(m_anhang.count());
    updateAttachmentLabel();
}

// Touches the menu and label only. DMSReturn and FileUploadReturn put the attachment into the
// report themselves before they call this.
void Attachments::addAttachmentEntry(const QString& attachment, const QString& shown)
{
    m_anhang.add(attachment, shown);
    m_nAnzAnhang = int16_t(m_anhang.count());
    updateAttachmentLabel();
}

// --- the toolbar's button, its right click and the mask's Ctrl+D -------------------------

void Attachments::toolbarAnhang_ButtonClick(const QString& key)
{
    if (lib<foundation::HostModes>().UploadModus)
        m_view.requestPopupMenu(QStringLiteral("mnuFileUpload"));
    else if (key.toUpper() == u"OLE")
        AnhangDialog();
}

void Attachments::toolbarAnhang_MouseDown(bool rightButton)
{
    if (!rightButton)
        return;
    // When both link modes are on, the right click offers the document-management menu, whereas
    // the left click looks at upload mode alone.
    if (lib<foundation::HostModes>().DMSModus)
        m_view.requestPopupMenu(QStringLiteral("mnuDMS"));
    else if (lib<foundation::HostModes>().UploadModus)
        m_view.requestPopupMenu(QStringLiteral("mnuFileUpload"));
}

// Runs the attachment dialog on the report's list and then brings mask, menu, label and preview in
// line with it. Result 1 rebuilds the menu; any other result refreshes only the label.
void Attachments::AnhangDialog()
{
    ControlState& cs = controlState();
    try {
        model::Bericht* b = m_report.bericht();
        if (!b)
            noReport();
        int result = 0;
        {
            // The inner block destroys the dialog before the follow-up work below, which may close
            // the preview and lay out the surface again. Only the result and the change flag
            // outlive it.
            dialogs::frmOLE_Objekte dialog(m_prompter);
            dialog.m_bGespert = m_report.reportLocked() || m_maskRole.lastAreaLocked();
            dialog.berBericht = b;
            dialog.m_sArbeitsPfad = cs.ArbeitsPfad;
            // The opener is copied into the lambda, so a later setDrawingWindowOpener does not
            // affect a dialog that is already open.
            if (const DrawingWindowOpener open = drawingWindowOpener())
                dialog.drawingOpener = [open, this](const QString& path) { open(path, m_prompter); };
            dialog.cadViewerDa = bool(dialog.drawingOpener);
            dialog.Work();
            dialog.Show();
            result = dialog.m_iResult;
            // Adding from the file list and deleting mark the mask changed,
            // also after Cancel.
            if (dialog.anhangGeaendert())
                cs.AnhangGeaendert = true;
        }
        // The flag lives in the shared control state, so a change noted there before this dialog
        // is passed on to the mask here as well. It is lowered afterwards so that the next dialog
        // does not mark the mask again without a change.
        if (cs.AnhangGeaendert) {
            if (m_maskRole.mask())
                m_maskRole.mask()->setChangeMode(true);
            cs.AnhangGeaendert = false;
        }
        // The menu is not rebuilt on this path, so the caption counts the report's list directly;
        // updateAttachmentLabel would count the menu's older entries.
        if (result != 1) {
            // The label follows the list even when the menu stays.
            m_bLblAnhang = b->ole().Count() >= 1;
            m_sLblAnhang = m_bLblAnhang ? AttachmentBar::labelCaption(b->ole().Count()) : QString();
            m_view.notifySurfaceChanged();
            return;
        }
        m_anhang.rebuild(b->ole());
        m_nAnzAnhang = int16_t(m_anhang.count());
        updateAttachmentLabel();
        // The report's attachments are numbered from 1. When the entry chosen last is no longer
        // among them, an open preview would show a removed attachment, so it is closed.
        bool stillListed = false;
        for (int i = 1; i <= b->ole().Count(); ++i)
            stillListed = stillListed || b->ole().OLEItem(i) == m_sAnhang;
        if (m_bVorschau && !stillListed)
            btnVorschauClose_Click();
    } catch (const vb::VbError& e) {
        m_prompter.message(e.description(), ResText(kTextDefect) + QString::number(e.number()), Prompter::Buttons::OkOnly,
                               Prompter::Icon::Critical);
    }
}

// --- an entry of the attachment menu, and the view menu --------------------------------------

bool Attachments::previewable(const QString& path)
{
    // A stamped drawing only under the extension the stamping wrote.
    return viewerKinds().contains(path.right(4).toLower()) || path.right(4) == u".smf";
}

// Sorts a clicked entry by the ending of its key and by the modes: CAD import, viewer entries,
// link entries, or opening the file at once. m_sAnhang is set before the popup is requested
// because mnuSicht_Click works on it. A key that fits no case leaves m_sAnhang unchanged.
void Attachments::toolbarAnhang_ButtonMenuClick(const QString& key, const QString& text)
{
    ControlState& cs = controlState();
    const QString e = key.right(4).toLower();
    const bool http = lib<foundation::HostModes>().UploadModus;
    // Starts with all entries hidden; otherwise those shown for the previous attachment would stay
    // visible beside the new ones.
    m_viewMenu = {};
    auto show = [this](int i, bool enabled) {
        m_viewMenu.visible[size_t(i)] = true;
        m_viewMenu.enabled[size_t(i)] = enabled;
    };
    // With CADViewer2 at 1, a ".igs" or ".dxf" file gets the import entry, plus the delete entry
    // in upload mode. It needs no installed viewer, unlike the next branch.
    if (cs.CADViewer2 == 1 && (e == u".igs" || e == u".dxf")) {
        m_sAnhang = AttachmentBar::attachmentOf(key);
        show(3, true);
        if (http)
            show(5, !m_maskRole.lastAreaLocked() && m_bDokMenusAn);
    } else if (cs.SpicerVorhanden && cs.CADViewer2 == 0 && previewable(key)) {
        m_sAnhang = AttachmentBar::attachmentOf(key);
        show(0, true);
        show(1, true);
        show(2, true);
        // The import itself tells when no part report belongs to the drawing.
        show(3, importKind(e));
    } else {
        if (!key.contains(u"OLELINK_"))
            return;
        m_sAnhang = AttachmentBar::attachmentOf(key);
        // Links get only the open and delete entries. Since import is not on offer, this path
        // returns without looking at the import flag.
        if (m_sAnhang.startsWith(u"(DMS) ") || text.contains(u"(HTTP) ") || http) {
            show(4, true);
            show(5, !m_maskRole.lastAreaLocked() && m_bDokMenusAn);
            m_view.requestPopupMenu(QStringLiteral("mnuAnsicht"));
            return;
        }
        AnhangOeffnen(m_sAnhang);
        return;
    }
    // Choosing import only raises this flag in mnuSicht_Click; the import itself starts here once
    // the popup request has returned. The choice must therefore be handled before requestPopupMenu
    // returns. Lowering the flag first keeps an earlier choice from starting an import for this
    // entry.
    m_bCADImportWahl = false;
    m_view.requestPopupMenu(QStringLiteral("mnuAnsicht"));
    if (m_bCADImportWahl)
        CADImportAnhang(m_sAnhang);
}

// The index is the position used in m_viewMenu: 0 preview, 1 full view, 2 print, 3 import, 4 open
// and 5 delete. All of them act on m_sAnhang, which the click on the attachment has set.
void Attachments::mnuSicht_Click(int index)
{
    const auto& mm = lib<foundation::HostModes>();
    // The whole menu needs the viewer or one of the link modes.
    if (!controlState().SpicerVorhanden && !mm.DMSModus && !mm.UploadModus)
        return;
    switch (index) {
    case 0:
        NormalView();
        break;
    case 1:
        CADVollbild();
        break;
    case 2:
        // Printing goes through the drawing viewer only: the shown drawing's
        // view, else a view made for this print alone.
        if (m_bVorschau && m_drawingViewer.isOpen())
            m_drawingViewer.printShown();
        else if (controlState().SpicerVorhanden && !m_sAnhang.isEmpty())
            DrawingAttachmentViewer::printFile(common::MessModule::AnlagenDatei(m_sAnhang));
        break;
    case 3:
        // Only notes the choice; toolbarAnhang_ButtonMenuClick reads it after the popup and calls
        // CADImportAnhang.
        m_bCADImportWahl = true;
        break;
    case 4:
    case 5: {
        const QString mode = index == 4 ? QStringLiteral("disp") : QStringLiteral("del");
        if (mm.DMSModus) {
            // The entry's text starts with the six characters "(DMS) ", which the host does not
            // get: "(DMS) abc" is sent as "abc". On "del" nothing is removed here; the entry goes
            // when DMSReturn reports success.
            com::Args args{vb::Variant(mode), vb::Variant(QString()), vb::Variant(QString()), vb::Variant(m_sAnhang.mid(6))};
            m_host.raise(events::DMSConnect, args);
        } else if (mm.UploadModus) {
            // An entry with five or more fields is an upload link, and its second field goes to
            // the host: "a;b;c;d;e" sends "b". Removal then waits for FileUploadReturn. A shorter
            // entry that does not start with "4;" is an ordinary file and is opened or removed
            // directly.
            const QStringList fields = m_sAnhang.split(u';');
            if (fields.size() >= 5) {
                com::Args args{vb::Variant(mode), vb::Variant(fields.at(1))};
                m_host.raise(events::FileUploadConnect, args);
            } else if (!m_sAnhang.startsWith(u"4;")) {
                if (index == 4)
                    AnhangOeffnen(m_sAnhang);
                else
                    AnhangLoeschen(m_sAnhang);
            }
        }
        break;
    }
    default:
        break;
    }
}

void Attachments::AnhangOeffnen(const QString& sPfad)
{
    common::MessModule::DateiOeffnen(common::MessModule::AnlagenDatei(sPfad), m_prompter);
}

// Removes the attachment from the report first and then from the menu. Count and label are renewed
// only when the menu really held the entry.
void Attachments::AnhangLoeschen(const QString& sPfad)
{
    if (model::Bericht* b = m_report.bericht())
        b->ole().DelOLE(sPfad);
    if (m_anhang.removeShown(sPfad)) {
        m_nAnzAnhang = int16_t(m_anhang.count());
        updateAttachmentLabel();
    }
}

// --- document-management links ---------------------------------------------------------------

void Attachments::mnuDMSinsert_Click()
{
    // Without a report the request still goes out, with empty values for the key symbols and an
    // empty report type.
    model::Bericht* b = m_report.bericht();
    const auto zarp = b ? b->zrpZarp() : nullptr;
    const QString keys = controlState().DMSSchluessel;
    // The "$" parts the symbols of the first key from those of the second.
    // "l_sach_nr;l_sach_ver$l_ben" with the values 4711, B and Deckel gives "4711;B" and "Deckel".
    // Without a "$" every symbol belongs to the first key and the second stays empty.
    const qsizetype dollar = keys.indexOf(u'$');
    auto values = [&](const QString& part) {
        QString out;
        for (const QString& sym : part.split(u';'))
            if (!sym.isEmpty())
                out += (zarp ? zarp->VariSym(sym) : QString()) + u';';
        // Just one separator is cut, so an empty last value keeps its place: 4711 followed by an
        // empty value becomes "4711;".
        if (out.endsWith(u';'))
            out.chop(1);
        return out;
    };
    const QString pk = values(dollar < 0 ? keys : keys.left(dollar));
    const QString ek = values(dollar < 0 ? QString() : keys.mid(dollar + 1));
    com::Args args{vb::Variant(QStringLiteral("init")), vb::Variant(pk), vb::Variant(ek), vb::Variant(b ? b->BerTyp() : QString())};
    m_host.raise(events::DMSConnect, args);
}

// Takes the host's answer to a DMSConnect event. Report and menu change only here, after success;
// any answer other than "1" leaves both untouched.
void Attachments::DMSReturn(const QString& strMode, const QString& strURI, const QString& strOK)
{
    if (strOK != u"1")
        return;
    const QString text = QStringLiteral("(DMS) ") + strURI.left(kUriLength);
    if (strMode == u"init" && !strURI.isEmpty()) {
        if (model::Bericht* b = m_report.bericht())
            b->ole().AddOLE(text, QString());
        addAttachmentEntry(text, text);
    } else if (strMode == u"del") {
        if (model::Bericht* b = m_report.bericht())
            b->ole().DelOLE(text);
        if (m_anhang.removeShown(text)) {
            m_nAnzAnhang = int16_t(m_anhang.count());
            updateAttachmentLabel();
        }
    }
}

// --- HTTP uploads ----------------------------------------------------------------------------------

void Attachments::mnuFileUploadinsert_Click()
{
    foundation::ClsDialog dialog(m_prompter);
    // With this off, Cancel raises no error and shows itself as the empty file name tested below.
    dialog.setCancelError(false);
    dialog.setDialogTitle(ResText(kTextImport));
    dialog.setInitDir(controlState().ArbeitsPfad);
    dialog.setFilter(ResText(kTextAllFiles) + QStringLiteral(" | *.*"));
    dialog.setDefaultExt(QString());
    dialog.setFlags(4);
    dialog.ShowOpen();
    if (dialog.FileName().isEmpty())
        return;
    // Only asks the host to upload. The entry appears when FileUploadReturn brings the address.
    com::Args args{vb::Variant(QStringLiteral("init")), vb::Variant(dialog.FileName())};
    m_host.raise(events::FileUploadConnect, args);
}

void Attachments::FileUploadReturn(const QString& strMode, const QString& strURL, const QString& strOK)
{
    if (strOK != u"1")
        return;
    if (strMode == u"init" && !strURL.isEmpty()) {
        // The report and the menu both store the address together with this alias, and the alias
        // is what the menu shows. It is fetched once, before the entry is added, so that both get
        // the same one.
        const QString alias = m_anhang.httpAlias(strURL);
        if (model::Bericht* b = m_report.bericht())
            b->ole().AddOLE(strURL, alias);
        addAttachmentEntry(strURL, alias);
    } else if (strMode == u"del") {
        // Yields the link of the removed menu entry, and that text, not the host's address, is
        // what the report is asked to delete. An empty result means no entry matched, so the
        // report is left alone too.
        const QString link = m_anhang.removeHttp(strURL);
        if (link.isEmpty())
            return;
        if (model::Bericht* b = m_report.bericht())
            b->ole().DelOLE(link);
        m_nAnzAnhang = int16_t(m_anhang.count());
        updateAttachmentLabel();
    }
}

// --- enclosure pages ---------------------------------------------------------------------------------

void Attachments::txtAnlagen_Change(const QString& text)
{
    model::Bericht* b = m_report.bericht();
    if (!b)
        return;
    // The leading number, a half to the even neighbour; a number beyond the
    // 16-bit range is held at its end.
    const double v = std::nearbyint(vb::Val(text));
    // The clamp must come before the cast, because converting a double outside the 16-bit range is
    // undefined. "2.5" gives 2, "3.5" gives 4 and "40000" gives 32767.
    const double clamped = std::clamp(v, double(std::numeric_limits<int16_t>::min()), double(std::numeric_limits<int16_t>::max()));
    b->setAnlagen(int16_t(clamped));
    m_view.notifySurfaceChanged();
}

// --- the preview ------------------------------------------------------------------------------------

void Attachments::NormalView()
{
    // The picture of the form view must be up (a preview shown in its place
    // does not count against it).
    if (!m_layout.rect(QStringLiteral("picFormular")).visible || !m_view.formControlsShown() || controlState().FormGeschlossen || m_sAnhang.isEmpty())
        return;
    // An open preview is closed first, so that the viewer, the path and the frames of the former
    // drawing are reset before the new one is set up.
    if (m_bVorschau)
        btnVorschauClose_Click();
    // Drawings show through the drawing viewer when it is installed; a file
    // it cannot read falls back to the own preview, which says why.
    if (controlState().SpicerVorhanden && DrawingAttachmentViewer::showsKind(m_sAnhang)) {
        try {
            m_drawingViewer.open(common::MessModule::AnlagenDatei(m_sAnhang), controlState().CADViewInverse);
        } catch (...) {
            // Closing after a failed open makes isOpen() false, which keeps printing and
            // ZoomAktRow from working on a half-opened drawing.
            m_drawingViewer.close();
        }
    }
    // Set whether or not the viewer took the file, because the own preview needs the path when it
    // has to step in.
    m_sVorschauPfad = common::MessModule::AnlagenDatei(m_sAnhang);
    m_bVorschau = true;
    // The rectangle is read, changed and written back so that only its visibility changes and its
    // position stays.
    TwipsRect label = m_layout.rect(QStringLiteral("lblCADZeichnung"));
    label.visible = true;
    m_layout.setRect(QStringLiteral("lblCADZeichnung"), label);
    vb::step([this] {
        if (m_maskRole.menue())
            m_maskRole.menue()->setCADMode(true);
    });
    // Comes last so that the surface is laid out with the preview flag, path and label already
    // set.
    m_surfaceLayout.LayoutPass();
}

// Also called by NormalView before another drawing and by AnhangDialog when the shown attachment
// is gone. m_sAnhang is kept, so the same drawing can be shown again.
void Attachments::btnVorschauClose_Click()
{
    m_drawingViewer.close();
    m_bVorschau = false;
    m_sVorschauPfad.clear();
    TwipsRect frame = m_layout.rect(QStringLiteral("frameZeichnung"));
    frame.visible = false;
    m_layout.setRect(QStringLiteral("frameZeichnung"), frame);
    TwipsRect view = m_layout.rect(QStringLiteral("picVorschau"));
    view.visible = false;
    m_layout.setRect(QStringLiteral("picVorschau"), view);
    vb::step([this] {
        if (m_maskRole.menue())
            m_maskRole.menue()->setCADMode(false);
    });
    m_surfaceLayout.LayoutPass();
}

QString Attachments::stempelTeilbericht(const QString& sPfad, const QString& sDatei) const
{
    model::Bericht* b = m_report.bericht();
    const auto zarp = b ? b->zrpZarp() : nullptr;
    if (!zarp)
        return {};
    // The part report of the first characteristic record of this drawing:
    // under flag 31 records name their drawing by its full path, else by
    // its file name. A drawing that no record names has none; the import
    // says so.
    const QString key = (controlState().CADViewer2 == 1 ? sPfad : sDatei).toLower();
    for (const auto& r : std::as_const(model::modelState().CADStempelListe))
        if (r && r->m_strZeichnung.toLower() == key) {
            // Part reports count from 1. The first matching record decides: if its number lies
            // outside the report's range, the search ends with an empty name and does not try
            // later records.
            if (r->TeilberichtNr >= 1 && r->TeilberichtNr <= zarp->m_nAnzTeilberichte)
                if (const model::TeilBericht* tb = zarp->teilBericht(r->TeilberichtNr))
                    return tb->Name();
            return {};
        }
    return {};
}

void Attachments::CADImportAnhang(const QString& sPfad)
{
    ControlState& cs = controlState();
    const QString title = commonState().AppTitle;
    if (sPfad.isEmpty()) {
        m_prompter.message(QStringLiteral("CAD Datei nicht angegeben"), title, Prompter::Buttons::OkOnly);
        return;
    }
    // The search runs backwards from the last but one character, so at least one character follows
    // the separator found. "C:\plaene\a.dxf" gives position 9 and the file name "a.dxf"; a name
    // without a separator leaves -1 and is refused.
    qsizetype sep = -1;
    for (qsizetype i = sPfad.size() - 2; i >= 0 && sep < 0; --i)
        if (sPfad.at(i) == u'\\' || sPfad.at(i) == u'/')
            sep = i;
    if (sep < 0) {
        m_prompter.message(QStringLiteral("CAD Datei ohne Pfad angegeben"), title, Prompter::Buttons::OkOnly);
        return;
    }
    const QString file = sPfad.mid(sep + 1);
    const QString target = stempelTeilbericht(sPfad, file);
    const QString ext = file.right(4).toLower();
    // Drawings and pictures need the viewer; with the maker's CAD control
    // every kind, ".dwg" too, is stamped there.
    const bool viewerKind = ext == u".dxf" || ext == u".igs" || ext == u".jpg" || ext == u".tif" || ext == u".pdf";
    if (viewerKind && !cs.SpicerVorhanden) {
        m_prompter.message(ResText(kTextNoSpicer), title, Prompter::Buttons::OkOnly, Prompter::Icon::Critical);
        return;
    }
    // The CAD control goes first because it takes every kind listed here. Without it ".dxf" has
    // its own import, and the other viewer kinds share ImportIGES, whose last argument is 0 for
    // ".igs" and 1 for pictures and PDF.
    if (m_cad.hasCadControl() && (viewerKind || ext == u".dwg"))
        m_cad.ImportCadXmlViewer(sPfad, target, 1);
    else if (ext == u".dxf")
        m_cad.ImportDXF(sPfad, target, 1);
    else if (viewerKind)
        m_cad.ImportIGES(sPfad, target, 1, ext == u".igs" ? 0 : 1);
}

// Applies to all controls of the process, not to one object. Passing null brings back the full
// view that the host view provides.
void Attachments::setDrawingWindowOpener(DrawingWindowOpener opener) { drawingWindowOpener() = opener; }

void Attachments::CADVollbild()
{
    if (m_sAnhang.isEmpty())
        return;
    // Without an opener the view takes over and the open-window flag is not used, so the limit to
    // one window holds only for windows made by the opener.
    const DrawingWindowOpener opener = drawingWindowOpener();
    if (!opener) {
        m_view.requestFullView(m_sAnhang);
        return;
    }
    ControlState& cs = controlState();
    // One full-view window at a time; the flag is down again once the
    // window is gone, also when it failed.
    if (cs.CADVollbildOffen)
        return;
    cs.CADVollbildOffen = true;
    struct Lower {
        ControlState& cs;
        ~Lower() { cs.CADVollbildOffen = false; }
    } lower{cs};
    // The flag is lowered as soon as this call returns, so the opener has to return only after its
    // window is closed; otherwise a second window could open beside the first.
    opener(m_sAnhang, m_prompter);
}

// --- the CAD control's files and the drawing zoom --------------------------------------------------------

void Attachments::HxCAD_OCX_ObjectEvent(const QString& name, const QVariantList& params)
{
    if (name != u"SendCADFile" || !m_host.hostSettings().bAnlagenAn)
        return;
    model::Bericht* b = m_report.bericht();
    if (!b)
        return;
    // Each name ends with "^", so the piece behind the last one is dropped: "a.dxf^b.pdf^" splits
    // into three pieces and leaves two. An empty text still splits into one piece, so there is
    // always something to remove.
    QStringList items = params.value(0).toString().split(u'^');
    items.removeLast();
    for (const QString& item : items) {
        if (item.isEmpty())
            continue;
        // With CADViewer2 at 1, only the four drawing kinds and names containing "STAMP" in
        // capitals are taken: "bild.jpg" is skipped, "bild_STAMP.jpg" is kept. Otherwise every
        // named file is attached.
        const QString e = item.right(4).toLower();
        if (controlState().CADViewer2 == 1 && !item.contains(u"STAMP") && e != u".dxf" && e != u".igs" && e != u".pdf" && e != u".dwg")
            continue;
        b->ole().AddOLE(item, QString());
    }
    // The menu is rebuilt once after the loop, from the report's complete list, instead of entry
    // by entry.
    m_anhang.rebuild(b->ole());
    m_nAnzAnhang = int16_t(m_anhang.count());
    m_bLblAnhang = true;
    m_sLblAnhang = AttachmentBar::labelCaption(b->ole().Count());
    m_view.notifySurfaceChanged();
}

// Returns the number of the part report whose name is the title of the current form sheet, or -1
// when there is none. Marking the drawing is a side effect: when it is skipped or fails, the
// number found so far is still returned.
int16_t Attachments::ZoomAktRow(int16_t row)
{
    int16_t found = -1;
    try {
        model::Bericht* b = m_report.bericht();
        const auto zarp = b ? b->zrpZarp() : nullptr;
        const auto sheet = b ? b->frdFormular() : nullptr;
        if (!zarp || !sheet)
            return found;
        for (int16_t i = 1; i <= zarp->m_nAnzTeilberichte; ++i)
            if (auto* tb = zarp->teilBericht(i); tb && tb->Name() == sheet->Titel()) {
                found = i;
                break;
            }
        if (found < 0)
            return found;
        const auto& list = model::modelState().CADStempelListe;
        if (list.size() <= 1 || row == 0 || row - 1 >= list.size() || !list.at(row - 1))
            return found;
        // Rows count from 1 and the list from 0, so row 3 reads entry 2.
        const auto& record = *list.at(row - 1);
        if ((record.ViewObjectID == m_nCADViewObjekt && m_nCADViewObjekt != -1) || record.XCadKoordinate.isEmpty() ||
            record.YCadKoordinate.isEmpty() || !m_bVorschau)
            return found;
        // The control's own preview has no balloons to mark.
        if (!m_drawingViewer.isOpen())
            return found;
        // The coordinates are stored with a point, while the parser expects the user's decimal
        // sign. Where that is a comma, "12.5" becomes "12,5" before it is read.
        const QString decimal = common::MessModule::LocaleInfo(14);
        const auto x = vb::parseLocaleNumber(QString(record.XCadKoordinate).replace(u'.', decimal));
        const auto y = vb::parseLocaleNumber(QString(record.YCadKoordinate).replace(u'.', decimal));
        if (!x || !y)
            return found;
        // Gets the new object's id together with the one marked before, so m_nCADViewObjekt may be
        // overwritten only after this call. Once it is, the same row called again returns early
        // and does not zoom a second time.
        m_drawingViewer.highlightAndZoom(*x, *y, record.ViewObjectID, m_nCADViewObjekt);
        m_nCADViewObjekt = int16_t(record.ViewObjectID);
    } catch (...) {
        // Any failure ends the zoom silently.
    }
    return found;
}

}  // namespace zarp::control
