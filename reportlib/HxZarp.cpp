#include "reportlib/HxZarp.h"

#include "platform/com/ComModule.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/printform/print/ui/QtPrintDialogs.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/dialogs/ui/AnhangDialog.h"
#include "reportlib/dialogs/ui/ExtraCharInputDialog.h"
#include "reportlib/dialogs/ui/FormatDialog.h"
#include "reportlib/dialogs/ui/FormularDialog.h"
#include "reportlib/dialogs/ui/KatalogDialog.h"
#include "reportlib/dialogs/ui/KopieDialog.h"
#include "reportlib/dialogs/ui/LanguageDialog.h"
#include "reportlib/dialogs/ui/MerkDialog.h"
#include "reportlib/dialogs/ui/SetupDialog.h"
#include "reportlib/dialogs/ui/TextEingabeDialog.h"
#include "reportlib/dialogs/ui/PropDialog.h"
#include "reportlib/dialogs/ui/TitelDialog.h"
#include "reportlib/dialogs/ui/UpdateDialog.h"
#include "reportlib/dialogs/ui/WaitingDialog.h"
#include "reportlib/import/wizard/ui/WizardDialog.h"
#include "reportlib/control/ui/DrawingWindow.h"
#include "reportlib/formats/cad/window/ui/CadOptionsDialog.h"
#include "reportlib/control/ui/ZarpMessSurface.h"
#include "reportlib/import/ui/ImportDialog.h"
#include "reportlib/formats/iqs/ui/IqsDialog.h"
#include "reportlib/export/ui/ExportDialog.h"
#include "reportlib/export/ui/LoginDialog.h"
#include "reportlib/foundation/ui/MerkKopieDialog.h"
#include "reportlib/export/ui/MapiDialog.h"
#include "reportlib/printform/view/ui/VollBildDialog.h"
#include "reportlib/settings/ui/ZarpInstWidget.h"
#include "reportlib/settings/ui/ZarpWahlWidget.h"
#include "reportlib/values/ui/AnalyseWindow.h"
#include "reportlib/values/ui/frmZarpWerte.h"

namespace zarp::report {

QString libraryVersion() { return QStringLiteral("2.2.0"); }

namespace {

// The library's pick lists show in their Qt window and list the label
// kinds the host registered.
const bool g_dialogsInstalled = [] {
    dialogs::KatalogDialog::install();
    dialogs::FormatDialog::install();
    dialogs::ExtraCharInputDialog::install();
    dialogs::WaitingDialog::install();
    dialogs::FormularDialog::install();
    dialogs::TitelDialog::install();
    dialogs::UpdateDialog::install();
    dialogs::PropDialog::install();
    dialogs::AnhangDialog::install();
    dialogs::KopieDialog::install();
    dialogs::SetupDialog::install();
    dialogs::LanguageDialog::install();
    dialogs::TextEingabeDialog::install();
    dialogs::MerkDialog::install();
    import::WizardDialog::install();
    dialogs::frmKatalog::setLabelKindSource([] { return control::controlState().EtikettenArten; });
    // The print command shows its dialogs and prints through Qt.
    printform::installQtPrintDialogs();
    return true;
}();

// A report control made from this library hands its host the surface widget.
const bool surfaceInstalled = (control::ZarpMessSurface::install(), true);

// The measured-value entry window and the analysis dialog open in their Qt windows.
const bool valueWindowsInstalled = (values::frmZarpWerte::install(), values::AnalyseWindow::install(), true);

// The full-page view opens in its Qt window.
const bool fullViewInstalled = (printform::VollBildDialog::install(), true);

// "Full Screen View" of a drawing attachment opens the drawing window view-only.
const bool drawingWindowInstalled = (control::DrawingWindow::install(), true);

// The drawing window's CAD options open in their Qt dialog.
const bool cadOptionsInstalled = (cadimport::CadOptionsDialog::install(), true);

// The settings control shows its pages on Qt widgets.
const bool settingsWidgetInstalled = (settings::ZarpInstWidget::install(), true);

// The report explorer shows its tree and list on Qt widgets and its search
// dialog in a Qt window.
const bool explorerWidgetInstalled = (settings::ZarpWahlWidget::install(), true);

// The import dialog opens in its Qt window.
const bool importDialogInstalled = (import::ImportDialog::install(), true);

// The IQS import and export dialog opens in its Qt window.
const bool iqsDialogInstalled = (iqs::IqsDialog::install(), true);

// The mail logon dialog opens in its Qt window.
const bool loginDialogInstalled = (exports::LoginDialog::install(), true);

// The characteristic check list opens in its Qt window.
const bool checkListInstalled = (foundation::MerkKopieDialog::install(), true);

// The export dialog and its address book open in their Qt windows.
const bool exportDialogInstalled = (exports::ExportDialog::install(), true);

// The combined import, export and mail dialog, for a caller that shows it.
const bool mapiDialogInstalled = (exports::MapiDialog::install(), true);
}  // namespace

}  // namespace zarp::report

// The classes of the library: the report control.
ZARP_COM_EXPORT_MODULE(zarp::control::module)
