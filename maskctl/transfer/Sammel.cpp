/*
 * Couples an embedded mask to a store that keeps the data lines of each article. Grid 2 of the
 * mask shows one article at a time, so its rows are copied into the store before another article
 * is shown, and also on several mask events. m_sAktArtNr names the article whose lines grid 2
 * holds, and an empty value means none. Mask events arrive in onMaskEvent, which updates the store
 * first and then forwards a chosen set to the host. When the mask sends its rows, each article row
 * is followed by the stored lines of that article.
 */
#include "maskctl/transfer/Sammel.h"

#include "common/csvSep.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/MenueModule.h"
#include "maskctl/mask/Step.h"
#include "platform/com/MemberRows.h"

#include <QWidget>

namespace zarp::mask::transfer {

using vb::Variant;
namespace mev = zarp::mask::events;
using conventions::ArticleGrid;
using conventions::LineGrid;

namespace {

// One slot for the whole library, null until setWidgetFactory is called. Being a local static, it
// is ready whenever the first caller needs it.
Sammel::WidgetFactory& widgetFactory()
{
    static Sammel::WidgetFactory f = nullptr;
    return f;
}

}  // namespace

const com::ClassInfo& Sammel::staticClassInfo()
{
    // Built once, on the first call. It has to be static because info keeps its address.
    static const com::MemberTable table = [] {
        using namespace com::rowNames;
        const com::Rows<> rows;
        const com::RowList all{
            rows.method<&Sammel::SetLanguage>("SetLanguage", 0x6003002d, byVal("nLangNr")),
            rows.method<&Sammel::SetFeld>("SetFeld", 0x6003002e, byRef("sSym"), byRef("sInhalt")),
            rows.method<&Sammel::SetFeldFocus>("SetFeldFocus", 0x6003002f, byRef("sSym")),
            rows.method<&Sammel::AddMaskPos>("AddMaskPos", 0x60030030, byRef("sStr")),
            rows.property<&Sammel::setToolbar>("Toolbar", 0x6803002c, byRef("bValue")),
            rows.property<&Sammel::setSaveGridNr>("SaveGridNr", 0x6803002b, byRef("nGrid")),
            rows.property<&Sammel::setToolmode>("Toolmode", 0x6803002a, byRef("nMode")),
            rows.method<&Sammel::AddScroll>("AddScroll", 0x60030031, byRef("nIndex"), byRef("sStr")),
            rows.method<&Sammel::AddScrollData>("AddScrollData", 0x60030032, byRef("nIndex"), byRef("sStr"), byRef("bLast")),
            rows.method<&Sammel::AddData>("AddData", 0x60030033, byRef("sStr")),
            rows.method<&Sammel::AddNorm>("AddNorm", 0x60030034, byRef("sStr")),
            rows.method<&Sammel::ArrangeFields>("ArrangeFields", 0x60030035),
            rows.property<&Sammel::setFeldTabStop>("FeldTabStop", 0x68030029, byRef("nRaster")),
            rows.method<&Sammel::CreateFields>("CreateFields", 0x60030036),
            rows.method<&Sammel::ClearMask>("ClearMask", 0x60030037),
            rows.method<&Sammel::Work>("Work", 0x60030039),
            rows.property<&Sammel::setSetPages>("SetPages", 0x68030028, byRef("sPages")),
            rows.property<&Sammel::setMaskenName>("MaskenName", 0x68030027, byRef("sName")),
            rows.property<&Sammel::setFontName>("FontName", 0x68030026, byRef("sName")),
            rows.method<&Sammel::DoToolNormal>("DoToolNormal", 0x60030042, byRef("bMode")),
            rows.method<&Sammel::UserControl_Terminate>("UserControl_Terminate", 0x60030044),
            rows.property<&Sammel::setZugriffMode>("ZugriffMode", 0x68030025, byRef("nMode")),
            rows.method<&Sammel::SetScrollCell>("SetScrollCell", 0x60030046, byRef("nnr"), byRef("nRow"), byRef("nCol"), byRef("sStr")),
            rows.method<&Sammel::Clear>("Clear", 0x60030047),
            rows.property<&Sammel::setChangeMode>("ChangeMode", 0x68030024, byRef("bValue")),
        };
        return com::MemberTable::fromRows(all, embeddingControlEvents());
    }();
    static const com::ClassInfo info{QStringLiteral("Sammel"),
                                     QStringLiteral("HxMenue.Sammel.1"),
                                     QStringLiteral("HxMenue.Sammel"),
                                     QStringLiteral("Sammel Class"),
                                     ids::CLSID_Sammel,
                                     ids::IID_Sammel,
                                     ids::DIID_SammelEvents,
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<Sammel>()); }};
    return info;
}

// --- construction and end ----------------------------------------------------

