/*
 * Builds the editor's controls once and then keeps them in step with a TaskFrame, which holds the
 * real state. A user's edit runs from the Qt signal into a setter of the frame, whose observer
 * calls sync, and sync writes the frame's state back into the controls. m_filling breaks that
 * circle: while it is set, the signal handlers ignore what the controls report. Controls and frame
 * data are paired by index, so each control must sit in the array slot of its TaskFrame index,
 * wherever it is placed on the surface. Text boxes also tell the control when they lose the focus.
 */
#include "maskctl/defects/TaskFrameWidget.h"

#include "maskctl/defects/Fehlhist.h"
#include "maskctl/defects/TaskFrame.h"
#include "maskctl/mask/MaskWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace zarp::mask::defects {

namespace {

QRect twips(int x, int y, int w, int h) { return {twipsToPixels(x), twipsToPixels(y), twipsToPixels(w), twipsToPixels(h)}; }

QLabel* label(const QString& text, QWidget* parent, int x, int y, int w = 1500)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(twips(x, y, w, 285));
    return l;
}

/// The captions of the task details: report type, name, search conditions,
/// cycle, date, time, weekday, month, information, e-mail subject, device,
/// address, format, the seven channels, valid from, valid to, active. They
/// are the same in every language.
QString caption(int index)
{
    static const char* const kCaptions[] = {
        "Reporttyp", "Bezeichnung", "Suchbedinungen", "Zyklus", "Datum", "Uhrzeit", "Wochentag", "Monat",
        "Infos", "Text als E-Mail Betreff nutzen", "Gerät", "Adresse ( Bezeichnung / Telefonnummer,....)", "Format",
        "Internet", "E-Mail", "Intranet", "SMS", "PDA", "Drucker", "Datei", "gültig von", "gültig bis", "Aktiv",
    };
    return QString::fromUtf8(kCaptions[index]);
}

/// "#" and "^" separate the items of a task record: such a key is not taken.
QValidator* separatorFree(QObject* parent) { return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^#^]*")), parent); }

}  // namespace

