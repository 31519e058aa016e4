/*
 * Wires the report control together: one struct holds the parts as direct members and passes each
 * the references it works with. Many parts refer to each other in circles, so some receive a
 * reference to a member that is declared, and therefore built, later. Members are built in
 * declaration order and destroyed in reverse. A part's constructor may therefore keep such a
 * reference but not call through it, and its destructor must not use a part declared below it.
 */
#pragma once

#include "reportlib/control/ControlLayout.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/EditLock.h"
#include "reportlib/control/attachments/Attachments.h"
#include "reportlib/control/commands/ControlCommands.h"
#include "reportlib/control/exchange/CadExchange.h"
#include "reportlib/control/exchange/CharacteristicTakeOver.h"
#include "reportlib/control/exchange/ExcelExchange.h"
#include "reportlib/control/exchange/ExportExchange.h"
#include "reportlib/control/exchange/FormServerPanel.h"
#include "reportlib/control/exchange/ImdsExchange.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/control/exchange/IqsCommand.h"
#include "reportlib/control/exchange/TestplanExchange.h"
#include "reportlib/control/exchange/Wizard.h"
#include "reportlib/control/exchange/WordExchange.h"
#include "reportlib/control/formview/FormView.h"
#include "reportlib/control/formview/FullPageView.h"
#include "reportlib/control/formview/ReportPrinting.h"
#include "reportlib/control/formview/SurfaceLanguage.h"
#include "reportlib/control/formview/SurfaceLayout.h"
#include "reportlib/control/maskdata/CatalogRequests.h"
#include "reportlib/control/maskdata/MaskData.h"
#include "reportlib/control/maskdata/Sketch.h"
#include "reportlib/control/values/AutoSave.h"
#include "reportlib/control/values/CharacteristicAnalysis.h"
#include "reportlib/control/values/Evaluation.h"
#include "reportlib/control/values/MeasuredValues.h"
#include "reportlib/model/MessProtokollDefinitionen.h"

namespace zarp::control {

/// The parts of the report control, each with its own state, handed the
/// roles of the control it uses and the parts it works with. The control
/// owns one set; a part reaches another only through what it was handed here.
struct ControlParts {
    // The constructor only binds the roles. The parts are built by their member initializers
    // below, which read these references, so the roles must stay declared first. The caller owns
    // the role objects and must keep them alive longer than this struct.
    ControlParts(OpenReport& openReport, ControlSteps& controlSteps, MaskRole& maskRole, HostEvents& hostEvents, FormViewRole& formView,
                 platform::Prompter& user)
        : report(openReport), steps(controlSteps), mask(maskRole), host(hostEvents), view(formView), prompter(user)
    {
    }
    // A copy would hold parts still pointing into the source object. Deleting the copy also leaves
    // the struct without a move, so it stays where it was built.
    ControlParts(const ControlParts&) = delete;
    ControlParts& operator=(const ControlParts&) = delete;

    OpenReport& report;
    ControlSteps& steps;
    MaskRole& mask;
    HostEvents& host;
    FormViewRole& view;
    platform::Prompter& prompter;
    /// This control's own measuring-protocol types.
    model::MessProtokollDefinitionen messProtokolle;
    // One layout is shared by surfaceLayout, formView and attachments, so a size changed by one is
    // seen by the others.
    ControlLayout layout;
    EditLock editLock{mask, view};
    // Refers to measuredValues, which is built next and refers back to this part.
    AutoSave autoSave{report, steps, mask, host, prompter, measuredValues};
    MeasuredValues measuredValues{report, mask, prompter, autoSave};
    Evaluation evaluation{report, mask, prompter};
    // Both fullPage and catalog are built later; fullPage in turn refers back to this part.
    CharacteristicAnalysis analysis{report, mask, prompter, fullPage, catalog};
    ControlCommands commands{report, steps, mask, host, view, prompter, editLock, excel, attachments};
    SurfaceLayout surfaceLayout{report, steps, host, view, layout, formView, attachments};
    SurfaceLanguage language{report, mask, view, prompter, formView};
    FormView formView{report, mask, host, view, layout, commands, fullPage};
    FullPageView fullPage{report, host, view, prompter, formView, analysis};
    ReportPrinting printing{report, mask, host, prompter};
    // Forms a circle with attachments and with imports, both built after it.
    exchange::CadExchange cadExchange{report, mask, host, attachments, imports};
    Attachments attachments{report, mask, host, view, prompter, layout, surfaceLayout, cadExchange};
    /// The Excel exchange: schemas, export, import and take-over.
    exchange::ExcelExchange excel{report, steps, mask, host, prompter, imports};
    /// The Word table import.
    exchange::WordExchange word{report};
    /// The IMDS hand-over.
    exchange::ImdsExchange imds{host, prompter};
    exchange::CharacteristicTakeOver takeOver{report, host, prompter, excel};
    // Takes the wizard before it is built, and the wizard takes this part in return.
    exchange::TestplanExchange testplan{report, host, prompter, takeOver, wizard, catalog};
    /// The exports of the open report and their dialog.
    exchange::ExportExchange exports{report, steps, mask, host, prompter, printing, excel, wizard};
    /// The imports of the open report and their dialog.
    exchange::ImportExchange imports{report, steps, mask, host, view, prompter, {excel, word, imds, cadExchange, takeOver, wizard, commands, messProtokolle}};
    // Closes the circle with testplan, exports and imports: all three already hold a reference to
    // the wizard, while the wizard finds them fully built.
    exchange::Wizard wizard{report, mask, prompter, testplan, imports, exports};
    exchange::IqsCommand iqsCommand{report, steps, mask, prompter, imports};
    Sketch sketch{mask, view, prompter};
    CatalogRequests catalog{report, steps, mask, host, prompter, sketch, measuredValues};
    // Every part handed over here is already built, which holds only while this member stays below
    // them.
    MaskData maskData{report, steps, mask, host, view, sketch, formView, evaluation, commands, cadExchange};
    exchange::FormServerPanel formServer{report, host, view, prompter};
};

}  // namespace zarp::control
