/*
 * Puts the settings control on Qt widgets: build() lays out rows of control names, make() turns
 * each name into a widget of the kind the engine gives and wires its signals, and the engine's
 * state stays the master. User input goes to the engine's pages or click handlers, and the pages'
 * changed callback runs refresh(), which writes that state back into the widgets. m_parts ties the
 * two sides together by name, so a widget and its engine control must share the same name. While
 * refresh() writes, m_filling makes the signal handlers ignore the changes it causes. install()
 * also supplies the dialogs the settings code opens.
 */
#include "reportlib/settings/ui/ZarpInstWidget.h"

#include "platform/ui/SurfaceWidget.h"
#include "reportlib/dialogs/frmFormular.h"
#include "reportlib/dialogs/frmTitel.h"
#include "reportlib/dialogs/frmUpdate.h"
#include "reportlib/dialogs/ui/LibraryPicture.h"
#include "reportlib/dialogs/ui/frmAbout.h"
#include "reportlib/model/clsLanguage.h"
#include "reportlib/settings/SettingsDialogs.h"
#include "reportlib/settings/ZarpInst.h"
#include "platform/ui/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace zarp::settings {

namespace {

using K = PageControl::Kind;

/// A label that chooses the option beside it when clicked.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Stays empty for labels that choose nothing; make() fills it for the labels beside the
    // working-mode options.
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The test for an empty function is needed because calling an empty std::function throws.
        if (clicked && isEnabled())
            clicked();
        QLabel::mousePressEvent(e);
    }
};

