/*
 * Turns the host's report records, texts split at "^", into a tree of up to three grouping levels
 * and answers the buttons, keys and clicks made on it. The host passes the symbol and label lists
 * first, because columns, identification fields and tree orders are looked up in them by position;
 * then come the records and at last DoWork, which builds the tree in order 1. A change of order
 * throws the whole tree away and builds it again from the stored records. Counts are written into
 * the node texts afterwards, and a click takes them off again before the list is filled.
 */
#include "reportlib/settings/ZarpWahl.h"

#include "common/CommonState.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/MessModuleProtokoll.h"
#include "reportlib/settings/ControlStart.h"

#include <cmath>

namespace zarp::settings {

using foundation::lib;
using foundation::TreeNode;
using foundation::TreeRelationship;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextKeinEintrag = 1608;  // "No entry"
constexpr int kTextAnzahl = 2476;       // "%s initial sample reports selected"
constexpr int kTextBerichte = 2255;     // "Reports"
constexpr int kTextTitel = 1001;        // "Initial Sample Report"
constexpr int kRootImage = 6;
constexpr int kStoreStep = 100;
constexpr int kMaxColumns = 100;
constexpr int kProgressMax = 10;
constexpr int kLogBatch = 1000;  // start-log lines written together

// Shared by every control of the process. The constructor hands the pointer to its base class, so
// setModule has to run before the first control is created.
com::ComModule*& wahlModuleRef()
{
    static com::ComModule* module = nullptr;
    return module;
}
ZarpWahl::SearchDialog& searchDialog()
{
    static ZarpWahl::SearchDialog dialog;
    return dialog;
}
std::function<int32_t(const QString&)>& textWidth()
{
    static std::function<int32_t(const QString&)> measure;
    return measure;
}

/// The explorer's own keys lie under the library's application title of
/// the moment; the search keys and the count switch under "Zarp".
QString viewSetting(const QString& key)
{
    return platform::UserSettings().get(common::commonState().AppTitle, QStringLiteral("Settings"), key);
}
void saveViewSetting(const QString& key, const QString& value)
{
    platform::UserSettings().save(common::commonState().AppTitle, QStringLiteral("Settings"), key, value);
}

/// The items of a "^" list before its last "^" (the host ends its lists with one).
QStringList listItems(const QString& s)
{
    // split gives at least one item even for an empty text, so removeLast has something to remove.
    // "a^b^" gives a and b; "a^b" gives only a.
    QStringList items = s.split(u'^');
    items.removeLast();
    return items;
}

/// Texts compare for the tree's sorted children as the list shows them:
/// without regard to case first.
bool textBefore(const QString& a, const QString& b)
{
    // The second comparison breaks ties, so that only identical texts count as equal: "ABC" and
    // "abc" are the same at first, then "ABC" goes before "abc". The binary search in InsertRecord
    // relies on this fixed order.
    const int r = QString::compare(a, b, Qt::CaseInsensitive);
    return r != 0 ? r < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

}  // namespace

void ZarpWahl::setModule(com::ComModule* module) { wahlModuleRef() = module; }
void ZarpWahl::setSearchDialog(SearchDialog dialog) { searchDialog() = std::move(dialog); }
void ZarpWahl::setTextWidth(std::function<int32_t(const QString&)> measure) { textWidth() = std::move(measure); }

ZarpWahl::ZarpWahl() : ComObject(wahlModuleRef())
{
    startControl(m_prompter);
    SetTexts();
    // One slot more than the limit, because AddZarp accepts a count equal to it. Texts and split
    // values share one index and are resized together.
    m_sZarps.resize(size_t(m_lngZarpsMax) + 1);
    m_fields.resize(size_t(m_lngZarpsMax) + 1);
    vb::step([&] { m_layout.resize(m_layout.width(), m_layout.height()); });
    addRoot();
    vb::step([&] {
        // A missing or unreadable setting gives 0, and the splitter then stays where the layout
        // put it.
        const double viewCol = vb::Val(viewSetting(QStringLiteral("ViewCol")));
        if (viewCol > 0) {
            float x = float(viewCol);
            m_layout.sizeControls(x);
        }
    });
    m_bAnzahl = vb::Val(platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QStringLiteral("ExplorerAnzahl"),
                                                     QStringLiteral("1"))) == 1;
}

