#pragma once

#include "maskctl/grid/IGridHost.h"
#include "maskctl/input/InputSurface.h"

#include <memory>

namespace zarp::mask {

class FieldInput;
class Menue;

/// The surface field input works on inside the control: header fields,
/// definitions, pages and focus of the mask builder, the grids and the cell
/// editor of the grid editor.
std::unique_ptr<InputSurface> makeControlSurface(Menue& control);

/// Field input as the grid editor sees it.
class GridFieldInput final : public IGridFieldInput {
public:
    explicit GridFieldInput(FieldInput& input) : m_input(input) {}

    bool noFeld() const override;
    bool okNok() const override;
    QString msgTitel() const override;
    QString gridListItem(int16_t n, int16_t p) const override;
    QString berichtstyp() const override;
    bool winstart() const override;
    bool editBoxFocus() const override;
    void setChangeMode(bool value) override;
    void SetFeld(const QString& sSym, QString& sInhalt) override;
    QString GetScrollRowString(int16_t nGrid, int32_t nRow) override;
    IMaskDialogs* dialogs() const override;
    std::optional<QString> askSonderzeichen(const QString& text, int16_t maxLength) override;

private:
    FieldInput& m_input;
};

}  // namespace zarp::mask
