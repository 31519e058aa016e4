#pragma once

#include "platform/com/ComObject.h"
#include "platform/com/SurfaceSlot.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/TreeNodes.h"
#include "reportlib/settings/ExplorerLayout.h"
#include "reportlib/settings/ExplorerList.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace zarp::settings {

namespace ids {
inline const QUuid CLSID_ZarpWahl = QUuid::fromString(u"{3C7E1A52-9B04-4F6D-8E21-5A0C7D3B9F64}");
inline const QUuid IID__ZarpWahl = QUuid::fromString(u"{D5A8F213-6E7B-4C90-B1A4-2F9E0C6D8B37}");
inline const QUuid DIID___ZarpWahl = QUuid::fromString(u"{81B4C6E0-2D3F-4A5B-9C7E-E0F1A2B3C4D5}");
}  // namespace ids

namespace wahlEvents {
constexpr com::DispId ZarpWork = 1;
constexpr com::DispId ende = 2;
}  // namespace wahlEvents

/// What the search dialog takes and gives back: the labels it offers and
/// the search state with the field boxes as label texts.
struct SearchDialogCall {
    QStringList labels;
    std::array<QString, 3> felder;  ///< label shown in field box 1, 2 and the range box
    SearchState state;              ///< its field positions are not read by the dialog
    bool ok = false;
};

/// The report explorer control ZarpWahl ("HxZarp.ZarpWahl"): the host's
/// report records as a tree grouped by three key fields beside a sortable,
/// searchable list; the chosen row goes back to the host as ZarpWork and
/// ende. Headless: the tree is a TreeNodes collection, the list an
/// ExplorerList, the parts' places an ExplorerLayout; the widget shows them
/// and hands the user's clicks and keys back here.
class ZarpWahl : public com::ComObject {
    Q_OBJECT
public:
    ZarpWahl();
    ~ZarpWahl() override;

    static const com::ClassInfo& staticClassInfo();
    static void setModule(com::ComModule* module);
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // --- members in the order of the interface ---
    int32_t lngZarps() const { return m_lngZarps; }
    /// A host sets 0 before it passes a new record set.
    void setLngZarps(int32_t n);
    void ESC_event();
    void SetLanguage(int32_t nLangNr);
    void BizLayerModus(const QString& strMode);
    QString listview_tag;
    QString berichtstyp;
    void setSbstatusbarVisible(bool visible);
    QString Version() const;
    int16_t VersNr() const;
    void setVersNr(int16_t) {}
    void AddIdentSym(const QString& sStr);
    void setLineal(const QString& s);
    void AddZarp(const QString& sStr);
    void setZarpSym(const QString& s);
    void setZarpLbl(const QString& s);
    bool DoWork();
    void AddTreeReihe(int16_t nNr, const QString& sStr);
    void ButtonClick(const QString& button);
    void UserControl_Terminate();
    void SizeControls(float& x);

    // --- what the widget shows and hands back ---
    foundation::TreeNodes& tree() { return m_tree; }
    ExplorerList& list() { return m_list; }
    const ExplorerList& list() const { return m_list; }
    ExplorerLayout& layout() { return m_layout; }
    bool busy() const { return m_progressVisible; }
    int progressValue() const { return m_progressValue; }
    bool toolbarVisible() const { return m_toolbarVisible; }
    /// The pressed button of the group M1..M4 (1..4).
    int pressedButton() const { return m_pressed; }
    bool buttonEnabled(int n) const { return n != 3 || m_m3Enabled; }
    QString titleText(int i) const;
    QString toolTip(const QString& key) const;
    int storeCapacity() const { return m_lngZarpsMax; }

    void NodeClick(foundation::TreeNode* node);
    void TreeKeyDown(int16_t keyCode, int16_t shift);
    void TreeMouseDown(int16_t button);
    void UserControl_MouseDown(int16_t button);
    void ListKeyDown(int16_t keyCode, int16_t shift);
    void ListMouseDown(int16_t button);
    /// A header click on column col (1-based).
    void ColumnClick(int col);
    /// Choosing the selected row (double click, Enter, cmdEnter).
    void ChooseRow();
    void CtrlShortcut(int16_t keyCode);
    /// The control's size in twips as its window has it.
    void UserControl_Resize(int32_t width, int32_t height);
    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(float x);
    void imgSplitter_MouseUp();

