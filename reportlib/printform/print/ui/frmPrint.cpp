/*
 * Shows the print dialog and carries its values to and from a PrintDialogModel, which makes the
 * decisions. A user action typically runs in three steps: pushFields copies the widgets into the
 * model, a model method handles the action, and refresh writes the model back into the widgets.
 * The flag m_filling is set while widgets are being filled, so that the signals this causes do not
 * start another round. Progress during a run takes the shorter path through refreshProgress. The
 * model belongs to the caller and must outlive the window.
 */
#include "reportlib/printform/print/ui/frmPrint.h"

#include "platform/registry/Installation.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/dialogs/ui/frmAbout.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ui/DruckKalibrierung.h"
#include "common/ui/FormSprache.h"
#include "reportlib/printform/print/ui/FormTags.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/print/PrintDialogModel.h"
#include "reportlib/printform/print/PrintOutputs.h"
#include "reportlib/printform/print/ui/frmArrangment.h"
#include "reportlib/printform/print/ui/QtPrintDialogs.h"
#include "reportlib/printform/print/ui/frmPrintAnwahl.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace zarp::printform {

namespace {

using Key = PrintDialogModel::KeyField;

QString text(int n) { return platform::ResourceModule::ResText(n); }

using forms::tagged;

/// Swallows the printable keys a field does not accept.
class FieldKeys : public QObject {
public:
    // The box is the parent, so the filter is deleted together with its field and needs no other
    // owner.
    FieldKeys(QLineEdit* box, Key kind) : QObject(box), m_box(box), m_kind(kind) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto* e = static_cast<QKeyEvent*>(event);
        const QString typed = e->text();
        // Keys without a single printable character pass through untouched: arrows give no text,
        // Backspace gives code 8, and Ctrl combinations are commands such as copy.
        if (typed.size() != 1 || typed.at(0).unicode() < 32 || (e->modifiers() & Qt::ControlModifier))
            return false;
        // The model judges the key against the text that will remain. With "12" in the field and
        // the "2" selected, typing a digit replaces the selection, so only "1" is passed on.
        QString before = m_box->text();
        if (m_box->hasSelectedText())
            before.remove(m_box->selectionStart(), m_box->selectedText().size());
        // Returning true stops the event, so a refused character never reaches the field.
        return !PrintDialogModel::acceptsKey(m_kind, before, typed.at(0));
    }

private:
    QLineEdit* m_box;
    Key m_kind;
};

QLineEdit* field(int maxLength, Key kind, bool centred = true)
{
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    if (centred)
        e->setAlignment(Qt::AlignCenter);
    // The filter attaches itself to the field in its constructor, which is why the pointer is not
    // kept.
    new FieldKeys(e, kind);
    return e;
}

void fillList(QListWidget* list, const QStringList& items, int current)
{
    // Filling must not look like a selection by the user, so the list sends no signals until the
    // function ends.
    QSignalBlocker block(list);
    // The entries are rebuilt only when they differ. Clearing on every refresh would delete the
    // item the user is just pressing and lose the scroll position. The texts are compared only
    // when the counts are equal, so both indexes stay in range.
    if (list->count() != items.size() || [&] {
            for (int i = 0; i < items.size(); ++i)
                if (list->item(i)->text() != items.at(i))
                    return true;
            return false;
        }()) {
        list->clear();
        list->addItems(items);
    }
    // A current of -1 leaves no row selected.
    list->setCurrentRow(current);
}

/// The sample picture of the page orientation tab: the model's drawing in
/// twips on the window's background colour.
class MusterBox : public QWidget {
public:
    // Keeps a reference to the model and asks it for the drawing at each paint, so a changed value
    // needs only an update().
    explicit MusterBox(const PrintDialogModel& model) : m_model(model)
    {
        setObjectName(QStringLiteral("picMuster"));
        setFixedSize(170, 170);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // An inch has 1440 twips. At 96 dpi a pixel is 15 twips, so the 170 pixel box is described
        // to the model as 2550 twips, and the painter is scaled by 1/15 to bring the drawing back
        // to pixels.
        const double twipsPerPixel = 1440.0 / logicalDpiX();
        const auto muster = m_model.DrawMuster(int(width() * twipsPerPixel), int(height() * twipsPerPixel));
        QPainter p(this);
        p.scale(1.0 / twipsPerPixel, 1.0 / twipsPerPixel);
        // The shadow comes first because the sheet is painted over it.
        p.fillRect(muster.shadow, Qt::black);
        p.fillRect(muster.sheet, Qt::white);
        QPen pen(Qt::black);
        // A cosmetic pen ignores the painter's scale. Otherwise its width of 1 would be one twip,
        // a small fraction of a pixel.
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawRect(muster.sheet);
        p.drawLines(muster.dashes);
    }

private:
    const PrintDialogModel& m_model;
};

