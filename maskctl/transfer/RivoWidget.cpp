/*
 * Builds the transfer control's surface from Qt widgets and keeps it in step with a Rivo object,
 * which holds all the state. The constructor puts every widget at a design position given in
 * twips, registers it by name in m_parts and connects the signals. User input travels to Rivo as
 * calls; Rivo answers with surfaceChanged, and refresh then rewrites the widgets from Rivo's
 * values. Because that rewriting sets off some of the same signals, m_refreshing keeps them from
 * going back to Rivo as if the user had acted. The install function at the end registers this
 * surface and the picker windows.
 */
#include "maskctl/transfer/RivoWidget.h"

#include "maskctl/transfer/Rivo.h"
#include "maskctl/transfer/RivoPickerDialog.h"
#include "platform/ui/Twips.h"
#include "reportlib/foundation/ui/MerkKopieDialog.h"

#include <algorithm>
#include <array>

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>

#include <tuple>

namespace zarp::mask::transfer {

namespace {
// The horizontal scale serves for x, y, width and height alike, and the result is cut to whole
// pixels. With 15 twips to the pixel (96 dpi), a width of 6615 becomes 441.
int rivoPx(double twips, const QWidget& w) { return int(platform::Twips::toPixelsX(twips, w)); }
}  // namespace

RivoWidget::RivoWidget(Rivo& control, QWidget* parent) : QWidget(parent), m_control(control)
{
    // The frame comes first because the widgets created with m_frame as parent are positioned
    // relative to its corner, not to the control's.
    m_frame = place(new QFrame(this), "Frame1", 180, 60, 6615, 5415);
    static_cast<QFrame*>(m_frame)->setFrameShape(QFrame::Box);
    place(new QLabel(m_frame), "Label1", 120, 240, 1575, 255, m_frame);
    m_drives = static_cast<QComboBox*>(place(new QComboBox(m_frame), "Drive1", 120, 480, 3975, 315, m_frame));
    auto* net = static_cast<QPushButton*>(place(new QPushButton(m_frame), "cmdNetzLaufwerk", 4320, 450, 2055, 350, m_frame));
    place(new QLabel(m_frame), "txtLabel", 120, 1080, 1575, 255, m_frame);
    place(new QLabel(m_frame), "lblFiles", 3120, 1080, 1335, 255, m_frame);
    m_dirs = static_cast<QListWidget*>(place(new QListWidget(m_frame), "Dir1", 120, 1320, 2895, 1890, m_frame));
    m_files = static_cast<QListWidget*>(place(new QListWidget(m_frame), "File1", 3030, 1320, 3495, 1845, m_frame));
    m_nur = static_cast<QCheckBox*>(place(new QCheckBox(m_frame), "chkNur", 120, 3360, 6255, 375, m_frame));
    auto* rule = new QFrame(m_frame);
    rule->setFrameShape(QFrame::HLine);
    place(rule, "frmWrite", 120, 3720, 6255, 125, m_frame);
    auto* l2 = static_cast<QLabel*>(place(new QLabel(m_frame), "Label2", 240, 3960, 2655, 255, m_frame));
    QFont bold = l2->font();
    bold.setBold(true);
    l2->setFont(bold);
    place(new QLabel(m_frame), "Label3", 240, 4320, 975, 255, m_frame);
    m_platz = static_cast<QLineEdit*>(place(new QLineEdit(m_frame), "txtPlatz", 1200, 4320, 975, 285, m_frame));
    m_platz->setReadOnly(true);
    place(new QLabel(m_frame), "Label4", 2280, 4320, 615, 375, m_frame);
    place(new QLabel(m_frame), "Label5", 240, 4800, 855, 255, m_frame);
    m_write = static_cast<QLineEdit*>(place(new QLineEdit(m_frame), "txtWrite", 1200, 4800, 3735, 285, m_frame));
    // btnRead and btnSave share one position. Which of them shows is settled by the visible flags
    // that refresh takes from the control.
    auto* read = static_cast<QPushButton*>(place(new QPushButton(this), "btnRead", 7080, 240, 1335, 350));
    auto* save = static_cast<QPushButton*>(place(new QPushButton(this), "btnSave", 7080, 240, 1335, 350));
    save->setDefault(true);
    auto* cancel = static_cast<QPushButton*>(place(new QPushButton(this), "btnCancel", 7080, 720, 1335, 350));
    place(new QLabel(this), "lblMonat", 7080, 1320, 1695, 255);
    m_monat = static_cast<QComboBox*>(place(new QComboBox(this), "comMonat", 7080, 1560, 1095, 315));
    m_jahr = static_cast<QComboBox*>(place(new QComboBox(this), "comJahr", 8280, 1560, 855, 315));
    // The protocol box lies over the area of Frame1; as a later sibling it is stacked above the
    // frame when both are visible.
    m_proto = static_cast<QTextEdit*>(place(new QTextEdit(this), "rtfBox", 120, 30, 6735, 3855));
    m_proto->setReadOnly(true);
    place(new QLabel(this), "lblFertig", 240, 5640, 6495, 255);
    auto* fertig = static_cast<QLabel*>(m_parts.value("lblFertig"));
    fertig->setAlignment(Qt::AlignCenter);
    QFont done = fertig->font();
    done.setBold(true);
    done.setPointSizeF(9.75);
    fertig->setFont(done);
    place(new QLabel(this), "lblPrg", 1920, 6000, 3015, 255);
    static_cast<QLabel*>(m_parts.value("lblPrg"))->setAlignment(Qt::AlignCenter);
    m_bar = static_cast<QProgressBar*>(place(new QProgressBar(this), "prgBar", 1920, 6240, 3015, 255));
    m_bar->setTextVisible(false);

    // activated fires only for a choice made by the user, so the combo boxes need no m_refreshing
    // guard although refresh sets their index.
    connect(m_drives, &QComboBox::activated, this, [this](int i) { m_control.chooseDrive(m_drives->itemText(i)); });
    // text() returns a copy, so the string outlives the list item if the control answers with
    // surfaceChanged and refresh clears the list during the call.
    connect(m_dirs, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { m_control.chooseFolder(it->text()); });
    // currentTextChanged also fires when refresh clears and refills the list. Without the guard,
    // that would overwrite the control's selected file in the middle of a refresh.
    connect(m_files, &QListWidget::currentTextChanged, this, [this](const QString& t) {
        if (!m_refreshing)
            m_control.selectFile(t);
    });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { m_control.doubleClickFile(it->text()); });
    // toggled fires for setChecked as well as for a click, hence the same guard.
    connect(m_nur, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing)
            m_control.setOnlyExchangeFiles(on);
    });
    connect(m_monat, &QComboBox::activated, this, [this](int i) { m_control.chooseMonth(i); });
    connect(m_jahr, &QComboBox::activated, this, [this](int i) { m_control.chooseYear(i); });
    // textEdited reports typing only, not setText, so refresh can write the field without an echo.
    connect(m_write, &QLineEdit::textEdited, this, [this](const QString& t) { m_control.setWriteName(t); });
    connect(net, &QPushButton::clicked, this, [this] { m_control.clickNetwork(); });
    connect(read, &QPushButton::clicked, this, [this] { m_control.clickRead(); });
    connect(save, &QPushButton::clicked, this, [this] { m_control.clickSave(); });
    connect(cancel, &QPushButton::clicked, this, [this] { m_control.clickCancel(); });
    connect(&m_control, &Rivo::surfaceChanged, this, &RivoWidget::refresh);
    // The first fill has to wait until all widgets exist, since refresh looks them up in m_parts
    // and uses the member pointers without a null check.
    refresh();
}

