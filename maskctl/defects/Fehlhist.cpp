/*
 * Takes definitions, records and header values from a host through late-bound calls, keeps them in
 * headless parts and edits one record at a time in an embedded mask. The host sets the mode and
 * sends its data, then calls Work, which lays out the surface and takes the record layout from the
 * mask's symbols. In the grid modes m_iAktDatensatz and m_iAktSpalte together say which record and
 * column the mask shows, -1 meaning none stored yet. An edit goes from the mask through
 * storeMassnahme into the records and the grid, and reaches the host as events when the user
 * saves.
 */
#include "maskctl/defects/Fehlhist.h"

#include "common/Registry.h"
#include "common/SystemClock.h"
#include "common/UserLocale.h"
#include "maskctl/defects/FehlhistIds.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/MenueModule.h"
#include "maskctl/mask/Step.h"
#include "platform/com/MemberRows.h"
#include "platform/registry/Installation.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zarp::mask::defects {

using platform::Prompter;
using platform::ResourceModule::ResText;
using vb::Variant;
namespace mev = zarp::mask::events;

namespace {

// The symbols of a new action's defaults, in the order of m_defaults.
const char* const kDefaultSymbols[] = {"anr", "snr", "merknummer", "fehl_ts", "fehl_pers", "artnummer", "artindex"};

// One slot for the whole library, null until setWidgetFactory fills it. As long as it is null,
// surfaceWidget builds nothing and the control works without a surface.
Fehlhist::WidgetFactory& widgetFactory()
{
    static Fehlhist::WidgetFactory f = nullptr;
    return f;
}

}  // namespace

const com::ClassInfo& Fehlhist::staticClassInfo()
{
    // Both objects are static because info keeps the address of table and callers get a reference
    // to info. They are built once, at the first call.
    static const com::MemberTable table = [] {
        using namespace com::rowNames;
        const com::Rows<> rows;
        // A host may have bound these identifiers when it was compiled, so a number has to stay
        // with its member. byRef, byVal and optional are part of the same contract.
        const com::RowList all{
            rows.method<&Fehlhist::SetLanguage>("SetLanguage", 0x60030078, byVal("nLangNr")),
            rows.property<&Fehlhist::setMenIndex>("MenIndex", 0x68030077, byRef("nIndex")),
            rows.method<&Fehlhist::AddTreeSym>("AddTreeSym", 0x60030079, byRef("sStr"), byRef("nBereich")),
            rows.method<&Fehlhist::AddKett>("AddKett", 0x6003007A, byRef("nVon"), byRef("nBis"), byRef("sKett")),
            rows.property<&Fehlhist::setFirmenName>("FirmenName", 0x68030076, byRef("sFirma")),
            rows.method<&Fehlhist::AddTreeData>("AddTreeData", 0x6003008D, byRef("sStr"), byRef("sKopf"), byRef("nBereich")),
            rows.method<&Fehlhist::AddKopfDaten>("AddKopfDaten", 0x6003008F, byRef("sKopf"), byRef("sStr")),
            rows.property<&Fehlhist::setPpMode>("PpMode", 0x68030075, byRef("nMode")),
            rows.method<&Fehlhist::AddGrid>("AddGrid", 0x60030090, byRef("sStr"), byRef("sSym")),
            rows.method<&Fehlhist::SetScrollCell>("SetScrollCell", 0x600300B7, byRef("nnr"), byRef("nRow"), byRef("nCol"), byRef("sStr")),
            rows.method<&Fehlhist::SetScrollCellFocus>("SetScrollCellFocus", 0x600300B8, byRef("nnr"), byRef("nRow"), byRef("nCol")),
            rows.method<&Fehlhist::ClearGrid>("ClearGrid", 0x600300B9, byRef("nnr")),
            rows.method<&Fehlhist::CreateFields>("CreateFields", 0x600300BC),
            rows.method<&Fehlhist::AddScrollData>("AddScrollData", 0x600300BD, byRef("nIndex"), byRef("sStr"), byRef("bLast")),
            rows.method<&Fehlhist::AddScroll>("AddScroll", 0x600300BE, byRef("nIndex"), byRef("sStr"), optional(byRef("sSym"))),
            rows.method<&Fehlhist::AddBuildList>("AddBuildList", 0x600300BF, byRef("sStr")),
            rows.method<&Fehlhist::AddDisplayData>("AddDisplayData", 0x600300C3, byRef("sStr")),
            rows.method<&Fehlhist::AddData>("AddData", 0x600300C4, byRef("sStr")),
            rows.method<&Fehlhist::Work>("Work", 0x600300C6),
            rows.method<&Fehlhist::SetFeld>("SetFeld", 0x600300CC, byRef("sSym"), byRef("sInhalt")),
            rows.method<&Fehlhist::SetFeldFocus>("SetFeldFocus", 0x600300CD, byRef("sSym")),
            rows.method<&Fehlhist::AddMaskPos>("AddMaskPos", 0x600300CE, byRef("sStr")),
            rows.property<&Fehlhist::setSetPages>("SetPages", 0x68030074, byRef("sPages")),
            rows.property<&Fehlhist::setMaskenName>("MaskenName", 0x68030073, byRef("sName")),
            rows.property<&Fehlhist::setFontName>("FontName", 0x68030072, byRef("sName")),
            rows.method<&Fehlhist::AddText>("AddText", 0x600300D3, byRef("sStr")),
            rows.method<&Fehlhist::UserControl_Terminate>("UserControl_Terminate", 0x600300D5),
            rows.property<&Fehlhist::setSetKopf>("SetKopf", 0x68030071, byRef("sStr")),
            rows.method<&Fehlhist::SetCadGrafik>("SetCadGrafik", 0x600300D8, byRef("sStr"), byRef("sPfad"), byRef("sKenn")),
            rows.method<&Fehlhist::AddCadData>("AddCadData", 0x600300D9, byRef("sStr")),
            rows.method<&Fehlhist::AddMerkmal>("AddMerkmal", 0x600300E0, byRef("sStr")),
            rows.method<&Fehlhist::MakeGeometrie>("MakeGeometrie", 0x600300E1),
        };
        return com::MemberTable::fromRows(all, embeddingControlEvents());
    }();
    static const com::ClassInfo info{QStringLiteral("Fehlhist"),
                                     QStringLiteral("HxMenue.Fehlhist.1"),
                                     QStringLiteral("HxMenue.Fehlhist"),
                                     QStringLiteral("Fehlhist Class"),
                                     ids::CLSID_Fehlhist,
                                     ids::IID_Fehlhist,
                                     ids::DIID_FehlhistEvents,
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<Fehlhist>()); }};
    return info;
}

