#pragma once

#include "maskctl/mask/dialogs/VorModel.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zarp::mask {

/// The preset dialog: a range of grid lines, a column and either a text for
/// every line (first tab) or a start value and an increment (second tab).
class frmVor : public QDialog {
    Q_OBJECT
public:
    explicit frmVor(QWidget* parent = nullptr);

    VorModel& model() { return m_model; }
    void Form_Load();
    int showModal();

    QTabWidget* tabTabWahl;
    QLabel* Label6;
    QComboBox* comList;
    std::array<QGroupBox*, 2> Frame1;
    QGroupBox* Frame2;
    std::array<QLineEdit*, 2> txtVon;
    std::array<QLineEdit*, 2> txtBis;
    std::array<QPushButton*, 2> btnAll;
    QCheckBox* chkLeer;
    QLabel* lblVor;
    QLineEdit* txtVor;
    QLineEdit* txtStart;
    QLineEdit* txtInc;
    QPushButton* btnOK;
    QPushButton* btnAbbruch;

    /// The boxes' texts into the model (the caller reads them there).
    void collect();

private:
    void showModelState();

    VorModel m_model;
    bool m_loaded = false;
    bool m_filling = false;
};

}  // namespace zarp::mask