ZarpWahl::~ZarpWahl()
{
    // The observer goes first, so that clearing the tree in UserControl_Terminate no longer
    // reports to it. The flag keeps the clean-up from running twice when the host has already
    // called it.
    m_tree.setObserver(nullptr);
    m_surfaceSlot.destroy();
    if (!m_bTerminated)
        UserControl_Terminate();
}

void ZarpWahl::addRoot()
{
    TreeNode* root = m_tree.Add(QString(), ResText(kTextBerichte));
    root->setExpanded(true);
}

void ZarpWahl::SetTexts()
{
    m_sKeinEintrag = ResText(kTextKeinEintrag);
    m_sAnzahlText = ResText(kTextAnzahl);
}

QString ZarpWahl::titleText(int i) const { return ResText(i == 0 ? 1380 : 1381); }

QString ZarpWahl::toolTip(const QString& key) const
{
    static const QHash<QString, int> numbers{{QStringLiteral("M1"), 2192}, {QStringLiteral("M2"), 2193},   {QStringLiteral("M3"), 2194},
                                             {QStringLiteral("M4"), 2195}, {QStringLiteral("Find"), 2196}, {QStringLiteral("CANCEL"), 2197}};
    const int n = numbers.value(key);
    return n ? ResText(n) : QString();
}

// --- members ------------------------------------------------------------------------

void ZarpWahl::setLngZarps(int32_t n)
{
    // The count is also the next slot to write. After 0 the next record overwrites slot 0; older
    // texts beyond the count stay stored, but tree and counts stop at the count.
    m_lngZarps = n;
    // A new record set: counts shown for the old one no longer hold.
    dropCounts();
}

void ZarpWahl::ESC_event() { raiseEnde(); }

void ZarpWahl::SetLanguage(int32_t nLangNr)
{
    // The language is switched before the texts are loaded again, or SetTexts would fetch them in
    // the old one.
    platform::ownStringTable().LangNr = nLangNr;
    SetTexts();
    if (!m_tree.roots().empty())
        m_tree.roots().front()->setText(ResText(kTextBerichte));
    emit looksChanged();
}

void ZarpWahl::BizLayerModus(const QString& strMode)
{
    // The mode is kept in the library's shared state, where SymbolImage and ApplyTreeOrder read it
    // again. Any text other than "0" or "1" is still stored there but leaves the tree and search
    // fields as they were.
    auto& mm = lib<foundation::HostModes>();
    mm.BizLayerModus = true;
    mm.BizLayerArt = strMode;
    std::array<int16_t, 3> fields{};
    if (strMode == u"0")
        fields = {100, 53, 26};
    else if (strMode == u"1")
        fields = {39, 20, 22};
    else
        return;
    for (int l = 0; l < 3; ++l) {
        m_iTreeFeld[size_t(l)] = fields[size_t(l)];
        m_search.feld[size_t(l)] = fields[size_t(l)];
    }
    if (strMode == u"1")
        m_m3Enabled = false;
    emit looksChanged();
}

void ZarpWahl::setSbstatusbarVisible(bool visible)
{
    m_toolbarVisible = visible;
    emit looksChanged();
}

QString ZarpWahl::Version() const { return versionText(); }
int16_t ZarpWahl::VersNr() const { return versionNumber(); }

void ZarpWahl::AddIdentSym(const QString& sStr)
{
    // The added "^" always yields one more, empty item: "a^b" gives three items and m_iIdentAnz
    // becomes 2, the last index used. With 11 slots that leaves room for ten symbols; an eleventh
    // raises error 9 after the slots before it have been written.
    const QStringList items = (sStr + u'^').split(u'^');
    const int upper = int(items.size()) - 1;
    for (int k = 0; k <= upper; ++k) {
        if (k >= int(m_iIdentFeld.size()))
            throw vb::VbError(9, QStringLiteral("Subscript out of range"));
        m_iIdentFeld[size_t(k)] = int16_t(SymbolPosition(items[k]));
    }
    m_iIdentAnz = int16_t(upper);
}

