/*
 * Builds the library's about box from numbered texts of its own string table and the version
 * macros of the build. The constructor lays out the whole window but leaves the two text areas
 * below the separator empty. A caller fills them through setTitel() and lblInstPath(), or takes
 * them away with setSystem(true), before showing the box.
 */
#include "reportlib/dialogs/ui/frmAbout.h"
#include "reportlib/dialogs/ui/LibraryPicture.h"

#include "platform/text/StringTable.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zarp::dialogs {

namespace {

QString text(int n) { return platform::ownStringTable().ResText(n); }

// Keeps QLabel's automatic text format, unlike area(): a table text that looks like rich text is
// rendered as such.
QLabel* centred(const QString& t, QWidget* parent)
{
    auto* l = new QLabel(t, parent);
    l->setAlignment(Qt::AlignHCenter);
    l->setWordWrap(true);
    return l;
}

/// A multi-line text area below the separator; plain text, so "&" and
/// markup in folder names show as they are.
QLabel* area(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

// With a prefix "Version" and the numbers 2, 4 and 1 the line reads "Version 2.4.1". arg() works
// on the number pattern alone, so a percent marker in the prefix is not replaced.
QString frmAbout::versionLine()
{
    return text(1003) + u' ' + QStringLiteral("%1.%2.%3").arg(ZARP_VERSION_MAJOR).arg(ZARP_VERSION_MINOR).arg(ZARP_VERSION_PATCH);
}

// The labels and the button get this window as parent, which deletes them; the class needs no
// destructor for its pointers.
frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_title(centred(text(1001), this)),
      m_version(centred(versionLine(), this)),
      m_bericht(area(this)),
      m_instPath(area(this)),
      m_ok(new QPushButton(text(1002), this))
{
    setWindowTitle(text(1023));
    setObjectName(QStringLiteral("frmAbout"));
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_bericht->setObjectName(QStringLiteral("lblBericht"));
    m_instPath->setObjectName(QStringLiteral("lblInstPath"));
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSize(12);
    bold.setBold(true);
    m_title->setFont(bold);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    // Without this a child label does not paint its background, and the white set in the palette
    // below would not show.
    icon->setAutoFillBackground(true);
    QPalette white = icon->palette();
    white.setColor(QPalette::Window, Qt::white);
    icon->setPalette(white);
    const QIcon picture = libraryPicture(*this);
    icon->setPixmap(picture.pixmap(32, 32));
    // A picture of 32 pixels centred in 40 leaves a white margin of 4 on each side.
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);

    auto* head = new QVBoxLayout;
    head->addWidget(m_title);
    head->addWidget(m_version);
    auto* description = centred(text(1004), this);
    description->setObjectName(QStringLiteral("lblDescription"));
    head->addWidget(description);
    auto* label1 = centred(text(1005), this);
    label1->setObjectName(QStringLiteral("Label1"));
    head->addWidget(label1);
    auto* label2 = centred(text(1006), this);
    label2->setObjectName(QStringLiteral("Label2"));
    head->addWidget(label2);
    auto* top = new QHBoxLayout;
    // The icon keeps its width at the top; the stretch of 1 gives spare width to the text column.
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(head, 1);

    // The grey and white lines of a sunken separator.
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(m_bericht);
    layout->addWidget(m_instPath);
    layout->addStretch();
    layout->addLayout(buttons);
    // Only the width has a lower bound here; the height follows from the layout, as the wrapped
    // texts vary in length.
    setMinimumWidth(380);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Works in one direction: false leaves the areas as they are and does not bring back areas hidden
// before.
void frmAbout::setSystem(bool value)
{
    if (!value)
        return;
    m_bericht->hide();
    m_instPath->hide();
}

void frmAbout::setTitel(const QString& value) { m_bericht->setText(value); }

}  // namespace zarp::dialogs
