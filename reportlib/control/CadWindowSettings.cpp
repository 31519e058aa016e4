/*
 * Connects the drawing window and the CAD readers to the options in the control's state. Getters
 * read that state on each call, and setters change it first and then store the value in the user's
 * settings, so both stay in step. A new option needs both steps in its setter.
 */
#include "reportlib/control/CadWindowSettings.h"

#include "reportlib/formats/cad/window/CadUserSettings.h"
#include "reportlib/control/ControlState.h"

namespace zarp::control {

QString ControlCadWindowHost::stampFolder() const { return controlState().CADStempelPfad; }

bool ControlCadWindowHost::viewInverse() const { return controlState().CADViewInverse; }

void ControlCadWindowHost::setStampFolder(const QString& folder)
{
    controlState().CADStempelPfad = folder;
    cadimport::CadUserSettings::saveStampFolder(folder);
}

bool ControlCadWindowHost::allTexts() const { return controlState().CADAlleTexteAn; }

void ControlCadWindowHost::setAllTexts(bool on)
{
    controlState().CADAlleTexteAn = on;
    cadimport::CadUserSettings::saveAllTexts(on);
}

bool ControlCadWindowHost::blockRefs() const { return controlState().CADBlockRefAn; }

void ControlCadWindowHost::setBlockRefs(bool on)
{
    controlState().CADBlockRefAn = on;
    cadimport::CadUserSettings::saveBlockRefs(on);
}

bool ControlCadWindowHost::blockAllTexts() const { return controlState().CADStempelBlockAlleTexteAn; }

void ControlCadWindowHost::setBlockAllTexts(bool on)
{
    controlState().CADStempelBlockAlleTexteAn = on;
    cadimport::CadUserSettings::saveBlockAllTexts(on);
}

QString ControlCadWindowHost::workingFolder() const { return controlState().ArbeitsPfad; }

cadimport::DxfSwitches dxfReaderSwitches()
{
    // The switches are copied out by value, so a reader already created with them does not see
    // later changes. They are filled by position: block references first, then all texts in
    // blocks.
    const ControlState& cs = controlState();
    return cadimport::DxfSwitches{cs.CADBlockRefAn, cs.CADStempelBlockAlleTexteAn};
}

// IGES reading follows the general all-texts option, not the one for blocks that the DXF switches
// carry.
cadimport::IgesImportOptions igesReaderOptions() { return cadimport::IgesImportOptions{controlState().CADAlleTexteAn}; }

}  // namespace zarp::control