void ZarpWahl::setLineal(const QString& s)
{
    std::vector<ExplorerList::Column> columns;
    const QStringList symbols = listItems(s);
    for (qsizetype c = 0; c < symbols.size() && c < kMaxColumns; ++c) {
        ExplorerList::Column col;
        // The position is fixed here, so the symbol and label lists must be set before the
        // columns. An unknown symbol gives -1 and a column with an empty heading.
        col.feld = int16_t(SymbolPosition(symbols[c]));
        col.caption = col.feld >= 0 ? m_lbl.value(col.feld) : QString();
        // Until a measuring function is installed the text counts as 0 wide, and each column gets
        // the bare margin of 300 twips.
        const int32_t text = textWidth() ? textWidth()(col.caption) : 0;
        col.width = text + 300;
        columns.push_back(std::move(col));
    }
    m_list.setColumns(std::move(columns));
    emit listChanged();
}

void ZarpWahl::AddZarp(const QString& sStr)
{
    m_pendingLog << QStringLiteral("addZarp=") + sStr;
    if (m_pendingLog.size() >= kLogBatch)
        flushLog();
    // The host can set the count itself, so it is checked before it serves as an index.
    if (m_lngZarps < 0 || m_lngZarps > m_lngZarpsMax)
        throw vb::VbError(9, QStringLiteral("Subscript out of range"));
    m_sZarps[size_t(m_lngZarps)] = sStr;
    m_fields[size_t(m_lngZarps)] = sStr.split(u'^');
    const int record = m_lngZarps++;
    // The store grows as soon as the limit is reached, so the next record finds a slot: the
    // hundredth record makes the count 100, the limit 200 and the store 201 slots.
    if (m_lngZarps >= m_lngZarpsMax) {
        m_lngZarpsMax += kStoreStep;
        m_sZarps.resize(size_t(m_lngZarpsMax) + 1);
        m_fields.resize(size_t(m_lngZarpsMax) + 1);
    }
    dropCounts();
    vb::step([&] { InsertRecord(record); });
}

void ZarpWahl::setZarpSym(const QString& s) { m_sym = listItems(s); }
void ZarpWahl::setZarpLbl(const QString& s) { m_lbl = listItems(s); }

void ZarpWahl::flushLog()
{
    if (m_pendingLog.isEmpty())
        return;
    // One append for many lines, each with the start log's prefix: opening
    // the log once per record would cost more than the explorer's own work.
    const QString text = m_pendingLog.join(QStringLiteral("\r\nHxZarp: "));
    // Emptied before the write, so a failing write does not log the same lines again.
    m_pendingLog.clear();
    foundation::MessModule::Protokoll(text, m_prompter);
}

bool ZarpWahl::DoWork()
{
    flushLog();
    vb::step([&] { ApplyTreeOrder(1); });
    // Set before the counting, because CountFirstLevel builds its cache key from it.
    m_sReiheKey = QStringLiteral("M1");
    vb::step([&] { AddNodeCounts(); });
    setBusy(false);
    // The root alone makes a count of 1, so this means that no record produced a node.
    if (m_tree.Count() <= 1)
        m_prompter.message(ResText(2207), ResText(kTextTitel), platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Information);
    return true;
}

void ZarpWahl::AddTreeReihe(int16_t nNr, const QString& sStr)
{
    if (nNr < 0 || nNr > 10)
        throw vb::VbError(9, QStringLiteral("Subscript out of range"));
    m_sTreeReihe[size_t(nNr)] = sStr;
}

void ZarpWahl::ButtonClick(const QString& button)
{
    // The same text can have different counts in different orders, so the button becomes part of
    // the cache key before anything is counted.
    m_sReiheKey = button;
    if (button.size() == 2 && button.at(0) == u'M' && button.at(1) >= u'1' && button.at(1) <= u'4') {
        const int n = button.at(1).digitValue();
        m_pressed = n;
        vb::step([&] { ApplyTreeOrder(int16_t(n)); });
        vb::step([&] { AddNodeCounts(); });
        emit looksChanged();
    } else if (button == u"Find") {
        ShowSearch();
    } else if (button == u"CANCEL") {
        raiseEnde();
    }
}