Sammel::Sammel() : ComObject(&module()), m_mask(Menue::staticClassInfo().create())
{
    takeLibraryDefaultsForControl();
    // The mask's events reach this control inside the mask's call.
    connect(&m_mask.object(), &ComObject::eventRaised, this, [this](int id, const QString&, com::Args& args) { onMaskEvent(id, args); }, Qt::DirectConnection);
}

Sammel::~Sammel()
{
    // The surface goes first, while the control and mask it was built on still exist. If its
    // parent widget has already deleted it, the QPointer is null and the delete does nothing.
    delete m_widget.data();
    if (!m_terminated)
        UserControl_Terminate();
}

void Sammel::UserControl_Terminate()
{
    // The host can call this as a member too; the flag stops the destructor from releasing the
    // store a second time.
    m_terminated = true;
    m_store.release();
    m_sAktArtNr.clear();
    m_nAktArtRow = 0;
}

QWidget* Sammel::surfaceWidget(QWidget* parent)
{
    // The surface is created on the first request and returned again afterwards, so a later parent
    // argument is ignored. Without a factory the result is null. Once the widget has been deleted,
    // the next call creates a new one.
    if (!m_widget && widgetFactory())
        m_widget = widgetFactory()(*this, parent);
    return m_widget.data();
}

void Sammel::setWidgetFactory(WidgetFactory factory) { widgetFactory() = factory; }

// --- members ----------------------------------------------------------------------

void Sammel::SetLanguage(int32_t nLangNr)
{
    // Texts the mask already shows keep their language.
    g_nSprache() = nLangNr;
}

void Sammel::AddScroll(int16_t nIndex, const QString& sStr)
{
    if (nIndex == ArticleGrid) {
        m_mask.AddScroll(nIndex, sStr);
        return;
    }
    // The article number is only read from item 0; the stored line is the complete string, number
    // included.
    common::csvSep items;
    items.setQuellstring(sStr);
    m_store.AppendArtLine(items.varis(0), sStr);
}

void Sammel::ClearMask()
{
    ClearArticles();
    m_mask.ClearMask();
}

void Sammel::Work()
{
    // No article is selected yet, so there is nothing that lines typed into grid 2 could be stored
    // under.
    EnableLineGrid(false);
    m_mask.Work();
}

void Sammel::Clear()
{
    ClearArticles();
    m_mask.Clear_new();
}

// --- the article store against the mask -------------------------------------------

void Sammel::StoreGridLines(cArtListe& article)
{
    article.setAnz(0);
    const int16_t rows = m_mask.AnzRows(LineGrid);
    int16_t k = 0;
    for (int16_t r = 1; r <= rows; ++r) {
        const QString row = m_mask.GetGridData(LineGrid, r);
        common::csvSep items;
        items.setQuellstring(row);
        // A row counts as filled when its first value (column 2) is there.
        if (!items.varis(1).isEmpty())
            article.setZeile(k++, row);
    }
}

// Replaces the article's stored lines with the present content of grid 2, or adds the article if
// the number is new. When the store takes no more articles, the lines are silently not kept.
void Sammel::StoreArticle(const QString& sArtNr)
{
    if (const int16_t i = m_store.find(sArtNr); i >= 0) {
        StoreGridLines(m_store.article(i));
        return;
    }
    if (!m_store.canAdd())
        return;
    // The article counts only once its lines are in.
    StoreGridLines(m_store.prepareNew(sArtNr));
    m_store.commitNew();
}

// Appends the stored lines to grid 2, so the caller must clear the grid beforehand. An article
// without an entry in the store adds nothing.
void Sammel::ShowArticle(const QString& sArtNr)
{
    const int16_t i = m_store.find(sArtNr);
    if (i < 0)
        return;
    const cArtListe& a = m_store.article(i);
    for (int16_t k = 0; k < a.Anz(); ++k)
        m_mask.AddScroll(LineGrid, a.Zeile(k));
}

void Sammel::EnableLineGrid(bool enabled)
{
    // The flag goes to setGridLock without being inverted: true when an article is selected, false
    // when none is.
    step([&] { m_mask.setGridLock(LineGrid, enabled); });
}

// Store and selection are emptied together. If the number stayed behind, the next SendData or
// ReBind would store the grid under an article that has been cleared.
void Sammel::ClearArticles()
{
    m_store.ClearArticles();
    m_nAktArtRow = 0;
    m_sAktArtNr.clear();
}

// --- the mask's events --------------------------------------------------------------