// Names the widget, positions it and registers it under that name, which is also the key refresh
// uses for Rivo::part. The parent argument has no effect: the parent is the one given when the
// widget was constructed.
QWidget* RivoWidget::place(QWidget* w, const char* name, int x, int y, int width, int height, QWidget* parent)
{
    Q_UNUSED(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(rivoPx(x, *this), rivoPx(y, *this), rivoPx(width, *this), rivoPx(height, *this));
    // The design rectangle is kept so that refresh can compute shifts from a fixed base; starting
    // from the current position would add the shift again on every refresh.
    w->setProperty("designGeometry", w->geometry());
    m_parts.insert(QString::fromLatin1(name), w);
    return w;
}

// Runs in full on every surfaceChanged. Part states and texts come first because the caption
// widths measured afterwards depend on them.
void RivoWidget::refresh()
{
    m_refreshing = true;
    for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
        const Rivo::Part& p = m_control.part(it.key());
        QWidget* w = it.value();
        w->setVisible(p.visible);
        w->setEnabled(p.enabled);
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(p.text);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(p.text);
    }
    // A caption longer than its design width in this font and language
    // keeps its whole text; the boxes on its line move along.
    struct CaptionRow {
        const char* caption;
        std::array<const char*, 2> followers;
    };
    static constexpr CaptionRow captionRows[] = {{"Label3", {"txtPlatz", "Label4"}}, {"Label5", {"txtWrite", nullptr}}};
    for (const auto& [captionName, followers] : captionRows) {
        auto* caption = static_cast<QLabel*>(m_parts.value(QString::fromLatin1(captionName)));
        const QRect design = caption->property("designGeometry").toRect();
        // The 4 pixels are spare room beside the text. A design width of 65 and a text of 80 give
        // 80 + 4 - 65 = 19, so the caption grows and its followers move right by 19. A text that
        // fits gives 0, which puts everything back at its design place.
        const int overflow = std::max(0, caption->fontMetrics().horizontalAdvance(caption->text()) + 4 - design.width());
        caption->resize(design.width() + overflow, design.height());
        for (const char* name : followers) {
            // A null entry fills the unused second place of a row with one follower.
            if (!name)
                continue;
            QWidget* w = m_parts.value(QString::fromLatin1(name));
            w->move(w->property("designGeometry").toRect().x() + overflow, w->y());
        }
    }
    // Only the transfer display moves its label and bar.
    for (const char* n : {"lblPrg", "prgBar"}) {
        QWidget* w = m_parts.value(QString::fromLatin1(n));
        const QPoint t = m_control.part(QString::fromLatin1(n)).pos;
        // Positions arrive in twips; only the place changes, the size stays as designed.
        w->move(rivoPx(t.x(), *this), rivoPx(t.y(), *this));
    }
    m_platz->setText(m_control.part(QStringLiteral("txtPlatz")).text);
    // setText would put the cursor at the end, so the field is left alone when it already holds
    // the text, as it does while the user types and the control merely echoes.
    if (m_write->text() != m_control.part(QStringLiteral("txtWrite")).text)
        m_write->setText(m_control.part(QStringLiteral("txtWrite")).text);
    m_proto->setPlainText(m_control.protocol());
    // The maximum goes first because QProgressBar ignores a value outside its current range.
    m_bar->setMaximum(m_control.progressMax());
    m_bar->setValue(m_control.progressValue());
    m_nur->setChecked(m_control.onlyExchangeFiles());
    auto* prg = static_cast<QLabel*>(m_parts.value(QStringLiteral("lblPrg")));
    prg->setStyleSheet(m_control.part(QStringLiteral("lblPrg")).red ? QStringLiteral("color: #ff0000;") : QString());
    for (auto [box, entries, index] : {std::tuple{m_monat, &m_control.months(), m_control.monthIndex()},
                                       std::tuple{m_jahr, &m_control.years(), m_control.yearIndex()}}) {
        if (box->count() != entries->size()) {
            box->clear();
            box->addItems(*entries);
        }
        // An index of -1 leaves the box without a selected entry.
        box->setCurrentIndex(index);
    }
    // The month list shows its longest month whole; the year list moves along.
    const QRect monthDesign = m_monat->property("designGeometry").toRect();
    // With a design width of 73 pixels and a hint of 90, the month box becomes 90 wide and the
    // year box moves right by 17. A smaller hint keeps the design width.
    const int monthWidth = std::max(monthDesign.width(), m_monat->sizeHint().width());
    m_monat->resize(monthWidth, monthDesign.height());
    m_jahr->move(m_jahr->property("designGeometry").toRect().x() + (monthWidth - monthDesign.width()), m_jahr->y());

    m_drives->clear();
    m_drives->addItems(m_control.drives());
    // If no entry matches the control's drive, setCurrentText changes nothing and the first entry
    // stays selected.
    m_drives->setCurrentText(m_control.drive());
    m_dirs->clear();
    // Row order is the current folder, the parent entry, then the subfolders. A double click
    // passes the row's text on as shown, so chooseFolder receives a native path, ".." or a folder
    // entry.
    m_dirs->addItem(QDir::toNativeSeparators(m_control.folder()));
    m_dirs->addItem(QStringLiteral(".."));
    m_dirs->addItems(m_control.folders());
    m_files->clear();
    m_files->addItems(m_control.files());
    // Nothing is selected when the control's file is not in the list.
    const auto found = m_files->findItems(m_control.selectedFile(), Qt::MatchExactly);
    if (!found.isEmpty())
        m_files->setCurrentItem(found.first());
    // Cleared only here, after the last list has been filled, so that the file list's signals are
    // still covered.
    m_refreshing = false;
}

void RivoWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The control keeps its size in twips, so the pixels are converted back, here with a separate
    // scale for each axis. The child widgets are not laid out anew.
    m_control.setSizeTwips(int(platform::Twips::fromPixelsX(e->size().width(), *this)), int(platform::Twips::fromPixelsY(e->size().height(), *this)));
}

void installRivoWidget()
{
    Rivo::setWidgetFactory([](Rivo& control, QWidget* parent) -> QWidget* { return new RivoWidget(control, parent); });
    // The file pickers and the Excel list's selection list open as windows.
    RivoPicker::setShower([](RivoPicker& picker) {
        // exec blocks until the dialog closes, so the picker's caller continues only after the
        // user has finished, and the dialog can live on the stack.
        RivoPickerDialog dialog(picker, QApplication::activeWindow());
        dialog.exec();
    });
    foundation::MerkKopieDialog::install();
}

}  // namespace zarp::mask::transfer