/// The up-down control beside a number field: one step up or down within
/// its range; the field then holds the new number.
QWidget* upDown(QLineEdit* box, int minimum, int maximum, const std::function<void()>& changed)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // The first pass makes the upper button, which counts up, and the second the lower one.
    for (const int step : {1, -1}) {
        auto* b = new QToolButton;
        b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(16, 11);
        b->setAutoRepeat(true);
        l->addWidget(b);
        // The field is the context object, so the connection ends when the field is deleted.
        QObject::connect(b, &QToolButton::clicked, box, [box, step, minimum, maximum, changed] {
            // Val reads an empty field as 0, and the clamp then brings it into the range: with 50
            // to 150, a step up from an empty field gives 50. At 150 a further step up stays at
            // 150.
            const int value = std::clamp(int(vb::Val(box->text())) + step, minimum, maximum);
            box->setText(QString::number(value));
            // setText does not raise the signals for user edits, so the caller's function must be
            // called here for the model to learn the number.
            changed();
        });
    }
    return w;
}

}  // namespace

// The order matters: refresh writes to every widget and may start the timer, so build and the
// timer come before it. The texts are set by FormSprache once the widgets exist.
frmPrint::frmPrint(PrintDialogModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    build();
    common::ResourceModule::FormSprache(this);
    m_timer = new QTimer(this);
    m_timer->setInterval(2000);
    // The timer fires once, two seconds after its start; refreshProgress starts it again if the
    // model still has Timer1Enabled set.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_model.Timer1_Timer();
        refreshProgress();
    });
    // Lets the model report progress while a run is still inside one of its methods.
    m_model.progressChanged = [this] { refreshProgress(); };
    // The label kinds in the library's pick list (mode 2 lists them).
    pickLabelKind = [](const QStringList&) {
        dialogs::frmKatalog list;
        list.FillKatalog(2, QString());
        list.Show();
        return int(list.m_iResult);
    };
    refresh();
}

// The function stored in the model captures this window. The model lives on after it, so the
// function has to be removed here.
frmPrint::~frmPrint() { m_model.progressChanged = nullptr; }