/// A label shows its caption without the accelerator mark: it has no
/// control of its own to jump to ("&&" stays one "&"). Languages whose
/// words hold no Latin letter append the key as "(&A)": without the mark
/// that group would be a stray "(A)", so it goes as a whole.
QString withoutAccel(const QString& caption)
{
    // Examples: "&Save" becomes "Save", "A && B" becomes "A & B", and "X (&S)" becomes "X".
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The length test keeps all four characters inside the string. "(&&)" is not taken for a
        // key group, since its third character is "&"; the branch below turns it into "(&)".
        if (caption.at(i) == u'(' && i + 3 < caption.size() && caption.at(i + 1) == u'&' && caption.at(i + 2) != u'&'
            && caption.at(i + 3) == u')') {
            // The blanks before the group go too, so "X (&S):" becomes "X:" and not "X :".
            while (out.endsWith(u' '))
                out.chop(1);
            // Three steps reach the closing bracket, and the loop's own step passes it.
            i += 3;
            continue;
        }
        // A mark at the very end has no character to belong to and is copied as it stands.
        if (caption.at(i) == u'&' && i + 1 < caption.size()) {
            // The character after the mark is taken unread, which is how "&&" yields one "&" and
            // the second is not seen as a new mark.
            out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

}  // namespace

// Each dialog hook is set only while it is empty, so one that was set earlier stays in force and a
// second call leaves the hooks unchanged.
void ZarpInstWidget::install()
{
    platform::installSurfaceWidget<ZarpInst, ZarpInstWidget>();
    // Info: the library's about box with the system information.
    SettingsDialogs& d = settingsDialogs();
    if (!d.about)
        d.about = [](bool system) {
            dialogs::frmAbout box;
            box.setSystem(system);
            box.exec();
        };
    // The title line and selection list.
    if (!d.titel)
        d.titel = [](TitelDialogCall& call) {
            // The sources, defaults and target must be set before DoWork(), and the answers are
            // read only after Show() has returned.
            dialogs::frmTitel dialog(platform::Prompter::installed());
            dialog.m_sQuellVaris = call.m_sQuellVaris;
            dialog.m_sQuellLbls = call.m_sQuellLbls;
            dialog.m_sDefVaris = call.m_sDefVaris;
            dialog.m_sZielVaris = call.m_sZielVaris;
            dialog.m_sPflichtSyms = call.m_sPflichtSyms;
            dialog.DoWork();
            dialog.Show();
            call.strReturn = dialog.strReturn;
            // An answer of "-1" leaves the caller's target list as it was; strReturn itself is
            // handed back in either case.
            if (dialog.strReturn != u"-1")
                call.m_sZielVaris = dialog.m_sZielVaris;
        };
    // The release of form types and their print languages.
    if (!d.formular)
        d.formular = [](FormularDialogCall& call) {
            // The form types go in first, then the release values, then Work() and Show(); both
            // results are read after that.
            dialogs::frmFormular dialog;
            for (const auto& f : std::as_const(call.formulare)) {
                // The row number returned here ties the print languages below to their form type.
                // A language that comes back null is skipped.
                const int row = dialog.AddFormular(f->m_strNr, f->m_strName, f->m_strDescription);
                for (int16_t i = 0; i < f->UboundPrintLanguages(); ++i)
                    if (const auto language = f->getPrintLanguages(i))
                        dialog.AddSprache(row, language->m_strLanguage, language->m_strLanguageCode);
            }
            dialog.SetValues(call.release);
            dialog.Work();
            dialog.Show();
            call.result = dialog.GetResult();
            call.m_iResult = dialog.m_iResult;
        };
    // The report-type update notice.
    if (!d.update)
        d.update = [](UpdateNoticeCall& call) {
            // The texts and the update setting are filled in before Show(); the only thing handed
            // back is m_bNeu.
            dialogs::frmUpdate notice(platform::Prompter::installed());
            notice.lblBericht = call.reportName;
            notice.lblAlt = call.clientVersion;
            notice.lblNeu = call.serverVersion;
            notice.setUpdate(call.Update);
            notice.Show();
            call.m_bNeu = notice.m_bNeu;
        };
}

// The widgets must exist before the changed callback is set, since refresh() uses m_tabs and the
// update panel without testing them. The last call shows the state the engine already holds.
ZarpInstWidget::ZarpInstWidget(ZarpInst& control, QWidget* parent) : QWidget(parent), m_control(&control)
{
    build();
    control.pages().changed = [this] { refresh(); };
    refresh();
}

ZarpInstWidget::~ZarpInstWidget()
{
    // The callback holds this widget's pointer, so it has to go before the widget does. The
    // control must therefore still be alive here.
    if (m_control)
        m_control->pages().changed = nullptr;
    // Qt stacks override cursors, so exactly one is taken off, and only if this widget put one on.
    if (m_hourglass)
        QGuiApplication::restoreOverrideCursor();
}

QWidget* ZarpInstWidget::part(const QString& name) const
{
    const auto it = m_parts.find(name);
    return it == m_parts.end() ? nullptr : it->second;
}

// Makes the widget for one engine control, with its signals wired, and enters it in m_parts. The
// engine's pages must know the name, because the kind is read from there. Placing the widget is
// left to the caller, and captions and values come later from refresh().
QWidget* ZarpInstWidget::make(const QString& name, QWidget* parent)
{
    SettingsPages& pages = m_control->pages();
    const PageControl& c = pages.at(name);
    QWidget* w = nullptr;
    switch (c.kind) {
    case K::Label: {
        // "lblArbeitsweise" has 15 characters, so mid(15) keeps the index: "lblArbeitsweise(2)"
        // chooses "optArbeitsweise(2)". The name is captured by value because the click comes long
        // after this call.
        auto* label = new ClickLabel(parent);
        // The labels beside the working-mode options choose their option.
        if (name.startsWith(u"lblArbeitsweise"))
            label->clicked = [this, name] { m_control->pages().choose(QStringLiteral("optArbeitsweise") + name.mid(15)); };
        w = label;
        break;
    }
    case K::Text: {
        auto* edit = new QLineEdit(parent);
        // A length of 0 means that the engine sets no limit, and Qt's own default stays.
        if (c.maxLength > 0)
            edit->setMaxLength(c.maxLength);
        // Sends the box's key presses through eventFilter() before the box sees them.
        edit->installEventFilter(this);
        // textChanged also reports pasted text and characters that eventFilter() inserts, so the
        // engine's text follows every way of editing.
        connect(edit, &QLineEdit::textChanged, this, [this, name](const QString& text) {
            if (!m_filling)
                m_control->pages()[name].text = text;
        });
        w = edit;
        break;
    }
    case K::Check: {
        auto* box = new QCheckBox(parent);
        // clicked comes from the user and not from setCheckState(), unlike the state-change
        // signals. The engine decides the new value, and the next refresh() shows it.
        connect(box, &QCheckBox::clicked, this, [this, name] {
            if (m_filling)
                return;
            // This box has its own handler in the control; the others follow the pages' general
            // click rule.
            if (name == u"chkKatImmer")
                m_control->chkKatImmer_Click();
            else
                m_control->pages().click(name);
        });
        w = box;
        break;
    }
    case K::Option: {
        auto* option = new QRadioButton(parent);
        // The engine keeps the groups; Qt's own grouping by parent is off.
        option->setAutoExclusive(false);
        // choose() settles the whole group in the engine. The dots of the neighbouring options
        // change only when refresh() copies their values.
        connect(option, &QRadioButton::clicked, this, [this, name] {
            if (!m_filling)
                m_control->pages().choose(name);
        });
        w = option;
        break;
    }
    case K::Combo: {
        auto* combo = new QComboBox(parent);
        // Only these combos accept typed text. refresh() relies on this setting to decide whether
        // to write the text or the list index.
        combo->setEditable(name.startsWith(u"comHerkunft") || name == u"comBerichte");
        // Fires for a chosen entry as well as for typed text, so one handler covers both kinds of
        // combo.
        connect(combo, &QComboBox::currentTextChanged, this, [this, name, combo](const QString& text) {
            if (m_filling)
                return;
            PageControl& pc = m_control->pages()[name];
            pc.text = text;
            // Typing in an editable combo does not move its current index, so the stored index
            // need not belong to the stored text.
            pc.listIndex = combo->currentIndex();
        });
        w = combo;
        break;
    }
    case K::Button: {
        auto* button = new QPushButton(parent);
        // The table is built once and shared by all instances. It holds member functions, not
        // objects, so each button can call the handler on its own widget's control.
        static const std::map<QString, void (ZarpInst::*)()> clicks = {
            {QStringLiteral("btnSave"), &ZarpInst::btnSave_Click},
            {QStringLiteral("btnCancel"), &ZarpInst::btnCancel_Click},
            {QStringLiteral("btnInfo"), &ZarpInst::btnInfo_Click},
            {QStringLiteral("CmdPfad"), &ZarpInst::CmdPfad_Click},
            {QStringLiteral("btnDefKopf"), &ZarpInst::btnDefKopf_Click},
            {QStringLiteral("btnWahl"), &ZarpInst::btnWahl_Click},
            {QStringLiteral("cmdFreeLockFiles"), &ZarpInst::cmdFreeLockFiles_Click},
            {QStringLiteral("cmdFreeLockFormular"), &ZarpInst::cmdFreeLockFormular_Click},
            {QStringLiteral("btnUpdate"), &ZarpInst::btnUpdate_Click},
            {QStringLiteral("optVersionsTest"), &ZarpInst::optVersionsTest_Click},
        };
        // A button whose name is not in the table gets no connection and does nothing when
        // clicked.
        if (const auto it = clicks.find(name); it != clicks.end())
            connect(button, &QPushButton::clicked, this, [this, f = it->second] { std::invoke(f, *m_control); });
        // Enter saves, Escape cancels.
        if (name == u"btnSave")
            button->setDefault(true);
        w = button;
        break;
    }
    case K::Progress:
        w = new QProgressBar(parent);
        break;
    case K::Picture: {
        auto* picture = new QLabel(parent);
        // The fixed size keeps the texts beside it in place when refresh() sets or clears the 32
        // by 32 picture.
        picture->setFixedSize(40, 40);
        picture->setAlignment(Qt::AlignCenter);
        w = picture;
        break;
    }
    case K::Frame:
    case K::Tab:
        w = new QGroupBox(parent);
        break;
    }
    // eventFilter() passes this object name to the engine, and refresh() looks up the m_parts key
    // there, so both must be the unchanged engine name.
    w->setObjectName(name);
    m_parts[name] = w;
    return w;
}

// Makes all widgets once: the five pages in tab order, then the update panel, then the buttons
// below. No captions are set here; they appear with the first refresh().
void ZarpInstWidget::build()
{
    auto* outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    // The tab widget has no kind in make(), so it is entered by hand and refresh() handles it
    // apart from the others.
    m_parts[QStringLiteral("TabStrip1")] = m_tabs;
    outer->addWidget(m_tabs, 1);

    // Rows of each page: each row a list of control names, left to right.
    using Rows = std::vector<std::vector<QString>>;
    const auto N = [](const char* n) { return QString::fromLatin1(n); };
    // Every name in these tables must be known to the engine's pages and stand in one row only: a
    // second widget of the same name would take the first one's place in m_parts, and refresh()
    // would no longer reach the first.
    const Rows general = {
        {N("LabelPath"), N("txtarbeitspfad"), N("CmdPfad")},
        {N("lblAutoSave"), N("chkAutoSave"), N("txtAutoSave"), N("lblIntervall")},
        {N("lblRud"), N("chkRud")},
        {N("lblExpSuch"), N("chkExpSuch")},
        {N("lblPrintSave"), N("chkPrintSave")},
        {N("Label10"), N("chkAutoMatBlatt")},
        {N("lblUngueltig"), N("chkUngueltig")},
        {N("Label16"), N("chkFont_Fontsize")},
        {N("Label17"), N("chkSeitenAnzahl")},
        {N("Label18"), N("chkmailanhang")},
        {N("Label19"), N("txtNestAnzahl")},
        {N("lblSchwellwert"), N("txtSchwellwert"), N("lblProzent")},
    };
    const Rows decimals = {{N("Label3"), N("optNachkomma(0)"), N("txtNachkomma")}, {N("Label4"), N("optNachkomma(1)")}, {N("Label5"), N("optNachkomma(2)")}};
    const Rows general2 = {{N("Label14"), N("cmdFreeLockFiles")}, {N("Label15"), N("cmdFreeLockFormular")}};
    // Each option and its label are separate widgets in neighbouring columns; the click handler
    // that make() gives the label joins them again.
    const Rows mode = {
        {N("lblHerkunft")},
        {N("optArbeitsweise(0)"), N("lblArbeitsweise(0)"), N("comHerkunft(0)"), N("txtAuto"), N("lblAuto(0)")},
        {N("optArbeitsweise(1)"), N("lblArbeitsweise(1)"), N("comHerkunft(1)"), N("txtAutoAbnehmer"), N("lblAuto(1)")},
        {N("optArbeitsweise(2)"), N("lblArbeitsweise(2)"), N("comHerkunft(2)"), N("txtAutoIntern"), N("lblAuto(2)")},
        {N("optArbeitsweise(3)"), N("lblArbeitsweise(3)"), N("chkKatImmer")},
        {N("chkKopf")},
        {N("chkVersionierung"), N("comVersionierung")},
        {N("chkVerAuto")},
        {N("chkPrintLief")},
    };
    const Rows versions = {{N("lblVerStartNr"), N("txtVerStartNr")}, {N("lblVerInterval"), N("txtVerInterval")}};
    const Rows update = {{N("optNurNeuer")}, {N("optImmer")}, {N("optKeinUpdate")}, {N("lblBerichte"), N("comBerichte"), N("btnUpdate"), N("optVersionsTest")}};
    // The six fields run down two columns, 0 to 2 on the left and 3 to 5 on the right, so each row
    // pairs field n with field n + 3.
    const Rows surface = {
        {N("lblDefKopf"), N("btnDefKopf")},
        {N("lblWahl"), N("btnWahl")},
        {N("lblFreiDef")},
        {N("lblFreiDef(0)"), N("txtFreiDef(0)"), N("lblFreiDef(3)"), N("txtFreiDef(3)")},
        {N("lblFreiDef(1)"), N("txtFreiDef(1)"), N("lblFreiDef(4)"), N("txtFreiDef(4)")},
        {N("lblFreiDef(2)"), N("txtFreiDef(2)"), N("lblFreiDef(5)"), N("txtFreiDef(5)")},
    };
    // The number in brackets is the engine's index and not the place on the page: option 2 is
    // shown above option 1.
    const Rows history = {{N("optTll(0)")}, {N("optTll(2)")}, {N("optTll(1)")}, {N("chkEinTll")}};

    // Makes the controls of the rows inside the frame and sets them on a grid. Without a grid
    // passed in, a new one becomes the frame's layout.
    const auto fill = [&](QWidget* frame, const Rows& rows, QGridLayout* grid = nullptr) {
        if (!grid)
            grid = new QGridLayout(frame);
        // Starts below the rows the grid already counts, so a grid that is passed in is extended
        // and not overwritten.
        int r = grid->rowCount();
        for (const auto& row : rows) {
            int col = 0;
            for (const QString& n : row) {
                QWidget* w = make(n, frame);
                // A label may take two lines where a language's text is
                // longer than the page is wide; a row of one control spans
                // the page instead of the first column's width.
                if (auto* label = qobject_cast<QLabel*>(w))
                    label->setWordWrap(true);
                // A column span of -1 reaches to the last column, however many the longest row
                // needs.
                if (row.size() == 1)
                    grid->addWidget(w, r, 0, 1, -1);
                else
                    grid->addWidget(w, r, col++);
            }
            ++r;
        }
        return grid;
    };
    for (int i = 0; i < 5; ++i) {
        // The frame starts without a parent because addTab() takes it over. The tab's text stays
        // empty until refresh() writes it.
        QWidget* frame = make(idx("frmTab", i), nullptr);
        m_tabs->addTab(frame, QString());
        auto* layout = new QVBoxLayout(frame);
        switch (i) {
        case 0: {
            QWidget* allgemein = make(QStringLiteral("frmAllgemein"), frame);
            fill(allgemein, general);
            layout->addWidget(allgemein);
            QWidget* nk = make(QStringLiteral("frmNachkomma"), frame);
            fill(nk, decimals);
            layout->addWidget(nk);
            // A plain holder for the grid: it has no engine name and is not in m_parts, so
            // refresh() never touches it.
            auto* bottom = new QWidget(frame);
            fill(bottom, general2);
            layout->addWidget(bottom);
            break;
        }
        case 1: {
            auto* top = new QWidget(frame);
            fill(top, mode);
            layout->addWidget(top);
            QWidget* fv = make(QStringLiteral("frmVersionierung"), frame);
            fill(fv, versions);
            layout->addWidget(fv);
            break;
        }
        case 2: {
            auto* inner = new QWidget(frame);
            fill(inner, update);
            layout->addWidget(inner);
            break;
        }
        case 3: {
            auto* inner = new QWidget(frame);
            fill(inner, surface);
            layout->addWidget(inner);
            break;
        }
        case 4: {
            auto* inner = new QWidget(frame);
            fill(inner, history);
            layout->addWidget(inner);
            break;
        }
        }
        // Takes up the spare height, so the rows stay together at the top of a tall page.
        layout->addStretch(1);
    }

    // The update panel lies over the pages (outside the layout): a title
    // bar, the picture beside what is updated and the file being written,
    // and the progress below.
    QWidget* panel = make(QStringLiteral("fraUpdate"), this);
    // Without its own background the pages below would show through the panel.
    panel->setAutoFillBackground(true);
    auto* panelLayout = new QVBoxLayout(panel);
    QWidget* title = make(QStringLiteral("lblTop"), panel);
    title->setAutoFillBackground(true);
    // A label paints with the Window and WindowText roles, so the highlight colours are copied
    // into those two to make it look like a title bar.
    QPalette bar = title->palette();
    bar.setColor(QPalette::Window, bar.color(QPalette::Highlight));
    bar.setColor(QPalette::WindowText, bar.color(QPalette::HighlightedText));
    title->setPalette(bar);
    panelLayout->addWidget(title);
    auto* row = new QHBoxLayout;
    row->addWidget(make(QStringLiteral("picIcon"), panel), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(make(QStringLiteral("lblWas"), panel));
    texts->addWidget(make(QStringLiteral("lblUpdate"), panel));
    row->addLayout(texts, 1);
    panelLayout->addLayout(row);
    panelLayout->addWidget(make(QStringLiteral("prgUP"), panel));

    // Qt's default tab order follows creation, so the focus goes from Info to Save to Cancel.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(make(QStringLiteral("btnInfo"), this));
    buttons->addStretch(1);
    buttons->addWidget(make(QStringLiteral("btnSave"), this));
    buttons->addWidget(make(QStringLiteral("btnCancel"), this));
    outer->addLayout(buttons);
}

// Copies the state of every control into its widget, branching by widget type. It changes nothing
// in the engine and can run as often as the engine reports a change.
void ZarpInstWidget::refresh()
{
    // Must be set before the first write and cleared at the end. An early return in between would
    // leave it on, and the user's input would then be ignored.
    m_filling = true;
    const SettingsPages& pages = m_control->pages();
    // Pages count from 0 and tab captions from 1: page 0 takes caption 1, and page 4 takes caption
    // 5.
    for (int i = 0; i < 5 && i < m_tabs->count(); ++i)
        m_tabs->setTabText(i, pages.at(idx("Tab", i + 1)).caption);
    m_tabs->setEnabled(pages.at(QStringLiteral("TabStrip1")).enabled);
    for (const auto& [name, w] : m_parts) {
        if (!pages.has(name) || name == u"TabStrip1")
            continue;
        const PageControl& c = pages.at(name);
        w->setEnabled(c.enabled);
        // An empty tip in the engine leaves the tip the widget has.
        if (!c.toolTip.isEmpty())
            w->setToolTip(c.toolTip);
        // The tab frames stay managed by the tab widget.
        if (!name.startsWith(u"frmTab"))
            w->setVisible(c.visible);
        // Starts from the widget's present font, so only the weight changes and family and size
        // stay.
        QFont font = w->font();
        font.setBold(c.bold);
        w->setFont(font);
        // Edit boxes draw with the Text role and labels with WindowText, so both are set.
        if (c.marked) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Text, Qt::blue);
            palette.setColor(QPalette::WindowText, Qt::blue);
            w->setPalette(palette);
        }
        // This test must come before the label branch: a picture is a QLabel too, and setText()
        // would replace its pixmap.
        if (c.kind == K::Picture) {
            auto* picture = static_cast<QLabel*>(w);
            // The picture is loaded only when none is shown, so repeated refreshes do not fetch it
            // again.
            if (!c.value)
                picture->clear();
            else if (picture->pixmap().isNull())
                picture->setPixmap(dialogs::libraryPicture(*this).pixmap(32, 32));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(withoutAccel(c.caption));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // setText() moves the cursor to the end. Skipping equal text keeps the cursor where
            // the user is typing, because the engine already holds what was typed.
            if (edit->text() != c.text)
                edit->setText(c.text);
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->setText(c.caption);
            // The engine's 0 is unchecked, 2 is the grey middle state, and any other value is
            // checked.
            box->setCheckState(c.value == 2 ? Qt::PartiallyChecked : c.value ? Qt::Checked : Qt::Unchecked);
        } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
            option->setText(c.caption);
            option->setChecked(c.value != 0);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // The present entries are gathered for comparison, so the list is emptied and filled
            // again only when it really differs.
            QStringList items;
            for (int k = 0; k < combo->count(); ++k)
                items << combo->itemText(k);
            if (items != c.items) {
                combo->clear();
                combo->addItems(c.items);
            }
            // Comes after the entries, because clear() drops both the current index and the text.
            // In a fixed list an index of -1 shows no choice.
            if (combo->isEditable())
                combo->setEditText(c.text);
            else
                combo->setCurrentIndex(c.listIndex);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            button->setText(c.caption);
        } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
            // The range goes first, because a progress bar ignores a value outside its range.
            bar->setRange(c.minimum, c.maximum);
            bar->setValue(c.value);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            group->setTitle(c.caption);
        }
    }
    // The panel's height follows its texts, which may just have changed, so it is measured and
    // centred again.
    if (pages.at(QStringLiteral("fraUpdate")).visible)
        placePanel();
    // The whole application waits while the transfer holds the thread.
    if (pages.hourglass() != m_hourglass) {
        m_hourglass = pages.hourglass();
        if (m_hourglass)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    }
    m_filling = false;
}

