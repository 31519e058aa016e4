#pragma once

#include "maskctl/mask/dialogs/SortModel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zarp::mask {

/// The sort dialog: column, kind of sort and direction; the kind and
/// direction clicked last are offered again next time.
class frmSort : public QDialog {
    Q_OBJECT
public:
    explicit frmSort(QWidget* parent = nullptr);

    SortModel& model() { return m_model; }
    void Form_Load();
    int showModal();
    /// Selects list entry nColNumber - 1.
    void SelectList(int16_t nColNumber);

    QLabel* Label1;
    QComboBox* comList;
    QRadioButton* chkAlpha;
    QRadioButton* chkNummer;
    QRadioButton* chkDatum;
    QCheckBox* chkAuf;
    QPushButton* btnOK;
    QPushButton* btnAbbruch;

private:
    void showChoice();

    SortModel m_model;
    bool m_loaded = false;
};

}  // namespace zarp::mask