    /// The records whose first key value is text (the "No entry" text: the
    /// empty ones), cached per text and toolbar key.
    int16_t CountFirstLevel(const QString& text);

    /// The search dialog; installed by the widget layer.
    using SearchDialog = std::function<void(SearchDialogCall&)>;
    static void setSearchDialog(SearchDialog dialog);
    /// The text width in twips in the control's font; installed by the widget layer.
    static void setTextWidth(std::function<int32_t(const QString&)> measure);

    /// The control's widget below parent, as the widget layer installed it.
    QWidget* surfaceWidget(QWidget* parent) override { return m_surfaceSlot.widget(*this, parent); }

signals:
    /// The list's rows, headers or count label changed.
    void listChanged();
    /// Tree busy state, toolbar, texts or the parts' places changed.
    void looksChanged();
    /// Space in the list gives the focus to the tree, and back.
    void focusTree();
    void focusList();

private:
    /// What the control asks the user through: the control, created by its
    /// ProgID, is where the prompter is chosen.
    platform::Prompter& m_prompter = platform::Prompter::installed();
    QString valueAt(int record, int field) const;
    int SymbolPosition(const QString& s) const;
    int LabelPosition(const QString& s) const;
    int SymbolImage(const QString& s) const;
    void SetTexts();
    void InsertRecord(int record);
    void BuildTree();
    void ApplyTreeOrder(int16_t n);
    void AddNodeCounts();
    void FillListForNode(const std::array<QString, 3>& texts, const std::array<int, 3>& levels);
    void FillRow(int record);
    void splitRowTags();
    void ShowSearch();
    bool RunSearch();
    void setCountLabel(int rows);
    void RightButtonEnde(int16_t button);
    void raiseEnde();
    void setBusy(bool on);
    void addRoot();
    void dropCounts() { m_countCache.clear(); }
    /// Writes the start-log lines of the records added since the last time.
    void flushLog();
    foundation::TreeNode* childNamed(foundation::TreeNode* parent, const QString& text) const;
    void renameNode(foundation::TreeNode* node, const QString& text);

    // Record store: the records and their values split once.
    int32_t m_lngZarps = 0;
    int32_t m_lngZarpsMax = 100;
    std::vector<QString> m_sZarps;
    std::vector<QStringList> m_fields;
    QStringList m_sym;  // symbol list, the part after the last "^" left out
    QStringList m_lbl;
    QStringList m_pendingLog;

    // Tree.
    foundation::TreeNodes m_tree;
    std::array<QString, 11> m_sTreeReihe;
    std::array<int16_t, 11> m_iTreeFeld{0, 1, 2};
    std::array<int16_t, 11> m_iTreeBild{};
    int16_t m_iTreeEbenen = 3;
    // The children of each node by their text, so that a record finds its
    // path without walking long child lists.
    QHash<const foundation::TreeNode*, QHash<QString, foundation::TreeNode*>> m_children;
    // First-level texts before their count suffix.
    QHash<const foundation::TreeNode*, QString> m_countedBase;
    QHash<QString, int16_t> m_countCache;  // "text^toolbar key" -> count
    QString m_sReiheKey;
    bool m_bAnzahl = true;
    QString m_sKeinEintrag;
    QString m_sAnzahlText;
    bool m_progressVisible = true;
    int m_progressValue = 0;

    // Identification, list and search.
    std::array<int16_t, 11> m_iIdentFeld{};
    int16_t m_iIdentAnz = -1;
    ExplorerList m_list;
    QStringList m_rowTags;  // listview_tag split for the fill under way
    SearchState m_search;

    ExplorerLayout m_layout;
    bool m_toolbarVisible = true;
    int m_pressed = 1;
    bool m_m3Enabled = true;
    bool m_bStrgAktiv = false;
    bool m_bTerminated = false;

    com::SurfaceSlot<ZarpWahl> m_surfaceSlot;
};

}  // namespace zarp::settings
