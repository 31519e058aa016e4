/*
 * Shows a report's properties from a frmProp model in read-only fields, with a history table that
 * stays hidden at first. Labels, buttons and title carry text numbers, which FormSprache resolves
 * once the whole window is built. The button for more calls showHistory, which makes the model
 * load its rows, fills the table, enlarges the window and then hides that button. Each resize puts
 * the focus back on Cancel.
 */
#include "reportlib/dialogs/ui/PropDialog.h"

#include "common/ui/FormSprache.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Twips.h"
#include "reportlib/dialogs/frmProp.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarp::dialogs {

using common::ResourceModule::tagged;

namespace {

// The cast drops the fraction: at 96 dpi a pixel is 15 twips, so 2000 twips are 133.3 pixels and
// give 133.
int px(double twips, const QWidget& w) { return int(platform::Twips::toPixelsX(twips, w)); }

}  // namespace

PropDialog::PropDialog(frmProp& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(model),
      m_sperre(tagged(new QLabel(this), 2033)),
      m_list(new QTreeWidget(this)),
      m_more(tagged(new QPushButton(QStringLiteral("2021"), this), 2021)),
      m_cancel(tagged(new QPushButton(QStringLiteral("1017"), this), 1017))
{
    setObjectName(QStringLiteral("frmProp"));
    m_sperre->setObjectName(QStringLiteral("lblSperre"));
    m_more->setObjectName(QStringLiteral("btnMore"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    tagged(this, 2014);
    auto* grid = new QGridLayout;
    // Shows the bare number until the form is translated, and stores the same number as the tag
    // for the lookup.
    auto label = [this](int tag) { return tagged(new QLabel(QString::number(tag), this), tag); };
    auto box = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    grid->addWidget(label(2015), 0, 0, 1, 2);
    grid->addWidget(box("txtId", model.txtId), 0, 2, 1, 2);
    grid->addWidget(m_sperre, 0, 4, Qt::AlignCenter);
    grid->addWidget(label(2016), 1, 0);
    grid->addWidget(label(2018), 1, 1);
    grid->addWidget(box("txtMakDat", model.txtMakDat), 1, 2);
    grid->addWidget(label(2019), 1, 3);
    grid->addWidget(box("txtMakVon", model.txtMakVon), 1, 4);
    grid->addWidget(label(2017), 2, 0);
    grid->addWidget(label(2018), 2, 1);
    grid->addWidget(box("txtChgDat", model.txtChgDat), 2, 2);
    grid->addWidget(label(2019), 2, 3);
    grid->addWidget(box("txtChgVon", model.txtChgVon), 2, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    m_list->setObjectName(QStringLiteral("lstView"));
    m_list->setRootIsDecorated(false);
    // The column headers translate from their text numbers with the form.
    m_list->setColumnCount(int(frmProp::kHeaders.size()));
    // The text number is kept in the header item's user data, one per column, rather than as a
    // widget tag, because columns are not widgets.
    for (size_t c = 0; c < frmProp::kHeaders.size(); ++c)
        m_list->headerItem()->setData(int(c), Qt::UserRole, QString::number(frmProp::kHeaders[c]));
    m_list->setVisible(false);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_more);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    m_more->setAutoDefault(false);
    m_more->setEnabled(model.moreEnabled);
    m_cancel->setDefault(true);
    QFont bold = m_sperre->font();
    bold.setPointSize(12);
    bold.setBold(true);
    m_sperre->setFont(bold);
    m_sperre->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    m_sperre->setVisible(model.sperreShown);
    // Must follow the creation and tagging of the widgets and the header numbers above; anything
    // added later would keep its number as text.
    common::ResourceModule::FormSprache(this);
    connect(m_more, &QPushButton::clicked, this, &PropDialog::showHistory);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* PropDialog::field(const char* name) const { return findChild<QLineEdit*>(QLatin1String(name)); }

// Runs from the button that it hides at the end, so a user can open the history once per window.
// The model is asked first, since rows, widths and scrolledRow are read from it afterwards.
void PropDialog::showHistory()
{
    m_model.showHistory();
    const auto& texts = platform::ownStringTable();
    QStringList headers;
    for (int32_t n : frmProp::kHeaders)
        headers << texts.ResText(n);
    m_list->setHeaderLabels(headers);
    // Removes the rows only; the header labels just set survive.
    m_list->clear();
    QTreeWidgetItem* last = nullptr;
    for (qsizetype r = 0; r < m_model.rows.size(); ++r) {
        auto* item = new QTreeWidgetItem(m_list, m_model.rows[r]);
        // Remembers the item the model wants in view. If scrolledRow matches no row, last stays
        // null and the table is not scrolled.
        if (r == m_model.scrolledRow)
            last = item;
    }
    for (size_t c = 0; c < m_model.widths.size(); ++c)
        m_list->setColumnWidth(int(c), px(m_model.widths[c], *this));
    if (last)
        m_list->scrollToItem(last);
    // Makes room for the table before it is shown, so the fields above keep their space.
    resize(width(), height() + px(2000, *this));
    m_list->setVisible(true);
    m_more->setVisible(false);
    // Hiding the pressed button takes the focus from it, so Cancel receives it explicitly.
    layOut();
}

void PropDialog::layOut() { m_cancel->setFocus(); }

void PropDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void PropDialog::install()
{
    frmProp::setShower([](frmProp& model) {
        PropDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