// --- construction and end ----------------------------------------------------

Fehlhist::Fehlhist() : ComObject(&module()), m_mask(Menue::staticClassInfo().create())
{
    takeLibraryDefaultsForControl();
    fetchKeptTexts();
    fillTaskLists();
    // Header methods such as AddText and drawKopf use m_kopf without a null test, so it is made
    // here and not on first use.
    m_kopf = std::make_unique<BoxedKopfBlock>();
    step([this] { m_mask.setToolbar(false); });
    step([this] { m_grid.setTextMatrix(0, 0, QStringLiteral("Fehler Nr.")); });
    // The callback reads gruppenFilter at the time of each question, so a changed filter works
    // without installing the callback again.
    m_records.inMerkGruppe = [this](const QString& merkNr) { return m_merk.inOperation(m_records.gruppenFilter, merkNr); };
    // The mask's events reach this control inside the mask's call.
    connect(&m_mask.object(), &ComObject::eventRaised, this, [this](int id, const QString&, com::Args& args) { onMaskEvent(id, args); }, Qt::DirectConnection);
}

// The widget was built on this control and goes first, while all members still exist.
// UserControl_Terminate is also a member the host can call, so m_terminated keeps the clean-up
// from running twice.
Fehlhist::~Fehlhist()
{
    delete m_widget.data();
    if (!m_terminated)
        step([this] { UserControl_Terminate(); });
}

void Fehlhist::UserControl_Terminate()
{
    // Set before the clean-up, so the destructor does not start it again even when a part of it
    // fails.
    m_terminated = true;
    step([this] { m_mask.Clear_ev(false); });
    m_kopfSchluessel.setQuellstring(QString());
    m_kopfFelder.setQuellstring(QString());
}

QWidget* Fehlhist::surfaceWidget(QWidget* parent)
{
    // The widget is made at the first request. Later calls return the same one and ignore their
    // parent argument.
    if (!m_widget && widgetFactory())
        m_widget = widgetFactory()(*this, parent);
    return m_widget.data();
}

void Fehlhist::setWidgetFactory(WidgetFactory factory) { widgetFactory() = factory; }

void Fehlhist::surfaceChanged()
{
    if (m_surfaceChanged)
        m_surfaceChanged();
}

void Fehlhist::raise(com::DispId id, com::Args&& args) { fireEvent(id, args); }

// Forwarded events keep the mask's identifier and argument list. An event that is not listed ends
// here, so a further one meant for the host needs its own case.
void Fehlhist::onMaskEvent(int dispId, com::Args& args)
{
    // Catalogue calls, evaluation buttons, commands and field checks are
    // the host's business; the mask's data, end and numbered commands are
    // this control's own.
    switch (dispId) {
    case mev::KataAufruf:
    case mev::KataDB:
    case mev::KataFest:
    case mev::ButClick:
    case mev::CommClick:
    case mev::CheckFeld:
        fireEvent(dispId, args);
        break;
    default:
        break;
    }
}

// --- language, header and mode -------------------------------------------------

void Fehlhist::SetLanguage(int32_t nLangNr)
{
    // The language has to change before the texts are read again, because ResText is called
    // without a language and the kept captions are copies.
    g_nSprache() = nLangNr;
    fetchKeptTexts();
    fillTaskLists();
    surfaceChanged();
}

void Fehlhist::fetchKeptTexts()
{
    step([this] {
        // The order follows the members of m_texts. The five are assigned as a whole: when one of
        // them cannot be read, none is replaced.
        m_texts = {ResText(texts::AskDelete), ResText(texts::CommentsTitle), ResText(texts::AskSave), ResText(texts::AskCancel), ResText(texts::Mandatory)};
    });
    for (const int32_t nr : {texts::Cancel, texts::Documents, texts::DeleteAction, texts::Apply, texts::NewAction, texts::Refresh, texts::Save, texts::Details,
                             texts::Events, texts::PartName, texts::WholeOrder, texts::Characteristic, texts::Operation,
                             texts::TaskTreeLabel, texts::TaskDetailLabel})
        step([this, nr] { m_captions[nr] = ResText(nr); });
}

QString Fehlhist::caption(int32_t nr) const
{
    // A number that was not fetched reads as an empty caption. find leaves the map unchanged,
    // which operator[] would not.
    const auto it = m_captions.find(nr);
    return it != m_captions.end() ? it->second : QString();
}

QString Fehlhist::labelCaption(SurfaceLayout::Part label) const
{
    // m_taskLabels decides and not the mode. It changes in Work, so setting the mode to 8 does not
    // rename the labels until Work has run.
    switch (label) {
    case SurfaceLayout::lblEreig:
        return caption(m_taskLabels ? texts::TaskTreeLabel : texts::Events) + QStringLiteral("  ");
    case SurfaceLayout::lblDetailAuf:
        return caption(m_taskLabels ? texts::TaskDetailLabel : texts::Details) + QStringLiteral("  ");
    case SurfaceLayout::lblDetail:
        return caption(texts::Details) + QStringLiteral("  ");
    default:
        return QString();
    }
}