// Creates all widgets and only then connects them, so adding the tabs does not trigger the tab
// handler. Tab numbers are fixed: 0 options, 1 order, 2 orientation, 3 labels, and refresh and
// onTab rely on them.
void frmPrint::build()
{
    tagged(this, 1150);
    setFixedSize(430, 580);
    auto* top = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    top->addWidget(m_tabs);

    // Tab 0: print options.
    auto* page0 = new QWidget;
    auto* l0 = new QVBoxLayout(page0);
    auto* options = tagged(new QGroupBox, 1152);
    options->setToolTip(QStringLiteral("Nur beim Teilberichtsdruck. Die Gesamtzahl der Seiten wird dann nur pro Teilbericht errechnet"));
    auto* g = new QGridLayout(options);
    m_alles = tagged(new QRadioButton, 1153, 1154);
    m_bericht = tagged(new QRadioButton, 1155);
    // The model decides which of the two is on. With Qt's automatic exclusion, refresh could not
    // clear the checked button, because Qt refuses to uncheck the active one of a group.
    m_alles->setAutoExclusive(false);
    m_bericht->setAutoExclusive(false);
    m_teil = new QListWidget;
    m_teil->setToolTip(QString::number(1158));
    m_teil->setFixedHeight(90);
    m_vonLabel = tagged(new QLabel, 1156);
    m_von = field(3, Key::Page);
    m_bisLabel = tagged(new QLabel, 1157);
    m_bis = field(3, Key::Page);
    m_offLabel = tagged(new QLabel, 1164);
    m_offSeite = field(2, Key::Page);
    m_offSeite->setToolTip(QStringLiteral("Geben Sie die Seiten an, mit denen der Ausdruck starten soll (Offset)"));
    // Captions with "&" name the field their key goes to.
    m_vonLabel->setBuddy(m_von);
    m_bisLabel->setBuddy(m_bis);
    auto* kopieLabel = tagged(new QLabel, 2146);
    m_kopie = field(2, Key::Kopie);
    m_formDruck = tagged(new QCheckBox, 1159, 1160);
    m_leer = tagged(new QCheckBox, 1161, 1162);
    m_ausfLabel = tagged(new QLabel, 1193);
    m_ausf = field(2, Key::Page);
    m_toleranz = tagged(new QCheckBox, 2051);
    m_auswahl = tagged(new QCheckBox, 2330);
    m_rel = tagged(new QCheckBox, 1163);
    m_progressLabel = new QLabel;
    QFont italic = m_progressLabel->font();
    italic.setItalic(true);
    m_progressLabel->setFont(italic);
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("pgsBar"));
    m_bar->setTextVisible(false);
    // The progress line keeps its place while hidden, so that showing it
    // does not squeeze the part-report list.
    for (QWidget* w : std::initializer_list<QWidget*>{m_progressLabel, m_bar}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    // The row number moves on only with the last widget of a row; those placed before it in the
    // same row use r unchanged.
    int r = 0;
    g->addWidget(m_alles, r++, 0, 1, 4);
    g->addWidget(m_bericht, r++, 0, 1, 4);
    g->addWidget(m_teil, r++, 0, 1, 4);
    g->addWidget(m_vonLabel, r, 0);
    g->addWidget(m_von, r, 1);
    g->addWidget(m_bisLabel, r, 2);
    g->addWidget(m_bis, r++, 3);
    g->addWidget(m_offLabel, r, 0);
    g->addWidget(m_offSeite, r++, 1);
    g->addWidget(kopieLabel, r, 0);
    g->addWidget(m_kopie, r, 1);
    g->addWidget(m_ausfLabel, r, 2);
    g->addWidget(m_ausf, r++, 3);
    g->addWidget(m_formDruck, r++, 0, 1, 4);
    g->addWidget(m_leer, r++, 0, 1, 4);
    g->addWidget(m_toleranz, r++, 0, 1, 4);
    g->addWidget(m_auswahl, r++, 0, 1, 4);
    g->addWidget(m_rel, r++, 0, 1, 4);
    g->addWidget(m_progressLabel, r++, 0, 1, 4);
    g->addWidget(m_bar, r++, 0, 1, 4);
    l0->addWidget(options);
    auto* buttons0 = new QHBoxLayout;
    m_info = tagged(new QPushButton, 1165, 1166);
    m_print = tagged(new QPushButton, 1167);
    m_print->setObjectName(QStringLiteral("btnPrint"));
    m_setup = tagged(new QPushButton, 1168, 1169);
    buttons0->addWidget(m_info);
    buttons0->addStretch();
    buttons0->addWidget(m_setup);
    buttons0->addWidget(m_print);
    l0->addLayout(buttons0);
    m_tabs->addTab(page0, QString::number(1151));

    // Tab 1: print order.
    auto* page1 = new QWidget;
    auto* g1 = new QGridLayout(page1);
    g1->addWidget(tagged(new QLabel, 1173), 0, 0);
    g1->addWidget(tagged(new QLabel, 1174), 0, 2);
    m_quell = new QListWidget;
    m_quell->setToolTip(QString::number(2371));
    m_reihenfolge = new QListWidget;
    m_reihenfolge->setToolTip(QString::number(2372));
    auto* mid = new QVBoxLayout;
    m_add = new QPushButton(QStringLiteral(">>"));
    m_add->setToolTip(QString::number(1175));
    m_sub = new QPushButton(QStringLiteral("<<"));
    m_sub->setToolTip(QString::number(1176));
    m_def = new QPushButton(QStringLiteral("1:1"));
    m_def->setToolTip(QString::number(1177));
    m_neu = tagged(new QPushButton, 1011, 1178);
    for (QPushButton* b : {m_add, m_sub, m_def, m_neu})
        mid->addWidget(b);
    mid->addStretch();
    g1->addWidget(m_quell, 1, 0);
    g1->addLayout(mid, 1, 1);
    g1->addWidget(m_reihenfolge, 1, 2);
    auto* hint = tagged(new QLabel, 1179);
    hint->setWordWrap(true);
    g1->addWidget(hint, 2, 0, 1, 3);
    m_tabs->addTab(page1, QString::number(1172));

    // Tab 2: page orientation; hidden, its fields keep what set-up put in.
    auto* page2 = new QWidget;
    buildOrientationTab(page2);
    m_tabs->addTab(page2, QString::number(1180));
    // Hiding keeps the tab's index, so the labels remain tab 3. The fields still exist and are
    // read and written by pushFields and refresh like the others.
    m_tabs->setTabVisible(2, false);

    // Tab 3: labels.
    auto* page3 = new QWidget;
    auto* l3 = new QVBoxLayout(page3);
    m_frame1 = new QGroupBox;
    auto* f1 = new QVBoxLayout(m_frame1);
    const int marks[4] = {2241, 2242, 2243, 2244};
    // The first four marks have fixed captions; the fifth, made below, takes its text from the
    // free field beside it. The positions in m_chk match those in the model's ChkBox.
    for (int i = 0; i < 4; ++i) {
        m_chk[size_t(i)] = tagged(new QCheckBox, marks[i]);
        f1->addWidget(m_chk[size_t(i)]);
    }
    auto* free = new QHBoxLayout;
    m_chk[4] = new QCheckBox;
    m_zusatz = new QLineEdit;
    m_zusatz->setMaxLength(27);
    free->addWidget(m_chk[4]);
    free->addWidget(m_zusatz);
    f1->addLayout(free);
    l3->addWidget(m_frame1);
    auto* g3 = new QGridLayout;
    m_anzahlLabel = new QLabel;
    m_anzahl = field(4, Key::Anzahl);
    m_refLabel = tagged(new QLabel, 2280);
    m_ref = new QLineEdit;
    m_ref->setMaxLength(4);
    m_ref->setAlignment(Qt::AlignCenter);
    m_alsLabel = tagged(new QLabel, 2246);
    // These two keep Qt's automatic exclusion, so checking one clears the other without a handler.
    m_lieferant = tagged(new QRadioButton, 1319);
    m_abnehmer = tagged(new QRadioButton, 1317);
    g3->addWidget(m_anzahlLabel, 0, 0);
    g3->addWidget(m_anzahl, 0, 1);
    g3->addWidget(m_refLabel, 1, 0);
    g3->addWidget(m_ref, 1, 1);
    g3->addWidget(m_alsLabel, 2, 0);
    g3->addWidget(m_lieferant, 2, 1);
    g3->addWidget(m_abnehmer, 3, 1);
    l3->addLayout(g3);
    l3->addStretch();
    auto* buttons3 = new QHBoxLayout;
    m_vorschau = tagged(new QPushButton, 2239);
    buttons3->addStretch();
    buttons3->addWidget(m_vorschau);
    l3->addLayout(buttons3);
    m_tabs->addTab(page3, QString::number(2247));

    // Below the tabs.
    auto* bottom = new QHBoxLayout;
    m_test = tagged(new QPushButton, 1170);
    m_test->setObjectName(QStringLiteral("btnTest"));
    m_lineal = tagged(new QPushButton, 1171, 2044);
    m_ok = tagged(new QPushButton, 1048);
    m_cancel = tagged(new QPushButton, 1017);
    m_ok->setDefault(true);
    bottom->addWidget(m_test);
    bottom->addWidget(m_lineal);
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    top->addLayout(bottom);

    // Actions.
    connect(m_alles, &QRadioButton::clicked, this, [this] {
        pushFields();
        m_model.optAlles_Click();
        refresh();
    });
    connect(m_bericht, &QRadioButton::clicked, this, [this] {
        pushFields();
        m_model.optBericht_Click();
        refresh();
    });
    connect(m_toleranz, &QCheckBox::clicked, this, [this] {
        pushFields();
        m_model.CheckToleranz_Click();
        refresh();
    });
    // itemChanged is raised for check marks set by code as well, unlike clicked, so this handler
    // needs the m_filling test.
    connect(m_teil, &QListWidget::itemChanged, this, [this] {
        if (m_filling)
            return;
        pushFields();
        m_model.lstTeilBericht_Click();
        refresh();
    });
    // The selection goes into the model first: the refresh shows the model's.
    connect(m_quell, &QListWidget::itemPressed, this, [this] {
        pushFields();
        m_model.btnAddEnabled = true;
        refresh();
    });
    // click() does nothing on a disabled button, so a double click follows the same enabling rule
    // as the button itself.
    connect(m_quell, &QListWidget::itemDoubleClicked, this, [this] { m_add->click(); });
    connect(m_reihenfolge, &QListWidget::itemPressed, this, [this] {
        pushFields();
        // Taking an entry out is possible only while the order list holds one.
        m_model.btnSubEnabled = !m_model.lstReihenfolge.isEmpty();
        refresh();
    });
    connect(m_reihenfolge, &QListWidget::itemDoubleClicked, this, [this] { m_sub->click(); });
    connect(m_add, &QPushButton::clicked, this, [this] {
        pushFields();
        // The model returns a text number when it refuses the entry and nothing when it accepts
        // it.
        if (const auto message = m_model.btnAdd_Click())
            m_model.prompter().message(text(*message), QString());
        refresh();
    });
    connect(m_sub, &QPushButton::clicked, this, [this] {
        pushFields();
        m_model.btnSub_Click();
        refresh();
    });
    connect(m_def, &QPushButton::clicked, this, [this] {
        m_model.btnDef_Click();
        refresh();
    });
    connect(m_neu, &QPushButton::clicked, this, [this] {
        m_model.btnNeu_Click();
        refresh();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        pushFields();
        m_model.btnOK_Click();
        refresh();
    });
    connect(m_print, &QPushButton::clicked, this, &frmPrint::runPrint);
    connect(m_test, &QPushButton::clicked, this, &frmPrint::runTestPrint);
    connect(m_cancel, &QPushButton::clicked, this, &frmPrint::reject);
    connect(m_info, &QPushButton::clicked, this, &frmPrint::showInfo);
    connect(m_setup, &QPushButton::clicked, this, &frmPrint::showPrinterChoice);
    connect(m_vorschau, &QPushButton::clicked, this, &frmPrint::showLabels);
    connect(m_lineal, &QPushButton::clicked, this, [this] {
        // The calibration print reports its failure as a VbError, which must be caught here so
        // that it does not leave a Qt signal handler.
        try {
            QPrinter printer(QPrinterInfo::printerInfo(currentPrinterName()));
            foundation::MessModule::DruckKalibrierung(printer);
        } catch (const vb::VbError& e) {
            m_model.prompter().message(e.description(), QString(), platform::Prompter::Buttons::OkOnly,
                                       platform::Prompter::Icon::Critical);
        }
    });
    // textEdited comes only from typing, so the setText in refresh does not call this again. The
    // model can react to each character, while the handler below runs when the entry is finished.
    connect(m_anzahl, &QLineEdit::textEdited, this, [this] {
        pushFields();
        m_model.txtAnzahl_Changed();
        refresh();
    });
    connect(m_anzahl, &QLineEdit::editingFinished, this, [this] {
        pushFields();
        m_model.txtAnzahl_LostFocus();
        refresh();
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Tab changes made by the window itself, such as the return to tab 0 in onTab, are not
        // treated as a user's choice.
        if (m_filling)
            return;
        if (index == 3) {
            // onTab pushes the fields and refreshes by itself, so nothing more is done for this
            // tab here.
            onTab(3);
        } else {
            if (index == 2) {
                // The fields go into the model before ShowUserScale, which then works on current
                // values for the entry selected in the combo box.
                pushFields();
                m_model.ShowUserScale(m_comBericht->currentText());
            }
            // Needed on a plain change too, because the buttons below the tabs depend on the tab
            // in front.
            refresh();
        }
    });
}