void ZarpWahl::UserControl_Terminate()
{
    flushLog();
    m_bTerminated = true;
    m_sym.clear();
    m_lbl.clear();
    // The slots are emptied but not removed, so valueAt still finds its index in range and returns
    // empty texts.
    std::fill(m_sZarps.begin(), m_sZarps.end(), QString());
    std::fill(m_fields.begin(), m_fields.end(), QStringList());
    m_children.clear();
    m_countedBase.clear();
    m_tree.Clear();
    // The list always shows the report view (3).
    vb::step([] { saveViewSetting(QStringLiteral("ViewMode"), QStringLiteral("3")); });
    dropCounts();
}

void ZarpWahl::SizeControls(float& x)
{
    m_layout.sizeControls(x);
    emit looksChanged();
}

// --- tree ---------------------------------------------------------------------------

QString ZarpWahl::valueAt(int record, int field) const
{
    if (record < 0 || record >= int(m_fields.size()) || field < 0)
        return {};
    // A record with fewer values than the field asks for gives an empty text, which the tree then
    // shows as "No entry".
    return m_fields[size_t(record)].value(field);
}

int ZarpWahl::SymbolPosition(const QString& s) const { return int(m_sym.indexOf(s)); }
int ZarpWahl::LabelPosition(const QString& s) const { return int(m_lbl.indexOf(s)); }

int ZarpWahl::SymbolImage(const QString& s) const
{
    const auto& mm = lib<foundation::HostModes>();
    static const QHash<QString, int> bl0{{QStringLiteral("FTYPE_NAME"), 3},
                                         {QStringLiteral("S_COMPANY_NAME"), 5},
                                         {QStringLiteral("C_COMPANY_NAME"), 4},
                                         {QStringLiteral("S_PART_DESIGNATION"), 2},
                                         {QStringLiteral("C_PART_DESIGNATION"), 3}};
    static const QHash<QString, int> bl1{{QStringLiteral("FTYPE_NAME"), 3}, {QStringLiteral("SOURCE_NAME"), 5}, {QStringLiteral("DESIGNATION"), 2}};
    static const QHash<QString, int> plain{{QStringLiteral("f_typ"), 3},
                                           {QStringLiteral("l_name1"), 5},
                                           {QStringLiteral("a_name1"), 4},
                                           {QStringLiteral("l_ben"), 2},
                                           {QStringLiteral("a_ben"), 3}};
    // The same picture number can serve two symbols of a table, such as 3 for f_typ and a_ben.
    // Symbols without an entry give -1, and InsertRecord then sets no picture.
    const QHash<QString, int>& table = mm.BizLayerModus && mm.BizLayerArt == u"0"   ? bl0
                                       : mm.BizLayerModus && mm.BizLayerArt == u"1" ? bl1
                                                                                    : plain;
    return table.value(s, -1);
}

TreeNode* ZarpWahl::childNamed(TreeNode* parent, const QString& text) const
{
    const auto it = m_children.constFind(parent);
    return it == m_children.cend() ? nullptr : it->value(text);
}

void ZarpWahl::renameNode(TreeNode* node, const QString& text)
{
    // The index must follow the text, or childNamed would look under the old one. The old entry is
    // removed only if it belongs to this node, as a sibling may hold the same text.
    auto& siblings = m_children[node->Parent()];
    if (siblings.value(node->Text()) == node)
        siblings.remove(node->Text());
    node->setText(text);
    siblings.insert(text, node);
}