void Fehlhist::fillTaskLists()
{
    // Reads n texts with consecutive resource numbers: first 100 and n 4 would read 100 to 103. A
    // text that cannot be read adds no entry.
    auto list = [](int32_t first, int n) {
        QStringList entries;
        for (int i = 0; i < n; ++i)
            step([&] { entries << ResText(first + i); });
        return entries;
    };
    m_tasks.frame().fillLists(list(texts::FirstCycleKind, TaskFrame::kCycles), list(texts::FirstFormat, 4), list(texts::FirstWeekday, 7),
                              list(texts::FirstMonth, 12), m_tasks.current() >= 0);
}

QString Fehlhist::KopfTitel() const
{
    // The task mode is asked first because mode 8 counts as a mask mode too and would otherwise
    // get the events title.
    if (m_modes.isTaskMode())
        return ResText(texts::TaskViewTitle);
    return ResText(m_modes.isMaskMode() ? texts::TitleEvents : texts::TitleInspections);
}

void Fehlhist::AddText(const QString& sStr)
{
    // An empty text clears the header block; other texts are added to what it already holds.
    if (sStr.isEmpty())
        m_kopf->Clear();
    else
        m_kopf->AddSpec(sStr, 0, 0);
}

void Fehlhist::AddKopfDaten(const QString& sKopf, const QString& sStr)
{
    // The first list names the key symbols by which spreadShared tells that records belong
    // together, the second the symbols whose values such records share. Each call replaces both
    // lists.
    m_kopfSchluessel.setQuellstring(sKopf);
    m_kopfFelder.setQuellstring(sStr);
}

void Fehlhist::setPpMode(int16_t value)
{
    // The values 101 to 103 come back as Nothing: a changed permission is picked up by the next
    // layout or the next click on a tree node, where the switches are read.
    switch (m_modes.setPpMode(value)) {
    case DisplayModes::PpOutcome::LayOut:
        MakeGeometrie();
        break;
    case DisplayModes::PpOutcome::GridNavigation:
        m_mask.setnav(2);
        break;
    case DisplayModes::PpOutcome::Nothing:
        break;
    }
}

SurfaceLayout::Texts Fehlhist::layoutTexts() const
{
    SurfaceLayout::Texts t;
    // The texts are read for every layout and not kept, so after a language change the tips follow
    // with the next MakeGeometrie.
    step([&t] {
        t.tipBack = ResText(texts::TipBack);
        t.tipForward = ResText(texts::TipForward);
        t.tipNew = ResText(texts::TipNew);
        t.tipDelete = ResText(texts::TipDelete);
        t.tipApply = ResText(texts::TipApply);
        t.serialNo = ResText(texts::SerialNo);
        t.recordListLabel = ResText(texts::RecordListLabel);
    });
    return t;
}

void Fehlhist::MakeGeometrie()
{
    step([this] { m_layout.makeGeometrie(m_modes.mode(), m_modes.eraAllowed(), layoutTexts()); });
    surfaceChanged();
}

void Fehlhist::resized(int32_t width, int32_t height, int32_t toolbarHeight)
{
    // The first layout yields the header's new width. Drawing at that width can change the
    // header's height, which is why the layout then runs a second time. A header without height is
    // not redrawn here.
    m_layout.setSize(width, height, toolbarHeight);
    MakeGeometrie();
    // The drawing is as wide as the header: a new width draws it again.
    if (m_layout[SurfaceLayout::picKopf].width != m_kopf->width() && m_kopf->height() > 0) {
        drawKopf();
        MakeGeometrie();
    }
}

void Fehlhist::drawKopf()
{
    // The width has to be set before Display and the height read after it. Both header boxes get
    // that height; callers run MakeGeometrie afterwards so that the rest of the surface moves
    // along.
    m_kopf->setWidth(m_layout[SurfaceLayout::picKopf].width);
    m_kopf->Display();
    m_layout[SurfaceLayout::picKopf].height = m_kopf->height();
    m_layout[SurfaceLayout::frmKopf].height = m_kopf->height();
}

void Fehlhist::LoadBereichMaske(int16_t area)
{
    // doSave and doDelete send this area with the mask's data, so it has to change together with
    // the mask. An area without stored definitions gets an empty page string and no field lines.
    m_iAktBereich = area;
    step([this] { m_mask.ClearMask(); });
    step([this, area] { m_mask.setSetPages(m_modes.pages(area)); });
    for (const QString& line : m_modes.fieldLines(area))
        step([this, &line] { m_mask.AddMaskPos(line); });
    step([this] {
        // The fields are created from the pages and lines sent above and can be arranged only once
        // they exist.
        m_mask.CreateFields();
        m_mask.ArrangeFields();
    });
}

void Fehlhist::setSetPages(const QString& pages)
{
    // Stored pages go to the area last set as MenIndex and reach the mask only when
    // LoadBereichMaske shows that area.
    if (m_modes.storesPages())
        m_modes.storePages(pages);
    else
        m_mask.setSetPages(pages);
}

void Fehlhist::AddMaskPos(const QString& sStr)
{
    // The answer differs from that for pages in the modes 5 and 6: there the page string is stored
    // while the field lines go straight to the mask.
    if (m_modes.storesFieldLines())
        m_modes.storeFieldLine(sStr);
    else
        m_mask.AddMaskPos(sStr);
}

void Fehlhist::AddScrollData(int16_t nIndex, const QString& sStr, bool bLast)
{
    m_mask.AddScrollData(nIndex, sStr, bLast);
    // The fields are arranged once, after the last line of a batch, and not again for every row.
    if (bLast)
        m_mask.ArrangeFields();
}