// Creates every control before the observer is set and sync runs, because sync goes through all
// the pointer arrays without a null check. A new index in TaskFrame therefore needs its control
// here as well.
TaskFrameWidget::TaskFrameWidget(Fehlhist& control, QWidget* parent) : QWidget(parent), m_control(control), m_frame(control.tasks().frame())
{
    setObjectName(QStringLiteral("frmAufgabeInhalt"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);
    setGeometry(twips(0, 0, 9700, 7800));

    label(caption(0), this, 120, 480);
    makeText(8, this, 1680, 480, 3615);
    label(caption(1), this, 120, 840);
    makeText(7, this, 1680, 840, 3615);
    auto* such = new QPushButton(caption(2), this);
    such->setObjectName(QStringLiteral("btnSuch"));
    such->setGeometry(twips(5640, 840, 1800, 315));
    such->setEnabled(false);

    label(caption(3), this, 120, 1380);
    m_cycle = makeCombo(QStringLiteral("comZyklus"), this, 1650, 1380, 1815);
    // The five frames lie on the same rectangle, and sync shows at most one of them. Their order
    // is the order of the cycle entries, since the index of the chosen entry is used as the frame
    // number.
    for (int i = 0; i < TaskFrame::kCycles; ++i) {
        auto* f = new QFrame(this);
        f->setObjectName(QStringLiteral("frmZyklus(%1)").arg(i));
        f->setGeometry(twips(3480, 1290, 3975, 1215));
        m_cycleFrames[size_t(i)] = f;
    }
    // Each cycle frame: its captions at x 120, its boxes at x 1320, one row each.
    auto row = [](int r) { return 120 + 360 * r; };
    label(caption(4), m_cycleFrames[0], 120, row(0));
    makeText(15, m_cycleFrames[0], 1320, row(0), 1215);
    label(caption(5), m_cycleFrames[0], 120, row(1));
    makeText(14, m_cycleFrames[0], 1320, row(1), 1215);
    label(caption(5), m_cycleFrames[1], 120, row(0));
    makeText(17, m_cycleFrames[1], 1320, row(0), 1215);
    label(caption(6), m_cycleFrames[2], 120, row(0));
    m_weekdays[1] = makeCombo(QStringLiteral("comWoche(1)"), m_cycleFrames[2], 1320, row(0), 1815);
    label(caption(5), m_cycleFrames[2], 120, row(1));
    makeText(9, m_cycleFrames[2], 1320, row(1), 1215);
    label(caption(6), m_cycleFrames[3], 120, row(0));
    m_weekdays[2] = makeCombo(QStringLiteral("comWoche(2)"), m_cycleFrames[3], 1320, row(0), 1815);
    label(caption(5), m_cycleFrames[3], 120, row(1));
    makeText(16, m_cycleFrames[3], 1320, row(1), 1215);
    label(caption(7), m_cycleFrames[4], 120, row(0));
    m_month = makeCombo(QStringLiteral("comMonat(0)"), m_cycleFrames[4], 1320, row(0), 1815);
    label(caption(6), m_cycleFrames[4], 120, row(1));
    m_weekdays[0] = makeCombo(QStringLiteral("comWoche(0)"), m_cycleFrames[4], 1320, row(1), 1815);
    label(caption(5), m_cycleFrames[4], 120, row(2));
    makeText(13, m_cycleFrames[4], 1320, row(2), 1215);

    label(caption(8), this, 120, 2520);
    makeText(10, this, 3480, 2550, 4695, 855);
    auto channel = [this](int i, const QString& caption, QWidget* parent, int x, int y, int w) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(QStringLiteral("chkKanal(%1)").arg(i));
        c->setGeometry(twips(x, y, w, 285));
        // Qt emits clicked for the user's action but not for setChecked, so sync can set the box
        // without coming back here.
        connect(c, &QCheckBox::clicked, this, [this, i](bool on) {
            if (!m_filling)
                m_frame.setChannel(i, on);
        });
        m_channels[size_t(i)] = c;
        return c;
    };
    QCheckBox* subject = channel(7, caption(9), this, 120, 2880, 3300);
    QFont small = font;
    small.setPointSizeF(6.75);
    subject->setFont(small);

    auto* block = new QFrame(this);
    block->setObjectName(QStringLiteral("frmBlock"));
    block->setFrameShape(QFrame::Box);
    block->setGeometry(twips(120, 3510, 9375, 3615));
    label(caption(10), block, 360, 240);
    label(caption(11), block, 2280, 240, 3900);
    label(caption(12), block, 6360, 240);
    for (const int x : {2160, 6240}) {
        auto* line = new QFrame(block);
        line->setFrameShape(QFrame::VLine);
        line->setGeometry(twips(x, 120, 30, 3400));
    }
    auto* rule = new QFrame(block);
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(twips(120, 600, 9135, 30));
    // Rows top to bottom: the check box's index, its caption and the format list shown in the row.
    const struct {
        int channel;
        int caption;  // index of the caption text
        int format;
    } rows[] = {{0, 13, 0}, {1, 14, 1}, {2, 15, 2}, {3, 16, 3}, {4, 17, 4}, {5, 18, 6}, {6, 19, 5}};
    // The first row sits at 720 and each next one 360 lower, so the seventh starts at 2880 and
    // ends at 3165, within the block's height of 3615.
    int y = 720;
    for (const auto& r : rows) {
        channel(r.channel, caption(r.caption), block, 360, y, 1700);
        makeText(r.channel, block, 2280, y, 3615);
        QComboBox* f = makeCombo(QStringLiteral("comFormat(%1)").arg(r.format), block, 6360, y, 2000);
        // Stored under the format index and not the row number: the sixth row holds list 6 and the
        // seventh list 5. The frame's texts and enabled flags use the same index.
        m_formats[size_t(r.format)] = f;
        y += 360;
    }
    // The hidden lists must still exist, as sync fills all seven. Their texts stay part of the
    // settings list although the user cannot reach them.
    for (const int hidden : {3, 4, 6})
        m_formats[size_t(hidden)]->setVisible(false);

    label(caption(20), this, 120, 7320, 1000);
    makeText(11, this, 1200, 7320, 1215);
    label(caption(21), this, 2640, 7320, 800);
    makeText(12, this, 3480, 7320, 1215);
    m_active = new QCheckBox(caption(22), this);
    m_active->setObjectName(QStringLiteral("chkAktiv"));
    m_active->setGeometry(twips(4800, 7320, 1200, 285));
    QFont bold = font;
    bold.setBold(true);
    m_active->setFont(bold);
    connect(m_active, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_filling)
            m_frame.setActive(on);
    });

    // sync comes before the focus change, because Qt gives no focus to a disabled widget and sync
    // may be what enables the box.
    m_frame.setObserver([this](bool focusName) {
        sync();
        if (focusName)
            m_texts[7]->setFocus();
    });
    sync();
}

// The observer holds a pointer to this widget, and the frame belongs to the control, so it has to
// be removed before the widget is gone.
TaskFrameWidget::~TaskFrameWidget() { m_frame.setObserver({}); }

