// The mask builder's field creation, page arrangement, pages and focus,
// page scrolling and the layout changes by hand.
#include "maskctl/mask/MaskBuilder.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/Step.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "common/MessModuleDocuments.h"

#include <QImage>
#include <QPainter>

namespace zarp::mask {

using com::Args;
using vb::Variant;

namespace {

// Colours carry red in the lowest byte and blue in the highest: 0xE2DACC is red 0xCC = 204, green
// 0xDA = 218, blue 0xE2 = 226.
constexpr int32_t kModernFrame = 0xE2DACC;  // 204, 218, 226
constexpr int32_t kModernField = 0xEDE5DD;  // 221, 229, 237
constexpr int32_t kModernText = 0x996633;   // 51, 102, 153
// The high bit marks a system colour index instead of an RGB value; the cast is needed because the
// literal does not fit a signed 32-bit integer.
constexpr int32_t kSysScrollBar = int32_t(0x80000000);  // system colour of scroll bars
// In twips. The classic scheme takes this off the page area in advance, and pageScroll gets it as
// the bars' thickness.
constexpr int32_t kScrollBarThickness = 200;
/// Page frames are at least this high (twips), so that scrolling a usual page
/// never reaches their end.
constexpr int32_t kPageFrameHeight = 40000;

/// A page's frame reaches at least as far as its vertical bar scrolls
/// (the content extent plus the bar's 1600 twips of room below it).
int32_t pageFrameHeight(const LayoutResult& r) { return std::max(kPageFrameHeight, r.maxY + 1600); }
// Tag of a control that was locked while its page was arranged; applyPlacements writes it through
// its lock helper.
const QString kDisable = QStringLiteral("disable");

/// The mark a set yes-no box shows.
MaskPicture checkMark()
{
    // Drawn once, on the first call; later calls hand out the same picture, so a mask with many
    // fields does not draw it again.
    static const MaskPicture pic = [] {
        auto img = std::make_shared<QImage>(13, 13, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it must be cleared before the strokes are painted
        // on it.
        img->fill(Qt::transparent);
        QPainter p(img.get());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(2, 7), QPointF(5, 10));
        p.drawLine(QPointF(5, 10), QPointF(11, 3));
        return MaskPicture(img);
    }();
    return pic;
}

}  // namespace

// --- controls ----------------------------------------------------------------

void MaskBuilder::setSurface(MaskSurface* surface) { m_surface = surface ? surface : &m_headless; }

// Gives null for an element that was never loaded or is already unloaded; callers have to test the
// result.
MaskControl* MaskBuilder::control(MaskArray array, int16_t index) const
{
    const auto it = m_st.controls.find({array, index});
    return it == m_st.controls.end() ? nullptr : it->second;
}

// Loads one element of a control array and registers it under array and index, where control()
// finds it and unloadControls() releases it. It starts hidden, because its place is known only
// once applyPlacements runs for its page. A surface that returns no control leads to error 340,
// and nothing is registered or counted.
MaskControl* MaskBuilder::loadControl(MaskArray array, int16_t index)
{
    MaskControl* c = m_surface->load(array, index);
    if (!c)
        throw vb::VbError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    c->setVisible(false);
    m_st.controls[{array, index}] = c;
    ++m_st.m_nAnzControls;
    return c;
}

void MaskBuilder::unloadControls()
{
    // The key is copied into the capture because C++17 does not let a lambda capture a structured
    // binding directly. The map is cleared only after the loop, as it supplies the keys to unload;
    // the stored arrangements go too, since they describe the removed controls.
    for (const auto& [key, c] : m_st.controls)
        step([&, key = key] { m_surface->unload(key.first, key.second); });
    m_st.controls.clear();
    m_st.arranged.clear();
}

LayoutMetrics MaskBuilder::layoutMetrics() const
{
    // The label and separator heights are not set here, so they keep the defaults 285 and 240 of
    // LayoutMetrics.
    LayoutMetrics m;
    m.zeichenBreite = m_st.m_nZeichenBreite;
    m.zeilenHoehe = m_st.m_nZeilenHoehe;
    m.datumBreite = m_st.m_nDatumBreite;
    m.feldTabStop = m_st.m_nFeldTabStop;
    return m;
}

// --- field creation ----------------------------------------------------------

void MaskBuilder::CreateFields()
{
    step([this] {
        if (!m_st.m_bFontInit)
            InitMaskLook();
    });
    // Hidden while the controls are made; ArrangeFields decides from m_bHasPages whether it comes
    // back.
    m_st.frames.tabStripVisible = false;
    GridEditor& grids = m_control.grid();
    // The widgets of the mask cleared last serve only a mask of its definition.
    m_surface->reuseParked(!m_st.parkedLines.isEmpty() && m_st.maskLines == m_st.parkedLines && m_st.m_sMaskenName == m_st.parkedName);
    // Cleared only after the comparison above has read it. An empty list rules reuse out, so the
    // next build gets parked widgets only if lines were parked again in between.
    m_st.parkedLines.clear();

    // First pass: each definition gets its controls and, in ObjIndex, their index within their own
    // control array. Each array has its own counter, so with counters at 0 the sequence text,
    // button, text gives ObjIndex 1, 1, 2. Empty slots are skipped without closing the gap,
    // because positions in m_aPosi are used as references elsewhere.
    for (int i = 0; i < m_st.m_nAnzPosi; ++i) {
        EinPosi* d = m_st.m_aPosi[size_t(i)].get();
        if (!d)
            continue;
        const int16_t kind = d->HxMode;
        if (kind == HxModes::Grid) {
            step([&] {
                const int16_t n = grids.addGrid(int16_t(i));
                if (n == 0)
                    return;  // beyond 200 grids: no grid
                MaskControl* g = loadControl(MaskArray::grdScroll, n);
                d->ObjIndex = n;
                // The tag leads from the grid back to the position of its definition.
                g->setTag(QString::number(i));
            });
        } else if (IstEingabeFeld(kind)) {
            // Field numbers start at 1 and index m_aFeld, the input control and the label alike;
            // entry 0 is not used for a field.
            const int16_t n = ++m_st.m_nAnzFeld;
            // Written into the definition itself, before setDlen below takes Anz over as the
            // field's length.
            if (kind == HxModes::Datum)
                d->Anz = 8;
            // The array grows by 20 at a time and has one entry more than m_nDimFeld because
            // numbering starts at 1. With m_nDimFeld = 20, field 21 raises it to 40 and the size
            // to 41, so indexes 0 to 40 are valid.
            if (n > m_st.m_nDimFeld) {
                m_st.m_nDimFeld = int16_t(m_st.m_nDimFeld + 20);
                m_st.m_aFeld.resize(size_t(m_st.m_nDimFeld) + 1);
            }
            auto f = std::make_shared<Feld>();
            m_st.m_aFeld[size_t(n)] = f;
            f->m_picObj = checkMark();
            f->EingabeKlasse = d->EinMode;
            if (!d->ReadOnly)
                f->Pflicht = d->Pflicht;  // a read-only field is never mandatory
            f->Gross = d->Gross;
            f->Seite = d->Seite;
            if (kind == HxModes::Datum)
                step([&] {
                    // Calendar buttons are counted apart from fields, so btnIndex has to link the
                    // two: if the third field is the first date, field 3 holds btnIndex 1.
                    // applyPlacements finds the button through it.
                    const int16_t c = ++m_st.m_nAnzKalender;
                    MaskControl* b = loadControl(MaskArray::btnKalender, c);
                    if (d->ReadOnly)
                        b->setEnabled(false);
                    f->btnIndex = c;
                });
            // Both stay null for an EinMode the switch does not know. The code below and
            // applyPlacements therefore test them before use.
            MaskControl* inp = nullptr;
            MaskControl* lbl = nullptr;
            step([&] {
                switch (d->EinMode) {
                case EinModes::MemoKatalog:
                case EinModes::Katalog: {
                    // The catalog button is numbered by its own counter m, while the input control
                    // and the label share the field number n.
                    const int16_t m = ++m_st.m_nAnzKata;
                    loadControl(MaskArray::btnKata, m);
                    f->btnIndex = m;
                    inp = loadControl(d->EinMode == EinModes::Katalog ? MaskArray::txtEingabeU : MaskArray::txtMemo, n);
                    lbl = loadControl(MaskArray::lblLabel, n);
                    break;
                }
                case EinModes::Memo:
                    inp = loadControl(MaskArray::txtMemo, n);
                    lbl = loadControl(MaskArray::lblLabel, n);
                    if (m_st.m_bSymbolFont && m_st.m_fntMaske)
                        inp->setFont(*m_st.m_fntMaske);
                    break;
                case EinModes::Einzeilig:
                    inp = loadControl(MaskArray::txtEingabeU, n);
                    lbl = loadControl(MaskArray::lblLabel, n);
                    break;
                case EinModes::JaNein:
                    inp = loadControl(MaskArray::picBox, n);
                    lbl = loadControl(MaskArray::lblLabel, n);
                    break;
                default:
                    break;
                }
            });
            if (inp && (d->EinMode == EinModes::Memo || d->EinMode == EinModes::MemoKatalog)) {
                // A memo keeps its edit box and wraps its lines.
                inp->setMultiLine(true);
                inp->setWordWrap(true);
                inp->setKeepAlive(true);
                // Bold is taken from the definition outright, in both directions; buttons and
                // display fields below treat the template's font differently.
                if (auto font = inp->font()) {
                    font->bold = d->Bold;
                    inp->setFont(*font);
                }
            }
            f->setInpObj(inp);
            if (lbl)
                f->setLblObj(lbl);
            // Holds until the page is arranged: applyPlacements enables the control again and then
            // locks it if the placement says so.
            if (d->ReadOnly && inp)
                inp->setEnabled(false);
            f->Label = d->Bez;
            f->breite = d->Width;
            f->setDlen(d->Anz);
            f->typ = kind;
            // The way back from field to definition, which feldFocusable uses to look up the
            // read-only flag. ObjIndex and Feld below lead the other way.
            f->element = int16_t(i);
            f->sym = d->sym;
            f->size = d->size;
            f->ForeColor = d->ForeColor;
            f->BackColor = d->color;
            f->Bold = d->Bold;
            d->ObjIndex = n;
            d->Feld = n;
        } else if (kind == HxModes::Strich || kind == HxModes::Strich2 || kind == HxModes::StrichBild) {
            step([&] {
                const int16_t k = ++m_st.m_nAnzStrich;
                MaskControl* c = loadControl(MaskArray::picStrich, k);
                if (kind == HxModes::StrichBild) {
                    // For this kind katname holds the path of the picture. It is copied because
                    // SlashToBackslash changes its argument and the definition should keep its
                    // text. An empty path or an image that cannot be loaded leaves the control
                    // without a picture.
                    QString path = d->katname;
                    SlashToBackslash(path);
                    const QImage img = path.isEmpty() ? QImage() : common::MessModule::BildLaden(path);
                    if (!img.isNull())
                        c->setPicture(std::make_shared<QImage>(img));
                }
                d->ObjIndex = k;
            });
        } else if (kind == HxModes::Button) {
            step([&] {
                const int16_t k = ++m_st.m_nAnzComm;
                MaskControl* b = loadControl(MaskArray::btnComm, k);
                b->setCaption(d->Bez);
                if (d->ReadOnly)
                    b->setEnabled(false);
                if (auto font = b->font()) {
                    // The definition can only add bold or italic here; what the template's font
                    // already has stays.
                    font->bold = font->bold || d->Bold;
                    font->italic = font->italic || d->Italic;
                    b->setFont(*font);
                }
                d->ObjIndex = k;
            });
        } else if (kind == HxModes::Display) {
            step([&] {
                const int16_t k = ++m_st.m_nAnzDisplay;
                MaskControl* lbl = loadControl(MaskArray::lblDisplay, k);
                MaskControl* txt = loadControl(MaskArray::txtDisplay, k);
                // Grows in the same way as m_aFeld: 20 entries at a time, plus one because
                // numbering starts at 1.
                if (k > m_st.m_nDimDisplay) {
                    m_st.m_nDimDisplay = int16_t(m_st.m_nDimDisplay + 20);
                    m_st.m_aDisplayFeld.resize(size_t(m_st.m_nDimDisplay) + 1);
                }
                auto f = std::make_shared<Feld>();
                m_st.m_aDisplayFeld[size_t(k)] = f;
                f->setInpObj(txt);
                f->setLblObj(lbl);
                f->EingabeKlasse = d->EinMode;
                if (!d->ReadOnly)
                    f->Pflicht = d->Pflicht;
                f->Seite = d->Seite;
                f->Label = d->Bez;
                f->breite = d->Width;
                f->setDlen(d->Anz);
                f->BackColor = d->color;
                f->typ = HxModes::Display;
                f->element = int16_t(i);
                f->sym = d->sym;
                d->ObjIndex = k;
                d->Feld = k;
                if (auto font = txt->font()) {
                    // The definition can take bold away but not add it, and can add italic but not
                    // take it away. A bold template with Bold unset becomes plain, while a plain
                    // template with Bold set stays plain.
                    if (!d->Bold)
                        font->bold = false;
                    if (d->Italic)
                        font->italic = true;
                    txt->setFont(*font);
                }
                txt->setEnabled(false);  // display fields never take input
            });
        }
    }

    // Display fields show a caption of their own or the value of the
    // input field whose symbol their catalog name gives.
    for (int i = 0; i < m_st.m_nAnzPosi; ++i) {
        // This needs a pass of its own: a display field may name an input field defined after it,
        // whose ObjIndex and Feld exist only once the first pass is through. An ObjIndex of 0
        // means that no display control was made.
        const EinPosi* d = m_st.m_aPosi[size_t(i)].get();
        if (!d || d->HxMode != HxModes::Display || d->ObjIndex <= 0)
            continue;
        step([&] {
            const auto& f = m_st.m_aDisplayFeld.at(size_t(d->ObjIndex));
            MaskControl* txt = control(MaskArray::txtDisplay, d->ObjIndex);
            if (d->katname.isEmpty() && !d->Bez.isEmpty()) {
                // The changed type tells applyPlacements to hide the text box and show the label
                // alone.
                f->typ = HxModes::DisplayAllein;
                if (txt)
                    txt->setText(QString());
                if (MaskControl* lbl = control(MaskArray::lblDisplay, d->ObjIndex))
                    lbl->setCaption(d->Bez);
                return;
            }
            // The first definition in order whose symbol matches ends the search, whether or not
            // it can be linked. With two definitions of the same symbol the later one is therefore
            // not considered, even if the first is a grid and the second an input field. Other
            // display fields are passed over, so a display does not link to a display.
            for (int j = 0; j < m_st.m_nAnzPosi; ++j) {
                const EinPosi* src = m_st.m_aPosi[size_t(j)].get();
                if (!src || src->HxMode == HxModes::Display || src->sym != d->katname)
                    continue;
                // Only input fields have values to show; a link to a grid,
                // a line or a button is dropped.
                if (IstEingabeFeld(src->HxMode) && src->ObjIndex > 0 && src->ObjIndex <= m_st.m_nAnzFeld)
                    m_st.m_aFeld.at(size_t(src->ObjIndex))->AddDisplay(txt);
                break;
            }
        });
    }
    // Parked widgets are on offer only while this method loads controls; a control loaded later is
    // not matched with them.
    m_surface->reuseParked(false);
    // ArrangeFields does nothing until this is set.
    m_st.m_bFieldsCreated = true;
    step([this] { m_surface->framesChanged(m_st.frames); });
}

// --- page arrangement --------------------------------------------------------

void MaskBuilder::ArrangeFields()
{
    if (!m_st.m_bFieldsCreated)
        return;
    m_st.frames.tabStripVisible = m_st.m_bHasPages;
    // Clearing the marks makes every page compute its layout again the next time it is shown. Only
    // page 1 is arranged here; the others follow when their tab is clicked.
    for (int p = 1; p <= 200; ++p)
        m_st.m_aSeiteArrangiert[size_t(p)] = false;
    // PageArrangeFields takes the page by reference, so it needs a variable and not a literal.
    int16_t one = 1;
    PageArrangeFields(one);
    // Set a second time because PageArrangeFields switches the strip on when the last definition
    // visited has a control, even for a mask without pages.
    m_st.frames.tabStripVisible = m_st.m_bHasPages;
    if (!m_st.m_bHasPages) {
        m_st.m_nAktSeite = 1;
        m_st.frames.frmPageVisible = true;
        m_st.frames.frmSeiteVisible[1] = true;
        m_st.frames.frontPage = 1;
    } else {
        // A mask with pages shows its current page at once, before any tab
        // click, so that a host that never clicks a tab still sees it; a
        // mask built again over another page shows the page its new tabs
        // select, not the frame left in front.
        const int16_t p = m_st.m_nAktSeite >= 1 && m_st.m_nAktSeite <= 200 ? m_st.m_nAktSeite : int16_t(1);
        m_st.frames.frmPageVisible = true;
        m_st.frames.frmSeiteVisible[size_t(p)] = true;
        m_st.frames.frontPage = p;
    }
    step([this] { m_surface->framesChanged(m_st.frames); });
}

// Shows a page's layout, computing it only once. The first call for a page works out the
// placements, applies them and stores the scroll bars in m_aScroll; while the page's mark in
// m_aSeiteArrangiert stands, later calls only bring back its bars and the part-report entry.
// ArrangeFields clears the marks. Bringing the page frame to the front is left to the callers.
void MaskBuilder::PageArrangeFields(int16_t& nPage)
{
    if (!m_st.m_bFontInit)
        step([this] { InitMaskLook(); });
    // Points at the fourth entry of the sixth toolbar item, or stays null when the toolbar is
    // shorter, so each use tests it. The entry is switched off first and on again only for a page
    // that shows a part-report grid.
    ToolEntry* teilkill = nullptr;
    if (m_texts.toolbar.size() >= 6 && m_texts.toolbar[5].entries.size() >= 4)
        teilkill = &m_texts.toolbar[5].entries[3];
    if (teilkill)
        teilkill->enabled = false;
    // Checked before the number becomes an unsigned index. Page 0 passes, as the page arrays have
    // an entry 0.
    if (nPage < 0 || nPage > 200)
        throw vb::VbError(9, QStringLiteral("Subscript out of range"));
    const size_t p = size_t(nPage);
    MaskFrames& fr = m_st.frames;

    if (m_st.m_aSeiteArrangiert[p]) {
        // Shown again: only its scroll bars come back. A bar the page does
        // not need is hidden, not left over from the page shown before.
        const auto& rec = m_st.m_aScroll.at(p);
        // Without a record the bars are left as they are.
        if (rec) {
            fr.scrVert.visible = rec->m_bScrVertVisible;
            if (rec->m_bScrVertVisible) {
                // Place and maximum are restored, but not the scroll position; tabStrip_Click sets
                // that to 0 afterwards.
                fr.scrVert.rect = {rec->m_lScrVertLeft, rec->m_lScrVertTop, rec->m_lScrVertWidth, rec->m_lScrVertHeight};
                fr.scrVert.max = rec->m_lScrVertValue;
                step([this] { m_surface->focusScrollBar(true); });
            }
            fr.scrHor.visible = rec->m_bScrHorVisible;
            if (rec->m_bScrHorVisible) {
                fr.scrHor.rect = {rec->m_lScrHorLeft, rec->m_lScrHorTop, rec->m_lScrHorWidth, rec->m_lScrHorHeight};
                fr.scrHor.max = rec->m_lScrHorValue;
                step([this] { m_surface->focusScrollBar(false); });
            }
        }
        // The placements are not computed again on this path, so the answer comes from the mark
        // left by the first arrangement. The array reaches only as far as the highest page that
        // needed a mark, hence the size test.
        if (teilkill && p < m_st.m_aTeilberichtSeite.size() && m_st.m_aTeilberichtSeite[p])
            teilkill->enabled = true;
        step([this] { m_surface->framesChanged(m_st.frames); });
        return;
    }

    // F1 to F6: the page's area, its frame and its bars.
    m_st.m_aSeiteArrangiert[p] = true;
    // Kept so that the same tab can be selected again once the strip, hidden during the layout, is
    // back.
    const int16_t remembered = m_st.selectedTab;
    GridEditor& grids = m_control.grid();
    // As long as the grids report updating, tabStrip_Click, FocusFirstField and focusFeld return
    // at once, so tab or focus events caused by the layout do not start another one.
    grids.BeginUpdate();
    fr.tabStripVisible = false;
    fr.tabStrip = {0, 0, fr.controlWidth, std::max(fr.controlHeight - fr.toolbarHeight, 1)};
    const MaskRect client = fr.tabClient();
    const bool modern = maskLib().g_bModernDesign;
    LayoutPage page;
    page.page = nPage;
    page.left = fr.tabStrip.left + 50;
    page.top = client.top;
    // The modern scheme starts with the whole client area and leaves it to pageScroll to take room
    // for bars. The classic scheme reserves that room in advance: a client of 8000 by 6000 gives a
    // page of 7750 by 5800. The lower limit of 1 keeps a very small control from producing a zero
    // or negative size.
    if (modern) {
        page.pageW = client.width;
        page.pageH = client.height;
    } else {
        page.pageW = std::max(client.width - 50 - kScrollBarThickness, 1);
        page.pageH = std::max(client.height - kScrollBarThickness, 1);
    }
    fr.frmPage = {page.left, page.top, page.pageW, page.pageH};
    // Every page frame goes back to offset 0 and the present width. Pages arranged earlier keep a
    // height that fits their content: an extent of 45000 gives 46600, one of 3000 gives the
    // minimum of 40000, which pages not yet arranged get as well.
    for (int i = 1; i <= 200; ++i) {
        const auto done = m_st.arranged.find(int16_t(i));
        fr.frmSeite[size_t(i)] = {0, 0, page.pageW, done == m_st.arranged.end() ? kPageFrameHeight : pageFrameHeight(done->second)};
    }
    // Indexes 0 to 200. The resize has to come before the reference below is taken, because it may
    // move the entries.
    m_st.m_aScroll.resize(201);
    auto& rec = m_st.m_aScroll[p];
    if (!rec)
        rec = std::make_shared<clsScroll>();

    // The placement loop: rights asked in definition order.
    InputHostFields& in = m_control.input().fields();
    // The flags are copied as they stand now. A later change of read-only or locked state does not
    // reach this page until it is arranged again.
    LayoutRights rights;
    rights.readOnly = in.m_bReadOnly;
    rights.gesperrt = m_st.m_bBerichtGesperrt;
    rights.rightsFlag = in.m_bRightsFlag;
    rights.winstart = in.winstart;
    rights.checkRight = [this](const QString& field) { return m_control.askCheckRight(field, QStringLiteral("write")); };
    // Tabs are numbered from 1 and stored from 0. Without a valid selection the grid rule gets an
    // empty caption.
    const QString tabCaption = m_st.selectedTab >= 1 && m_st.selectedTab <= int(m_st.tabs.size()) ? m_st.tabs[size_t(m_st.selectedTab - 1)].caption : QString();
    const QString berichtstyp = in.m_sBerichtstyp;
    const auto gridRule = [&](const EinPosi& d) { return gridShownOnPage(nPage, berichtstyp, d.Visible, tabCaption); };
    // arrangePage only computes coordinates and locks; no control changes before applyPlacements
    // carries the result out.
    LayoutResult r = arrangePage(m_st.m_aPosi, m_st.m_nAnzPosi, layoutMetrics(), page, rights, gridRule);
    applyPlacements(nPage, r);
    // Only ever switched on here, so one writable field on one arranged page is enough for the
    // whole mask.
    if (r.saveBar)
        in.m_bSaveBar = true;
    if (r.partReportGrid) {
        // The entry is enabled for this showing, and the mark below repeats that whenever the page
        // is shown again without a new arrangement.
        if (teilkill)
            teilkill->enabled = true;
        if (m_st.m_aTeilberichtSeite.size() <= p)
            m_st.m_aTeilberichtSeite.resize(p + 1, false);
        m_st.m_aTeilberichtSeite[p] = true;
    }

    // S1 to S6. The tab strip comes back whenever the mask has pages, so a
    // page that ends in a definition without a control keeps its tabs.
    if (r.lastObjIndex > 0 || m_st.m_bHasPages)
        fr.tabStripVisible = true;
    grids.EndUpdate();
    if (fr.tabStripVisible && remembered > 0)
        step([&] { m_surface->selectTab(remembered); });
    // Computed from the page area before the bars take their share; the reduced frmPage size comes
    // back in the result.
    const PageScroll ps = pageScroll(page, r, modern, false, kScrollBarThickness);
    // The page frame reaches as far as its bar scrolls, however long the page.
    fr.frmSeite[p].height = pageFrameHeight(r);
    *rec = ps.record;
    fr.frmPage.width = ps.frmPageWidth;
    fr.frmPage.height = ps.frmPageHeight;
    fr.scrVert.rect = ps.vert;
    fr.scrHor.rect = ps.hor;
    fr.scrVert.visible = rec->m_bScrVertVisible;
    // A hidden bar keeps its previous maximum, so the value in the record counts only when the bar
    // is needed.
    fr.scrVert.max = rec->m_bScrVertVisible ? rec->m_lScrVertValue : fr.scrVert.max;
    fr.scrHor.visible = rec->m_bScrHorVisible;
    fr.scrHor.max = rec->m_bScrHorVisible ? rec->m_lScrHorValue : fr.scrHor.max;
    if (rec->m_bScrVertVisible)
        step([this] { m_surface->focusScrollBar(true); });
    if (rec->m_bScrHorVisible)
        step([this] { m_surface->focusScrollBar(false); });
    // The result is moved away, so this must follow its last use in pageScroll and
    // pageFrameHeight. The stored extent later gives this page its frame height when another page
    // is arranged.
    m_st.arranged[nPage] = std::move(r);
    step([this] { m_surface->framesChanged(m_st.frames); });
}

// Carries the computed placements out on the real controls. The kind of each placement picks the
// control array, and ObjIndex or Feld of its definition picks the element. Lines, buttons and
// grids are moved directly, while input and display fields get their place through Feld::setpos.
// Each placement runs in a step of its own.
void MaskBuilder::applyPlacements(int16_t page, const LayoutResult& r)
{
    const bool modern = maskLib().g_bModernDesign;
    // Without a height the control keeps the one it has, which is how a plain separator is placed.
    auto move = [](MaskControl* c, int32_t x, int32_t y, int32_t w, std::optional<int32_t> h) {
        c->setLeft(x);
        c->setTop(y);
        c->setWidth(w);
        if (h)
            c->setHeight(*h);
    };
    // The container number is the page, so the control ends up in that page's frame.
    auto show = [page](MaskControl* c) {
        c->setContainer(page);
        c->setVisible(true);
    };
    // The tag goes with the disabled state, so that a locked control can be told from one that is
    // switched off for another reason.
    auto lock = [](MaskControl* c) {
        c->setEnabled(false);
        c->setTag(kDisable);
    };
    // Each control is shown, then moved, coloured and given its font: its
    // widget is made once all of that is set.
    struct Placing {
        // The destructor ends the placing state on every way out of the method, an exception
        // included, so the surface is not left waiting.
        MaskSurface* surface;
        explicit Placing(MaskSurface* s) : surface(s) { surface->placing(true); }
        ~Placing() { surface->placing(false); }
    } placing(m_surface);
    for (const Placement& pl : r.placements) {
        const EinPosi* d = m_st.m_aPosi[size_t(pl.def)].get();
        step([&] {
            const int16_t k = pl.kind;
            if (k == HxModes::Strich) {
                if (MaskControl* c = control(MaskArray::picStrich, d->ObjIndex)) {
                    move(c, pl.x, pl.y, pl.w, std::nullopt);
                    if (modern)
                        c->setBackColor(kModernFrame);
                    // Set before the control is shown, since PaintStrich can find the definition
                    // only through this tag.
                    c->setTag(QString::number(pl.def));
                    show(c);
                }
            } else if (IstEingabeFeld(k)) {
                Feld& f = *m_st.m_aFeld.at(size_t(d->Feld));
                // Starts again from the definition's colour, so that the colour of an earlier lock
                // does not remain on a field that is now writable.
                f.BackColor = d->color;
                if (MaskControl* lbl = control(MaskArray::lblLabel, d->ObjIndex)) {
                    show(lbl);
                    if (modern)
                        lbl->setBackColor(kModernField);
                }
                if (MaskControl* inp = f.InpObj()) {
                    show(inp);
                    // Enabled first because CreateFields or an earlier arrangement may have
                    // disabled it; the lock below then decides.
                    inp->setEnabled(true);
                    // The yes-no box is a picture box, so it gets a background colour, while the
                    // text controls get the modern text colour.
                    if (modern)
                        d->EinMode == EinModes::JaNein ? inp->setBackColor(kModernFrame) : inp->setForeColor(kModernText);
                    if (pl.inputLocked) {
                        // Every locked input control carries the mark, the yes-no
                        // box too, so that switching the controls on skips it.
                        lock(inp);
                        f.BackColor = kSysScrollBar;
                    }
                }
                f.TabIndex = pl.tabIndex;
                f.setpos(pl.x, pl.y, pl.w, pl.h);
                // btnIndex counts within btnKalender here and within btnKata in the catalog branch
                // below, so each branch looks in its own array.
                if (pl.dateButton)
                    if (MaskControl* b = control(MaskArray::btnKalender, f.btnIndex)) {
                        f.setButt1(b);
                        show(b);
                        b->setEnabled(true);
                        if (modern)
                            b->setBackColor(kModernField);
                        if (pl.dateLocked)
                            lock(b);
                    }
                if (pl.kataButton)
                    if (MaskControl* b = control(MaskArray::btnKata, f.btnIndex)) {
                        f.setButt1(b);
                        if (modern)
                            b->setBackColor(kModernField);
                        show(b);
                        b->setEnabled(true);
                        // Hidden only after show has run, so the button still belongs to the
                        // page's frame. A hidden button needs no lock, hence the else.
                        if (pl.kataHidden)
                            b->setVisible(false);
                        else if (pl.kataLocked)
                            lock(b);
                    }
                // The same place is handed over again now that setButt1 may have attached a button
                // to the field.
                f.setpos(pl.x, pl.y, pl.w, pl.h);
            } else if (k == HxModes::Grid) {
                // A grid the rule turned down is not touched; one that is freshly loaded stays
                // hidden, as loadControl left it.
                if (pl.gridShown)
                    if (MaskControl* g = control(MaskArray::grdScroll, d->ObjIndex)) {
                        move(g, pl.x, pl.y, pl.w, pl.h);
                        show(g);
                        // Grids are locked by the enabled state alone and do not get the tag.
                        g->setEnabled(!pl.gridLocked);
                    }
            } else if (k == HxModes::Display) {
                Feld& f = *m_st.m_aDisplayFeld.at(size_t(d->Feld));
                MaskControl* txt = control(MaskArray::txtDisplay, d->ObjIndex);
                MaskControl* lbl = control(MaskArray::lblDisplay, d->ObjIndex);
                if (txt) {
                    // show is not used here, because the text box needs the container even when it
                    // stays hidden for a field that has only a caption.
                    txt->setContainer(page);
                    if (modern)
                        txt->setBackColor(kModernField);
                    txt->setVisible(f.typ != HxModes::DisplayAllein);
                }
                if (lbl) {
                    lbl->setContainer(page);
                    if (modern)
                        lbl->setBackColor(kModernField);
                    lbl->setVisible(true);
                }
                f.TabIndex = pl.tabIndex;
                f.setpos(pl.x, pl.y, pl.w, pl.h);
            } else if (k == HxModes::Button) {
                if (MaskControl* b = control(MaskArray::btnComm, d->ObjIndex)) {
                    show(b);
                    move(b, pl.x, pl.y, pl.w, pl.h);
                }
            } else if (k == HxModes::StrichBild || k == HxModes::Strich2) {
                // These two kinds take the height from the placement, unlike the plain separator
                // above.
                if (MaskControl* c = control(MaskArray::picStrich, d->ObjIndex)) {
                    move(c, pl.x, pl.y, pl.w, pl.h);
                    c->setTag(QString::number(pl.def));
                    show(c);
                }
            }
        });
    }
}

// Finds out what to paint on a separator by following its tag back to the definition. The tag is
// written by applyPlacements, so a separator that has not been placed yet has no number to read
// and gives no result, as does a number without a definition.
std::optional<MaskBuilder::StrichPaint> MaskBuilder::PaintStrich(int16_t Index) const
{
    const MaskControl* c = control(MaskArray::picStrich, Index);
    if (!c)
        return std::nullopt;
    bool ok = false;
    const int d = c->tag().value_or(QString()).toInt(&ok);
    const EinPosi* def = ok ? posi(int16_t(d)) : nullptr;
    if (!def)
        return std::nullopt;
    return StrichPaint{def->HxMode, def->Bez};
}

// --- pages and tabs ------------------------------------------------------------

void MaskBuilder::tabStrip_Click()
{
    GridEditor& grids = m_control.grid();
    // Ignores clicks that arrive during a layout, including those caused by PageArrangeFields
    // selecting a tab.
    if (grids.IsUpdating())
        return;
    // A mask without a page list has no tab to select: its one page is page 1.
    m_st.m_nAktSeite = m_st.selectedTab >= 1 ? m_st.selectedTab : int16_t(1);
    MaskFrames& fr = m_st.frames;
    grids.BeginUpdate();
    step([this] {
        // A copy, because the parameter is a reference and m_nAktSeite should not be open to
        // change through it.
        int16_t page = m_st.m_nAktSeite;
        PageArrangeFields(page);
    });
    // Must come before the focus step below: FocusFirstField and focusFeld do nothing while the
    // grids are updating.
    grids.EndUpdate();
    step([&] {
        const size_t p = size_t(m_st.m_nAktSeite);
        // The frame of the previous page is not hidden here; frontPage tells the surface which one
        // lies on top.
        fr.frmSeiteVisible.at(p) = true;
        fr.frontPage = m_st.m_nAktSeite;
        fr.frmPageVisible = true;
        m_surface->framesChanged(fr);
    });
    step([this] {
        // The host hears of the click after the page is arranged and in front, so a handler
        // already finds its controls in place.
        Args a{Variant(m_st.m_nAktSeite)};
        m_control.raise(events::TabClick, a);
    });
    // No field has the number -1, so this takes the first field of the page and cannot move on to
    // the previous page.
    step([this] { FocusFirstField(-1); });
    // Runs after the focus step, so the page starts at its top left corner even if focusing moved
    // it.
    step([this] { scrVert_Change(0); });
    step([this] { scrHor_Change(0); });
}

void MaskBuilder::tabSelected(int16_t nTab)
{
    m_st.selectedTab = nTab;
    tabStrip_Click();
}

// Raises error 380 for a page without a tab. Unlike SelectPage it also accepts the tab that is
// already selected and runs the whole click again, the host event included.
void MaskBuilder::TabClick(int16_t& page)
{
    if (page < 1 || page > int(m_st.tabs.size()))
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
    tabSelected(page);
}

void MaskBuilder::SelectPage(int16_t nPage)
{
    // Selecting the tab that is selected already changes nothing.
    if (nPage >= 1 && nPage <= int(m_st.tabs.size()) && nPage != m_st.selectedTab)
        tabSelected(nPage);
}

// From page 1 this asks for page 0, which SelectPage ignores; stepping past the last tab is
// ignored in the same way.
void MaskBuilder::SelectPrevPage() { SelectPage(int16_t(m_st.m_nAktSeite - 1)); }

void MaskBuilder::SelectNextPage() { SelectPage(int16_t(m_st.m_nAktSeite + 1)); }

// --- focus ---------------------------------------------------------------------

bool MaskBuilder::IstFokusPosi(int16_t nPosi) const
{
    // Grids and input fields qualify unless they are read-only; display fields, separators and
    // buttons do not.
    const EinPosi* d = posi(nPosi);
    return d && !d->ReadOnly && (d->HxMode == HxModes::Grid || IstEingabeFeld(d->HxMode));
}

bool MaskBuilder::feldFocusable(int16_t n) const
{
    // Only fields of the current page count, so m_nAktSeite must be up to date before a search for
    // the first or last field.
    const auto& f = m_st.m_aFeld.at(size_t(n));
    return f && f->Seite == m_st.m_nAktSeite && IstFokusPosi(f->element);
}

// Numbers outside 1 to m_nAnzFeld are ignored, as are calls during a layout.
void MaskBuilder::focusFeld(int16_t n)
{
    if (m_control.grid().IsUpdating() || n < 1 || n > m_st.m_nAnzFeld)
        return;
    const auto& f = m_st.m_aFeld.at(size_t(n));
    if (f)
        f->SetFocus();
}

void MaskBuilder::FocusPosi(int16_t nPosi)
{
    try {
        const EinPosi* d = posi(nPosi);
        if (!d)
            return;
        // The page comes first: changing it runs tabStrip_Click, which focuses that page's first
        // field, and the search below then moves the focus on to the wanted one. For a grid it
        // ends with showing the page.
        SelectPage(d->Seite);
        if (d->HxMode == HxModes::Grid)
            return;
        // The field is found by its symbol, so if several fields share one, the lowest field
        // number gets the focus.
        for (int n = 1; n <= m_st.m_nAnzFeld; ++n)
            if (m_st.m_aFeld.at(size_t(n)) && m_st.m_aFeld[size_t(n)]->sym == d->sym) {
                focusFeld(int16_t(n));
                return;
            }
    } catch (...) {
    }
}

// nFrom is the field the focus comes from, or -1 for none. If it is already the first field of the
// page, the focus goes to the last field of the previous page. Say page 2 holds fields 4 to 6:
// nFrom 4 selects page 1 and focuses its last field. On page 1 the page change is ignored, so the
// focus wraps to that page's own last field. Passing -1 on ends the mutual calls after one turn.
void MaskBuilder::FocusFirstField(int16_t nFrom)
{
    GridEditor& grids = m_control.grid();
    if (grids.IsUpdating())
        return;
    int16_t found = 0;
    for (int n = 1; n <= m_st.m_nAnzFeld && !found; ++n)
        if (feldFocusable(int16_t(n)))
            found = int16_t(n);
    if (!found)
        return;
    if (found == nFrom) {
        SelectPrevPage();
        FocusLastField(-1);
        return;
    }
    // In this mode page 7 goes with grid 1, page 8 with grid 2 and so on. The grid gets the focus
    // before the field does, as focusFeld still follows.
    if (grids.fields().m_iCheckMode == 1 && m_st.m_nAktSeite > 6)
        if (MaskControl* g = control(MaskArray::grdScroll, int16_t(m_st.m_nAktSeite - 6)))
            g->setFocus();
    focusFeld(found);
}

// The mirror image of FocusFirstField: coming from the last field it goes to the first field of
// the next page, and on the last page it wraps to that page's own first field.
void MaskBuilder::FocusLastField(int16_t nFrom)
{
    int16_t found = 0;
    for (int n = m_st.m_nAnzFeld; n >= 1 && !found; --n)
        if (feldFocusable(int16_t(n)))
            found = int16_t(n);
    if (!found)
        return;
    if (found == nFrom) {
        SelectNextPage();
        FocusFirstField(-1);
        return;
    }
    focusFeld(found);
}

void MaskBuilder::FocusNextPosi(int16_t nGrid, int16_t nDir)
{
    try {
        // Turns the grid's number into its position by counting grid definitions. With text, grid,
        // text, grid, grid 2 is found at position 3. If there are fewer grids, the position stays
        // -1 and nothing happens.
        int pos = -1;
        int grids = 0;
        for (int i = 0; i < m_st.m_nAnzPosi; ++i) {
            if (m_st.m_aPosi[size_t(i)] && m_st.m_aPosi[size_t(i)]->HxMode == HxModes::Grid)
                ++grids;
            if (grids == nGrid) {
                pos = i;
                break;
            }
        }
        if (pos < 0)
            return;
        // Direction 1 goes backwards through the definitions; any other value goes forwards.
        if (nDir == 1) {
            if (pos - 1 < 1)
                return;  // definition 0 is never a target
            // The loop stops at position 2, and position 1 is then taken without the focus test.
            // For a grid at position 2 the loop does not run at all and the target is position 1.
            for (int q = pos - 1; q >= 2; --q)
                if (IstFokusPosi(int16_t(q))) {
                    FocusPosi(int16_t(q));
                    return;
                }
            FocusPosi(1);
            return;
        }
        // If nothing after the grid can take the focus, it stays where it is.
        for (int q = pos + 1; q < m_st.m_nAnzPosi; ++q)
            if (IstFokusPosi(int16_t(q))) {
                FocusPosi(int16_t(q));
                return;
            }
    } catch (...) {
    }
}

void MaskBuilder::mnu_tab_Click(int16_t Index)
{
    // Gives an empty text for a tab that has no stored caption.
    const auto fullCaption = [this](size_t t) { return t < size_t(m_st.m_aTabCaption.size()) ? m_st.m_aTabCaption[qsizetype(t)] : QString(); };
    // Without a selection this is one past the last tab, so the tests below fail and cases 1 and 2
    // do nothing.
    const size_t sel = m_st.selectedTab >= 1 ? size_t(m_st.selectedTab - 1) : m_st.tabs.size();
    switch (Index) {
    case 1:
        // Shortened from the stored full caption, not from the one on show, so cases 2, 4 and 6
        // can restore it.
        if (sel < m_st.tabs.size())
            m_st.tabs[sel].caption = fullCaption(sel).left(3);
        break;
    case 2:
        if (sel < m_st.tabs.size())
            m_st.tabs[sel].caption = fullCaption(sel);
        break;
    case 3:
        for (size_t t = 0; t < m_st.tabs.size(); ++t)
            m_st.tabs[t].caption = fullCaption(t).left(3);
        break;
    case 4:
    case 6:
        for (size_t t = 0; t < m_st.tabs.size(); ++t)
            m_st.tabs[t].caption = fullCaption(t);
        break;
    case 5: {
        // One mark per tab in tab order, 1 for a short caption and 0 for a longer one: "All" and
        // "General" give "1^0^". The length on show decides, so a caption with three letters or
        // fewer by nature counts as short.
        QString value;
        for (const MaskTab& t : m_st.tabs)
            value += t.caption.size() < 4 ? QStringLiteral("1^") : QStringLiteral("0^");
        if (!platform::UserSettings().save(m_st.m_sMaskenName, QStringLiteral("Init"), QStringLiteral("Tab"), value))
            m_control.prompter().message(platform::ResourceModule::ResText(1022) + u' ' + QStringLiteral("The setting cannot be written."),
                                         m_st.m_sDialogTitel);
        break;
    }
    default:
        break;
    }
    step([this] { m_surface->framesChanged(m_st.frames); });
}

// --- scrolling -------------------------------------------------------------------

void MaskBuilder::scrHor_Change(int32_t value)
{
    MaskFrames& fr = m_st.frames;
    fr.scrHor.value = value;
    // The page frame slides under the fixed frmPage, so its offset is the negative bar value: 600
    // puts the frame's left edge at -600.
    step([&] { fr.frmSeite.at(size_t(m_st.m_nAktSeite)).left = -value; });
    step([&] { m_surface->framesChanged(fr); });
}

void MaskBuilder::scrVert_Change(int32_t value)
{
    MaskFrames& fr = m_st.frames;
    fr.scrVert.value = value;
    // As in scrHor_Change, only the frame of the current page moves; other pages keep their
    // offset.
    step([&] { fr.frmSeite.at(size_t(m_st.m_nAktSeite)).top = -value; });
    step([&] { m_surface->framesChanged(fr); });
}

void MaskBuilder::ScrollFieldIntoView(int16_t nField)
{
    step([&] {
        const auto& f = m_st.m_aFeld.at(size_t(nField));
        if (!f)
            return;
        MaskFrames& fr = m_st.frames;
        const MaskRect& pf = fr.frmSeite.at(size_t(m_st.m_nAktSeite));
        const MaskRect& fp = fr.frmPage;
        int32_t x = f->xp, y = f->yp;
        // The visible part in page coordinates, shortened by 200 at the right and 400 at the
        // bottom so that a field starting right at the edge counts as out of view. With the frame
        // at 0 and frmPage 5000 high, a field at 4700 lies below the limit of 4600 and is scrolled
        // to.
        const int32_t left = -pf.left, right = left + fp.width - 200;
        const int32_t top = -pf.top, bottom = top + fp.height - 400;
        if (x < left || x > right) {
            // Keeps the frame from being pushed beyond its own right end.
            if (x > pf.width - fp.width)
                x = pf.width - fp.width;
            fr.frmSeite.at(size_t(m_st.m_nAktSeite)).left = -x;
            // The bar cannot go past its maximum. With y = 6000 and a vertical maximum of 5000,
            // scrVert_Change(5000) puts the frame's top at -5000.
            const int32_t v = x < fr.scrHor.max ? x : fr.scrHor.max;
            if (v != fr.scrHor.value)
                scrHor_Change(v);
        }
        if (y < top || y > bottom) {
            if (y > pf.height - fp.height)
                y = pf.height - fp.height;
            fr.frmSeite.at(size_t(m_st.m_nAktSeite)).top = -y;
            const int32_t v = y < fr.scrVert.max ? y : fr.scrVert.max;
            if (v != fr.scrVert.value)
                scrVert_Change(v);
        }
        m_surface->framesChanged(fr);
    });
}

// --- layout by hand and the page-background gestures ------------------------------

bool MaskBuilder::SetPosiGeometrie(int16_t nKind, int16_t nIndex, int16_t xp, int16_t yp, int16_t nWidth, int16_t nHeight)
{
    EinPosi* target = nullptr;
    int grids = 0;
    for (int i = 0; i < m_st.m_nAnzPosi && !target; ++i) {
        EinPosi* d = m_st.m_aPosi[size_t(i)].get();
        if (!d)
            continue;
        // The first match wins. Text stands for every kind of input field and compares ObjIndex,
        // as Display does, while a grid is found by its place among the grids. The counter rises
        // only when a grid is wanted and the definition is one, so it depends on the order of
        // these conditions.
        if (nKind == HxModes::Text && IstEingabeFeld(d->HxMode) && d->ObjIndex == nIndex)
            target = d;
        else if (nKind == HxModes::Grid && d->HxMode == HxModes::Grid && ++grids == nIndex)
            target = d;
        else if (nKind == HxModes::Display && d->HxMode == HxModes::Display && d->ObjIndex == nIndex)
            target = d;
    }
    if (!target)
        return false;
    // For each of the four measures -1 means leave as it is.
    if (xp != -1)
        target->xp = xp;
    if (yp != -1)
        target->yp = yp;
    if (nHeight != -1)
        target->height = nHeight;
    if (nWidth != -1)
        target->Width = nWidth;
    // From now on the definition counts as placed by hand and no longer follows the row cursor.
    // The controls do not move here; the new values take effect when the page is next arranged.
    target->AutoArrange = false;
    step([this] { WriteLayoutFile(); });
    return true;
}

bool MaskBuilder::saveGestureAllowed() const
{
    // The host's start mask, a read-only mask and a locked report each rule saving out.
    const InputHostFields& in = m_control.input().fields();
    return !in.winstart && !in.m_bReadOnly && !m_st.m_bBerichtGesperrt;
}

void MaskBuilder::saveGesture()
{
    // The callback is optional, so it is tested before the call. quitGesture depends on its
    // callback alone and not on the mask's state.
    if (saveGestureAllowed() && onSave)
        onSave();
}

void MaskBuilder::quitGesture()
{
    if (onQuit)
        onQuit();
}

}  // namespace zarp::mask