void Fehlhist::SetFeld(const QString& sSym, const QString& sInhalt)
{
    // The field's focus move waits until the value is in place.
    m_mask.setDoNotFeldFocus(true);
    m_mask.SetFeld(sSym, sInhalt);
    m_mask.setDoNotFeldFocus(false);
}

void Fehlhist::AddData(const QString& sStr)
{
    // The mode at the time of the call decides. Records sent before the mode becomes 8 land in the
    // history and are not moved later.
    if (m_modes.isTaskMode()) {
        m_tasks.add(sStr);
        return;
    }
    m_records.add(sStr);
}

void Fehlhist::setSetKopf(const QString& sStr)
{
    common::csvSep items;
    items.setQuellstring(sStr);
    // The items 0 to 5 are defaults, 6 is the inspection number, 7 the limit checked in
    // storeMassnahme and 8 the last default. "A^B^C^D^E^F^12^3^G" gives the defaults A to G, the
    // number 12 and the limit 3.
    for (size_t i = 0; i < 6; ++i)
        m_defaults[i] = items.varis(int16_t(i));
    m_defaults[6] = items.varis(8);
    // A number beyond 16 bits leaves the previous value.
    step([&] { m_iPrfLfdNr = vb::CInt(vb::Val(items.varis(6))); });
    // A missing or empty item gives 0, and 0 switches the limit check off.
    step([&] { m_iMaxNutzen = vb::CInt(vb::Val(items.varis(7))); });
    step([this] { m_serie.expandLinks(ResText(texts::LinksNotShown)); });
    step([this] { m_kopf->Display(); });
    surfaceChanged();
}

// --- series tree ------------------------------------------------------------------

void Fehlhist::AddTreeData(const QString& sStr, const QString& sKopf, int16_t nBereich)
{
    // The article view reaches its records through the article tree and the
    // task view shows tasks: neither gets record nodes here.
    const bool makeNode = m_modes.mode() != 7 && !m_modes.isTaskMode();
    // The count before the call is also the index of the record about to be added. If the count
    // does not grow, no record came in and no task node may be made for it.
    const int before = m_records.count();
    m_serie.addRecord(sStr, sKopf, nBereich, makeNode, [](int area) { return ResText(texts::AreaHeaderBase + area); });
    // In the task view the area is the kind of node and the header its picture.
    if (m_modes.isTaskMode() && m_records.count() > before)
        m_tasks.addTaskNode(sStr, sKopf, nBereich, before);
}

void Fehlhist::serieNodeClick(const QString& tag)
{
    if (m_modes.isTaskMode()) {
        m_tasks.select();
        surfaceChanged();
        return;
    }
    // No area is loaded until the click has been worked out. After a click on a header or an empty
    // tag, doSave and doDelete therefore find -1 and send nothing.
    m_iAktBereich = -1;
    if (tag.isEmpty())
        return;
    step([&] {
        // A tag is one letter and a number. "Y3" asks for the list of area 3; with other letters
        // the number is the record's index and areaOfTag tells the area.
        const int n = vb::CInt(vb::Val(tag.mid(1)));
        if (tag.front() == u'Y') {
            // The list shows many records and no single one to edit, so there is nothing to save.
            m_buttons.saveEnabled = false;
            showRecordList(n);
        } else {
            const int16_t area = SeriesTree::areaOfTag(tag);
            m_buttons.eraEnabled = m_modes.eraAllowed();
            m_buttons.saveEnabled = m_modes.saveAllowed();
            m_layout[SurfaceLayout::lstView].visible = false;
            // The area's mask comes first: showTreeRecord places the values by the symbols of the
            // fields now in the mask.
            LoadBereichMaske(area);
            showTreeRecord(n, area);
        }
    });
    surfaceChanged();
}

void Fehlhist::serieDblClick(const foundation::TreeNode* node)
{
    if (m_modes.isTaskMode() || !node || !node->Bold())
        return;
    // The text is copied because clear removes the nodes, and the tree is emptied before the event
    // because the host may send new nodes while handling it.
    const QString text = node->Text();
    m_serie.clear();
    raise(mev::CommClick, {Variant(QStringLiteral("$refresh")), Variant(text), Variant(int16_t(0)), Variant(QString())});
}

void Fehlhist::showRecordList(int area)
{
    RecordList list;
    // The number grows with every list, so that a view holding a copy can tell that it is out of
    // date.
    list.revision = m_recordList.revision + 1;
    const QFontMetricsF metrics{QFont()};
    // Widths are in twips, 15 per pixel: a text of 40 pixels measures 600.
    auto width = [&metrics](const QString& t) { return metrics.horizontalAdvance(t) * 15.0; };
    const int n = m_serie.symbolCount(area);
    std::vector<double> w;
    for (int j = 0; j < n; ++j) {
        list.columns << m_serie.symbol(area, j);
        w.push_back(2 * width(list.columns.back()));
    }
    for (int i = 0; i < m_records.count(); ++i) {
        if (m_serie.area(i) != area)
            continue;
        common::csvSep items;
        items.setQuellstring(m_records.record(i));
        QStringList row;
        // The empty item after the last "^" is no value.
        for (int16_t k = 0; k < items.Count(); ++k) {
            row << items.varis(k);
            // A record can hold more items than the area has symbols, so the widths grow as
            // needed. With 3 symbols and 5 items the row keeps 5 values, but only the first 3
            // widths reach the list.
            if (k >= int16_t(w.size()))
                w.resize(size_t(k) + 1, 0);
            // The first column gets a fixed margin and the others double width: a text of 600
            // twips asks for 800 in column 0 and 1200 elsewhere. The caption's own width from
            // above stays the minimum.
            w[size_t(k)] = std::max(w[size_t(k)], k == 0 ? width(row.back()) + 200 : 2 * width(row.back()));
        }
        list.rows.push_back(row);
    }
    // value(0) reads a row without items as empty instead of failing. The stable sort keeps rows
    // with the same first value in the order of the records.
    std::stable_sort(list.rows.begin(), list.rows.end(), [](const QStringList& a, const QStringList& b) { return a.value(0).localeAwareCompare(b.value(0)) < 0; });
    for (int j = 0; j < n; ++j)
        list.widths.push_back(int32_t(std::nearbyint(w[size_t(j)])));
    m_recordList = std::move(list);
    m_layout[SurfaceLayout::lstView].visible = true;
    // The list stands for no single record, so there are no documents to offer.
    m_layout.setButtonVisible(QStringLiteral("Doku"), false);
}

