#pragma once

#include "maskctl/transfer/RivoPicker.h"

#include <QDialog>

class QLineEdit;

namespace zarp::mask::transfer {

/// The window of a file picker: label, path box, browse button, OK and
/// cancel over a RivoPicker, which decides everything.
class RivoPickerDialog : public QDialog {
    Q_OBJECT
public:
    RivoPickerDialog(RivoPicker& picker, QWidget* parent = nullptr);

private:
    RivoPicker& m_picker;
    QLineEdit* m_path = nullptr;
};

}  // namespace zarp::mask::transfer