void ZarpWahl::InsertRecord(int record)
{
    if (m_sZarps[size_t(record)].isEmpty() || m_tree.roots().empty())
        return;
    // Walks down from the root and creates only what is missing. With the fields 0, 1, 2, "A^B^C"
    // makes three nodes; "A^B^D" after it reuses A and B and adds D. Records with equal values
    // share one leaf.
    TreeNode* current = m_tree.roots().front();
    for (int l = 0; l < m_iTreeEbenen; ++l) {
        QString v = valueAt(record, m_iTreeFeld[size_t(l)]);
        if (v.isEmpty())
            v = m_sKeinEintrag;
        const int image = m_iTreeBild[size_t(l)];
        if (TreeNode* found = childNamed(current, v)) {
            current = found;
            continue;
        }
        // The children stay in text order.
        const auto& kids = current->childList();
        // Finds the first child that sorts after the new text: between "Alpha" and "gamma", "Beta"
        // goes in before "gamma". If there is none, the node is added at the end.
        const auto place = std::upper_bound(kids.begin(), kids.end(), v, [](const QString& t, const TreeNode* n) { return textBefore(t, n->Text()); });
        TreeNode* node = place == kids.end() ? m_tree.Add(current, TreeRelationship::Child, QString(), v)
                                             : m_tree.Add(*place, TreeRelationship::Previous, QString(), v);
        if (image > 0) {
            node->setImage(foundation::ImageRef::byIndex(image));
            node->setExpandedImage(foundation::ImageRef::byIndex(image));
            // Nodes of the levels that show the first level's picture carry their index.
            if (image == m_iTreeBild[0])
                node->setTag(QString::number(m_tree.Count()));
        }
        m_children[current].insert(v, node);
        current = node;
    }
    m_progressValue += 1;
    // The value runs in a circle from 1 to 8: the step from 8 gives 9, which is set back to 1.
    if (m_progressValue >= kProgressMax - 1)
        m_progressValue = 1;
}

void ZarpWahl::setBusy(bool on)
{
    if (m_progressVisible == on)
        return;
    m_progressVisible = on;
    emit looksChanged();
}

void ZarpWahl::BuildTree()
{
    setBusy(true);
    // Both maps are keyed by node pointers, which do not outlive the tree, so they are emptied
    // along with it. The count cache is keyed by text and may stay.
    m_children.clear();
    m_countedBase.clear();
    m_tree.Clear();
    addRoot();
    m_tree.roots().front()->setImage(foundation::ImageRef::byIndex(kRootImage));
    m_tree.roots().front()->setExpandedImage(foundation::ImageRef::byIndex(kRootImage));
    for (int i = 0; i < m_lngZarps; ++i)
        vb::step([&] { InsertRecord(i); });
    setBusy(false);
}

void ZarpWahl::ApplyTreeOrder(int16_t n)
{
    // In mode "1" button M3 is disabled, and the fourth button uses the third order instead.
    if (lib<foundation::HostModes>().BizLayerArt == u"1" && n == 4)
        n = 3;
    const QStringList items = (m_sTreeReihe.at(size_t(n)) + u'^').split(u'^');
    for (int l = 0; l < 3; ++l) {
        // Missing or unknown symbols fall back to field 0 without a picture. With the symbols x,
        // y, z the order "z^x" gives the fields 2, 0, 0.
        const QString s = items.value(l);
        const int pos = SymbolPosition(s);
        m_iTreeFeld[size_t(l)] = int16_t(pos < 0 ? 0 : pos);
        m_iTreeBild[size_t(l)] = int16_t(SymbolImage(s));
    }
    BuildTree();
}

void ZarpWahl::AddNodeCounts()
{
    if (!m_bAnzahl)
        return;
    // Expects a freshly built tree, because the present text is taken as the value to count:
    // "Acme" with 12 records becomes "Acme (12)". Only nodes that InsertRecord tagged and that
    // have children are renamed, so a first level without a picture shows no counts.
    for (int i = 1; i <= m_tree.Count(); ++i) {
        TreeNode* node = m_tree.Item(i);
        if (node->Tag().isEmpty() || node->Children() == 0)
            continue;
        const QString base = node->Text();
        renameNode(node, base + QStringLiteral(" (") + QString::number(CountFirstLevel(base)) + u')');
        m_countedBase.insert(node, base);
    }
}

