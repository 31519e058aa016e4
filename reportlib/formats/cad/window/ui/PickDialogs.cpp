/*
 * Two modal dialogs that show a model and hand every decision back to it. Clicks, ticks and typed
 * text go to the model; the pick list redraws itself from the model's changed signal, while the
 * free balloon's boxes write straight into the model's text members. Neither OK nor Cancel closes
 * a window directly: the model sets m_iResult and emits hideRequested, and only then does done()
 * end exec(). installPickDialogs hooks both dialogs up as the models' presenters, so the caller
 * reads the outcome from the model and not from the dialog.
 */
#include "reportlib/formats/cad/window/ui/PickDialogs.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Twips.h"
#include "reportlib/formats/cad/window/frmCADFreiStempeln.h"
#include "reportlib/formats/cad/window/frmListView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace zarp::cadimport {

using platform::ResourceModule::ResText;
namespace Twips = platform::Twips;

namespace {
// Layout numbers are in twips, 1440 to the inch. At 96 dots per inch 15 twips make one pixel, so a
// width of 6675 becomes 445.
int px(const QWidget& w, double twips) { return qRound(Twips::toPixelsX(twips, w)); }
int py(const QWidget& w, double twips) { return qRound(Twips::toPixelsY(twips, w)); }
}  // namespace

// --- pick list -------------------------------------------------------------------------------

ListViewDialog::ListViewDialog(frmListView& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_list(new QTreeWidget(this)), m_ok(new QPushButton(ResText(1048), this)),
      m_cancel(new QPushButton(ResText(1017), this))
{
    setObjectName(QStringLiteral("frmListView"));
    setModal(true);
    setWindowTitle(m_model.caption());
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setSortingEnabled(false);  // the model sorts, so that the choice follows its row
    // Has to follow setSortingEnabled(false), which also makes the headings unclickable; without
    // it sectionClicked would not fire and the model would never be asked to sort.
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    m_ok->setDefault(true);
    resize(px(*this, 6675), py(*this, 6075));

    const auto& columns = m_model.ListView1.columns;
    QStringList headings;
    for (const auto& c : columns)
        headings << c.text;
    // Column 0 carries the check boxes, so one column is kept even when the model names none.
    m_list->setColumnCount(std::max<int>(1, int(columns.size())));
    m_list->setHeaderLabels(headings);
    for (size_t i = 0; i < columns.size(); ++i) {
        m_list->setColumnWidth(int(i), px(*this, columns[i].width));
        m_list->headerItem()->setTextAlignment(int(i), columns[i].alignment | Qt::AlignVCenter);
    }
    fill();

    connect(&m_model, &frmListView::changed, this, &ListViewDialog::fill);
    // Only a result of 1 counts as accepted; 0 and -1 both end as Rejected. done() does not pass
    // through reject(), so the model's cancel is not run a second time.
    connect(&m_model, &frmListView::hideRequested, this, [this] { done(m_model.m_iResult == 1 ? Accepted : Rejected); });
    connect(m_ok, &QPushButton::clicked, &m_model, &frmListView::btnOK_Click);
    connect(m_cancel, &QPushButton::clicked, &m_model, &frmListView::btnCancel_Click);
    // The model counts columns and rows from 1, Qt from 0: a click on section 3 is reported as
    // column 4.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int section) { m_model.ListView1_ColumnClick(section + 1); });
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // fill() writes check states too, and those changes must not reach the model as the user's
        // ticks.
        if (m_filling || column != 0)
            return;
        // A ticked box stays ticked: clicking it again ticks it anew.
        m_model.ListView1_ItemCheck(m_list->indexOfTopLevelItem(item) + 1);
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling)
            m_model.selectRow(item ? m_list->indexOfTopLevelItem(item) + 1 : 0);
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { m_model.ListView1_DblClick(); });
}

ListViewDialog::~ListViewDialog() = default;