// Copies all fields, not just the one that changed, so the model is complete before any of its
// methods runs.
void frmPrint::pushFields()
{
    // During a refresh some widgets still hold old values, and copying them back would overwrite
    // the model's new ones.
    if (m_filling)
        return;
    PrintDialogModel& m = m_model;
    m.txtVon.text = m_von->text();
    m.txtBis.text = m_bis->text();
    m.txtOffSeite.text = m_offSeite->text();
    m.txtKopie.text = m_kopie->text();
    m.ausfertigungText.text = m_ausf->text();
    m.chkFormDruck.checked = m_formDruck->isChecked();
    m.chkPrintLeer.checked = m_leer->isChecked();
    m.CheckToleranz.checked = m_toleranz->isChecked();
    m.chkDruckMerkmalAuswahl.checked = m_auswahl->isChecked();
    m.chkRel.checked = m_rel->isChecked();
    // Bounded by both lists, since the widget may hold a different number of rows until the next
    // refresh.
    for (int i = 0; i < m_teil->count() && i < m.lstTeilBerichtChecked.size(); ++i)
        m.lstTeilBerichtChecked[i] = m_teil->item(i)->checkState() == Qt::Checked;
    // Without a selected row currentRow gives -1, and the model's index takes that value too.
    m.lstQuellIndex = m_quell->currentRow();
    m.lstReihenfolgeIndex = m_reihenfolge->currentRow();
    for (size_t i = 0; i < m_chk.size(); ++i)
        m.ChkBox[i].checked = m_chk[i]->isChecked();
    m.txtZusatz.text = m_zusatz->text();
    m.txtAnzahl.text = m_anzahl->text();
    m.txtAnzahlRef.text = m_ref->text();
    m.optlieferant = m_lieferant->isChecked();
    m.optabnehmer = m_abnehmer->isChecked();
    m.comBerichtIndex = m_comBericht->currentIndex();
    m.txtXAdd.text = m_xAdd->text();
    m.txtYadd.text = m_yAdd->text();
    m.txtXFak.text = m_xFak->text();
    m.txtYFak.text = m_yFak->text();
}

