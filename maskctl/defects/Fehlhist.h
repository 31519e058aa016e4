#pragma once

#include "common/csvSep.h"
#include "maskctl/defects/ArticleTree.h"
#include "maskctl/defects/CharacteristicTree.h"
#include "maskctl/defects/DisplayModes.h"
#include "maskctl/defects/DocumentList.h"
#include "maskctl/defects/HistoryRecords.h"
#include "maskctl/defects/KopfBlock.h"
#include "maskctl/defects/NotificationTasks.h"
#include "maskctl/defects/SeriesTree.h"
#include "maskctl/defects/SurfaceLayout.h"
#include "maskctl/mask/EmbeddedMask.h"
#include "platform/com/ComObject.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompter.h"

#include <QPointer>
#include <QString>

#include <array>
#include <map>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zarp::mask::defects {

/// The defect history control (ProgID "HxMenue.Fehlhist"): a host feeds it
/// the inspection and defect history of a part as "^" lines, calls Work,
/// and learns of the user's corrective actions through its events. It
/// carries one mask control `vmsDialog`, called by dispatch identifier, in
/// which one record at a time is edited, and shows the records side by side
/// in the history grid. Headless: the widget surface shows the layout, the
/// grid and the buttons this object holds and hands the user's clicks back.
class Fehlhist : public com::ComObject {
    Q_OBJECT
public:
    Fehlhist();
    ~Fehlhist() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // --- members of the control, in interface order ---
    void SetLanguage(int32_t nLangNr);
    void setMenIndex(int16_t n) { m_modes.setMenIndex(n); }
    void setFirmenName(const QString& firma) { m_sFirma = firma; }
    void AddKopfDaten(const QString& sKopf, const QString& sStr);
    void setPpMode(int16_t value);
    void AddGrid(const QString& sStr, const QString& sSym) { m_records.addGridRow(sStr, sSym); }
    void SetScrollCell(int16_t nnr, int16_t nRow, int16_t nCol, const QString& sStr) { m_mask.SetScrollCell(nnr, nRow, nCol, sStr); }
    void SetScrollCellFocus(int16_t nnr, int16_t nRow, int16_t nCol) { m_mask.SetScrollCellFocus(nnr, nRow, nCol); }
    void ClearGrid(int16_t nnr) { m_mask.ClearGrid(nnr); }
    void CreateFields() { m_mask.CreateFields(); }
    void AddScrollData(int16_t nIndex, const QString& sStr, bool bLast);
    void AddScroll(int16_t nIndex, const QString& sStr, std::optional<QString> sSym) { m_mask.AddScroll(nIndex, sStr, sSym.value_or(QString())); }
    void AddDisplayData(const QString& sStr) { m_mask.AddData(sStr); }
    void AddData(const QString& sStr);
    void Work();
    void SetFeld(const QString& sSym, const QString& sInhalt);
    void SetFeldFocus(const QString& sSym) { m_mask.SetFeldFocus(sSym); }
    void AddMaskPos(const QString& sStr);
    void setSetPages(const QString& pages);
    void setMaskenName(const QString& name) { m_mask.setMaskenName(name); }
    void setFontName(const QString& name) { m_mask.setFontName(name); }
    void AddText(const QString& sStr);
    void UserControl_Terminate();
    void setSetKopf(const QString& sStr);
    void MakeGeometrie();
    void AddTreeSym(const QString& sStr, int16_t nBereich) { m_serie.setSymbols(nBereich, sStr); }
    void AddKett(int16_t nVon, int16_t nBis, const QString& sKett) { m_serie.addLink(nVon, nBis, sKett); }
    void AddTreeData(const QString& sStr, const QString& sKopf, int16_t nBereich);
    /// Adds an article line "number^name^parent"; a line without a parent starts a new tree.
    void AddBuildList(const QString& sStr);
    /// Adds a characteristic "operation^number^text^test plan" to the characteristic tree.
    void AddMerkmal(const QString& sStr);
    /// Board name, picture folder and file-name ending of the board pictures.
    void SetCadGrafik(const QString& sStr, const QString& sPfad, const QString& sKenn);
    /// One line of the board protocol: "<KAL>", "<KALDATA>" and a
    /// calibration string, a component line, or "" to run the defect entry.
    void AddCadData(const QString& sStr);

