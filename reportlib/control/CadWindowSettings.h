#pragma once

#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/iges/clsIGES.h"
#include "reportlib/formats/cad/window/CadWindowHost.h"

#include <QString>

namespace zarp::control {

/// The drawing window as the report control sees it: its values come from
/// the control's state (the one copy), and "Full Screen View" of a drawing
/// attachment opens it view-only.
class ControlCadWindowHost : public cadimport::CadWindowHost {
public:
    QString stampFolder() const override;
    bool viewInverse() const override;
    // The CAD options: the control's state is the one copy; each change is
    // stored in the user's settings at once.
    void setStampFolder(const QString& folder) override;
    bool allTexts() const override;
    void setAllTexts(bool on) override;
    bool blockRefs() const override;
    void setBlockRefs(bool on) override;
    bool blockAllTexts() const override;
    void setBlockAllTexts(bool on) override;
    QString workingFolder() const override;
    // The control raises and lowers its "full view open" flag around the
    // modal window itself, so the window's unload has nothing to add here.
};

/// The switches of the drawing readers as the control holds them now: the
/// CAD imports create their readers with these, so a change made in the
/// options dialog takes effect with the next reading.
cadimport::DxfSwitches dxfReaderSwitches();
cadimport::IgesImportOptions igesReaderOptions();

}  // namespace zarp::control
