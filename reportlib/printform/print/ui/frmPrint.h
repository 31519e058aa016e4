/*
 * Declares a modal-capable Qt dialog that keeps its working state in a model it refers to but does
 * not own. The window side consists of raw widget pointers, null until assigned, which the public
 * getters hand out as they are at the time of the call. Control enters through the constructor and
 * refresh(), while the private methods take the steps for single tabs, boxes and buttons. The
 * model has to exist before the dialog and outlive it, because the reference is bound at
 * construction.
 */
#pragma once

#include <QDialog>

#include <array>
#include <functional>

// Forward declarations are enough here, as the class only stores and returns pointers to these
// widgets. Code that calls a method on a returned widget has to include that widget's own Qt
// header.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace zarp::printform {

// Used only by reference in this header, so code that works on the result of model() needs the
// model's full definition.
class PrintDialogModel;

/// The print dialog's window over its model: four tabs (print options,
/// print order, page orientation (hidden), labels), the progress display of
/// a print run and the buttons below. Cancel hides the window; during a run
/// it asks the run to stop instead.
class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(PrintDialogModel& model, QWidget* parent = nullptr);
    ~frmPrint() override;

    // A const dialog still hands out a model that can be changed, since constness of the dialog
    // does not reach through a reference member.
    PrintDialogModel& model() const { return m_model; }

    // The parts, by their names (tests).
    QTabWidget* tabPrint() const { return m_tabs; }
    QLineEdit* txtKopie() const { return m_kopie; }
    QLineEdit* txtVon() const { return m_von; }
    QLineEdit* txtBis() const { return m_bis; }
    QListWidget* lstQuell() const { return m_quell; }
    QListWidget* lstReihenfolge() const { return m_reihenfolge; }
    QListWidget* lstTeilBericht() const { return m_teil; }
    QPushButton* btnPrint() const { return m_print; }
    QPushButton* btnCancel() const { return m_cancel; }
    QPushButton* btnOK() const { return m_ok; }
    QLabel* lblProgress() const { return m_progressLabel; }
    QProgressBar* pgsBar() const { return m_bar; }
    QLineEdit* txtAnzahl() const { return m_anzahl; }
    QComboBox* comBericht() const { return m_comBericht; }
    // Typed as plain QWidget, so callers see only the base interface unless they cast.
    QWidget* picMuster() const { return m_muster; }
    QLineEdit* txtXAdd() const { return m_xAdd; }
    QLineEdit* txtYadd() const { return m_yAdd; }
    QLineEdit* txtXFak() const { return m_xFak; }
    QLineEdit* txtYFak() const { return m_yFak; }
    QPushButton* btnTest() const { return m_test; }
    QPushButton* cmInfo() const { return m_info; }
    QPushButton* Standard() const { return m_standard; }

    /// Shows the model's state again.
    void refresh();
    /// The label tab was selected: the label kind is picked here (the
    /// library's pick list frmKatalog in mode 2); tests replace the picker.
    std::function<int(const QStringList& kinds)> pickLabelKind;

private:
    void build();
    void pushFields();
    void refreshProgress();
    void onTab(int index);
    void runPrint();
    void showInfo();
    void showPrinterChoice();
    void showLabels();
    void buildOrientationTab(QWidget* page);
    void checkScale(QLineEdit* box, bool shift);
    void runTestPrint();

    // Cannot be bound to another model later, so showing a different model takes a new dialog.
    PrintDialogModel& m_model;
    // One flag and not a counter: a single reset to false ends the state, however many nested
    // places have set it.
    bool m_filling = false;
    QTabWidget* m_tabs = nullptr;
    QRadioButton* m_alles = nullptr;
    QRadioButton* m_bericht = nullptr;
    QListWidget* m_teil = nullptr;
    QLineEdit* m_von = nullptr;
    QLineEdit* m_bis = nullptr;
    QLabel* m_vonLabel = nullptr;
    QLabel* m_bisLabel = nullptr;
    QLineEdit* m_offSeite = nullptr;
    QLabel* m_offLabel = nullptr;
    QLineEdit* m_kopie = nullptr;
    QCheckBox* m_formDruck = nullptr;
    QCheckBox* m_leer = nullptr;
    QLabel* m_ausfLabel = nullptr;
    QLineEdit* m_ausf = nullptr;
    QCheckBox* m_toleranz = nullptr;
    QCheckBox* m_auswahl = nullptr;
    QCheckBox* m_rel = nullptr;
    QLabel* m_progressLabel = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_info = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_setup = nullptr;
    QListWidget* m_quell = nullptr;
    QListWidget* m_reihenfolge = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_sub = nullptr;
    QPushButton* m_def = nullptr;
    QPushButton* m_neu = nullptr;
    // The braces set all five pointers to null; without them a std::array of raw pointers would
    // start with indeterminate values. Valid indexes are 0 to 4.
    std::array<QCheckBox*, 5> m_chk{};
    QLineEdit* m_zusatz = nullptr;
    QLabel* m_anzahlLabel = nullptr;
    QLineEdit* m_anzahl = nullptr;
    QLabel* m_refLabel = nullptr;
    QLineEdit* m_ref = nullptr;
    QRadioButton* m_lieferant = nullptr;
    QRadioButton* m_abnehmer = nullptr;
    QLabel* m_alsLabel = nullptr;
    QWidget* m_frame1 = nullptr;
    QPushButton* m_vorschau = nullptr;
    QComboBox* m_comBericht = nullptr;
    QWidget* m_muster = nullptr;
    QLineEdit* m_xAdd = nullptr;
    QLineEdit* m_yAdd = nullptr;
    QLineEdit* m_xFak = nullptr;
    QLineEdit* m_yFak = nullptr;
    QPushButton* m_standard = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_lineal = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace zarp::printform