// With pages 600 wide at left 10, the panel gets 560 and starts at 30. With pages 400 high at top
// 10 and a panel height of 120, it starts at 150.
void ZarpInstWidget::placePanel()
{
    QWidget* panel = part(QStringLiteral("fraUpdate"));
    // The tabs and the panel are both children of this widget, so this rectangle can be used for
    // the panel directly.
    const QRect pages = m_tabs->geometry();
    constexpr int kMargin = 20;
    // The panel never gets narrower than its contents need. On very narrow pages it sticks out
    // equally on both sides.
    const int width = std::max(pages.width() - 2 * kMargin, panel->minimumSizeHint().width());
    const int height = panel->sizeHint().height();
    panel->setGeometry(pages.left() + (pages.width() - width) / 2, pages.top() + (pages.height() - height) / 2, width, height);
    panel->raise();
}

void ZarpInstWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every new size shows the General page.
    m_tabs->setCurrentIndex(0);
    // No layout looks after the panel, so each new size has to place it by hand.
    placePanel();
}

// Receives the keys that the focused child did not use. When Cancel cannot be pressed, Escape
// takes the normal way to the parent.
void ZarpInstWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels while Cancel can be pressed.
    if (event->key() == Qt::Key_Escape && m_control->pages().usable(QStringLiteral("btnCancel"))) {
        // Returning without the base call uses up the key, so it does not go on to a host window
        // that has its own Escape rule.
        m_control->btnCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Watches the text boxes that make() registered. For each key the engine can let it through,
// refuse it or exchange the character; a return of true keeps the event from the box.
bool ZarpInstWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Typed characters pass the engine's key filter of their box.
    if (event->type() == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrows, function keys and others without text skip the filter and work as usual.
        if (edit && !key->text().isEmpty()) {
            // Backspace is always presented to the engine as character 8, whatever text the key
            // event carries.
            QChar ch = key->key() == Qt::Key_Backspace ? QChar(8) : key->text().at(0);
            if (!m_control->pages().keyPress(edit->objectName(), ch))
                return true;
            // keyPress() may change ch. If it made "." of a typed ",", the "." is inserted here
            // and the original key is dropped. Character 8 is left out, so that Backspace deletes
            // in the box and is not inserted as a character.
            if (ch != key->text().at(0) && ch != QChar(8)) {
                // insert() replaces the selection and respects the maximum length, as typing does,
                // and its textChanged signal stores the result in the engine.
                edit->insert(QString(ch));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zarp::settings