// Writes the whole model into the widgets. Anything typed but not yet pushed is replaced by the
// model's value, so handlers that change fields call pushFields first.
void frmPrint::refresh()
{
    m_filling = true;
    const PrintDialogModel& m = m_model;
    m_alles->setChecked(m.optAlles);
    m_bericht->setChecked(m.optBericht);
    m_bericht->setEnabled(m.optBerichtEnabled);
    {
        // Setting check marks would raise itemChanged for each row, so the list is kept silent for
        // this block.
        QSignalBlocker block(m_teil);
        if (m_teil->count() != m.lstTeilBericht.size()) {
            m_teil->clear();
            for (const QString& t : m.lstTeilBericht) {
                auto* item = new QListWidgetItem(t, m_teil);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            }
        }
        // value(i) gives false for a row beyond the end of the model's list, so a shorter list
        // leaves the remaining rows unchecked.
        for (int i = 0; i < m_teil->count(); ++i)
            m_teil->item(i)->setCheckState(m.lstTeilBerichtChecked.value(i) ? Qt::Checked : Qt::Unchecked);
    }
    m_teil->setEnabled(m.lstTeilBerichtEnabled);
    auto show = [](QLineEdit* e, const PrintDialogModel::Field& f, QLabel* label = nullptr) {
        // An unchanged text is not set again, because setText moves the cursor to the end and
        // would disturb someone typing in the middle of a number.
        if (e->text() != f.text)
            e->setText(f.text);
        e->setEnabled(f.enabled);
        e->setVisible(f.visible);
        if (label) {
            label->setEnabled(f.enabled);
            label->setVisible(f.visible);
        }
    };
    show(m_von, m.txtVon, m_vonLabel);
    show(m_bis, m.txtBis, m_bisLabel);
    show(m_offSeite, m.txtOffSeite, m_offLabel);
    show(m_kopie, m.txtKopie);
    show(m_ausf, m.ausfertigungText, m_ausfLabel);
    m_formDruck->setChecked(m.chkFormDruck.checked);
    m_leer->setChecked(m.chkPrintLeer.checked);
    m_leer->setEnabled(m.chkPrintLeerEnabled);
    m_toleranz->setChecked(m.CheckToleranz.checked);
    m_toleranz->setEnabled(m.CheckToleranzEnabled);
    m_auswahl->setChecked(m.chkDruckMerkmalAuswahl.checked);
    m_rel->setChecked(m.chkRel.checked);
    // If the tab in front is disabled, Qt moves to another one; the handler ignores that change
    // because m_filling is set.
    m_tabs->setTabEnabled(1, m.tabOrderEnabled);
    m_tabs->setTabEnabled(3, m.tabLabelsEnabled);
    fillList(m_quell, m.lstQuell, m.lstQuellIndex);
    fillList(m_reihenfolge, m.lstReihenfolge, m.lstReihenfolgeIndex);
    m_add->setEnabled(m.btnAddEnabled);
    m_sub->setEnabled(m.btnSubEnabled);
    for (size_t i = 0; i < m_chk.size(); ++i) {
        m_chk[i]->setChecked(m.ChkBox[i].checked);
        m_chk[i]->setEnabled(m.ChkBox[i].enabled);
    }
    show(m_zusatz, m.txtZusatz);
    m_frame1->setEnabled(m.Frame1Enabled);
    // The model holds a text number here, so the caption can change with the chosen kind of label.
    m_anzahlLabel->setText(text(m.Label7Text));
    show(m_anzahl, m.txtAnzahl);
    show(m_ref, m.txtAnzahlRef, m_refLabel);
    m_lieferant->setChecked(m.optlieferant);
    m_abnehmer->setChecked(m.optabnehmer);
    for (QWidget* w : std::initializer_list<QWidget*>{m_lieferant, m_abnehmer, m_alsLabel})
        w->setEnabled(m.partyEnabled);
    {
        // Emptying and refilling the combo box changes its current index; the blocker keeps these
        // steps silent until the model's index is set.
        QSignalBlocker block(m_comBericht);
        if (m_comBericht->count() != m.comBericht.size()) {
            m_comBericht->clear();
            m_comBericht->addItems(m.comBericht);
        }
        m_comBericht->setCurrentIndex(m.comBerichtIndex);
    }
    show(m_xAdd, m.txtXAdd);
    show(m_yAdd, m.txtYadd);
    show(m_xFak, m.txtXFak);
    show(m_yFak, m.txtYFak);
    // Only asks for a repaint; the picture takes its values from the model when it is painted.
    m_muster->update();
    const int tab = m_tabs->currentIndex();
    // The window's OK button belongs to the order and orientation tabs. The options and label tabs
    // have their own action buttons.
    m_ok->setVisible(tab == 1 || tab == 2);
    m_test->setVisible(tab == 2);
    m_lineal->setVisible(tab == 2);
    refreshProgress();
    // Cleared last, after every widget holds its new value; from here on signals count as user
    // actions again.
    m_filling = false;
}

