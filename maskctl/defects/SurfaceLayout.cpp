/*
 * Works out where the parts of the surface lie and which parts and toolbar buttons show, as plain
 * rectangles and flags. setSize records the size, and makeGeometrie then arranges the parts for a
 * mode through layoutHistory or layoutTrees, which use placeMask for what lies inside frmData.
 * Frames are placed on the surface, but labels, trees and lists within their frame, so those start
 * at 0. State carries over: a rectangle or flag that a mode does not set keeps its earlier value.
 */
#include "maskctl/defects/SurfaceLayout.h"

#include "platform/vb/Conversions.h"

namespace zarp::mask::defects {

namespace {
// Design heights of the labels above the trees, the record mask and the task editor.
constexpr int32_t kLabelHeight = 255;
}  // namespace

SurfaceLayout::SurfaceLayout()
{
    // Tops and heights have to add up: frmData starts at 1800 where frmKopf ends, and its 6000
    // hold a label of 255 and a mask of 5745.
    auto set = [this](Part p, int32_t l, int32_t t, int32_t w, int32_t h, bool visible) { m_parts[size_t(p)] = {l, t, w, h, visible}; };
    set(frmKopf, 0, 0, kDesignWidth, 1800, true);
    set(picKopf, 0, 0, kDesignWidth, 1800, true);
    set(frmData, 0, 1800, kDesignWidth, 6000, true);
    set(lblDetail, 0, 0, kDesignWidth, kLabelHeight, false);
    set(vmsDialog, 0, kLabelHeight, kDesignWidth, 5745, true);
    set(lstView, 0, kLabelHeight, kDesignWidth, 5745, false);
    set(frmHist, 0, 7800, kDesignWidth, kHistHeight, true);
    set(tvMerk, 0, 0, 3000, kHistHeight, true);
    set(grdHist, 0, 0, kDesignWidth, kHistHeight, true);
    set(frmEreig, 0, 0, 4000, 4000, true);
    set(lblEreig, 0, 0, 4000, kLabelHeight, false);
    set(tvSerie, 0, kLabelHeight, 4000, 3745, false);
    set(frmTreeArt, 0, 0, 4000, 4000, true);
    set(lblArtikel, 0, 0, 4000, kLabelHeight, true);
    set(tvArtikel, 0, kLabelHeight, 4000, 3745, false);
    set(frmAufgabe, 0, 0, 8000, 6000, false);
    set(lblDetailAuf, 0, 0, 8000, kLabelHeight, false);
    set(tbToolbar, 0, kDesignHeight - m_toolbarHeight, kDesignWidth, m_toolbarHeight, true);
    // Each key is entered here because setButtonVisible ignores a key it does not find.
    for (const QString& key : buttonKeys())
        m_buttons[key] = {true, QString()};
    // "Print" is never offered; "Doku" shows once a record refers to documents.
    m_buttons[QStringLiteral("Print")].first = false;
    m_buttons[QStringLiteral("Doku")].first = false;
    // Both are shares of the size at construction; setSize does not work them out again.
    m_linksBreite = vb::CLng(0.3 * m_width);
    m_artikelHoehe = vb::CLng(0.4 * m_height);
}

const char* SurfaceLayout::partName(Part p)
{
    // Indexed by Part, so the names must stay in the order of that enumeration.
    static const char* const names[PartCount] = {"frmKopf", "picKopf", "frmData", "lblDetail", "vmsDialog", "lstView", "frmHist", "tvMerk", "grdHist",
                                                 "frmEreig", "lblEreig", "tvSerie", "frmTreeArt", "lblArtikel", "tvArtikel", "frmAufgabe", "lblDetailAuf", "tbToolbar"};
    return names[p];
}

const QStringList& SurfaceLayout::buttonKeys()
{
    // visibleButtons returns the buttons in this order.
    static const QStringList keys{QStringLiteral("Open"),   QStringLiteral("NEWMASS"), QStringLiteral("ERAMASS"), QStringLiteral("Back"),
                                  QStringLiteral("Forward"), QStringLiteral("Delete"), QStringLiteral("Print"),   QStringLiteral("Doku"),
                                  QStringLiteral("Insert"), QStringLiteral("_MSKOK"),  QStringLiteral("_MSKNIO")};
    return keys;
}

bool SurfaceLayout::buttonVisible(const QString& key) const
{
    auto it = m_buttons.find(key);
    return it != m_buttons.end() && it->second.first;
}

void SurfaceLayout::setButtonVisible(const QString& key, bool visible)
{
    auto it = m_buttons.find(key);
    if (it != m_buttons.end())
        it->second.first = visible;
}

QString SurfaceLayout::buttonTip(const QString& key) const
{
    auto it = m_buttons.find(key);
    return it != m_buttons.end() ? it->second.second : QString();
}

QStringList SurfaceLayout::visibleButtons() const
{
    QStringList out;
    // A hidden toolbar offers no buttons, whatever their own flags say.
    if (!m_parts[tbToolbar].visible)
        return out;
    for (const QString& key : buttonKeys())
        if (buttonVisible(key))
            out << key;
    return out;
}

// Only the toolbar moves at once: height 9000 with a toolbar of 600 puts it at 8400. The other
// parts follow the new size at the next makeGeometrie.
void SurfaceLayout::setSize(int32_t width, int32_t height, int32_t toolbarHeight)
{
    m_width = width;
    m_height = height;
    m_toolbarHeight = toolbarHeight;
    // The toolbar is aligned to the bottom and spans the control.
    m_parts[tbToolbar] = {0, height - toolbarHeight, width, toolbarHeight, m_parts[tbToolbar].visible};
}

void SurfaceLayout::makeGeometrie(int16_t mode, bool eraAllowed, const Texts& texts)
{
    switch (mode) {
    case 0:
        layoutHistory(true, texts);
        break;
    case 1:
        layoutHistory(false, texts);
        break;
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: {
        // Indexed by mode minus 3: mode 5 gives variant 2, modes 6 and 7 both give 3, and mode 9
        // gives 5.
        static const int variants[] = {0, 1, 2, 3, 3, 4, 5};
        layoutTrees(variants[mode - 3], eraAllowed, texts);
        break;
    }
    case 10: {
        // Must run first, since the label height and frame size read below are the ones it leaves
        // behind.
        layoutTrees(3, eraAllowed, texts);
        Rect& data = (*this)[frmData];
        // Modes 8 and 9 hide frmData and layoutTrees does not show it again, so it is done here.
        data.visible = true;
        Rect& list = (*this)[lstView];
        const int32_t label = (*this)[lblDetail].height;
        list = {0, label, data.width, data.height - label, true};
        m_articleLabel = texts.recordListLabel + QStringLiteral("  ");
        break;
    }
    default:
        break;  // 2, negative and 11..100: the surface keeps its arrangement
    }
}

void SurfaceLayout::layoutHistory(bool ohneMerk, const Texts& texts)
{
    // U is the height left above the toolbar.
    const int32_t W = m_width, U = m_height - m_toolbarHeight;
    Rect& kopf = (*this)[frmKopf];
    Rect& data = (*this)[frmData];
    Rect& hist = (*this)[frmHist];
    hist.visible = true;
    const std::pair<const char*, const QString*> shown[] = {
        {"Back", &texts.tipBack}, {"Forward", &texts.tipForward}, {"NEWMASS", &texts.tipNew}, {"ERAMASS", &texts.tipDelete}, {"Insert", &texts.tipApply}};
    // Sets flag and tip together; layoutTrees changes only the flags, so the tips outlast a change
    // of mode.
    for (const auto& [key, tip] : shown)
        m_buttons[QString::fromLatin1(key)] = {true, *tip};
    setButtonVisible(QStringLiteral("Delete"), false);
    setButtonVisible(QStringLiteral("Open"), false);
    kopf.left = 0;
    kopf.top = 0;
    kopf.width = W;
    // The record frame takes what header and history leave. With U 9000, a header of 1800 and a
    // history of 2000 it gets 5200, and the history runs from 7000 to U.
    data = {0, kopf.height, kopf.width, U - hist.height - kopf.height, data.visible};
    placeMask(frmData);
    (*this)[picKopf].width = kopf.width;
    hist.left = 0;
    hist.top = data.top + data.height;
    hist.width = kopf.width;
    Rect& grid = (*this)[grdHist];
    Rect& merk = (*this)[tvMerk];
    grid.width = kopf.width;
    grid.top = 0;
    merk.top = 0;
    merk.height = hist.height;
    if (ohneMerk) {
        merk.visible = false;
        grid.left = 0;
    } else {
        // For a width of 12000 the tree takes 3000 and the grid starts at 3100, after a gap of
        // 100.
        merk.width = vb::CLng(0.25 * kopf.width);
        merk.visible = true;
        merk.left = 0;
        grid.left = merk.width + 100;
    }
    grid.height = hist.height;
    // The tree frames keep their places and visibility: the surface stacks
    // them below the record and history frames, and only some tree
    // layouts show them again.
}

void SurfaceLayout::layoutTrees(int variant, bool eraAllowed, const Texts& texts)
{
    const int32_t W = m_width, H = m_height, U = H - m_toolbarHeight;
    Rect& kopf = (*this)[frmKopf];
    Rect& data = (*this)[frmData];
    Rect& art = (*this)[frmTreeArt];
    Rect& ereig = (*this)[frmEreig];
    Rect& auf = (*this)[frmAufgabe];
    (*this)[frmHist].visible = false;
    // Variant 4 takes the left column afresh from the current width, 4500 of 15000, and must do so
    // before L is read below. The other variants use the stored width.
    if (variant == 4)
        m_linksBreite = vb::CLng(0.3 * m_width);
    const int32_t L = m_linksBreite, A = m_artikelHoehe;
    // The history buttons give way to Delete and Open; the variants below may then withdraw these
    // two again.
    for (const char* key : {"Back", "Forward", "NEWMASS", "ERAMASS", "Insert"})
        setButtonVisible(QString::fromLatin1(key), false);
    setButtonVisible(QStringLiteral("Delete"), true);
    setButtonVisible(QStringLiteral("Open"), true);
    kopf.left = 0;
    kopf.top = 0;
    kopf.width = W;
    (*this)[picKopf].width = kopf.width;
    (*this)[picKopf].visible = true;
    // The old visible flag is read before the assignment takes place, so only the position and
    // size change. The same form is used for the other frames.
    art = {0, kopf.top + kopf.height, L, A, art.visible};
    switch (variant) {
    case 0:
        art.visible = false;
        ereig = {0, art.top, L, U - kopf.height, ereig.visible};
        break;
    case 1:
        m_articleLabel = texts.serialNo;
        art.visible = true;
        // Both frames share the left column: with U 9000, a header of 1800 and A 4000, frmEreig
        // starts at 5800 and its 3200 end at U.
        ereig = {0, art.top + A, L, U - A - kopf.height, ereig.visible};
        break;
    case 2:
    case 3:
        ereig.visible = false;
        if (!eraAllowed)
            setButtonVisible(QStringLiteral("Delete"), false);
        // With frmEreig hidden, the frame takes the whole column in place of the height A given
        // above.
        art.height = U - kopf.height;
        break;
    case 4:
        art.visible = false;
        ereig = {0, art.top, L, U - kopf.height, ereig.visible};
        // The task editor stands in for the record frame; it gets its rectangle after the switch.
        data.visible = false;
        auf.visible = true;
        (*this)[lblDetailAuf].width = auf.width;
        (*this)[lblDetailAuf].visible = true;
        setButtonVisible(QStringLiteral("Delete"), false);
        setButtonVisible(QStringLiteral("Open"), false);
        break;
    case 5:
        (*this)[tbToolbar].visible = false;
        art.visible = false;
        auf.visible = false;
        (*this)[lblDetailAuf].visible = false;
        // Uses H rather than U because the hidden toolbar frees its strip.
        ereig = {0, 0, W, H, ereig.visible};
        data.visible = false;
        break;
    default:
        break;
    }
    // Labels and trees are sized only now, since the variants above change the frames they fill.
    Rect& artLabel = (*this)[lblArtikel];
    artLabel = {0, 0, art.width, artLabel.height, true};
    (*this)[tvArtikel] = {0, artLabel.height, art.width, art.height - artLabel.height, true};
    Rect& ereigLabel = (*this)[lblEreig];
    ereigLabel = {0, 0, ereig.width, ereigLabel.height, true};
    (*this)[tvSerie] = {0, ereigLabel.height, ereig.width, ereig.height - ereigLabel.height, true};
    data = {L, kopf.height, W - L, U - kopf.height, data.visible};
    // Copies the rectangle of frmData, which is therefore worked out even when that frame is
    // hidden.
    auf = {data.left, data.top, data.width, data.height, auf.visible};
    Rect& detailAuf = (*this)[lblDetailAuf];
    detailAuf.left = 0;
    detailAuf.top = 0;
    detailAuf.width = auf.width;
    // placeMask would show lblDetail, while variant 4 shows lblDetailAuf instead.
    if (variant != 4)
        placeMask(frmData);
}

// Puts the label at the top of the frame and the mask below it, so the frame must have its final
// size before the call. The list gets the same rectangle as the mask; both keep their visible
// flags, which leaves the choice between them to other code.
void SurfaceLayout::placeMask(Part frame)
{
    const Rect& f = (*this)[frame];
    Rect& label = (*this)[lblDetail];
    label.width = f.width;
    label.visible = true;
    Rect& mask = (*this)[vmsDialog];
    mask = {0, label.height, f.width, f.height - label.height, mask.visible};
    Rect& list = (*this)[lstView];
    list = {mask.left, mask.top, mask.width, mask.height, list.visible};
}

}  // namespace zarp::mask::defects