    // --- what the surface shows and the user does ---
    /// The commands of the buttons and toolbar keys.
    enum class Command { New, Apply, Delete, Save, Cancel, Refresh, Previous, Next, Documents };
    void run(Command c);
    /// A toolbar key; keys without a command do nothing.
    void toolbarClick(const QString& key);
    /// A mouse button went down over a grid column.
    void gridMouseDown(int col);
    /// The control's inner size and the toolbar's height, in twips.
    void resized(int32_t width, int32_t height, int32_t toolbarHeight);

    const SurfaceLayout& layout() const { return m_layout; }
    platform::FlexGrid& grid() { return m_grid; }
    const BoxedKopfBlock& kopf() const { return *m_kopf; }
    /// A button or label caption (by text number) in the control's language.
    QString caption(int32_t nr) const;
    com::ComObject& maskObject() { return m_mask.object(); }
    struct ButtonStates {
        bool eraEnabled = false;  ///< btnEra starts disabled
        bool leftEnabled = true, rightEnabled = true;
        bool saveEnabled = true;
    };
    const ButtonStates& buttons() const { return m_buttons; }
    const foundation::TreeNodes& serieNodes() const { return m_serie.nodes(); }
    foundation::TreeNodes& serieNodes() { return m_serie.nodes(); }
    /// A click on a node of the series tree, by the node's tag.
    void serieNodeClick(const QString& tag);
    /// A double click on a node of the series tree.
    void serieDblClick(const foundation::TreeNode* node);
    const foundation::TreeNodes& articleNodes() const { return m_articles.nodes(); }
    foundation::TreeNodes& articleNodes() { return m_articles.nodes(); }
    /// A click on an article (none: no node selected).
    void articleNodeClick(const foundation::TreeNode* node);
    void articleDblClick(const foundation::TreeNode* node);
    const foundation::TreeNodes& merkNodes() const { return m_merk.nodes(); }
    foundation::TreeNodes& merkNodes() { return m_merk.nodes(); }
    /// A click in the characteristic tree filters the history grid by the node.
    void merkNodeClick(const foundation::TreeNode* node);
    /// The label naming the grid's characteristic filter; empty before the first click.
    const QString& filterLabel() const { return m_filterLabel; }
    const DocumentList& documents() const { return m_docs; }
    /// A click on an entry of the document list.
    void openDocument(const QString& path);
    /// The records of one area as the list view shows them: one column per
    /// symbol, one row per record, sorted by the first column.
    struct RecordList {
        QStringList columns;
        std::vector<int32_t> widths;  ///< twips
        std::vector<QStringList> rows;
        int revision = 0;
    };
    const RecordList& recordList() const { return m_recordList; }
    /// The caption of a label of the surface (lblDetail, lblDetailAuf, lblEreig).
    QString labelCaption(SurfaceLayout::Part label) const;

    // --- notification tasks (task mode) ---
    NotificationTasks& tasks() { return m_tasks; }
    /// The entries of the tree's menu that a right click offers; none when
    /// no menu opens (outside task mode, or for the selected node).
    std::optional<NotificationTasks::MenuState> taskMenu() const;
    enum class TaskCommand { New, Edit, Delete, Copy };
    void runTaskCommand(TaskCommand c);
    /// Text box i of the task editor lost the focus.
    void taskTextLeft(int i);

    /// The title of the header and of the control's questions.
    QString KopfTitel() const;
    /// Builds the stored mask of an area in the embedded mask and makes it
    /// the area shown (for the trees that select a record of that area).
    void LoadBereichMaske(int16_t area);
    /// Called after every change the surface shows (layout, buttons, header, language).
    void setSurfaceChanged(std::function<void()> f) { m_surfaceChanged = std::move(f); }

    QWidget* surfaceWidget(QWidget* parent) override;
    using WidgetFactory = QWidget* (*)(Fehlhist& control, QWidget* parent);
    static void setWidgetFactory(WidgetFactory factory);

private:
    void onMaskEvent(int dispId, com::Args& args);
    void surfaceChanged();
    SurfaceLayout::Texts layoutTexts() const;
    void raise(com::DispId id, com::Args&& args = {});

