#pragma once

#include "maskctl/mask/dialogs/LagetoleranzModel.h"

#include <QDialog>
#include <QIcon>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarp::mask {

/// The form and position tolerance picker: a characteristic, up to three
/// modifiers and a datum reference, returned as a callout of markers in
/// model().m_strResult.
class frmLagetoleranz : public QDialog {
    Q_OBJECT
public:
    explicit frmLagetoleranz(QWidget* parent = nullptr);

    LagetoleranzModel& model() { return m_model; }
    /// Load: texts, characteristic list, modifier grid.
    void Form_Load();
    /// Load and show modally.
    int showModal();

    /// Apply: builds the callout from the controls and hides the form.
    void apply();
    /// Toggles the modifier of a grid row (click or Space in column 1).
    void toggleModifier(int row);
    bool isTicked(int row) const;

    QComboBox* cmbList;
    QLabel* Label1;
    QLineEdit* txtBezug;
    QCheckBox* chkReihenfolge;
    QTableWidget* MSHFlexGrid1;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LagetoleranzModel m_model;
    QIcon m_ticked;
    QIcon m_empty;
    bool m_loaded = false;
};

}  // namespace zarp::mask