// Kept apart from refresh so that progress reports during a run touch only the progress line and
// leave the other fields alone.
void frmPrint::refreshProgress()
{
    const PrintDialogModel& m = m_model;
    m_progressLabel->setText(m.lblProgress);
    m_progressLabel->setVisible(m.lblProgressVisible);
    // The limits are sorted, so a minimum of 5 with a maximum of 0 still gives the range 0 to 5.
    m_bar->setRange(std::min(m.pgsMin, m.pgsMax), std::max(m.pgsMin, m.pgsMax));
    // QProgressBar ignores a value outside its range, so the value is brought inside it first;
    // otherwise the bar would stay where it was.
    m_bar->setValue(std::clamp(m.pgsValue, m_bar->minimum(), m_bar->maximum()));
    m_bar->setVisible(m.pgsVisible);
    // Starting a running timer would begin its two seconds anew, and frequent progress reports
    // could put the timeout off again and again.
    if (m.Timer1Enabled && !m_timer->isActive())
        m_timer->start();
}

// Asks for the kind of label when the label tab is opened. The model has the last word: if it does
// not take the choice, the window goes back to the options tab.
void frmPrint::onTab(int index)
{
    if (index != 3 || m_filling || !m_model.tabLabelsEnabled)
        return;
    pushFields();
    // Without a pick function the choice is -1, the index of no entry.
    const int chosen = pickLabelKind ? pickLabelKind(m_model.labelKindNames()) : -1;
    if (!m_model.chooseLabelKind(chosen)) {
        // The flag keeps the tab handler quiet during the step back; the refresh below then does
        // its work once.
        m_filling = true;
        m_tabs->setCurrentIndex(0);
        m_filling = false;
    }
    refresh();
}