int16_t ZarpWahl::CountFirstLevel(const QString& text)
{
    const QString key = text + u'^' + m_sReiheKey;
    const auto it = m_countCache.constFind(key);
    if (it != m_countCache.cend())
        return *it;
    int16_t n = 0;
    // InsertRecord puts empty values under the "No entry" text, so both empty values and records
    // holding that very text belong to this node.
    const bool empty = text == m_sKeinEintrag;
    for (int i = 0; i < m_lngZarps; ++i) {
        const QString v = valueAt(i, m_iTreeFeld[0]);
        if (v == text || (empty && v.isEmpty()))
            ++n;
    }
    m_countCache.insert(key, n);
    return n;
}

void ZarpWahl::NodeClick(TreeNode* node)
{
    if (m_progressVisible || !node)
        return;
    std::vector<TreeNode*> path;  // the node and its ancestors below the root
    // The path runs upwards, the clicked node first. A click on the third level gives depth 3 and
    // the levels 3, 2, 1; on the first level it gives 1, 0, -1 with two empty texts. The root
    // gives depth 0 and no texts at all.
    for (TreeNode* n = node; n && n->Parent(); n = n->Parent())
        path.push_back(n);
    const int depth = int(path.size());
    std::array<QString, 3> texts;
    const std::array<int, 3> levels{depth, depth - 1, depth - 2};
    for (int k = 0; k < depth && k < 3; ++k) {
        TreeNode* n = path[size_t(k)];
        texts[size_t(k)] = n->Text();
        // The first-level node's count suffix is no part of its value.
        if (m_bAnzahl && k == depth - 1 && m_countedBase.contains(n))
            texts[size_t(k)] = m_countedBase.value(n);
    }
    FillListForNode(texts, levels);
}

void ZarpWahl::TreeKeyDown(int16_t keyCode, int16_t shift)
{
    if (m_progressVisible)
        return;
    // 2 is the Ctrl key alone; together with Shift the value differs and no shortcut runs.
    if (shift == 2)
        CtrlShortcut(keyCode);
    else if (keyCode == 32)
        emit focusList();
}

void ZarpWahl::TreeMouseDown(int16_t button)
{
    if (!m_progressVisible)
        RightButtonEnde(button);
}

void ZarpWahl::UserControl_MouseDown(int16_t button) { RightButtonEnde(button); }

void ZarpWahl::RightButtonEnde(int16_t button)
{
    if (button == 2)
        raiseEnde();
}

void ZarpWahl::raiseEnde() { fireEvent(wahlEvents::ende); }

void ZarpWahl::CtrlShortcut(int16_t keyCode)
{
    if (m_bStrgAktiv)
        return;
    // Further shortcuts are ignored while one is at work, for instance while the search dialog is
    // open. The small guard object resets the flag on every way out, also when an exception leaves
    // the function.
    m_bStrgAktiv = true;
    struct Off {
        bool& flag;
        ~Off() { flag = false; }
    } off{m_bStrgAktiv};
    const auto order = [&](int n) {
        m_pressed = n;
        vb::step([&] { ApplyTreeOrder(int16_t(n)); });
        emit looksChanged();
    };
    // B, L, A and T choose the tree orders 1 to 4, F opens the search and Q raises ende.
    switch (keyCode) {
    case 66: order(1); break;
    case 76: order(2); break;
    case 65: order(3); break;
    case 84: order(4); break;
    case 70:
        ShowSearch();
        emit focusTree();
        break;
    case 81: raiseEnde(); break;
    default: break;
    }
}

// --- layout -------------------------------------------------------------------------

void ZarpWahl::UserControl_Resize(int32_t width, int32_t height)
{
    m_layout.resize(width, height);
    emit looksChanged();
}

void ZarpWahl::imgSplitter_MouseDown()
{
    m_layout.splitterDown();
    emit looksChanged();
}

void ZarpWahl::imgSplitter_MouseMove(float x)
{
    m_layout.splitterMove(x);
    emit looksChanged();
}

void ZarpWahl::imgSplitter_MouseUp()
{
    // A release without a drag before it must not overwrite the saved position. What is stored
    // here as ViewCol is what the constructor reads at the next start.
    if (!m_layout.moving())
        return;
    const int32_t left = m_layout.splitterUp();
    vb::step([&] { saveViewSetting(QStringLiteral("ViewCol"), QString::number(left)); });
    emit looksChanged();
}

}  // namespace zarp::settings
