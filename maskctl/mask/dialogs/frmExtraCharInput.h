#pragma once

#include "maskctl/mask/dialogs/ExtraCharInputModel.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask {

/// The special characters and text blocks dialog: edits one field's text in
/// a larger box, inserts special characters, tolerance callouts and text
/// blocks, saves the text as a text block. The caller sets the public fields
/// of model() before Form_Load and reads them after the modal call.
class frmExtraCharInput : public QDialog {
    Q_OBJECT
public:
    /// The tolerance picker the form opens; tests replace it.
    using PickerFn = std::function<QString(QWidget* owner)>;

    frmExtraCharInput(platform::Prompter& prompter, QWidget* parent = nullptr);

    ExtraCharInputModel& model() { return m_model; }
    void Form_Load();
    int showModal();

    void setTolerancePicker(PickerFn picker) { m_picker = std::move(picker); }

    /// The visible edit box as the logic sees it, and back.
    EditBox editBox() const;
    void setEditBox(const EditBox& box);

    /// Actions of the buttons and the list.
    void insertSelectedEntry();
    void insertTolerance();

    QLineEdit* Text;       ///< single-line edit box
    QPlainTextEdit* Text1; ///< multi-line edit box (Ctrl+Enter breaks lines)
    QLabel* lblMaxEingabe;
    QLabel* lblMaxChars;
    QListWidget* List;
    QPushButton* btnSave;
    QPushButton* btnRead;
    QPushButton* btnEra;
    QPushButton* cmdFormLage;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterEditKey(QKeyEvent* e);

    platform::Prompter& m_prompter;
    ExtraCharInputModel m_model;
    PickerFn m_picker;
    bool m_loaded = false;
};

}  // namespace zarp::mask