QLineEdit* TaskFrameWidget::makeText(int i, QWidget* parent, int x, int y, int w, int h)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QStringLiteral("txtVar(%1)").arg(i));
    t->setGeometry(twips(x, y, w, h));
    t->setValidator(separatorFree(t));
    // textEdited fires for typing and not for setText, so putting the stored text back after a
    // refusal does not call this handler again.
    connect(t, &QLineEdit::textEdited, this, [this, i, t](const QString& text) {
        if (!m_filling && !m_frame.setText(i, text))
            t->setText(m_frame.text(i));
    });
    t->installEventFilter(this);
    m_texts[size_t(i)] = t;
    return t;
}

QComboBox* TaskFrameWidget::makeCombo(const QString& name, QWidget* parent, int x, int y, int w)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setValidator(separatorFree(c));
    c->setGeometry(twips(x, y, w, 315));
    // Unlike textEdited, editTextChanged also fires when code changes the text, so without the
    // m_filling check a fill from sync would be taken as an edit. Picking an entry arrives here
    // too, as its text, and the frame then finds the index by that text.
    connect(c, &QComboBox::editTextChanged, this, [this, c](const QString& text) {
        if (m_filling)
            return;
        if (c == m_cycle)
            m_frame.setCycleText(text);
        else if (c == m_month)
            m_frame.setMonthText(text);
        // The box is looked up when the signal arrives, because the caller stores the pointer only
        // after makeCombo has returned.
        for (int i = 0; i < TaskFrame::kWeekdays; ++i)
            if (c == m_weekdays[size_t(i)])
                m_frame.setWeekdayText(i, text);
        for (int i = 0; i < TaskFrame::kFormats; ++i)
            if (c == m_formats[size_t(i)])
                m_frame.setFormatText(i, text);
    });
    return c;
}

// Only the text boxes install this filter. The event is passed on after the call, so the box still
// handles its own loss of focus.
bool TaskFrameWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < TaskFrame::kTexts; ++i)
            if (watched == m_texts[size_t(i)])
                m_control.taskTextLeft(i);
    }
    return QWidget::eventFilter(watched, event);
}

void TaskFrameWidget::syncCombo(QComboBox* box, const QStringList& entries, const QString& text, bool enabled)
{
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    // The list is rebuilt only when the entries differ, since clear also drops the selection and
    // the edit text.
    if (shown != entries) {
        box->clear();
        box->addItems(entries);
    }
    const int index = int(entries.indexOf(text));
    if (box->currentIndex() != index || box->currentText() != text) {
        // The index goes first, because setCurrentIndex overwrites the edit text. For entries A
        // and B and the typed text X, the index becomes -1, which empties the box, and setEditText
        // then puts X back.
        box->setCurrentIndex(index);
        box->setEditText(text);
    }
    box->setEnabled(enabled);
}

// Runs after every report of the frame, also in the middle of typing or of a load, so it must only
// read from the frame. Text is written only where it differs, because setText would move the
// cursor to the end while the user types.
void TaskFrameWidget::sync()
{
    m_filling = true;
    for (int i = 0; i < TaskFrame::kTexts; ++i) {
        QLineEdit* t = m_texts[size_t(i)];
        if (t->text() != m_frame.text(i))
            t->setText(m_frame.text(i));
        t->setEnabled(m_frame.textEnabled(i));
    }
    for (int i = 0; i < TaskFrame::kFormats; ++i) {
        const TaskFrame::Combo& c = m_frame.format(i);
        syncCombo(m_formats[size_t(i)], c.entries, c.text, c.enabled);
    }
    for (int i = 0; i < TaskFrame::kWeekdays; ++i) {
        const TaskFrame::Combo& c = m_frame.weekday(i);
        syncCombo(m_weekdays[size_t(i)], c.entries, c.text, c.enabled);
    }
    syncCombo(m_month, m_frame.month().entries, m_frame.month().text, true);
    syncCombo(m_cycle, m_frame.cycle().entries, m_frame.cycle().text, true);
    for (int i = 0; i < TaskFrame::kChannels; ++i)
        m_channels[size_t(i)]->setChecked(m_frame.channel(i));
    m_active->setChecked(m_frame.active());
    // With no frame chosen the index is -1, which equals no i, so all five stay hidden.
    for (int i = 0; i < TaskFrame::kCycles; ++i)
        m_cycleFrames[size_t(i)]->setVisible(i == m_frame.shownCycleFrame());
    // Disabling the whole widget also blocks its children, whatever their own flags say. Those
    // flags are kept and count again once the widget is enabled.
    setEnabled(m_frame.enabled());
    m_filling = false;
}

}  // namespace zarp::mask::defects
