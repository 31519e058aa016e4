// The surface of the report control: its layout pass, splitter and close
// button, its texts and look, and the form view picture around the form
// sheet (paint, scroll bars, graph tabs, position designer).

#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/MaskAdapter.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/model/ReportSession.h"

#include <QMetaObject>
#include <QWidget>

namespace zarp::control {

using foundation::callLog;
using foundation::lib;
using foundation::commonState;

namespace {

const QString kApp = QStringLiteral("ZARP");
const QString kSection = QStringLiteral("Settings");
const QString kFormClose = QStringLiteral("FormClose");
const QString kFormHeight = QStringLiteral("FormHeight");

ZarpMess::SurfaceFactory& surfaceFactory()
{
    // One factory serves all controls. The reference lets setSurfaceFactory replace it, and the
    // local static exists from the first use on, whatever the order of start-up.
    static ZarpMess::SurfaceFactory f = nullptr;
    return f;
}

QString layoutFlag(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

// Null stands for no report, no sheet, or a sheet that is not a PrintForm, so callers test the
// result before using it.
printform::PrintForm* shownSheet(model::Bericht* b) { return b ? dynamic_cast<printform::PrintForm*>(b->frdFormular().get()) : nullptr; }

// The message texts SetLanguage keeps ready for the questions and captions
// of the other handlers.
// text numbers: begin
constexpr int32_t kKeptTexts[] = {1609, 1611, 1612, 1613, 1614, 1615, 1616, 1623, 1624, 1630, 1631,
                                  1633, 1634, 2477, 1636, 1637, 1638, 2484};
// text numbers: end

}  // namespace

// --- the surface widget -----------------------------------------------------------

void ZarpMess::setSurfaceFactory(SurfaceFactory factory) { surfaceFactory() = factory; }

// The widget is made on the first call that finds a factory and kept from then on; later calls
// merely move it to another parent. A null parent leaves it where it is, and without a factory the
// result is null.
QWidget* ZarpMess::surfaceWidget(QWidget* parent)
{
    if (!m_surfaceWidget && surfaceFactory())
        m_surfaceWidget = surfaceFactory()(*this, parent);
    else if (m_surfaceWidget && parent && m_surfaceWidget->parentWidget() != parent)
        m_surfaceWidget->setParent(parent);
    return m_surfaceWidget;
}

QWidget* ZarpMess::maskWidget(QWidget* parent)
{
    if (!m_ownMask)
        return nullptr;
    return m_ownMask->object().surfaceWidget(parent);
}

// --- layout (UserControl_Resize, splitter, close button) ---------------------------

void ZarpMess::UserControl_Resize()
{
    callLog().Comment(QStringLiteral(".UserControl_Resize"));
    // The syntax files must be loaded before the first layout pass; m_bInit tells whether that has
    // happened.
    if (!m_bInit)
        LoadSyntaxFiles();
    LayoutPass();
}

void ZarpMess::resizeTwips(int32_t width, int32_t height)
{
    // The new size goes in first, because both the regrown form view and the layout pass work on
    // the size held by m_layout.
    m_layout.setControlSize(width, height);
    // A view squeezed for a low control grows back as the control grows.
    if (m_layout.squeezedFrom > 0 && !controlState().FormGeschlossen)
        m_layout.showFormKeepingMask(m_layout.squeezedFrom);
    UserControl_Resize();
}

// Returns whether a size changed, which lets the caller skip a needless layout. No pass is run
// here.
bool ZarpMess::setShownSizes(int32_t strip, int32_t bar, int32_t graphTabs)
{
    if (strip == m_layout.stripNeeds && bar == m_layout.barNeeds && graphTabs == m_layout.graphNeeds)
        return false;
    m_layout.stripNeeds = strip;
    m_layout.barNeeds = bar;
    m_layout.graphNeeds = graphTabs;
    return true;
}

void ZarpMess::LayoutPass()
{
    // m_layout keeps its own copies of these flags. They are refreshed just before pass(), so a
    // flag changed elsewhere takes effect on the surface with the next LayoutPass.
    ControlState& cs = controlState();
    m_layout.formClosed = cs.FormGeschlossen;
    m_layout.formControls = m_bFormControls;
    m_layout.grafikAn = m_bGrafikAn;
    m_layout.vorschau = m_bVorschau;
    m_layout.standAlone = model::session().StandAlone;
    m_layout.pass();
    // Read after the pass, since the pass may move the splitter.
    m_dblPicSplitterTop = m_layout.rect(QStringLiteral("picSplitter")).top;
    model::Bericht* b = bericht();
    // The form view changed its size: paginate again, draw, repaint.
    if (!cs.FormGeschlossen)
        vb::step([&] {
            if (b && b->frdFormular())
                b->frdFormular()->LocFormular(0);
        });
    // Display runs for a closed form view too, unlike the pagination above, which a closed view
    // skips.
    vb::step([&] {
        if (b && b->frdFormular())
            b->frdFormular()->Display();
    });
    emit formPictureChanged();
    emit surfaceChanged();
}

// A control inside a host that is not stand-alone raises no event here, so callers need no check
// of their own.
void ZarpMess::raiseFormularsicht(bool typ)
{
    if (!model::session().StandAlone)
        return;
    com::Args args{vb::Variant(typ)};
    raise(events::formularsicht, args);
}

// Turns a splitter position into the stored height and the open or closed state. A height of 0 or
// less closes the view and leaves the stored FormHeight alone, so the last usable height is still
// there for a later start.
void ZarpMess::SaveFormHeight(double t)
{
    platform::UserSettings settings;
    const int32_t h = m_layout.formHeightFor(t);
    if (h <= 0) {
        settings.save(kApp, kSection, kFormClose, QStringLiteral("1"));
        controlState().FormGeschlossen = true;
        return;
    }
    m_layout.setFormHeight(h);
    settings.save(kApp, kSection, kFormClose, QStringLiteral("0"));
    settings.save(kApp, kSection, kFormHeight, QString::number(h));
    controlState().FormGeschlossen = false;
}

void ZarpMess::imgSplitter_MouseDown() { m_layout.splitterDown(); }

void ZarpMess::imgSplitter_MouseMove(int32_t y) { m_layout.splitterMove(y); }

void ZarpMess::imgSplitter_MouseUp()
{
    // Must be cleared before the next resize: resizeTwips would otherwise let the view grow back
    // to the height it had before it was squeezed, over the one just dragged.
    m_layout.squeezedFrom = 0;  // the user's own height
    SaveFormHeight(m_layout.splitterUp());
    LayoutPass();
    raiseFormularsicht(true);
}

void ZarpMess::btnClose_Click()
{
    callLog().AddLog(QStringLiteral(".btnClose_Click"));
    // Set before the resize at the end, because LayoutPass takes the closed state from this flag.
    controlState().FormGeschlossen = true;
    // A rectangle read from the layout is a copy, so hiding the label means reading it, changing
    // it and setting it again.
    m_layout.setRect(QStringLiteral("lblCADZeichnung"), [&] {
        TwipsRect r = m_layout.rect(QStringLiteral("lblCADZeichnung"));
        r.visible = false;
        return r;
    }());
    raiseFormularsicht(false);
    platform::UserSettings().save(kApp, kSection, kFormClose, QStringLiteral("1"));
    UserControl_Resize();
}

bool ZarpMess::formClose() const { return controlState().FormGeschlossen; }

// Stores the state for now and for the next start but runs no layout pass; the surface follows
// with the next one.
void ZarpMess::setFormClose(bool value)
{
    callLog().AddLog(QStringLiteral(".m_bFormClose = ") + layoutFlag(value));
    controlState().FormGeschlossen = value;
    platform::UserSettings().save(kApp, kSection, kFormClose, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ZarpMess::setFormminhoehe(int16_t value)
{
    callLog().AddLog(QStringLiteral(".formminhoehe = ") + QString::number(value));
    // The height kept for the next start is the one this rule gives; the
    // view shown now may be lower still, so that a low host window shrinks
    // the form view and not the mask below it. Keeping the lower one would
    // leave a window enlarged later with a form view a few pixels high.
    m_layout.setSplitterTop(value);
    SaveFormHeight(m_layout.splitterUp());
    // Tested after SaveFormHeight, which may just have closed the view because the height came out
    // as 0 or less.
    if (!controlState().FormGeschlossen)
        m_layout.showFormKeepingMask(m_layout.formHeight());
    LayoutPass();
    raiseFormularsicht(true);
}

void ZarpMess::setFormhoehe(bool value)
{
    callLog().AddLog(QStringLiteral(".formhoehe = ") + layoutFlag(value));
    // The height comes from the stored setting, 2500 if none was saved. Val reads the leading
    // number of a text and gives 0 where there is none. The surface changes with the next layout
    // pass.
    const QString h = platform::UserSettings().get(kApp, kSection, kFormHeight, QStringLiteral("2500"));
    m_layout.setFormHeight(int32_t(vb::Val(h)));
}

// --- texts and look ------------------------------------------------------------------

void ZarpMess::SetLanguage(int32_t nLangNr)
{
    callLog().AddLog(QStringLiteral(".SetLanguage ") + QString::number(nLangNr));
    ControlState& cs = controlState();
    // The language is taken once. Later calls end here until vmsdialog_zarpwinappquit clears the
    // flag.
    if (cs.SpracheGesetzt)
        return;
    // The string table must know the language before the texts below are looked up, or they would
    // come in the previous one.
    platform::ownStringTable().LangNr = nLangNr;
    SetLanguageTexts();
    // Message texts kept ready, the origin names and the yes and no words.
    for (const int32_t n : kKeptTexts)
        vb::step([&] { m_keptTexts[n] = platform::ResourceModule::ResText(n); });
    vb::step([] { foundation::MessModule::FillHerkunftNamen(); });
    m_sJa = QStringLiteral("ja");
    if (m_menue)
        m_menue->SetLanguage(nLangNr);
    // Set near the end, so a call that throws earlier leaves the language open for another try.
    cs.SpracheGesetzt = true;
    emit surfaceChanged();
}

void ZarpMess::SetLanguageTexts()
{
    try {
        m_texts.translate();
        // The attachment button's tool tip, while it still holds its number.
        const QString tip = m_texts.toolTip(QStringLiteral("toolbarAnhang(1)"));
        // A tip made up of digits is taken as a text number and replaced by its text; a tip that
        // already holds words fails the conversion and stays. That makes a second call harmless to
        // it.
        bool numeric = false;
        const int n = tip.toInt(&numeric);
        if (numeric)
            m_texts.setToolTip(QStringLiteral("toolbarAnhang(1)"), platform::ResourceModule::ResText(n));
    } catch (const vb::VbError& e) {
        platform::Prompter::current().message(QStringLiteral("Error=") + e.description() + QStringLiteral("-NR=") + QString::number(e.number()),
                                              commonState().AppTitle, platform::Prompter::Buttons::OkOnly);
    }
}

// Gives an empty text for a number outside kKeptTexts, and for any number before SetLanguage has
// filled the table.
QString ZarpMess::keptText(int32_t number) const
{
    const auto it = m_keptTexts.find(number);
    return it == m_keptTexts.end() ? QString() : it->second;
}

void ZarpMess::setSetModernDesign(bool value)
{
    callLog().AddLog(QStringLiteral(".SetModernDesign = ") + layoutFlag(value));
    lib().g_bModernDesign = value;
    // Switching off clears the flag alone; a look already applied to the mask and the texts is not
    // taken back here.
    if (!value)
        return;
    if (m_menue)
        m_menue->setModernDesign(true);
    m_texts.applyModernLook();
    emit surfaceChanged();
}

void ZarpMess::comLanguage_Click(int index)
{
    if (auto* box = qobject_cast<printform::PictureBox*>(m_picBox))
        box->Cls();
    // The index is kept even when no report is open. With one open, the report takes the language
    // first, and the active page is then shown anew through onTabClick before the sheet is drawn.
    m_languages->index = int16_t(index);
    model::Bericht* b = bericht();
    if (!b)
        return;
    b->SetLanguage();
    onTabClick(b->ActivePage());
    vb::step([&] {
        if (b->frdFormular())
            b->frdFormular()->Display();
    });
    emit formPictureChanged();
}

// --- the form view picture ---------------------------------------------------------------

void ZarpMess::setFormView(const model::FormViewControls& controls)
{
    // The control keeps the picture and both scroll bars for its own handlers. m_typ holds the
    // whole set as well, and a report that is already open gets it at once.
    m_picBox = controls.m_picBox;
    m_scrFormScroll = controls.m_scrFormScroll;
    m_scrFormHor = controls.m_scrFormHor;
    m_typ->m_controls = controls;
    if (model::Bericht* b = bericht())
        b->setViewControls(controls);
}

void ZarpMess::picFormular_Paint()
{
    // While drawing is held back, the change signal is withheld too, so nothing repaints a
    // half-built sheet.
    if (m_bNichtZeichnen)
        return;
    try {
        if (model::Bericht* b = bericht(); b && b->frdFormular())
            b->frdFormular()->Display();
    } catch (...) {
        // A failing paint ends quietly.
    }
    emit formPictureChanged();
}

void ZarpMess::picFormular_DblClick()
{
    // No full view while a synchronous request runs.
    if (m_bSync)
        return;
    // The full view of all pages belongs to the form sheets' view.
    vb::step([this] { DisplayVollbild(); });
}

namespace {
/// A scroll bar whose Tag is -1 is being set by the form sheet itself.
bool sheetIsSetting(QObject* bar)
{
    // A bar without a Tag reads as an empty text, which Val turns into 0, so its change counts as
    // the user's. Without this test a value set by the sheet would come back to it as a scroll.
    return bar && vb::Val(bar->property("Tag").toString()) == -1;
}
}  // namespace

// With event 1 the sheet is scrolled first, then cleared and painted at the new place. With event
// 2 it is cleared and painted first and scrolled afterwards. Other events repaint without
// scrolling. The value is cut to 16 bits, so the bar's range has to fit.
void ZarpMess::scrFormHor_Change(int value, int event)
{
    if (sheetIsSetting(m_scrFormHor))
        return;
    auto* sheet = shownSheet(bericht());
    auto* box = qobject_cast<printform::PictureBox*>(m_picBox);
    if (event == 1)
        vb::step([&] {
            if (sheet)
                sheet->HorScroll(int16_t(value));
        });
    vb::step([&] {
        if (box)
            box->Cls();
    });
    vb::step([&] { picFormular_Paint(); });
    // While the thumb is dragged the view follows it.
    if (event == 2)
        vb::step([&] {
            if (sheet)
                sheet->HorScroll(int16_t(value));
        });
}

void ZarpMess::scrFormScroll_Change(int value, int event)
{
    if (sheetIsSetting(m_scrFormScroll))
        return;
    // Unlike the horizontal bar, this one scrolls the sheet for any event. While dragging it
    // paints at once; otherwise the change signal is enough.
    if (auto* sheet = shownSheet(bericht()))
        sheet->Scroll(int16_t(value));
    if (event == 2)
        picFormular_Paint();
    else
        emit formPictureChanged();
}

void ZarpMess::TabGraf_Click(int tab)
{
    m_nGrafTab = int16_t(tab);
    auto* sheet = shownSheet(bericht());
    TwipsRect graf = m_layout.rect(QStringLiteral("picGraf"));
    TwipsRect skizze = m_layout.rect(QStringLiteral("picSkizze"));
    // Tabs 1 and 2 share the graph picture, and their number is also the sheet's mode. Tab 3 swaps
    // in the sketch and leaves m_nGrafMode alone, so the sheet keeps its last graph. Another
    // number is stored without changing what is visible.
    if (tab == 1 || tab == 2) {
        graf.visible = true;
        skizze.visible = false;
        m_nGrafMode = int16_t(tab);
        if (sheet)
            sheet->setMode(m_nGrafMode);
    } else if (tab == 3) {
        graf.visible = false;
        skizze.visible = true;
    }
    m_layout.setRect(QStringLiteral("picGraf"), graf);
    m_layout.setRect(QStringLiteral("picSkizze"), skizze);
    vb::step([&] {
        if (sheet)
            sheet->Display();
    });
    emit formPictureChanged();
    emit surfaceChanged();
}

void ZarpMess::picFormular_MouseUp(int32_t x, int32_t y, bool leftButton, bool modifier, bool sizingPointer)
{
    // The position designer and the splitter bar's reaction to the pointer belong to a control
    // inside a host; stand-alone, the click ends here.
    if (model::session().StandAlone)
        return;
    try {
        TwipsRect bar = m_layout.rect(QStringLiteral("picSplitter"));
        bar.visible = sizingPointer;
        m_layout.setRect(QStringLiteral("picSplitter"), bar);
        auto* sheet = shownSheet(bericht());
        const int32_t scroll = sheet ? sheet->ScrollOffset() : 0;
        const int32_t xOffset = sheet ? sheet->XOffset() : 0;
        // A click with the modifier switches the designer on or off and records no position, even
        // with the left button.
        if (modifier) {
            m_bDesigner = !m_bDesigner;
            TwipsRect designer = m_layout.rect(QStringLiteral("frmDesigner"));
            designer.visible = m_bDesigner;
            m_layout.setRect(QStringLiteral("frmDesigner"), designer);
            if (m_bDesigner) {
                // Numbering and rows start over when the designer is switched on, not when it is
                // switched off, so the recorded rows remain until then.
                m_nDesignNr = 1;
                m_designRows.clear();
            } else {
                m_bTestText = false;
            }
        } else if (leftButton && m_bDesigner) {
            // The click becomes the origin for the distances in picFormular_MouseMove. With a
            // scroll of 200 and an offset of 100, a click at 500, 900 records the row 400, 700 and
            // keeps 500 and 700 as origin.
            m_nDesignX = x;
            m_nDesignY = y - scroll;
            m_designRows.append({QString::number(m_nDesignNr), QString::number(x - xOffset), QString::number(y - scroll), m_sAktFeldSym});
            ++m_nDesignNr;
        }
    } catch (...) {
        // The designer's mouse-up ends quietly.
    }
    emit surfaceChanged();
}

void ZarpMess::picFormular_MouseMove(int32_t x, int32_t y)
{
    if (!m_bDesigner)
        return;
    auto* sheet = shownSheet(bericht());
    const int32_t scroll = sheet ? sheet->ScrollOffset() : 0;
    const int32_t xOffset = sheet ? sheet->XOffset() : 0;
    // X counts from the sheet's offset, Xm from the last click. After a click at 500, 900 with
    // offset 100 and scroll 200, moving to 650, 1000 shows X=550 Xm=150 and Y=800 Ym=100. The
    // offset drops out of Xm because both x values are raw.
    m_sDesignXLabel = QStringLiteral("X=") + QString::number(x - xOffset) + QStringLiteral(" Xm=") + QString::number(x - m_nDesignX);
    m_sDesignYLabel = QStringLiteral("Y=") + QString::number(y - scroll) + QStringLiteral(" Ym=") + QString::number(y - scroll - m_nDesignY);
    if (m_bTestText && sheet)
        vb::step([&] { sheet->SetTestMode(QStringLiteral("X "), float(x), float(y)); });
    emit surfaceChanged();
}

void ZarpMess::frmDesigner_MouseDown()
{
    TwipsRect designer = m_layout.rect(QStringLiteral("frmDesigner"));
    // Each click throws the panel to the other side. In a control 9000 wide, a panel of 3000 at
    // the left edge goes to 6000, and the next click brings it back to 0.
    designer.left = designer.left != 0 ? 0 : m_layout.controlWidth() - designer.width;
    m_layout.setRect(QStringLiteral("frmDesigner"), designer);
    emit surfaceChanged();
}

void ZarpMess::txtNoDesigner_Click()
{
    // Test text ends with the designer, as it does when a modifier click switches it off. The
    // recorded rows are kept.
    m_bTestText = false;
    m_bDesigner = false;
    TwipsRect designer = m_layout.rect(QStringLiteral("frmDesigner"));
    designer.visible = false;
    m_layout.setRect(QStringLiteral("frmDesigner"), designer);
    emit surfaceChanged();
}

}  // namespace zarp::control