void Fehlhist::showTreeRecord(int record, int area)
{
    // A record lists its values in the order of the area's symbols, the mask expects them in its
    // own. With the area's symbols a, b and the mask's b, a, the values 1 and 2 are handed over as
    // 2 and 1. A value whose symbol the mask lacks is left out.
    common::csvSep items, syms, mapped;
    items.setQuellstring(m_records.record(record));
    syms.setQuellstring(m_mask.SymString());
    for (int16_t j = 0; j < items.Count(); ++j) {
        const QString sym = m_serie.symbol(area, j);
        for (int16_t r = 0; r < syms.Count(); ++r) {
            if (syms.varis(r) == sym) {
                mapped.setVaris(r, items.varis(j));
                break;
            }
        }
    }
    // The data has to be in the mask before the loop below, which reads the document fields from
    // there.
    m_mask.AddData(mapped.quellstring());
    // The documents key shows when one of the record's document fields holds a value.
    bool documents = false;
    for (int d = 0; d < DocumentList::kFields && !documents; ++d)
        step([&] { documents = !m_mask.GetFeld(DocumentList::fieldSymbol(d)).isEmpty(); });
    m_layout.setButtonVisible(QStringLiteral("Doku"), documents);
}

// --- Work -----------------------------------------------------------------------

void Fehlhist::Work()
{
    // Title and company are set before the drawing because the header's height, on which the
    // layout rests, is known only after it.
    m_kopf->setCaption(KopfTitel());
    m_kopf->setFirma(m_sFirma);
    drawKopf();
    MakeGeometrie();
    // Outside the mask modes the definitions went straight to the mask, so its fields are built
    // now. The modes 3, 4, 7 and 8 build none here, since their definitions are stored per area.
    if (!m_modes.isMaskMode()) {
        m_mask.CreateFields();
        m_mask.ArrangeFields();
        m_mask.Work();
    }
    if (m_modes.isGridDataMode())
        m_mask.Work();
    // Records are split by the mask's symbols, so these are read only after the fields above have
    // been created.
    m_records.setLayout(m_mask.SymString());
    // The labels show the task view's captions only while it is shown.
    m_taskLabels = false;
    if (m_modes.isTaskMode())
        setupTaskView();
    if (m_modes.isMaskMode()) {
        // The record navigation belongs to the history grid.
        m_layout.setButtonVisible(QStringLiteral("Back"), false);
        m_layout.setButtonVisible(QStringLiteral("Forward"), false);
        m_kopf->Display();
        m_layout[SurfaceLayout::vmsDialog].visible = true;
        surfaceChanged();
        return;
    }
    m_mask.Clear_ev(false);
    // Row 0 gets no height and so does not show; the captions measured below start in row 1.
    m_grid.setRowHeight(0, 0);
    // Column 0 is as wide as the widest caption and a fifth.
    QFont font;
    const QFontMetricsF metrics(font);
    // In twips: a widest caption of 100 pixels gives 1500, and the fifth added below makes the
    // column 1800 wide.
    double widest = 0;
    for (int i = 0; i < m_records.gridRowCount(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_grid.textMatrix(i + 1, 0)) * 15.0);
    m_records.resolveGridRows();
    m_records.fillGrid();
    // Mode 0 opens with a preset new action and no marked column. The other modes reaching this
    // point open with the first record in column 1.
    if (m_modes.mode() == 0) {
        m_iAktDatensatz = -1;
        m_iAktSpalte = -1;
        presetMassnahme();
        m_records.fillGrid();
        markHistCol(-1);
    } else {
        m_iAktSpalte = 1;
        m_iAktDatensatz = 0;
        showRecord();
        m_records.fillGrid();
        markHistCol(1);
    }
    // The widest caption is kept as a 16-bit whole number of twips.
    step([&] { m_grid.setColWidth(0, vb::CLng(vb::CInt(widest) * 1.2)); });
    for (int c = 0; c < m_grid.cols(); ++c)
        m_grid.setColAlignment(c, platform::CellAlignment::LeftBottom);
    m_layout[SurfaceLayout::vmsDialog].visible = true;
    surfaceChanged();
}

// --- records in the mask and the grid -------------------------------------------

void Fehlhist::showRecord()
{
    // With records present, -1 means that the mask holds a new action, which must not be
    // overwritten.
    if (m_iAktDatensatz >= 0 || m_records.count() == 0)
        m_mask.AddData(m_records.record(m_iAktDatensatz));
}

void Fehlhist::markHistCol(int col)
{
    // Deleting is off until a real column has been marked; -1 marks none. Column 0 holds the
    // captions, so a grid with fewer than two columns has nothing to mark.
    m_buttons.eraEnabled = false;
    if (m_grid.cols() >= 2) {
        step([&] { m_records.markCol(col); });
        if (col != -1)
            m_buttons.eraEnabled = true;
    }
    surfaceChanged();
}

void Fehlhist::showHistCol(bool load)
{
    if (m_iAktSpalte == -1)
        return;
    const int last = m_records.lastCol();
    // With the last column 4, column 1 allows only forward, column 4 only back and column 2 both.
    m_buttons.leftEnabled = m_iAktSpalte != 1;
    m_buttons.rightEnabled = m_iAktSpalte < last;
    const int record = m_records.recordOfCol(m_iAktSpalte);
    // A column without a record changes only the arrow keys; record and mask stay as they are.
    if (record < 0) {
        surfaceChanged();
        return;
    }
    m_iAktDatensatz = record;
    if (load)
        step([this] { showRecord(); });
    markHistCol(m_iAktSpalte);
}