// Brings the list in line with the model's rows by reusing items, adding missing ones and dropping
// surplus ones from the end. Clearing the list instead could delete the very item whose
// itemChanged signal led here. m_filling stays set throughout so that the handlers ignore these
// writes.
void ListViewDialog::fill()
{
    m_filling = true;
    const auto& rows = m_model.ListView1.rows;
    const auto& columns = m_model.ListView1.columns;
    while (m_list->topLevelItemCount() > int(rows.size()))
        delete m_list->takeTopLevelItem(m_list->topLevelItemCount() - 1);
    QTreeWidgetItem* current = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(int(i));
        if (!item) {
            // Constructed with the list as parent, the item appends itself, which puts it at index
            // i because the rows before it already exist.
            item = new QTreeWidgetItem(m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
        for (int k = 1; k < m_list->columnCount(); ++k) {
            item->setText(k, rows[i].subItem(k));
            if (size_t(k) < columns.size())
                item->setTextAlignment(k, columns[size_t(k)].alignment | Qt::AlignVCenter);
        }
        item->setCheckState(0, rows[i].checked ? Qt::Checked : Qt::Unchecked);
        if (rows[i].selected)
            current = item;
    }
    // With no selected row this is null and clears the current item; with several, the last one
    // wins.
    m_list->setCurrentItem(current);
    m_filling = false;
}

void ListViewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The list fills the window above the buttons, which keep to the right
    // edge; a window too small for the list leaves it empty rather than
    // giving it a negative size.
    const int left = px(*this, 120), top = py(*this, 120);
    // At 15 twips per pixel the opening size of 445 x 405 gives a list of 412 x 315 at (8, 8),
    // with the buttons at y = 8 + 315 + 15 = 338. The buttons hang from the list's lower edge, so
    // they stop moving up once its height reaches 0.
    const int h = std::max(0, height() - py(*this, 1230) - top);
    const int w = std::max(0, width() - px(*this, 375) - left);
    m_list->setGeometry(left, top, w, h);
    const int buttonTop = top + h + py(*this, 225);
    const QSize button(px(*this, 1335), py(*this, 350));
    m_ok->setGeometry(QRect(QPoint(width() - px(*this, 3030), buttonTop), button));
    m_cancel->setGeometry(QRect(QPoint(width() - px(*this, 1590), buttonTop), button));
}

void ListViewDialog::reject()
{
    // The close box leaves the result as it is; Escape is Cancel.
    if (m_closeBox) {
        QDialog::reject();
        return;
    }
    m_model.btnCancel_Click();
}

// QDialog::closeEvent calls the virtual reject() while the dialog is visible. The flag lets
// reject() tell this call from Escape, and is taken back so that a later Escape still cancels.
void ListViewDialog::closeEvent(QCloseEvent* event)
{
    m_closeBox = true;
    QDialog::closeEvent(event);
    m_closeBox = false;
}

// --- free balloon ----------------------------------------------------------------------------

namespace {
struct BoxRow {
    const char* name;
    int top;
    int labelLeft;
    int labelWidth;
    const char* label;  // UTF-8
    // A pointer to the model's member, so that one table row serves both for reading the first
    // text and for writing back changes.
    QString frmCADFreiStempeln::*text;
    bool decimal;
};
// Row tops and label places in twips. The labels are the same in every
// language.
const BoxRow kRows[] = {
    {"txtStempelNr", 270, 495, 1140, "StempelNr.::", &frmCADFreiStempeln::txtStempelNr, false},
    {"txtSollwert", 675, 585, 1050, "Nennmaß:", &frmCADFreiStempeln::txtSollwert, true},
    {"txtOT", 1080, 1215, 420, "OT:", &frmCADFreiStempeln::txtOT, true},
    {"txtUT", 1440, 1215, 420, "UT:", &frmCADFreiStempeln::txtUT, true},
    {"txtEinheit", 1845, 855, 780, "Einheit:", &frmCADFreiStempeln::txtEinheit, false},
    {"txtMerkBez", 2250, 270, 1365, "Bezeichnung:", &frmCADFreiStempeln::txtMerkBez, false},
};
}  // namespace

