/*
 * Keeps a working copy of a report's attachment list as a page of tiles. Work reads the list from
 * berBericht, lays out its entries and sets aside those that find no place; adding and deleting
 * then change only this copy, and accept writes it back. m_tiles and m_sPfade run in parallel,
 * with one empty path behind the last, and m_iZeileOben holds the top of the row being filled, so
 * code that changes one must keep the others in step. Work appends to what is already there, so it
 * is meant to run once per form, after berBericht is set.
 */
#include "reportlib/dialogs/frmOLE_Objekte.h"

#include "common/CommonState.h"
#include "common/MessModuleDocuments.h"
#include "common/modTextFile.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/ClsDialog.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportSession.h"

#include <QFileInfo>

namespace zarp::dialogs {

using platform::Prompter;

namespace {

constexpr int kGap = 200;  // twips between tiles and to the frame's edges
constexpr int kTextMaxObjects = 2183;
constexpr int kTextDeleteAll = 2181;
constexpr int kTextNotFound = 2482;
constexpr int kTextCannotAccess = 2483;
constexpr int kTextAccessDenied = 2218;
constexpr int kTextInvalidLink = 2475;
constexpr int kTextNetwork = 2172;
constexpr int kTextAllFiles = 2179;

// One shower serves all forms; as a function-local static it is built at first use, whatever the
// order of static initialisation.
frmOLE_Objekte::Shower& oleShower()
{
    static frmOLE_Objekte::Shower s;
    return s;
}

QString text(int n) { return platform::ownStringTable().ResText(n); }

Prompter::Answer say(Prompter& prompter, const QString& message, Prompter::Icon icon, Prompter::Buttons buttons = Prompter::Buttons::OkOnly)
{
    return prompter.message(message, common::commonState().AppTitle, buttons, icon);
}

// Compares the last four characters without regard to case, so "PLAN.DXF" counts as a drawing.
bool isDrawing(const QString& path)
{
    const QString e = path.right(4).toLower();
    return e == u".igs" || e == u".cal" || e == u".dxf" || e == u".smf";
}

// The two kinds are marked in different places: "(DMS) " starts the path, "(HTTP) " starts the
// alias.
bool isLink(const QString& path, const QString& alias)
{
    return path.startsWith(u"(DMS) ") || alias.startsWith(u"(HTTP) ");
}

/// Why a path cannot be shown as a file: the message (empty when it can)
/// and its icon.
struct LinkProblem {
    QString message;
    Prompter::Icon icon = Prompter::Icon::None;
};

LinkProblem linkProblem(const QString& path)
{
    const QFileInfo info(common::MessModule::AnlagenDatei(path));
    const QString access = text(kTextCannotAccess).replace(QStringLiteral("%s"), path) + QStringLiteral("\n\n");
    // Existence is tested first because a missing file also fails isFile and would be reported as
    // an invalid link. The tests use the resolved file, while the messages name the path as
    // stored.
    if (!info.exists())
        return {text(kTextNotFound).replace(QStringLiteral("%s"), path), Prompter::Icon::Warning};
    if (!info.isFile())
        return {access + text(kTextInvalidLink), Prompter::Icon::Critical};
    if (!info.isReadable())
        return {access + text(kTextAccessDenied), Prompter::Icon::Critical};
    return {};
}

}  // namespace

void frmOLE_Objekte::setShower(Shower s) { oleShower() = std::move(s); }

frmOLE_Objekte::frmOLE_Objekte(platform::Prompter& prompter) : m_prompter(prompter) {}
// Defined here, where ClsDialog is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
frmOLE_Objekte::~frmOLE_Objekte() = default;

void frmOLE_Objekte::Show()
{
    if (oleShower())
        oleShower()(*this);
    else
        cancel();
}

QString frmOLE_Objekte::normalised(const QString& path)
{
    // A drive's root folder ends in its separator, so joining it with one
    // more doubles it; a network path ("\\server\share") keeps its two.
    QString p = path;
    if (p.contains(u":\\")) {
        // One pass is not enough for longer runs: three backslashes become two, and the next pass
        // makes them one.
        while (p.contains(u"\\\\"))
            p.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    } else if (p.startsWith(u'/')) {
        while (p.contains(u"//"))
            p.replace(QStringLiteral("//"), QStringLiteral("/"));
    }
    return p;
}

bool frmOLE_Objekte::standAlone() { return model::session().StandAlone; }

// Positions tile index from its predecessor, so the tile must already be in m_tiles. False means
// that the page has no room; the caller then takes the tile out again.
bool frmOLE_Objekte::place(size_t index)
{
    Tile& t = m_tiles[index];
    if (index == 0) {
        t.left = kGap;
        t.top = kGap;
        return true;
    }
    const Tile& prev = m_tiles[index - 1];
    // Tests whether another tile fits to the right of prev. With the header's sizes the lefts run
    // 200, 1615, 3030 up to 8690, so a row holds seven tiles: after 7275 the sum is 9905 and fits
    // in 9975, after 8690 it is 11320 and a new row starts.
    if (kGap + prev.left + 2 * prev.width > kFrameWidth) {
        t.left = kGap;
        t.top = kGap + prev.height + prev.top;
        m_iZeileOben = t.top;
        return m_iZeileOben + prev.height + kGap <= kFrameHeight;
    }
    if (m_iZeileOben + prev.height + kGap >= kFrameHeight)
        return false;
    t.left = kGap + prev.left + prev.width;
    // Zero means that no row has been recorded yet, as the first tile sets only its own top.
    if (m_iZeileOben == 0)
        m_iZeileOben = kGap;
    t.top = m_iZeileOben;
    return true;
}

// Marks a tile whose file cannot be reached but leaves it on the page with its path, so accept
// still writes the entry back.
void frmOLE_Objekte::linkFailed(Tile& tile, const QString& path)
{
    const LinkProblem problem = linkProblem(path);
    if (problem.message.isEmpty())
        return;
    say(m_prompter, problem.message, problem.icon);
    tile.tag = QStringLiteral("delete");
    tile.marker = true;
    // Centres the marker on the tile: for a tile at left 200 this is 200 + 607 - 127 = 680. The
    // tile must have been placed before.
    tile.markerLeft = tile.left + tile.width / 2 - kMarkerWidth / 2;
    tile.markerTop = tile.top + tile.height / 2 - kMarkerHeight / 2;
}

void frmOLE_Objekte::Work()
{
    if (!berBericht)
        return;
    const auto& mm = foundation::lib<foundation::HostModes>();
    const bool linkMode = mm.DMSModus || mm.UploadModus;
    const model::OLEClass& ole = berBericht->ole();
    bool stopped = false;
    // The report's list counts from 1.
    for (int i = 1; i <= ole.Count(); ++i) {
        const QString p = ole.OLEItem(i);
        const QString a = ole.OLEItemAlias(i);
        if (linkMode && isLink(p, a))
            continue;  // OLEClass::Clear keeps them on Accept
        // Once an entry found no place, the later ones are only collected, so the message appears
        // once. Of 26 plain files, 24 get tiles and the last two go to the unshown lists.
        if (stopped) {
            m_unshownPaths << p;
            m_unshownAliases << a;
            continue;
        }
        if (m_tiles.size() >= size_t(kMaxObjekte)) {
            say(m_prompter, text(kTextMaxObjects), Prompter::Icon::Information);
            stopped = true;
            m_unshownPaths << p;
            m_unshownAliases << a;
            continue;
        }
        m_tiles.push_back(Tile{});
        if (!place(m_tiles.size() - 1)) {
            m_tiles.pop_back();
            say(m_prompter, text(kTextMaxObjects), Prompter::Icon::Information);
            stopped = true;
            m_unshownPaths << p;
            m_unshownAliases << a;
            continue;
        }
        Tile& t = m_tiles.back();
        t.path = p;
        // Inserts before the closing empty entry, so that m_sPfade[i] stays the path of
        // m_tiles[i].
        m_sPfade.insert(m_sPfade.size() - 1, p);
        linkFailed(t, p);
        t.visible = true;
        t.drawing = isDrawing(p);
    }
}

bool frmOLE_Objekte::addChecked(const QString& path)
{
    const LinkProblem problem = linkProblem(path);
    if (!problem.message.isEmpty()) {
        // A file that cannot be linked is not added at all.
        say(m_prompter, problem.message, Prompter::Icon::None);
        return false;
    }
    return true;
}

bool frmOLE_Objekte::AddObjekt(const QString& rawPath)
{
    const QString path = normalised(rawPath);
    // A freed place is filled first, before the limit is checked, so a page with 24 places and a
    // gap still takes a file. The tile keeps its position and the number of places stays the same.
    for (size_t k = 0; k < m_tiles.size(); ++k) {
        if (m_tiles[k].path.isEmpty()) {
            if (!addChecked(path))
                return false;
            Tile& t = m_tiles[k];
            t.path = path;
            t.visible = true;
            t.tag.clear();
            t.marker = false;
            m_sPfade[qsizetype(k)] = path;
            return true;
        }
    }
    if (m_tiles.size() >= size_t(kMaxObjekte)) {
        say(m_prompter, text(kTextMaxObjects), Prompter::Icon::Information);
        return false;
    }
    if (!addChecked(path))
        return false;
    m_tiles.push_back(Tile{});
    // place moves m_iZeileOben to the new row before it finds that row too low, so the old value
    // is kept for restoring.
    const int savedRow = m_iZeileOben;
    if (!place(m_tiles.size() - 1)) {
        say(m_prompter, text(kTextMaxObjects), Prompter::Icon::Information);
        m_tiles.pop_back();
        m_iZeileOben = savedRow;
        return false;
    }
    Tile& t = m_tiles.back();
    t.path = path;
    t.visible = true;
    t.drawing = isDrawing(path);
    m_sPfade.insert(m_sPfade.size() - 1, path);
    return true;
}

bool frmOLE_Objekte::addFromFileList(const QString& folder, const QString& name)
{
    if (!editable())
        return false;
    // A folder such as "C:\" gets a second separator here; AddObjekt removes it through
    // normalised.
    const QChar sep = folder.contains(u'\\') ? u'\\' : u'/';
    const bool added = AddObjekt(folder + sep + name);
    if (added)
        m_bAnhangGeaendert = true;
    return added;
}

void frmOLE_Objekte::addDropped(const QStringList& paths)
{
    if (standAlone())
        return;
    for (const QString& p : paths)
        if (!AddObjekt(p))
            return;
}

void frmOLE_Objekte::addNetwork()
{
    if (!editable())
        return;
    // The dialog object is created at first use and kept for later calls.
    if (!m_dlgNetz)
        m_dlgNetz = std::make_unique<foundation::ClsDialog>(m_prompter);
    foundation::ClsDialog& d = *m_dlgNetz;
    d.setCancelError(false);
    d.setDialogTitle(text(kTextNetwork));
    d.setInitDir(m_sArbeitsPfad);
    d.setFilter(text(kTextAllFiles) + QStringLiteral(" (*.*)| *.*|"));
    d.setDefaultExt(QString());
    d.setFlags(4);
    // A cancelled dialog adds nothing, also after an earlier choice.
    d.setFileName(QString());
    d.ShowOpen();
    const QString chosen = d.FileName();
    // "*.*" is the filter pattern, not a chosen file.
    if (!chosen.isEmpty() && chosen != u"*.*")
        AddObjekt(chosen);
}

// Frees a place without moving the other tiles. Of five tiles, deleting the third leaves five
// places with a gap that the next AddObjekt fills; deleting the fifth leaves four.
void frmOLE_Objekte::deleteTile(int k)
{
    if (standAlone() || k < 1 || k > int(m_tiles.size()))
        return;
    Tile& t = m_tiles[size_t(k - 1)];
    t.path.clear();
    t.visible = false;
    t.tag.clear();
    t.marker = false;
    t.drawing = false;
    m_sPfade[k - 1].clear();
    if (k == int(m_tiles.size()) && k != 1) {
        m_tiles.pop_back();
        m_sPfade.removeAt(k - 1);
        // The next tile goes into the row of the one now last.
        m_iZeileOben = m_tiles.back().top;
    } else if (k == 1 && m_tiles.size() == 1) {
        // The only tile is gone, so the page returns to its initial state, with row 0 and a single
        // empty path.
        m_tiles.clear();
        m_sPfade = QStringList{QString()};
        m_iZeileOben = 0;
    }
    m_bAnhangGeaendert = true;
}

void frmOLE_Objekte::deleteAll()
{
    if (!editable())
        return;
    if (say(m_prompter, text(kTextDeleteAll), Prompter::Icon::Question, Prompter::Buttons::YesNo) != Prompter::Yes)
        return;
    m_tiles.clear();
    m_sPfade = QStringList{QString()};
    m_iZeileOben = 0;
    // "All" includes the entries the page had no place for.
    m_unshownPaths.clear();
    m_unshownAliases.clear();
}

void frmOLE_Objekte::openTile(int k, bool view)
{
    if (standAlone() || k < 1 || k > int(m_tiles.size()))
        return;
    const Tile& t = m_tiles[size_t(k - 1)];
    if (t.path.isEmpty())
        return;
    const QString file = common::MessModule::AnlagenDatei(t.path);
    // A drawing goes to the drawing window on "View" or when the viewer is present; without
    // drawingOpener it is treated like any other file.
    if (t.drawing && (view || cadViewerDa) && drawingOpener) {
        drawingOpener(file);
        return;
    }
    if (t.tag == u"delete")
        return;
    common::MessModule::DateiOeffnen(file, m_prompter);
}

void frmOLE_Objekte::accept()
{
    if (!editable() || !berBericht)
        return;
    model::OLEClass& ole = berBericht->ole();
    auto& mm = foundation::lib<foundation::DialogMemory>();
    // The flag is up only while Clear runs, so that a later Clear does not take itself for part of
    // an Accept.
    mm.AnlagenDialogOK = true;
    ole.Clear();
    mm.AnlagenDialogOK = false;
    for (const Tile& t : m_tiles)
        if (!t.path.isEmpty())
            ole.AddOLE(t.path, QString());
    for (qsizetype i = 0; i < m_unshownPaths.size(); ++i)
        ole.AddOLE(m_unshownPaths[i], m_unshownAliases[i]);
    m_iResult = 1;
}

}  // namespace zarp::dialogs
