#pragma once

#include "reportlib/control/ControlContext.h"
#include "reportlib/control/ControlLayout.h"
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
/// control's context and the parts it works with. The control owns one set;
/// a part reaches another only through what it was handed here.
struct ControlParts {
    explicit ControlParts(ControlContext& context) : ctx(context) {}
    ControlParts(const ControlParts&) = delete;
    ControlParts& operator=(const ControlParts&) = delete;

    ControlContext& ctx;
    /// This control's own measuring-protocol types.
    model::MessProtokollDefinitionen messProtokolle;
    ControlLayout layout;
    EditLock editLock{ctx};
    AutoSave autoSave{ctx, measuredValues};
    MeasuredValues measuredValues{ctx, autoSave};
    Evaluation evaluation{ctx};
    CharacteristicAnalysis analysis{ctx, fullPage, catalog};
    ControlCommands commands{ctx, editLock, excel, attachments};
    SurfaceLayout surfaceLayout{ctx, layout, formView, attachments};
    SurfaceLanguage language{ctx, formView};
    FormView formView{ctx, layout, commands, fullPage};
    FullPageView fullPage{ctx, formView, analysis};
    ReportPrinting printing{ctx};
    exchange::CadExchange cadExchange{ctx, attachments, imports};
    Attachments attachments{ctx, layout, surfaceLayout, cadExchange};
    /// The Excel exchange: schemas, export, import and take-over.
    exchange::ExcelExchange excel{ctx, imports};
    /// The Word table import.
    exchange::WordExchange word{ctx};
    /// The IMDS hand-over.
    exchange::ImdsExchange imds{ctx};
    exchange::CharacteristicTakeOver takeOver{ctx, excel};
    exchange::TestplanExchange testplan{ctx, takeOver, wizard, catalog};
    /// The exports of the open report and their dialog.
    exchange::ExportExchange exports{ctx, printing, excel, wizard};
    /// The imports of the open report and their dialog.
    exchange::ImportExchange imports{ctx, {excel, word, imds, cadExchange, takeOver, wizard, commands, messProtokolle}};
    exchange::Wizard wizard{ctx, testplan, imports, exports};
    exchange::IqsCommand iqsCommand{ctx, imports};
    Sketch sketch{ctx};
    CatalogRequests catalog{ctx, sketch, measuredValues};
    MaskData maskData{ctx, sketch, formView, evaluation, commands, cadExchange};
    exchange::FormServerPanel formServer{ctx};
};

}  // namespace zarp::control