FreeBalloonDialog::FreeBalloonDialog(frmCADFreiStempeln& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_model(model),
      m_ok(new QPushButton(ResText(1048), this)), m_cancel(new QPushButton(ResText(1017), this))
{
    setObjectName(QStringLiteral("frmCADFreiStempeln"));
    setModal(true);
    setWindowTitle(frmCADFreiStempeln::caption());
    setFixedSize(px(*this, 3405), py(*this, 3495));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    QPalette labelColours = palette();
    labelColours.setColor(QPalette::WindowText, QColor(0, 51, 102));
    QPalette boxColours = palette();
    boxColours.setColor(QPalette::Text, QColor(0, 0, 255));
    for (const BoxRow& r : kRows) {
        auto* label = new QLabel(QString::fromUtf8(r.label), this);
        label->setWordWrap(false);
        label->setFont(font);
        label->setPalette(labelColours);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Left plus width is 1635 in each row (495 + 1140, 1215 + 420), so the right-aligned
        // labels end 75 twips before the boxes at 1710. Keep that sum when changing a label's
        // place.
        label->setGeometry(px(*this, r.labelLeft), py(*this, r.top), px(*this, r.labelWidth), py(*this, 285));
        auto* box = new QLineEdit(m_model.*(r.text), this);
        box->setObjectName(QString::fromLatin1(r.name));
        box->setFont(font);
        box->setPalette(boxColours);
        box->setAlignment(Qt::AlignCenter);
        box->setGeometry(px(*this, 1710), py(*this, r.top), px(*this, 1455), py(*this, 285));
        if (r.decimal)
            box->installEventFilter(this);
        // The text reaches the model with each change, before OK or Cancel is pressed. Connecting
        // after the box is built keeps the initial text from being written back.
        connect(box, &QLineEdit::textChanged, this, [this, text = r.text](const QString& t) { m_model.*text = t; });
    }
    m_ok->setDefault(true);
    m_ok->setGeometry(px(*this, 315), py(*this, 2835), px(*this, 1335), py(*this, 350));
    m_cancel->setGeometry(px(*this, 1890), py(*this, 2835), px(*this, 1335), py(*this, 350));
    connect(m_ok, &QPushButton::clicked, &m_model, &frmCADFreiStempeln::btnOK_Click);
    connect(m_cancel, &QPushButton::clicked, &m_model, &frmCADFreiStempeln::btnCancel_Click);
    connect(&m_model, &frmCADFreiStempeln::hideRequested, this, [this] { done(m_model.m_iResult == 1 ? Accepted : Rejected); });
    // Needs the size fixed above, since rect().center() is half of it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

FreeBalloonDialog::~FreeBalloonDialog() = default;

// Finds a box by its name in kRows; an unknown name gives null.
QLineEdit* FreeBalloonDialog::box(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

// Unlike in the pick list, Escape and the close box both end here and run the model's cancel. The
// window goes away only through hideRequested.
void FreeBalloonDialog::reject() { m_model.btnCancel_Click(); }

bool FreeBalloonDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only typed characters are filtered; editing and moving keys, Return
    // and Escape keep their meaning. Backspace passes the filter anyway.
    if (text.size() != 1 || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || text[0].unicode() < 32)
        return QDialog::eventFilter(watched, event);
    // Code units from 0x8000 up do not fit a positive int16_t and are handed over as 0.
    int16_t ascii = int16_t(text[0].unicode() < 0x8000 ? text[0].unicode() : 0);
    const int16_t typed = ascii;
    // decimalKey changes the code in place: 0 means the key is swallowed, another code means that
    // character is typed instead. A comma, for example, comes back as a point.
    frmCADFreiStempeln::decimalKey(ascii);
    if (ascii == 0)
        return true;
    if (ascii != typed) {
        // insert() replaces the selection and emits textChanged just as typing does, so the model
        // sees the replaced character; returning true then stops the original key.
        box->insert(QString(QChar(char16_t(ascii))));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- presenters ------------------------------------------------------------------------------

void installPickDialogs()
{
    // A presenter that is already set is kept. The dialog lives on the stack for the length of
    // exec(), so its connections to the model end before the presenter returns.
    if (!frmListView::presenter())
        frmListView::setPresenter([](frmListView& model) {
            ListViewDialog dialog(model, QApplication::activeWindow());
            dialog.exec();
        });
    if (!frmCADFreiStempeln::presenter())
        frmCADFreiStempeln::setPresenter([](frmCADFreiStempeln& model) {
            FreeBalloonDialog dialog(model, QApplication::activeWindow());
            dialog.exec();
        });
}

}  // namespace zarp::cadimport
