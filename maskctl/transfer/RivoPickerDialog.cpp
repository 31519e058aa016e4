/*
 * Lays out the picker's window from sizes in twips and wires its widgets to a RivoPicker. Typing
 * goes straight into the picker, and the buttons ask it what to do; the window closes as accepted
 * only when the picker agrees. The picker is held by reference and must outlive the window.
 */
#include "maskctl/transfer/RivoPickerDialog.h"

#include "platform/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace zarp::mask::transfer {

RivoPickerDialog::RivoPickerDialog(RivoPicker& picker, QWidget* parent) : QDialog(parent), m_picker(picker)
{
    const auto px = [this](int twips) { return int(platform::Twips::toPixelsX(twips, *this)); };
    setWindowTitle(picker.windowTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(4875), px(1440) - px(400));
    // Must run before the path box is built, which takes its first text from the picker.
    m_picker.load();
    auto* label = new QLabel(picker.labelText(), this);
    // The label keeps its whole text where the font is wider than the
    // design's; the path box then starts after it.
    label->setObjectName(QStringLiteral("Label2"));
    const int labelWidth = std::max(px(735), label->sizeHint().width());
    label->setGeometry(px(120), px(240), labelWidth, px(255));
    const int boxLeft = std::max(px(960), px(120) + labelWidth + 4);
    m_path = new QLineEdit(m_picker.text(), this);
    m_path->setObjectName(QStringLiteral("txtDateiPfad"));
    // The right edge stays fixed and the width gives way. At 15 twips per pixel the edge is at
    // 281, so a box starting at 64 is 217 wide, and one pushed to 72 is 209.
    m_path->setGeometry(boxLeft, px(240), px(960) + px(3255) - boxLeft, px(285));
    auto* browse = new QPushButton(QStringLiteral("...."), this);
    browse->setObjectName(picker.kind() == RivoPicker::Kind::Export ? QStringLiteral("CmdExport") : QStringLiteral("CmdImport"));
    browse->setGeometry(px(4320), px(240), px(375), px(255));
    auto* ok = new QPushButton(picker.okText(), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(px(1680), px(960) - px(300), px(1335), px(350));
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setGeometry(px(3240), px(960) - px(300), px(1335), px(350));
    connect(m_path, &QLineEdit::textChanged, this, [this](const QString& t) { m_picker.setText(t); });
    connect(browse, &QPushButton::clicked, this, [this, ok] {
        if (m_picker.browse()) {
            // Setting the box fires textChanged, which writes the same text back to the picker.
            m_path->setText(m_picker.text());
            ok->setFocus();
        }
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_picker.ok())
            accept();
    });
    // Closing by the title bar bypasses this handler: the path is then not cleared, and the result
    // stays what it was.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_picker.cancel();
        reject();
    });
}

}  // namespace zarp::mask::transfer