void Fehlhist::gridMouseDown(int col)
{
    // Edits are stored before the column is looked up, because storing fills the grid again. If
    // the store is refused, the click ends here.
    if (!keepMaskEdits())
        return;
    const int record = m_records.recordOfCol(col);
    if (record < 0)
        return;
    m_iAktSpalte = col;
    m_iAktDatensatz = record;
    markHistCol(col);
    step([this] { showRecord(); });
}

void Fehlhist::stepColumn(int delta)
{
    if (!keepMaskEdits())
        return;
    // The column stays between 1 and the last one: Next in the last column shows it again, and
    // Previous from -1, a new action, goes to column 1.
    if (delta < 0)
        m_iAktSpalte = std::max(m_iAktSpalte - 1, 1);
    else
        m_iAktSpalte = std::min(m_iAktSpalte + 1, m_records.lastCol());
    showHistCol(true);
}

// A new action counts as started only after New was used and the mask differs from the snapshot
// taken by presetMassnahme. An untouched one is left without being stored.
bool Fehlhist::newActionStarted() { return m_iAktDatensatz == -1 && m_bNeueMassnahme && m_mask.DataString() != m_presetData; }

bool Fehlhist::keepMaskEdits()
{
    // A record replacing the mask's content would lose what the user typed:
    // an applied action and an edited record are stored first.
    if (m_modes.isMaskMode())
        return true;
    // A new action passes its shared values on to the records with the same keys, whereas a
    // changed record is stored alone. A refused store returns false, and the caller must then not
    // replace the mask's content.
    if (newActionStarted()) {
        if (!storeMassnahme())
            return false;
        spreadShared();
    } else if (m_iAktDatensatz != -1 && m_mask.DataString() != m_records.record(m_iAktDatensatz)) {
        if (!storeMassnahme())
            return false;
    } else {
        return true;
    }
    m_records.fillGrid();
    // Filling the grid can move a record to another column, so its place is looked up again.
    m_iAktSpalte = m_records.findCol(m_iAktDatensatz);
    return true;
}

bool Fehlhist::storeMassnahme()
{
    try {
        // Both checks come before the append below, so a refused new action leaves no empty record
        // behind.
        if (!m_mask.CheckPflicht()) {
            m_prompter.inform(m_texts.mandatory, QString());
            return false;
        }
        if (m_iMaxNutzen > 0) {
            const QString v = m_mask.GetFeld(QStringLiteral("erguser2"));
            // An empty field passes. With the limit 3 the value "3" passes, while "4", "0" and
            // text that Val reads as 0 are refused.
            if (!v.isEmpty() && (vb::Val(v) > m_iMaxNutzen || vb::Val(v) <= 0)) {
                m_prompter.inform(ResText(texts::WrongUse), QString());
                return false;
            }
        }
        // The new record is added empty and becomes the current one, so that storing the same
        // action once more overwrites it instead of adding a second.
        if (m_iAktDatensatz == -1) {
            m_records.add(QString());
            m_iAktDatensatz = m_records.count() - 1;
        }
        // Dates in records travel between machines: one form whatever the regional settings.
        m_mask.SetFeldNoFocus(QStringLiteral("prf_fehl_ts"), common::SystemClock::dataDate(common::SystemClock::now().date()));
        // The data is read after the date was set, so the record contains it. Record and mask now
        // agree, and keepMaskEdits finds no edit until the user types again.
        m_records.setRecord(m_iAktDatensatz, m_mask.DataString());
        m_bGeaendert = true;
        return true;
    } catch (const vb::VbError& e) {
        showError(e.description());
    } catch (const com::ComError& e) {
        showError(e.description());
    }
    return false;
}

void Fehlhist::showError(const QString& description) { m_prompter.message(description, QString(), Prompter::Buttons::OkOnly); }

// run wraps each assignment separately, so the caller decides what a failure does to the others.
// The action number is one above the highest stored, 8 after 7. The sum is made as a double, so
// 32767 gives 32768, which CInt then rejects.
void Fehlhist::numberAndDefaults(const std::function<void(const std::function<void()>&)>& run)
{
    run([this] { m_mask.SetFeld(QStringLiteral("prf_lfdnr"), QString::number(m_iPrfLfdNr)); });
    // Action numbers are 16-bit: past the largest the action stays unnumbered.
    run([this] { m_mask.SetFeld(QStringLiteral("prf_fehl_lfdnr"), QString::number(vb::CInt(double(m_records.maxFehlLfdNr()) + 1))); });
    // m_defaults and kDefaultSymbols run in parallel, so an entry added to one needs its partner
    // in the other.
    for (size_t i = 0; i < m_defaults.size(); ++i)
        run([&] { m_mask.SetFeld(QString::fromLatin1(kDefaultSymbols[i]), m_defaults[i]); });
}

void Fehlhist::presetMassnahme()
{
    numberAndDefaults([](const std::function<void()>& f) { step(f); });
    // The shared values come after the defaults and win where both set the same field.
    step([this] { takeShared(m_iPrfLfdNr); });
    step([this] { m_records.fillGrid(); });
    // The snapshot has to come last: a preset made after it would look like something the user
    // typed.
    m_presetData = m_mask.DataString();
}

