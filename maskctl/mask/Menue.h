#pragma once

#include "maskctl/grid/GridEditor.h"
#include "maskctl/grid/IGridHost.h"
#include "maskctl/input/FieldInput.h"
#include "maskctl/mask/IScrollRows.h"
#include "maskctl/mask/MaskBuilder.h"
#include "maskctl/mask/MenueEvents.h"
#include "maskctl/mask/PartLinks.h"
#include "platform/com/ComObject.h"
#include "platform/ui/Prompter.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class QWidget;

namespace zarp::mask {

/// The mask control (ProgID "HxMenue.Menue"): receives a mask definition
/// from its host line by line, keeps field and grid definitions, and talks
/// to the host through its member table and events. Headless: the widget
/// layer shows what the parts hold.
///
/// One class for its callers, made of one part per concern, each with its
/// own state and its own rows of the member table: the mask builder
/// (maskctl/mask: definitions, pages, layout, texts and look), the grid
/// editor (maskctl/grid) and field input (maskctl/input: values, data
/// exchange, commands, rights and locks). The control runs start-up and
/// shutdown, raises the events and forwards its members to the parts.
class Menue : public com::ComObject, public IGridHost, public IScrollRows {
    Q_OBJECT
    Q_INTERFACES(zarp::mask::IScrollRows)
public:
    /// Runs the start-up (UserControl_Initialize).
    Menue();
    /// Runs the shutdown unless it already ran.
    ~Menue() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    MenueEvents& events() { return m_events; }
    MaskBuilder& mask() { return m_mask; }
    const MaskBuilder& mask() const { return m_mask; }
    GridEditor& grid() override { return m_grid; }
    const GridEditor& grid() const { return m_grid; }
    FieldInput& input() { return m_input; }
    const FieldInput& input() const { return m_input; }

    // --- start-up and shutdown ---
    void UserControl_GotFocus();
    void UserControl_Resize();
    void UserControl_Terminate();

    // --- members, forwarded to the part that implements them ---
    void AddMaskPos(const QString& sStr) { m_mask.AddMaskPos(sStr); }
    bool ClearMask() { return m_mask.ClearMask(); }
    void setSetPages(const QString& value) { m_mask.setSetPages(value); }
    void WriteLayoutFile() { m_mask.WriteLayoutFile(); }
    void setFontName(const QString& value) { m_mask.setFontName(value); }
    void setMaskenName(const QString& value) { m_mask.setMaskenName(value); }
    void setFeldTabStop(int16_t value) { m_mask.setFeldTabStop(value); }
    void SetLanguage(int32_t nLangNr) { m_mask.SetLanguage(nLangNr); }
    void setSetModernDesign(bool value) { m_mask.setSetModernDesign(value); }
    void CreateFields() { m_mask.CreateFields(); }
    void ArrangeFields() { m_mask.ArrangeFields(); }
    void PageArrangeFields(int16_t& nPage) { m_mask.PageArrangeFields(nPage); }
    void tabStrip_Click() { m_mask.tabStrip_Click(); }
    void TabClick(int16_t& page) { m_mask.TabClick(page); }
    void vollbild() { m_grid.vollbild(); }
    void AddScrollRows(int16_t nIndex, std::vector<platform::CompactText> rows) override
    {
        m_grid.AddScrollRows(nIndex, std::move(rows));
    }
    int16_t askGridSpalteSym(int16_t col, int16_t grid, const QString& sym, int16_t mode) { return m_grid.askGridSpalteSym(col, grid, sym, mode); }
    bool askCheckRight(const QString& field, const QString& right) { return m_input.askCheckRight(field, right); }

    /// What the control and its parts ask the user through: the control,
    /// created by its ProgID, is where the prompter is chosen.
    platform::Prompter& prompter() const override { return m_prompter; }

    /// Raises an event by its dispatch id (used by every part of the control).
    void raise(com::DispId id, com::Args& args) override { fireEvent(id, args); }
    void raise(com::DispId id) override { fireEvent(id); }

    // --- what the grid editor reads of the mask builder and field input ---
    IGridFieldInput& fieldInput() override { return m_gridInput; }
    const MaskBuilderState& maskState() const override { return m_mask.state(); }
    const MaskLook& maskLook() const override { return m_mask.look(); }
    MaskControl* maskControl(MaskArray array, int16_t index) const override { return m_mask.control(array, index); }

    /// The mask's widget for a host window, made once over this control.
    /// The widget must exist before a mask is loaded: its controls are made
    /// as the mask definition arrives.
    QWidget* surfaceWidget(QWidget* parent) override;
    /// Makes the widget over a control; the widget library installs it.
    using WidgetFactory = QWidget* (*)(Menue& menue, QWidget* parent);
    static void setWidgetFactory(WidgetFactory factory);

    /// Fails a call of a member whose part is not in this version of the control.
    [[noreturn]] void failNotAvailable(const com::Member& member) const override;

private:
    void UserControl_Initialize();

    QPointer<QWidget> m_widget;

    platform::Prompter& m_prompter = platform::Prompter::installed();
    MenueEvents m_events;
    MaskBuilder m_mask{*this};
    GridEditor m_grid{*this};
    FieldInput m_input{*this, makeControlSurface(*this)};
    GridFieldInput m_gridInput{m_input};
    bool m_terminated = false;
};

}  // namespace zarp::mask
