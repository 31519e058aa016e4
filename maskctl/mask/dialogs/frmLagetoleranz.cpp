/*
 * Collects a characteristic, a reference text, an order flag and three modifiers, and has the
 * model build the result from them. The modifiers reach the model at each toggle, while the other
 * controls are copied only in apply(). The grid shows its ticks as icons, so a click or the Space
 * key goes through toggleModifier(), which changes the model first and then redraws the icon.
 * Form_Load fills the list and the grid once, before the dialog is shown.
 */
#include "maskctl/mask/dialogs/frmLagetoleranz.h"

#include "maskctl/mask/dialogs/FormHelpers.h"
#include "maskctl/mask/dialogs/LoadFormLanguage.h"
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zarp::mask {

using forms::px;
using forms::tagged;

namespace {

// The grid's two check pictures (13 x 13 pixels), drawn by the style.
QIcon checkPicture(bool ticked)
{
    QPixmap pm(13, 13);
    // A new pixmap has undefined content, so it is cleared before the style paints the box on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 13, 13);
    option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p);
    return QIcon(pm);
}

// Sets three colour roles, because widgets differ in the role they draw their text with.
void makeBlue(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    pal.setColor(QPalette::ButtonText, Qt::blue);
    pal.setColor(QPalette::WindowText, Qt::blue);
    w->setPalette(pal);
}

}  // namespace

// Builds the controls and an empty grid of three rows, one for each modifier, with the text in
// column 0 and the check picture in column 1. The pictures are drawn here by the application's
// style, so a QApplication must already exist.
frmLagetoleranz::frmLagetoleranz(QWidget* parent)
    : QDialog(parent),
      cmbList(new QComboBox(this)),
      Label1(tagged(new QLabel(this), 1294)),
      txtBezug(new QLineEdit(this)),
      chkReihenfolge(tagged(new QCheckBox(this), 1295)),
      MSHFlexGrid1(new QTableWidget(3, 2, this)),
      btnOK(tagged(new QPushButton(this), 1058, 1099)),
      btnCancel(tagged(new QPushButton(this), 1055, 1101)),
      m_ticked(checkPicture(true)),
      m_empty(checkPicture(false))
{
    tagged(this, 1293);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("frmLagetoleranz"));

    makeBlue(cmbList);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeBlue(txtBezug);
    txtBezug->setAlignment(Qt::AlignCenter);
    QFont bold = txtBezug->font();
    bold.setBold(true);
    txtBezug->setFont(bold);
    txtBezug->setMaxLength(LagetoleranzModel::kReferenceLength);
    // "~", "$" and "^" would break the callout's markers.
    txtBezug->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^~$^]{0,3}")), txtBezug));
    txtBezug->setFixedWidth(px(900));

    MSHFlexGrid1->horizontalHeader()->hide();
    MSHFlexGrid1->verticalHeader()->hide();
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    MSHFlexGrid1->setFont(QFont(QStringLiteral("Arial")));
    // Without tracking, mouse moves arrive only while a button is held, and the event filter could
    // not switch the cursor on hovering.
    MSHFlexGrid1->setMouseTracking(true);
    // Two filters are needed: mouse events go to the viewport, key events to the table itself.
    MSHFlexGrid1->viewport()->installEventFilter(this);
    MSHFlexGrid1->installEventFilter(this);

    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &frmLagetoleranz::apply);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_model.cancel();
        QDialog::reject();
    });
    // A click on the modifier's text in column 0 changes nothing.
    connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 1)
            toggleModifier(row);
    });

    auto* reference = new QHBoxLayout;
    reference->addWidget(Label1, 1);
    reference->addWidget(txtBezug);
    reference->addWidget(chkReihenfolge, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cmbList);
    layout->addLayout(reference);
    layout->addWidget(MSHFlexGrid1);
    layout->addLayout(buttons);
    resize(px(4380), px(3225));
    setMinimumWidth(px(4380) + 60);
}