    // records and actions
    void showRecord();
    void markHistCol(int col);
    void showHistCol(bool load);
    bool storeMassnahme();
    void presetMassnahme();
    /// Writes the action numbers and the host's defaults into the mask,
    /// each write through run (which decides whether a failure ends it).
    void numberAndDefaults(const std::function<void(const std::function<void()>&)>& run);
    void takeShared(int16_t prfLfdNr);
    void spreadShared();
    void sendAll();
    /// A new action was started in the mask but not applied yet.
    bool newActionStarted();
    /// Keeps the mask's edits before another record replaces them: a
    /// started new action is applied, an edited record stored. False when
    /// storing was refused.
    bool keepMaskEdits();
    void doNew();
    void doApply();
    void doDelete();
    void doSave();
    void doCancel();
    void doRefresh();
    void stepColumn(int delta);
    void showError(const QString& description);
    void showRecordList(int area);
    /// The board defect entry: opens the board form and turns the chosen
    /// defects into corrective actions.
    void TransferCadFehler();
    /// One corrective action from one board defect.
    void AddCadMassnahme(const QString& d0, const QString& d1, const QString& d2, const QString& d3, const QString& d4);
    void showTreeRecord(int record, int area);
    /// Shows an article's record in area 0's mask, or on a single click on the root the list of area 0.
    void articleClick(const QString& tag, bool dblClick);
    void showDocuments();

    /// What the control asks the user through: the control, created by its
    /// ProgID, is where the prompter is chosen.
    platform::Prompter& m_prompter = platform::Prompter::installed();
    DisplayModes m_modes;
    SurfaceLayout m_layout;
    platform::FlexGrid m_grid{1, 1};
    HistoryRecords m_records{m_grid};
    SeriesTree m_serie{m_records};
    ArticleTree m_articles;
    CharacteristicTree m_merk;
    QString m_filterLabel;
    DocumentList m_docs;
    NotificationTasks m_tasks{m_serie};
    /// The labels of the tree and the editor show the task view's captions.
    bool m_taskLabels = false;
    void fillTaskLists();
    void setupTaskView();
    RecordList m_recordList;
    EmbeddedMask m_mask;
    std::unique_ptr<BoxedKopfBlock> m_kopf;
    /// Draws the header at the layout's width and gives it the height it needs.
    void drawKopf();
    QString m_sFirma;
    common::csvSep m_kopfSchluessel, m_kopfFelder;

    int m_iAktDatensatz = -1;
    int m_iAktSpalte = -1;
    bool m_bGeaendert = false;
    bool m_bNeueMassnahme = true;
    int16_t m_iPrfLfdNr = 1;
    int16_t m_iMaxNutzen = 0;
    /// Defaults of anr, snr, merknummer, fehl_ts, fehl_pers, artnummer, artindex.
    std::array<QString, 7> m_defaults;
    /// Area of the record shown in the mask in the mask modes; none before
    /// the series tree showed one, so Save and Delete do nothing until then.
    int16_t m_iAktBereich = -1;
    /// The mask's data as a new action was prepared, to tell a started one.
    QString m_presetData;
    ButtonStates m_buttons;
    bool m_terminated = false;
    /// The questions and the mandatory-field message in the language this
    /// control was given: another control's creation resets the library's
    /// language, and these must not change under the user.
    struct KeptTexts {
        QString askDelete, commentsTitle, askSave, askCancel, mandatory;
    };
    KeptTexts m_texts;
    /// Captions of the buttons and labels, kept the same way.
    std::map<int32_t, QString> m_captions;
    void fetchKeptTexts();

    /// What the host gave for the board defect entry; the component lines
    /// serve one run only.
    struct Board {
        QString cadStr, cadPfad, cadKenn;
        QStringList zeilen;
        bool kalMenue = false;
        QString kalDaten;
        bool aktiv = false;
    };
    Board m_board;

    std::function<void()> m_surfaceChanged;
    QPointer<QWidget> m_widget;
};

}  // namespace zarp::mask::defects
