#pragma once

#include "platform/com/ComObject.h"
#include "reportlib/formats/cad/window/CadWindowHost.h"
#include "reportlib/foundation/TreeNodes.h"

#include <QHash>
#include <QMap>
#include <QRectF>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace zarp::platform {
class Prompter;
}

namespace zarp::cadimport {

/// The drawing window without its widgets: window state, the characteristic
/// tree, balloons and markers on the viewer's markup, OK and Save. It talks
/// to the viewer controls only by member name on the objects it creates by
/// ProgID, so any class registered under those ProgIDs can stand in.
///
/// Drawing coordinates are the drawing's own (reader coordinate + zero
/// point). On the markup, X = (x - m_dExtentX1) / 25.4 and
/// Y = (m_dExtentY2 - y) / 25.4 (page inches from the top left of the
/// extents), so balloons land on their texts whatever corner the extents
/// start at.
class frmCAD : public com::ComObject {
    Q_OBJECT
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }
    /// prompter: what the window and its options dialog ask the user through.
    explicit frmCAD(platform::Prompter& prompter);
    ~frmCAD() override;
    platform::Prompter& prompter() const { return m_prompter; }

    /// The host the window reads the control's values from (not owned; may be null).
    void setHost(CadWindowHost* host) { m_host = host; }
    /// The tree to fill: the widget's tree view hands its nodes; without one
    /// the window keeps its own.
    void setTreeNodes(foundation::TreeNodes* nodes) { m_tree = nodes ? nodes : &m_ownTree; }
    foundation::TreeNodes& tree() { return *m_tree; }

    // --- public variables (set by the callers before Work, read after) ---
    QString m_sFilePath;
    int16_t m_iResult = 0;
    bool bCADVollBild = false;
    vb::Variant::ObjectRef clsCAD;
    double m_dBotLeftXKoordinate = 0;
    double m_dBotLeftYKoordinate = 0;
    bool m_bStempelExtra = false;
    QString m_strCADDatei;
    bool m_bTIF_JPG = false;

    // --- public members ---
    void AddStempelExtern(const QString& strMerkmal, int16_t nMode);
    void EndWork();
    void LoadFile(const QString& strFilename);
    void Work();
    /// Writes the stamped drawing; returns the path written or "".
    QString Save(QString& m_sFileName, int16_t& m_iCount, const QString& m_sFileType);
    void SetStartTreeNode();

    // --- handlers ---
    /// Runs once, before the first public member does its work: the mode is
    /// fixed by bCADVollBild at that moment.
    void Form_Load();
    void Form_Unload();
    void btnOK_Click();
    void btnCancel_Click();
    void cmdZurueck_Click();
    void treeMerkmale_NodeClick(foundation::TreeNode* node);
    void mnu_delete_Click();
    void mnu_restore_Click();
    void mnu_edit_Click();
    void mnu_verschieben_Click();
    void mnu_drehen_mittext_Click();
    void mnu_drehen_ohnetext_Click();
    /// Tools menu: "New origin" arms the choice of a zero point; "Print"
    /// prints and leaves the drawing layer active.
    void mnu_nullpunkt_Click();
    void mnu_print_Click();
    // --- Tools menu: options ---
    /// Shows the CAD options dialog modally over the window.
    void mnu_scalefaktor_Click();
    /// The configuration control's event 1 (one 32-bit value): the value
    /// goes into the control's setting 3.
    void SpicerConfiguration1_Event(int dispId, const QString& name, com::Args& args);
    const std::shared_ptr<com::ComObject>& spicerConfiguration() const { return SpicerConfiguration1; }

    // --- window-internal routines, public for the widget and tests ---
    void MerkmalStempeln(const QString& line, int16_t number);
    void ZeichneStempel(double x, double y, QString text);
    void ZeigeCADMarken(int16_t mode);
    bool MerkmalKnotenAnlegen(const QString& sDaten, int16_t nCADIndex, const QString& sKnotenText);
    void MarkiereStempelAuswahl(int32_t lObjekt, int16_t nArt);
    void MarkiereStempelGeloescht(int32_t lObjekt);
    void MarkiereStempelAktiv(int32_t lObjekt);
    void StempelVerschieben(int32_t lObjekt);
    void StempelDrehen(int32_t lObjekt, int16_t nArt);
    void ZoomAufPunkt(double x, double y);