void frmLagetoleranz::Form_Load()
{
    // A second pass would add the characteristics to the list again and show every modifier as
    // empty.
    if (m_loaded)
        return;
    m_loaded = true;
    Module1::LoadFormLanguage(this);

    // Names in a text face, the symbols from the symbol faces behind it.
    QFont symbols = platform::Fonts::symbolFont(10);
    symbols.setFamilies(QStringList{QStringLiteral("DejaVu Sans")} + symbols.families());
    cmbList->setFont(symbols);
    cmbList->addItems(LagetoleranzModel::characteristicEntries());
    cmbList->setCurrentIndex(0);

    MSHFlexGrid1->setColumnWidth(1, px(337) + 6);
    // Before the dialog is shown the viewport may not have its final width yet, so a minimum
    // derived from the form width is used.
    const int width = std::max(MSHFlexGrid1->viewport()->width(), px(4380) - px(400));
    MSHFlexGrid1->setColumnWidth(0, width - px(400));
    QFont circled = MSHFlexGrid1->font();
    circled.setFamilies({QStringLiteral("Arial"), QStringLiteral("Noto Sans Symbols"), QStringLiteral("DejaVu Sans")});
    for (int row = 0; row < 3; ++row) {
        auto* text = new QTableWidgetItem(LagetoleranzModel::modifierText(row));
        text->setFont(circled);
        MSHFlexGrid1->setItem(row, 0, text);
        // The table takes ownership of the items. They have to be in place for toggleModifier() to
        // find a cell whose icon it can change.
        auto* check = new QTableWidgetItem;
        check->setIcon(m_empty);
        check->setTextAlignment(Qt::AlignCenter);
        MSHFlexGrid1->setItem(row, 1, check);
    }
    MSHFlexGrid1->setIconSize(QSize(13, 13));
    MSHFlexGrid1->setFixedHeight(3 * MSHFlexGrid1->rowHeight(0) + px(50));
    MSHFlexGrid1->horizontalHeader()->setStretchLastSection(false);
    // From here on column 0 takes up the width that the check column leaves, also after a resize.
    MSHFlexGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Starts in the check column, so that Space toggles the first modifier as soon as the grid has
    // the focus.
    MSHFlexGrid1->setCurrentCell(0, 1);
}

int frmLagetoleranz::showModal()
{
    Form_Load();
    return exec();
}

// Tests the range before indexing: rows outside 0 to 2, such as the -1 Qt gives for no row, count
// as not ticked.
bool frmLagetoleranz::isTicked(int row) const { return row >= 0 && row < 3 && m_model.ticked[size_t(row)]; }

void frmLagetoleranz::toggleModifier(int row)
{
    if (row < 0 || row > 2)
        return;
    m_model.toggle(row);
    // Takes the picture from the model's new state rather than flipping the icon, so the two
    // cannot drift apart.
    if (QTableWidgetItem* item = MSHFlexGrid1->item(row, 1))
        item->setIcon(isTicked(row) ? m_ticked : m_empty);
}

// Copies the three controls into the model before its apply(), which works on those fields. The
// modifiers need no copying, as toggleModifier() has already stored them.
void frmLagetoleranz::apply()
{
    m_model.selected = cmbList->currentIndex();
    m_model.reference = txtBezug->text();
    m_model.orderSignificant = chkReihenfolge->isChecked();
    m_model.apply();
    QDialog::accept();
}

bool frmLagetoleranz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSHFlexGrid1->viewport() && event->type() == QEvent::MouseMove) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // columnAt() returns -1 beside the columns, which gives the ordinary arrow. The move event
        // is not swallowed; it goes on to the base class.
        const bool overPictures = MSHFlexGrid1->columnAt(int(e->position().x())) == 1;
        MSHFlexGrid1->viewport()->setCursor(overPictures ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else if (watched == MSHFlexGrid1 && event->type() == QEvent::KeyRelease) {
        const auto* e = static_cast<QKeyEvent*>(event);
        // Acts on release and skips auto-repeat, so holding Space down toggles the modifier once.
        if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && MSHFlexGrid1->currentColumn() == 1) {
            toggleModifier(MSHFlexGrid1->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zarp::mask