void frmPrint::runPrint()
{
    pushFields();
    m_model.btnPrint_Click();
    // The window is brought up to date before a message opens, so it shows the state after the run
    // behind the message.
    refresh();
    // Only a failed run gets a message here; any other result ends without one.
    if (m_model.lastResult() == PrintDialogModel::RunResult::Failed)
        m_model.prompter().message(m_model.lastError(), QString(), platform::Prompter::Buttons::OkOnly,
                                   platform::Prompter::Icon::Critical);
}

void frmPrint::showInfo()
{
    const model::Bericht* b = m_model.m_berBericht;
    dialogs::frmAbout about(this);
    // The report may be missing; name and index are then left empty and the captions still appear.
    about.setTitel(text(2248) + QStringLiteral("\n\n") + text(1032) + u' ' + (b ? b->m_sName : QString()) + u'\n' + text(2249) + u' ' +
                   (b ? b->m_sIndex : QString()));
    // The area shows plain text: a "&" in the folder shows as itself.
    const QString folder = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    // An empty data folder falls back to the installation's root, written with the separators of
    // the platform.
    about.lblInstPath()->setText(folder.isEmpty() ? text(2250) + u'\n' + QDir::toNativeSeparators(platform::Installation::root())
                                                  : text(2250) + QStringLiteral("\n\n") + folder);
    about.exec();
}

void frmPrint::showPrinterChoice()
{
    frmPrintAnwahl choice(m_model.prompter(), this);
    // The result of the window is not needed here, as the printer name is looked up again through
    // currentPrinterName when it is used.
    choice.exec();
}

void frmPrint::showLabels()
{
    pushFields();
    // The block covers both building the request and the label window, so a VbError from either is
    // shown with its description and number and the print dialog stays open.
    try {
        const LabelRequest request = m_model.ShowEtiketten();
        frmArrangment window(request, m_model.m_berBericht, m_model.prompter(), this);
        window.exec();
    } catch (const vb::VbError& e) {
        m_model.prompter().message(QStringLiteral("Fehler:") + e.description() + QStringLiteral(" - ") + QString::number(e.number()),
                                   QString());
    }
}

