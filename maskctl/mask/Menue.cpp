#include "maskctl/mask/Menue.h"

#include "maskctl/mask/MaskHook.h"
#include "maskctl/mask/MaskLibraryState.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/mask/MenueModule.h"
#include "maskctl/mask/Module1.h"
#include "maskctl/mask/Step.h"
#include "platform/com/MemberRows.h"
#include "common/UserLocale.h"

#include <QWidget>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zarp::mask {

using vb::Variant;

const com::ClassInfo& Menue::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        com::RowList all{rows.method<&Menue::UserControl_Terminate>("UserControl_Terminate", 0x6003032d)};
        for (com::RowList part : {MaskBuilder::memberRows(), GridEditor::memberRows(), FieldInput::memberRows()})
            all.insert(all.end(), part.begin(), part.end());
        return com::MemberTable::fromRows(all, MenueEvents::eventRows());
    }();
    static const com::ClassInfo info{QStringLiteral("Menue"),
                                     QStringLiteral("HxMenue.Menue.1"),
                                     QStringLiteral("HxMenue.Menue"),
                                     QStringLiteral("Menue Class"),
                                     ids::CLSID_Menue,
                                     ids::IID_Menue,
                                     ids::DIID_MenueEvents,
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<Menue>()); }};
    return info;
}

void Menue::failNotAvailable(const com::Member& member) const
{
    throw com::ComError(com::hr::E_NOTIMPL, QStringLiteral("Menue.%1 is not available in this version of the mask control.").arg(member.name),
                        staticClassInfo().progId, staticClassInfo().iid);
}

// --- start-up and shutdown ---------------------------------------------------

Menue::Menue() : ComObject(&module())
{
    // The gestures of the page and the grids end in the field input's save
    // and quit; a save gesture of the page passes the mask's gate first,
    // while the grid's Enter and double click save at once. Ctrl shortcuts
    // and PageUp/PageDown in a grid go where they go from a header field.
    m_mask.onSave = [this] { m_input.DoSave(); };
    m_mask.onQuit = [this] { m_input.DoQuit(); };
    GridEditorHooks& hooks = m_grid.hooks();
    hooks.save = [this] { m_input.DoSave(); };
    hooks.quit = [this] { m_mask.quitGesture(); };
    hooks.ctrlKeyCommand = [this](int16_t keyCode) { return m_input.CtrlKeyCommand(keyCode); };
    hooks.focusNextPosi = [this](int16_t grid, int16_t direction) { m_mask.FocusNextPosi(grid, direction); };
    // F8 in a grid opens the special-character dialog the header fields use.
    hooks.showSonderzeichen = [this] { m_grid.ShowSonderzeichen(); };
    UserControl_Initialize();
}

Menue::~Menue()
{
    // The widget lets go of the mask before the mask goes.
    delete m_widget.data();
    if (!m_terminated)
        step([this] { UserControl_Terminate(); });
}

namespace {
Menue::WidgetFactory& widgetFactory()
{
    static Menue::WidgetFactory f = nullptr;
    return f;
}
}  // namespace

void Menue::setWidgetFactory(WidgetFactory factory) { widgetFactory() = factory; }

QWidget* Menue::surfaceWidget(QWidget* parent)
{
    if (!m_widget && widgetFactory())
        m_widget = widgetFactory()(*this, parent);
    return m_widget.data();
}

void Menue::UserControl_Initialize()
{
    step([] {
        if (g_nSprache() == 0)
            g_nSprache() = common::userLanguageId();
    });
    step([] { g_sZahlFormat() = QStringLiteral("0.0000"); });
    step([] {
        const QString tmp = installFolder() + QStringLiteral("/tmp");
        if (!QFileInfo(tmp).isDir())
            QDir().mkpath(tmp);
    });
    // Toolbar mode 0: its texts.
    step([this] { m_mask.applyToolmodeTexts(0); });
    step([] { Module1::WriteStartLog(Variant(int16_t(-1))); });
    m_mask.initialize();
    m_grid.initialize();
    menueHook().AddMaskControl();
}

void Menue::UserControl_GotFocus()
{
    step([this] { m_mask.ensureLook(); });
    step([this] { m_mask.FocusFirstField(-1); });
}

void Menue::UserControl_Resize()
{
    step([this] { m_mask.ensureLook(); });
    step([this] { m_mask.ArrangeFields(); });
    // With a single field there is nothing to choose: the focus stays.
    step([this] {
        if (m_mask.state().m_nAnzFeld > 1)
            m_mask.FocusFirstField(-1);
    });
}

void Menue::UserControl_Terminate()
{
    m_terminated = true;
    MaskLibraryState& g = maskLib();
    step([&g] {
        g.g_bMesswertMaske = false;
        menueHook().RemoveMaskControl();
    });
    step([this] { m_mask.ClearMask(); });
    step([this] { m_mask.unloadPageFrames(); });
    step([this] { m_input.writePreviousEntries(); });
    step([this] {
        m_input.releaseValueLists();
        m_mask.releaseTabCaptions();
    });
    step([this] {
        if (m_mask.state().m_bFontInit)
            m_mask.ClearMask();
    });
    m_mask.release();
    m_grid.release();
}

}  // namespace zarp::mask