    /// A characteristic node: below the root with a tag (root and value
    /// nodes have none), so one without value nodes still counts.
    static bool isCharacteristicNode(const foundation::TreeNode* node);
    int characteristicCount() const;

    // --- window state ---
    foundation::TreeNode* m_nodeWurzel = nullptr;
    foundation::TreeNode* m_nodeAktiv = nullptr;
    foundation::TreeNode* m_nodeVorher = nullptr;
    bool m_bNodeZoom = false;
    bool m_bAlleLesen = false;
    int32_t m_lObjektNr = 0;
    /// 32-bit: the markers go on counting at every new zero point.
    int32_t m_iMarkerNr = 0;
    double m_dExtentX1 = 0, m_dExtentX2 = 0, m_dExtentY1 = 0, m_dExtentY2 = 0;
    bool m_bVerschieben = false, m_bDrehen = false;
    bool m_bSpicer73 = false;
    double m_dSpicerVersion = 0;
    bool loaded() const { return m_loaded; }
    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    QString caption() const { return m_caption; }
    int32_t lblAnzahl = 0;
    /// The zero point shown under "Zero Coordinates:" (drawing coordinates
    /// while a new origin is being chosen).
    QString lblX = QStringLiteral("0");
    QString lblY = QStringLiteral("0");

    // --- mouse, zero point and area pick ---
    /// Pixel points of the last left press and release in the view; -1, -1
    /// after another button.
    int32_t m_lStartX = 0, m_lStartY = 0, m_lMausX = 0, m_lMausY = 0;
    /// "New origin" is armed: the next click chooses the zero point.
    bool m_bNullpunktWahl = false;
    /// "read_select" is pressed: the next zoom rectangle becomes a pick area.
    bool m_bBereichLesen = false;
    /// The view has reported a zoom rectangle.
    bool m_bBereichGezogen = false;

    /// Prints the view with the highlighted balloon's pointer black; every
    /// step goes on after a failure. Leaves the balloon layer active.
    void printWithBalloons();

    /// Visible, enabled and value (pressed 1) of a toolbar button or menu
    /// entry by key, for the widget to show.
    struct Command {
        bool visible = true;
        bool enabled = true;
        int16_t value = 0;  ///< toolbar check buttons: 1 pressed; menu entries: 1 checked
    };
    Command& command(const QString& key) { return m_commands[key]; }
    const QMap<QString, Command>& commands() const { return m_commands; }

    /// The viewer controls (null before Work).
    const std::shared_ptr<com::ComObject>& spicerView() const { return SpicerView; }
    const std::shared_ptr<com::ComObject>& spicerDoc() const { return SpicerDoc; }
    const std::shared_ptr<com::ComObject>& spicerMarkup() const { return SpicerMarkup; }

