#pragma once

#include "platform/com/MemberRows.h"
#include "reportlib/control/AttachmentBar.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/DrawingAttachmentViewer.h"
#include "reportlib/control/MaskEventTable.h"

#include <QString>
#include <QVariantList>

#include <cstdint>

namespace zarp::platform {
class Prompter;
}

namespace zarp::control {

class ControlLayout;
class SurfaceLayout;
namespace exchange {
class CadExchange;
}

/// The attachments of the open report, a part of the report control: the
/// attachment bar (menu, count label, document-management links and HTTP
/// uploads), the view menu with the preview in place of the form view and
/// the drawing viewer behind it, the enclosure box, the CAD control's file
/// event and the drawing zoom.
class Attachments {
public:
    /// The drawing imports stamp attached drawings; the layout places the preview.
    Attachments(OpenReport& report, MaskRole& maskRole, HostEvents& host, FormViewRole& view, platform::Prompter& prompter, ControlLayout& layout,
                SurfaceLayout& surfaceLayout, exchange::CadExchange& cad)
        : m_report(report), m_maskRole(maskRole), m_host(host), m_view(view), m_prompter(prompter), m_layout(layout), m_surfaceLayout(surfaceLayout),
          m_cad(cad)
    {
    }

    /// The mask's attachment events (Ctrl+D, the cleared list, the drawing zoom).
    static MaskEventRows<Attachments> maskEventRows();
    /// Zooms the drawing preview to the balloon of grid row `row` (mask
    /// event ZoomAktRow) and gives the part report the shown sheet belongs
    /// to (-1: none), which the control then works on.
    int16_t ZoomAktRow(int16_t row);

    void DMSReturn(const QString& strMode, const QString& strURI, const QString& strOK);
    void FileUploadReturn(const QString& strMode, const QString& strURL, const QString& strOK);

    // --- the bar ---
    const AttachmentBar& bar() const { return m_anhang; }
    int16_t anzAnhang() const { return m_nAnzAnhang; }
    bool labelShown() const { return m_bLblAnhang; }
    /// The attachment toolbar is shown; once hidden (for the desktop, or a
    /// parts list) it stays hidden for the life of the control.
    bool toolbarShown() const { return m_bToolbarShown; }
    void hideToolbar() { m_bToolbarShown = false; }
    const QString& label() const { return m_sLblAnhang; }
    /// Click on the toolbar's button (its key).
    void toolbarAnhang_ButtonClick(const QString& key);
    /// A mouse button pressed on the toolbar (right: the link menus).
    void toolbarAnhang_MouseDown(bool rightButton);
    /// An entry of the attachment menu chosen (by its key and text).
    void toolbarAnhang_ButtonMenuClick(const QString& key, const QString& text);
    void mnuDMSinsert_Click();
    void mnuFileUploadinsert_Click();
    /// Text change of the enclosure box.
    void txtAnlagen_Change(const QString& text);
    /// The CAD control's generic object event.
    void HxCAD_OCX_ObjectEvent(const QString& name, const QVariantList& params);

    // --- what the report-file reader and the imports do to the bar ---
    /// An entry exactly as the reader gives it (it came with the report).
    void addReceived(const QString& key, const QString& text);
    void clearMenu();
    void setLabel(const QString& text);
    /// The menu rebuilt from the open report's list, with its label.
    void rebuildFromReport();
    /// "Add Document" and the view menu's "Delete" are offered (off while the report is locked).
    bool dokumentMenusEnabled() const { return m_bDokMenusAn; }
    void setDokumentMenusEnabled(bool enabled) { m_bDokMenusAn = enabled; }

    // --- the view menu and the preview ---
    /// An entry of the view menu (0 to 5) chosen.
    void mnuSicht_Click(int index);
    const AttachmentBar::ViewMenu& viewMenu() const { return m_viewMenu; }
    const QString& anhang() const { return m_sAnhang; }
    const QString& vorschauPfad() const { return m_sVorschauPfad; }
    /// The preview is shown in place of the form view.
    bool vorschau() const { return m_bVorschau; }
    /// The drawing viewer's controls while a drawing is previewed through
    /// them (closed otherwise: the surface shows its own preview).
    const DrawingAttachmentViewer& drawingViewer() const { return m_drawingViewer; }
    void btnVorschauClose_Click();
    /// Opens the drawing window view-only on a file, modally; returns when
    /// that window is gone; the window asks through prompter. Installed by
    /// the library that has the window; without one "Full Screen View" shows
    /// the surface's own full view.
    using DrawingWindowOpener = void (*)(const QString& path, platform::Prompter& prompter);
    static void setDrawingWindowOpener(DrawingWindowOpener opener);

private:
    void AnhangDialog();
    void AnhangLoeschen(const QString& sPfad);
    void AnhangOeffnen(const QString& sPfad);
    void updateAttachmentLabel();
    void addAttachmentEntry(const QString& attachment, const QString& shown);
    void NormalView();
    void CADImportAnhang(const QString& sPfad);
    /// The part report that a drawing attachment (path and file name) is
    /// stamped into; empty when no characteristic record names it.
    QString stempelTeilbericht(const QString& sPfad, const QString& sDatei) const;
    static bool previewable(const QString& path);
    void CADVollbild();

    OpenReport& m_report;
    MaskRole& m_maskRole;
    HostEvents& m_host;
    FormViewRole& m_view;
    platform::Prompter& m_prompter;
    ControlLayout& m_layout;
    SurfaceLayout& m_surfaceLayout;
    exchange::CadExchange& m_cad;
    bool m_bVorschau = false;
    AttachmentBar m_anhang;
    int16_t m_nAnzAnhang = 0;
    bool m_bLblAnhang = false;
    bool m_bToolbarShown = true;
    QString m_sLblAnhang;
    bool m_bDokMenusAn = true;
    DrawingAttachmentViewer m_drawingViewer;
    AttachmentBar::ViewMenu m_viewMenu;
    QString m_sAnhang;
    QString m_sVorschauPfad;
    bool m_bCADImportWahl = false;
    int16_t m_nCADViewObjekt = -1;  // the drawing object zoomed to last
};

}  // namespace zarp::control