// Builds the orientation page even though its tab starts hidden, because pushFields and refresh
// use its widgets without testing for null.
void frmPrint::buildOrientationTab(QWidget* page)
{
    auto* l = new QGridLayout(page);
    m_comBericht = new QComboBox;
    m_comBericht->setObjectName(QStringLiteral("comBericht"));
    auto* muster = new MusterBox(m_model);
    m_muster = muster;
    // The picture is drawn from the model, so the fields are pushed before the repaint. No full
    // refresh is needed, since the stepped field already shows its number.
    auto redraw = [this] {
        pushFields();
        m_muster->update();
    };
    auto* shift = tagged(new QGroupBox, 1181);
    auto* gs = new QGridLayout(shift);
    m_xAdd = field(4, Key::Shift);
    m_yAdd = field(4, Key::Shift);
    gs->addWidget(tagged(new QLabel, 1182), 0, 0);
    gs->addWidget(m_xAdd, 0, 1);
    // The shifts run from -50 to 50, and their fields use the key rule for shifts; the stretch
    // fields below run from 50 to 150 and use the one for page numbers.
    gs->addWidget(upDown(m_xAdd, -50, 50, redraw), 0, 2);
    gs->addWidget(tagged(new QLabel, 1183), 1, 0);
    gs->addWidget(m_yAdd, 1, 1);
    gs->addWidget(upDown(m_yAdd, -50, 50, redraw), 1, 2);
    auto* stretch = tagged(new QGroupBox, 1184);
    auto* gd = new QGridLayout(stretch);
    m_yFak = field(3, Key::Page);
    m_xFak = field(3, Key::Page);
    gd->addWidget(m_yFak, 0, 0);
    gd->addWidget(upDown(m_yFak, 50, 150, redraw), 0, 1);
    gd->addWidget(m_xFak, 1, 0);
    gd->addWidget(upDown(m_xFak, 50, 150, redraw), 1, 1);
    m_standard = tagged(new QPushButton, 2042, 2043);
    l->addWidget(m_comBericht, 0, 0, 1, 2);
    l->addWidget(muster, 1, 0, 3, 1, Qt::AlignTop);
    l->addWidget(shift, 1, 1);
    l->addWidget(stretch, 2, 1);
    l->addWidget(m_standard, 3, 1, Qt::AlignTop);
    l->setRowStretch(4, 1);

    // activated is raised only by the user's choice, so the setCurrentIndex in refresh does not
    // lead back here.
    connect(m_comBericht, &QComboBox::activated, this, [this](int index) {
        pushFields();
        m_model.comBerichtIndex = index;
        m_model.ShowUserScale(m_comBericht->itemText(index));
        refresh();
    });
    connect(m_standard, &QPushButton::clicked, this, [this] {
        m_model.Standard_Click();
        refresh();
    });
    // The flag tells the check which rule applies: true for the two shifts, false for the two
    // stretch factors.
    connect(m_xAdd, &QLineEdit::editingFinished, this, [this] { checkScale(m_xAdd, true); });
    connect(m_yAdd, &QLineEdit::editingFinished, this, [this] { checkScale(m_yAdd, true); });
    connect(m_xFak, &QLineEdit::editingFinished, this, [this] { checkScale(m_xFak, false); });
    connect(m_yFak, &QLineEdit::editingFinished, this, [this] { checkScale(m_yFak, false); });
}

// Checks one scale field when its entry is finished. The values go through the model, so field and
// picture both show what the check has left there.
void frmPrint::checkScale(QLineEdit* box, bool shift)
{
    if (m_filling)
        return;
    pushFields();
    // The last branch takes any box that is not one of the first three, so the function must be
    // called only with the four scale fields.
    PrintDialogModel::Field& f = box == m_xAdd ? m_model.txtXAdd : box == m_yAdd ? m_model.txtYadd : box == m_xFak ? m_model.txtXFak : m_model.txtYFak;
    const auto message = PrintDialogModel::checkScaleField(f, shift);
    // Comes before the message, because opening the message takes the focus from the field and can
    // raise editingFinished again; the field then already holds the model's text.
    refresh();
    if (message)
        m_model.prompter().message(text(*message), QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Information);
}

void frmPrint::runTestPrint()
{
    pushFields();
    const bool ok = m_model.btnTest_Click();
    refresh();
    // A test print can end without success and without an error text; no message is shown then.
    if (!ok && !m_model.lastError().isEmpty())
        m_model.prompter().message(m_model.lastError(), QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
}

}  // namespace zarp::printform