void Fehlhist::takeShared(int16_t prfLfdNr)
{
    m_records.cutGrid();
    const int prfPos = m_records.symPos(QStringLiteral("prf_lfdnr"));
    for (int i = 0; i < m_records.count(); ++i) {
        const QString rec = m_records.record(i);
        // Only records of the given inspection count. Where several match, each overwrites the
        // fields set by the one before, so the last record's values stay.
        if (vb::Val(HistoryRecords::valueAt(rec, prfPos)) != prfLfdNr)
            continue;
        for (int k = 0; k < m_kopfFelder.Count(); ++k) {
            // A shared symbol that the record layout does not know is skipped.
            const int pos = m_records.symPos(m_kopfFelder.varis(int16_t(k)));
            if (pos >= 0)
                m_mask.SetFeld(m_kopfFelder.varis(int16_t(k)), HistoryRecords::valueAt(rec, pos));
        }
    }
}

void Fehlhist::spreadShared()
{
    m_records.cutGrid();
    // The mask's values of the key and shared symbols, read once.
    std::vector<std::pair<int, QString>> keys, shared;
    for (int k = 0; k < m_kopfSchluessel.Count(); ++k)
        if (const int pos = m_records.symPos(m_kopfSchluessel.varis(int16_t(k))); pos >= 0)
            keys.emplace_back(pos, m_mask.GetFeld(m_kopfSchluessel.varis(int16_t(k))));
    for (int k = 0; k < m_kopfFelder.Count(); ++k)
        if (const int pos = m_records.symPos(m_kopfFelder.varis(int16_t(k))); pos >= 0)
            shared.emplace_back(pos, m_mask.GetFeld(m_kopfFelder.varis(int16_t(k))));
    for (int i = 0; i < m_records.count(); ++i) {
        QString rec = m_records.record(i);
        // All keys have to agree. Without any usable key the test holds for each record, and the
        // shared values then go to all of them.
        const bool match = std::all_of(keys.begin(), keys.end(), [&rec](const auto& k) { return HistoryRecords::valueAt(rec, k.first) == k.second; });
        if (!match)
            continue;
        // The changes are gathered in the copy and written back once, after the last shared value.
        for (const auto& [pos, value] : shared)
            rec = HistoryRecords::withValue(rec, pos, value);
        m_records.setRecord(i, rec);
    }
}

void Fehlhist::sendAll()
{
    // One event per record, in index order. Callers raise the end event afterwards, so the host
    // has all records by then.
    for (int i = 0; i < m_records.count(); ++i)
        raise(mev::SendData, {Variant(m_records.record(i))});
}

// --- commands -------------------------------------------------------------------

void Fehlhist::toolbarClick(const QString& key)
{
    // Two keys may lead to one command, as both delete keys do, and a key that is not in the table
    // does nothing.
    static const std::pair<const char*, Command> keys[] = {
        {"NEWMASS", Command::New},     {"Insert", Command::Apply}, {"ERAMASS", Command::Delete},   {"Delete", Command::Delete},
        {"_MSKOK", Command::Save},     {"_MSKNIO", Command::Cancel}, {"Open", Command::Refresh},   {"Back", Command::Previous},
        {"Forward", Command::Next},    {"Doku", Command::Documents},
    };
    for (const auto& [name, command] : keys)
        if (key == QLatin1String(name))
            return run(command);
}

void Fehlhist::run(Command c)
{
    // There is no default case, so a compiler that checks enumerations can report a command added
    // without a branch.
    switch (c) {
    case Command::New:
        doNew();
        break;
    case Command::Apply:
        doApply();
        break;
    case Command::Delete:
        doDelete();
        break;
    case Command::Save:
        doSave();
        break;
    case Command::Cancel:
        doCancel();
        break;
    case Command::Refresh:
        doRefresh();
        break;
    case Command::Previous:
        stepColumn(-1);
        break;
    case Command::Next:
        stepColumn(+1);
        break;
    case Command::Documents:
        showDocuments();
        break;
    }
}

void Fehlhist::doNew()
{
    // With both at -1 the next store adds a record instead of overwriting the one shown before.
    m_iAktDatensatz = -1;
    m_iAktSpalte = -1;
    step([this] { m_mask.Clear_ev(false); });
    presetMassnahme();
    markHistCol(m_records.findCol(-1));
    // Without this flag newActionStarted stays false and doApply returns at once while no record
    // is current.
    m_bNeueMassnahme = true;
}

void Fehlhist::doApply()
{
    if (m_iAktDatensatz == -1 && !m_bNeueMassnahme)
        return;
    // Remembers the step reached for the error message: 0 storing, 1 spreading the shared values,
    // 3 filling the grid, 4 finding the column, 5 marking it. A message ending in 3 thus means
    // that the record itself was stored.
    int at = 0;
    try {
        if (!storeMassnahme())
            return;
        at = 1;
        spreadShared();
        at = 3;
        m_records.fillGrid();
        at = 4;
        m_iAktSpalte = m_records.findCol(m_iAktDatensatz);
        at = 5;
        markHistCol(m_iAktSpalte);
    } catch (const vb::VbError& e) {
        showError(e.description() + u' ' + ResText(texts::At) + u' ' + QString::number(at));
    } catch (const com::ComError& e) {
        showError(e.description() + u' ' + ResText(texts::At) + u' ' + QString::number(at));
    }
}

void Fehlhist::doDelete()
{
    if (m_modes.isMaskMode()) {
        // Below 0 no area's record is loaded, so there is nothing to name to the host.
        if (m_iAktBereich < 0)
            return;
        // A record of the top area is the inspection itself: the host can
        // tell a deletion from a save only by the sign of the area.
        if (m_iAktBereich == 0) {
            m_prompter.inform(ResText(texts::TopAreaNotDeletable), KopfTitel());
            return;
        }
        // Deleting in area 3 sends -3, where doSave sends 3 with the same data and symbols. The
        // record stays here; only the host is told.
        raise(hostevents::SendChangeMask, {Variant(int16_t(-m_iAktBereich)), Variant(m_mask.DataString()), Variant(m_mask.SymString())});
        return;
    }
    if (m_iAktDatensatz == -1)
        return;
    if (!m_prompter.question(m_texts.askDelete, m_texts.commentsTitle))
        return;
    // After the removal the old index would name another record or none, which is why it goes to
    // -1 before markHistCol runs.
    m_records.remove(m_iAktDatensatz);
    m_records.fillGrid();
    step([this] { m_mask.Clear_ev(false); });
    m_bNeueMassnahme = false;
    m_iAktDatensatz = -1;
    m_iAktSpalte = -1;
    // The host learns of the deletion with the next sending.
    m_bGeaendert = true;
    markHistCol(-1);
}

