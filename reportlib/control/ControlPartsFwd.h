#pragma once

// The parts of the report control, declared for headers that only hand
// them on; ControlParts.h defines the set the control owns.

namespace zarp::model {
class MessProtokollDefinitionen;
}

namespace zarp::control {

class Attachments;
class AutoSave;
class CatalogRequests;
class CharacteristicAnalysis;
class ControlCommands;
class ControlLayout;
class EditLock;
class Evaluation;
class FormView;
class FullPageView;
class MaskData;
class MeasuredValues;
class ReportPrinting;
class Sketch;
class SurfaceLanguage;
class SurfaceLayout;
struct ControlParts;

namespace exchange {
class CadExchange;
class CharacteristicTakeOver;
class ExcelExchange;
class ExportExchange;
class FormServerPanel;
class ImdsExchange;
class ImportExchange;
class IqsCommand;
class TestplanExchange;
class Wizard;
class WordExchange;
}  // namespace exchange

}  // namespace zarp::control