    // --- picking characteristics ---
    /// Every event of the view, by its name and its parameter values by
    /// position (MouseDown, MouseUp, MouseMove, Click, UserZoom); nothing in
    /// view-only mode.
    void SpicerView_ObjectEvent(const QString& name, const com::Args& values);
    /// Takes over the reader characteristics at a point (x2 and y2 not above
    /// 0: a box of 1.2 drawing units around it) or in the area x1 .. x2,
    /// y2 .. y1, in reader coordinates; offers a free balloon at (x1, y1)
    /// when none was new.
    void LeseCADBereich(double x1, double y1, double x2, double y2);
    /// Whether the text of reader record `index` at (x, y) counts as picked:
    /// in the area while an area pick runs, else near the point (x1, y1).
    bool LiegtImBereich(double x, double y, double x1, double y1, double yb, double xr, int16_t index);
    /// The next balloon number: above every numeric node text (`maximum`
    /// keeps the largest seen during one reading) and above the count of
    /// characteristics.
    int16_t naechsteStempelNr(int16_t& maximum) const;
    /// The view's mouse pointer: index of its picture in the toolbar's
    /// image list, 0 the default pointer.
    int16_t m_iMausZeiger = 0;

private:
    vb::Variant readerValue(const char16_t* name);
    /// A pixel of the view in drawing coordinates on the given extents.
    QPointF toDrawing(int32_t px, int32_t py, double x1, double y1, double x2, double y2);
    void areaPick();
    /// False when the focus stays where it is (a drag, a cancelled zero point).
    bool clickRead();
    bool chooseZeroPoint();
    void freeBalloon(double x1, double y1, int16_t& maximum);

public:
    // --- toolbar, zoom keys and reading all characteristics ---
    /// A toolbar button by key; value is 1 for a pressed check button, else 0.
    void Toolbar1_ButtonClick(const QString& key, int16_t value);
    /// An entry of the "layer" drop-down: the chosen entry stays disabled
    /// until another one is chosen.
    void Toolbar1_ButtonMenuClick(const QString& key);

signals:
    /// "read_all" runs: the widget shows the hourglass until busy is false
    /// again, also after a failure.
    void busyChanged(bool busy);

private:
    void BefehlAusfuehren(const QString& sKey, int16_t iState);
    void deleteAllBalloons();
    void removeDeletedBalloons();
    void readAllCharacteristics();
    /// The records made into characteristics; the count of data lines made.
    int16_t readAllRecords();
    /// Where the balloon of reader record `index` goes: 5 drawing units left
    /// of its text (10 for an upright text) and 10 up, plus the zero point.
    QPointF balloonPoint(int16_t index);
    void reportFailure(const std::exception& e);
    /// The reader-index lookup follows the tree: rebuilt by one walk when
    /// the tree is another one or its node count is not what the window
    /// left, kept up to date by the window's own adds and removals.
    void syncNodeIndex() const;
    void removeCharacteristicNode(foundation::TreeNode* node);
    /// Selects a node just made and gives the tree the focus.
    void selectNewNode(foundation::TreeNode* node);
    /// The node "read_all" made last, while it runs.
    foundation::TreeNode* m_newestReadNode = nullptr;
    mutable QHash<QString, foundation::TreeNode*> m_nodeByReaderIndex;
    mutable const foundation::TreeNodes* m_indexedTree = nullptr;
    mutable int m_indexedCount = -1;
    mutable int m_characteristicNodes = 0;

public:
signals:
    /// The window hides (OK, Cancel, Back, EndWork).
    void hideRequested();
    /// Commands, counter or caption changed: the widget shows them anew.
    void stateChanged();
    /// Edit: the tree starts editing the selected node's label.
    void labelEditRequested();
    /// A characteristic was selected in the tree: the tree takes the focus.
    void treeFocusRequested();

private:
    vb::Variant call(const std::shared_ptr<com::ComObject>& o, const char16_t* name, com::MemberKind kind, com::Args args = {});
    vb::Variant method(const std::shared_ptr<com::ComObject>& o, const char16_t* name, com::Args args = {})
    {
        return call(o, name, com::MemberKind::Method, std::move(args));
    }
    void let(const std::shared_ptr<com::ComObject>& o, const char16_t* name, com::Args args) { call(o, name, com::MemberKind::PropertyLet, std::move(args)); }
    vb::Variant reader(const char16_t* name, int16_t index);
    /// Runs f and ignores a failure of the viewer (steps that go on after an error).
    static void tolerant(const std::function<void()>& f);
    vb::Variant pageOne();
    /// Page 1's object extents (x1, y1) to (x2, y2) in drawing units, y upward.
    QRectF pageExtents();
    vb::Variant layer(int n);
    void activate(int n);
    void setStyle(const char16_t* member, int32_t object, int32_t value);
    void hide();
    void message(const QString& text, int icon);
    QString saveThroughViewer(const vb::Variant& type, const QString& target);
    void ensureLoaded();
    QStringList tagFields(const foundation::TreeNode* node) const;
    void setTagObject(foundation::TreeNode* node, int32_t object);

    platform::Prompter& m_prompter;
    CadWindowHost* m_host = nullptr;
    foundation::TreeNodes m_ownTree;
    foundation::TreeNodes* m_tree = &m_ownTree;
    std::shared_ptr<com::ComObject> SpicerDoc, SpicerView, SpicerMarkup, SpicerEdit, SpicerConfiguration1;
    QMap<QString, Command> m_commands;
    QString m_caption;
    bool m_loaded = false;
    bool m_visible = false;
};

}  // namespace zarp::cadimport