void Sammel::onMaskEvent(int dispId, com::Args& args)
{
    // The control's own work on the mask never fails towards the mask or the
    // host: a failing step is skipped; the host's handlers are the host's.
    switch (dispId) {
    // Grid 2 is stored before the host hears of the event, so that lines sent afterwards include
    // the latest entries. This happens only once a cell has had the focus.
    case mev::SendData:
        if (m_bFocus && !m_sAktArtNr.isEmpty())
            step([this] { StoreArticle(m_sAktArtNr); });
        fireEvent(dispId, args);
        break;
    case mev::ende:
    case mev::KataAufruf:
    case mev::KataDB:
    case mev::KataFest:
    case mev::ButClick:
    case mev::CommClick:
        fireEvent(dispId, args);
        break;
    case mev::SendScrollData:
        sendArticleRow(args);
        break;
    case mev::CellClick:
        // Arguments 1 to 3 are grid, row and column. The click is handled here and not forwarded
        // to the host.
        step([&] { selectArticle(args[1].toInteger(), args[2].toInteger(), args[3].toInteger()); });
        break;
    // Codes 2 and 300 act on the store before the event is forwarded, so the host's handler
    // already finds it updated. Other codes are just passed on.
    case mev::VarCommand: {
        const int16_t code = args[0].toInteger();
        if (code == 2 && !m_sAktArtNr.isEmpty())
            step([this] { StoreArticle(m_sAktArtNr); });
        else if (code == 300)
            ClearArticles();
        fireEvent(dispId, args);
        break;
    }
    case mev::SendScrollStr:
        // The mask counts rows from 1 and the store from 0, so row 1 goes to index 0.
        if (args[0].toInteger() == LineGrid)
            m_store.SetArtLine(m_sAktArtNr, args[2].toString(), int16_t(args[1].toInteger() - 1));
        break;
    case mev::ReBind:
        if (!m_sAktArtNr.isEmpty())
            step([this] { StoreArticle(m_sAktArtNr); });
        break;
    case mev::FocusCell:
        m_bFocus = true;
        break;
    // Events not listed above end here and do not reach the host.
    default:
        break;
    }
}

// Sends one article row and then its stored lines: an article with two lines causes three
// SendScrollData events, the first for grid 1 and the others for grid 2. A number unknown to the
// store sends the article row alone.
void Sammel::sendArticleRow(com::Args& args)
{
    // Grid 2 rows reach the host only through the store.
    if (args[0].toInteger() != ArticleGrid)
        return;
    fireEvent(mev::SendScrollData, args);
    // The host's handler may have written into the row: it is read after.
    common::csvSep items;
    items.setQuellstring(args[1].toString());
    const int16_t i = m_store.ArtIndex(items.varis(0));
    if (i < 0)
        return;
    const cArtListe& a = m_store.article(i);
    for (int16_t k = 0; k < a.Anz(); ++k) {
        common::csvSep line;
        line.setQuellstring(a.Zeile(k));
        // Item 0 is overwritten with the article number, so the host can assign each line whatever
        // the grid row held there.
        line.setVaris(0, a.ArtNr());
        com::Args sent{Variant(LineGrid), Variant(line.quellstring())};
        fireEvent(mev::SendScrollData, sent);
    }
}

// Switches grid 2 to the article clicked in grid 1, or, for a click in grid 2, marks the article's
// row and saves the clicked line. The steps of a switch depend on their order: the old lines are
// stored under the old number before m_sAktArtNr changes and the grid is cleared.
void Sammel::selectArticle(int16_t nGrid, int16_t nRow, int16_t nCol)
{
    // Colour 0 takes the mark off; a click in grid 2 sets it again below.
    if (m_nAktArtRow > 0)
        m_mask.MarkLine(ArticleGrid, m_nAktArtRow, 0);
    if (nGrid == ArticleGrid) {
        const QString sArt = m_mask.GetScrollCell(ArticleGrid, nRow, 1);
        // A click on the article already shown must not reload it, so grid 2 stays as it is.
        if (sArt != m_sAktArtNr) {
            if (!m_sAktArtNr.isEmpty())
                StoreArticle(m_sAktArtNr);
            EnableLineGrid(!sArt.isEmpty());
            m_nAktArtRow = nRow;
            m_sAktArtNr = sArt;
            m_mask.ClearGrid(LineGrid);
            if (!m_sAktArtNr.isEmpty())
                ShowArticle(m_sAktArtNr);
            // The focus is set back to the clicked cell once grid 2 has been refilled.
            m_mask.SetScrollCellFocus(ArticleGrid, nRow, nCol);
        }
        m_mask.SetFeldNoFocus(QString::fromUtf16(conventions::kVisiSymbol), sArt);
        // Row 0 means no article row, so the next click has no mark to remove.
        if (sArt.isEmpty())
            m_nAktArtRow = 0;
    } else if (nGrid == LineGrid) {
        m_mask.MarkLine(ArticleGrid, m_nAktArtRow, conventions::MarkColour);
        // The last filled row is the one being entered: it is stored when left.
        if (nRow < m_mask.AnzRows(LineGrid))
            m_store.SetArtLine(m_sAktArtNr, m_mask.GetGridData(LineGrid, nRow), int16_t(nRow - 1));
    }
}

}  // namespace zarp::mask::transfer
