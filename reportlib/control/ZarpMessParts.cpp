/*
 * Reaches through m_parts for each accessor of the report control and hands out a reference to the
 * part held there, so a caller works on the control's own object and not on a copy. The one
 * exception is splitterBarShown, which looks up a value and returns it. Nothing here tests
 * m_parts, so it has to be set before the first of these calls, and a reference must not be kept
 * longer than the parts exist. Where a part has two overloads, a caller with a const control gets
 * the const one.
 */
#include "reportlib/control/ControlParts.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ZarpMessHosts.h"

namespace zarp::control {

const model::MessProtokollDefinitionen& ZarpMess::messProtokolle() const { return m_parts->messProtokolle; }
exchange::ImportExchange& ZarpMess::imports() { return m_parts->imports; }
exchange::ExcelExchange& ZarpMess::excel() { return m_parts->excel; }
const exchange::ExcelExchange& ZarpMess::excel() const { return m_parts->excel; }
exchange::WordExchange& ZarpMess::word() { return m_parts->word; }
exchange::ImdsExchange& ZarpMess::imds() { return m_parts->imds; }
exchange::ExportExchange& ZarpMess::exports() { return m_parts->exports; }
// Read access to the ControlLayout; the part that may be changed through its accessor is the
// SurfaceLayout from surfaceLayout(), a different object.
const ControlLayout& ZarpMess::layout() const { return m_parts->layout; }
// Looks the bar up by its layout name at each call, so the answer follows the layout as it stands
// then. The string has to match the name the layout uses for it.
bool ZarpMess::splitterBarShown() const { return m_parts->layout.rect(QStringLiteral("picSplitter")).visible; }
FormView& ZarpMess::formView() { return m_parts->formView; }
FullPageView& ZarpMess::fullPageView() { return m_parts->fullPage; }
SurfaceLayout& ZarpMess::surfaceLayout() { return m_parts->surfaceLayout; }
SurfaceLanguage& ZarpMess::surfaceLanguage() { return m_parts->language; }
ReportPrinting& ZarpMess::printing() { return m_parts->printing; }
ControlCommands& ZarpMess::commands() { return m_parts->commands; }
EditLock& ZarpMess::editLock() { return m_parts->editLock; }
const EditLock& ZarpMess::editLock() const { return m_parts->editLock; }
AutoSave& ZarpMess::autoSave() { return m_parts->autoSave; }
const AutoSave& ZarpMess::autoSave() const { return m_parts->autoSave; }
MeasuredValues& ZarpMess::measuredValues() { return m_parts->measuredValues; }
const MeasuredValues& ZarpMess::measuredValues() const { return m_parts->measuredValues; }
Evaluation& ZarpMess::evaluation() { return m_parts->evaluation; }
CharacteristicAnalysis& ZarpMess::analysis() { return m_parts->analysis; }
const CharacteristicAnalysis& ZarpMess::analysis() const { return m_parts->analysis; }
Attachments& ZarpMess::attachments() { return m_parts->attachments; }
exchange::Wizard& ZarpMess::wizard() { return m_parts->wizard; }
exchange::TestplanExchange& ZarpMess::testplan() { return m_parts->testplan; }
const exchange::TestplanExchange& ZarpMess::testplan() const { return m_parts->testplan; }
exchange::CharacteristicTakeOver& ZarpMess::takeOver() { return m_parts->takeOver; }
exchange::IqsCommand& ZarpMess::iqsCommand() { return m_parts->iqsCommand; }
const Attachments& ZarpMess::attachments() const { return m_parts->attachments; }
MaskData& ZarpMess::maskData() { return m_parts->maskData; }
CatalogRequests& ZarpMess::catalog() { return m_parts->catalog; }
Sketch& ZarpMess::sketch() { return m_parts->sketch; }
const Sketch& ZarpMess::sketch() const { return m_parts->sketch; }
const exchange::FormServerPanel& ZarpMess::formServer() const { return m_parts->formServer; }

}  // namespace zarp::control