void Fehlhist::doSave()
{
    try {
        // The order of the tests matters: the modes 5, 6 and 8 are mask modes too and would
        // otherwise be sent as a single changed record.
        if (m_modes.isTaskMode()) {
            for (const QString& rec : m_tasks.recordsToSend())
                raise(mev::SendData, {Variant(rec)});
            return;
        }
        if (m_modes.isGridDataMode()) {
            // Rows count from 1. They go out one event each, and the command follows after the
            // last, when the host has them all.
            const int16_t rows = m_mask.AnzRows(1);
            for (int16_t r = 1; r <= rows; ++r)
                raise(mev::SendScrollData, {Variant(int16_t(1)), Variant(m_mask.GetGridData(1, r))});
            raise(mev::CommClick, {Variant(QStringLiteral("$buchkett")), Variant(QString()), Variant(int16_t(0)), Variant(QString())});
            return;
        }
        if (m_modes.isMaskMode()) {
            // Area 0 can be saved although doDelete refuses it; only -1, no record loaded, sends
            // nothing.
            if (m_iAktBereich >= 0)
                raise(hostevents::SendChangeMask, {Variant(m_iAktBereich), Variant(m_mask.DataString()), Variant(m_mask.SymString())});
            return;
        }
        const QString& title = m_texts.commentsTitle;
        // Without records and without a started action there is no data to send, so a yes raises
        // only the command and the end event.
        if (m_records.count() == 0 && !newActionStarted()) {
            if (m_prompter.question(m_texts.askSave, title)) {
                raise(mev::VarCommand, {Variant(int16_t(46))});
                raise(mev::ende);
            }
            return;
        }
        // A started action is applied and an edited record stored, so that
        // Save sends what the user sees.
        if (newActionStarted()) {
            if (!storeMassnahme())
                return;
            spreadShared();
            m_iAktSpalte = -1;
        } else if (m_iAktDatensatz != -1 && m_mask.DataString() != m_records.record(m_iAktDatensatz)) {
            if (!storeMassnahme())
                return;
        } else if (m_iAktDatensatz == -1 && !m_bGeaendert) {
            return;
        }
        m_records.fillGrid();
        // The fresh grid may show the record in another column, so the mark is set again before
        // the user is asked.
        if (m_iAktDatensatz != -1) {
            m_iAktSpalte = m_records.findCol(m_iAktDatensatz);
            markHistCol(m_iAktSpalte);
        }
        // Waiting events, repaints among them, are handled before the question opens.
        QCoreApplication::processEvents();
        if (m_prompter.question(m_texts.askSave, title)) {
            sendAll();
            raise(mev::ende);
        }
        m_bGeaendert = false;
    } catch (const vb::VbError& e) {
        showError(e.description());
    } catch (const com::ComError& e) {
        showError(e.description());
    }
}

void Fehlhist::doCancel()
{
    // A no to saving leads on to the second question, so discarding stored changes takes two
    // answers. The mask modes keep no changes here and ask only the second.
    if (!m_modes.isMaskMode() && m_bGeaendert) {
        if (m_prompter.question(m_texts.askSave, QString())) {
            sendAll();
            raise(mev::ende);
            return;
        }
    }
    if (m_prompter.question(m_texts.askCancel, KopfTitel()))
        raise(mev::ende);
}

void Fehlhist::doRefresh()
{
    // The tree is emptied before the event: nodes that the host sends while handling it would be
    // lost if the clearing came later.
    m_serie.clear();
    raise(mev::VarCommand, {Variant(int16_t(500))});
}

}  // namespace zarp::mask::defects

namespace zarp::mask::defects {

// --- notification tasks -------------------------------------------------------

void Fehlhist::setupTaskView()
{
    // Work resets this flag before it calls here, so the next Work in another mode brings the
    // usual captions back.
    m_taskLabels = true;
    m_tasks.setup();
    // Tasks are deleted from the tree's menu: neither delete key has a task command.
    for (const char* key : {"ERAMASS", "Delete", "Open"})
        m_layout.setButtonVisible(QString::fromLatin1(key), false);
}

std::optional<NotificationTasks::MenuState> Fehlhist::taskMenu() const
{
    // No value means that there is no task menu at all, which differs from a menu whose commands
    // are disabled.
    if (!m_modes.isTaskMode())
        return std::nullopt;
    return m_tasks.menuState();
}

void Fehlhist::runTaskCommand(TaskCommand c)
{
    if (!m_modes.isTaskMode())
        return;
    switch (c) {
    case TaskCommand::New:
        m_tasks.newTask();
        break;
    case TaskCommand::Edit:
        m_tasks.edit();
        break;
    case TaskCommand::Delete:
        // The question is handed over as a callback, so the task part needs no prompter and
        // decides itself when to ask.
        m_tasks.deleteTask([this] { return m_prompter.question(m_texts.askDelete, QString()); });
        break;
    case TaskCommand::Copy:
        m_tasks.copyTask();
        break;
    }
    // The surface is told after every command, including a deletion the user declined.
    surfaceChanged();
}

void Fehlhist::taskTextLeft(int i)
{
    // Outside the task mode the task fields don't belong to the view, so leaving one changes
    // nothing.
    if (!m_modes.isTaskMode())
        return;
    m_tasks.textLeft(i);
}

}  // namespace zarp::mask::defects
