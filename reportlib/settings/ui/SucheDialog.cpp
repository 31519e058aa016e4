/*
 * Builds and runs the explorer's search window, whose controls mirror the fields of a frmSuche
 * model. The callback set by install() fills a model from the call, lets saved settings replace
 * it, runs the dialog and copies the result back only after OK. The constructor lays the controls
 * out, widens them for the current language and then loads the model into them; done() carries the
 * entries back before the model's own OK handler runs. Controls are looked up by name in one map,
 * so the names given at construction must match those used for loading and reading back.
 */
#include "reportlib/settings/ui/SucheDialog.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/settings/SettingsPages.h"
#include "reportlib/settings/ZarpWahl.h"
#include "reportlib/settings/ui/frmSuche.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

namespace zarp::settings {

namespace {

using platform::ResourceModule::ResText;

// The dialog is laid out in twips on a 96-dpi grid, as it was designed.
int twipsToPx(int twips) { return twips / 15; }

// Tells containers, whose children are measured in turn, from controls that are measured
// themselves. A plain QWidget is recognised by its exact class, since a label or an edit box has a
// meta-object of its own.
bool holdsParts(const QWidget* w)
{
    return qobject_cast<const QGroupBox*>(w) || w->metaObject() == &QWidget::staticMetaObject;
}

/// Widens every caption inside container to what its text needs in the
/// current language (the design was measured for the shortest), moves what
/// lies to its right on the same lines along, and keeps controls that
/// stood in one column in one column. Returns how much further right the
/// container's contents now reach.
int widenToCaptions(QWidget* container)
{
    // design keeps the geometry from before any change. All comparisons below use it, so results
    // do not depend on what has already been moved.
    struct Item {
        QWidget* w;
        QRect design;
        int grow = 0;
        int shift = 0;
        bool caption = false;
        int text = 0;  // px the caption's text needs
    };
    std::vector<Item> items;
    // Only direct children are collected; deeper ones are reached by the recursion. Child windows
    // such as popups have no place in the layout and are left out.
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            items.push_back({w, w->geometry()});
    if (items.empty())
        return 0;
    int designRight = 0;
    for (Item& it : items) {
        designRight = std::max(designRight, it.design.x() + it.design.width());
        // The inner container is laid out first, so its growth is known when its neighbours are
        // placed.
        if (holdsParts(it.w))
            it.grow = widenToCaptions(it.w);
        else if (qobject_cast<QLabel*>(it.w) || qobject_cast<QCheckBox*>(it.w) || qobject_cast<QRadioButton*>(it.w)) {
            it.caption = true;
            it.text = it.w->sizeHint().width();
            // A control never shrinks: a short text keeps the designed width. For check boxes and
            // radio buttons the size hint includes the indicator.
            it.grow = std::max(0, it.text - it.design.width());
        }
    }
    // Going from left to right, the shifts of the items further left are there before an item
    // builds on them.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.design.x() < b.design.x(); });
    const auto sameLine = [](const QRect& a, const QRect& b) { return a.top() < b.bottom() && b.top() < a.bottom(); };
    constexpr int kColumnSlack = 4;  // px: the design's columns are a few twips apart
    constexpr int kOverlapSlack = 8;  // px: and some labels reach into the box beside them
    constexpr int kGap = 3;           // px between a caption's text and its box
    for (size_t i = 0; i < items.size(); ++i) {
        // Item j pushes item i if it starts more than 4 px further left, ends at most 8 px past
        // the start of i and shares a line with it. Items that overlap more than that are not
        // treated as neighbours.
        for (size_t j = 0; j < i; ++j)
            if (items[j].design.x() + kColumnSlack < items[i].design.x()
                && items[j].design.x() + items[j].design.width() <= items[i].design.x() + kOverlapSlack && sameLine(items[j].design, items[i].design))
            {
                // A caption's text keeps clear of its neighbour (some reach
                // into the box beside them by design); a frame that grew
                // pushes its neighbour by that much.
                const int overlap = std::max(0, items[j].design.x() + items[j].design.width() - items[i].design.x());
                // Take a label at x 6, 65 px wide, beside a box at x 78. If its text needs 90 px,
                // the push is 6 + 90 + 3 - 78 = 21, so the box moves to 99 and the text ends at
                // 96.
                const int push = items[j].caption ? std::max(0, items[j].design.x() + items[j].text + kGap - items[i].design.x())
                                                  : (items[j].grow > 0 ? items[j].grow + overlap : 0);
                // The shift of the left neighbour is passed on, so a push travels along the whole
                // line. With several neighbours the largest demand counts, not the sum.
                items[i].shift = std::max(items[i].shift, items[j].shift + push);
            }
        // Items whose left edges differ by at most 4 px form a column and share the larger shift.
        // The combo box at 78 px and the edit box at 80 px thus move together, even if just one
        // label beside them grew.
        for (size_t j = 0; j < i; ++j)
            if (items[i].design.x() - items[j].design.x() <= kColumnSlack)
                items[i].shift = items[j].shift = std::max(items[i].shift, items[j].shift);
    }
    int right = 0;
    for (const Item& it : items) {
        it.w->setGeometry(it.design.x() + it.shift, it.design.y(), it.design.width() + it.grow, it.design.height());
        right = std::max(right, it.design.x() + it.shift + it.design.width() + it.grow);
    }
    return std::max(0, right - designRight);
}

}  // namespace

SucheDialog::SucheDialog(frmSuche& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("frmSuche"));
    setWindowTitle(ResText(1220));
    setFixedSize(twipsToPx(11190), twipsToPx(8385));
    // Takes twips relative to the widget's parent and enters the widget in m_parts. A control that
    // part() should find has to go through here.
    const auto place = [&](QWidget* w, const QString& name, int l, int t, int wd, int h) {
        w->setObjectName(name);
        w->setGeometry(twipsToPx(l), twipsToPx(t), twipsToPx(wd), twipsToPx(h));
        m_parts[name] = w;
        return w;
    };
    struct Key {
        int frameTop, frameText, wordText, comboLeft, comboTop, textTop;
    };
    // The two search frames have the same controls but differ in caption numbers and by a few
    // twips in position, so the differences are kept in this table.
    const Key keys[] = {{240, 1221, 1224, 1170, 270, 720}, {1560, 1226, 1227, 1200, 300, 750}};
    for (int k = 0; k < 2; ++k) {
        const Key& key = keys[k];
        auto* frame = new QGroupBox(ResText(key.frameText), this);
        place(frame, idx("Frame1", k), 120, key.frameTop, 6375, 1215);
        place(new QLabel(ResText(1222), frame), idx("Label2", k), 90, 360, 975, 255);
        place(new QComboBox(frame), idx("comBox", k), key.comboLeft, key.comboTop, 2655, 315);
        place(new QLabel(ResText(1223), frame), idx("Label1", k), 90, 720, 1095, 375);
        place(new QLineEdit(frame), idx("txtSuche", k), 1200, key.textTop, 2655, 315);
        place(new QCheckBox(ResText(key.wordText), frame), idx("chkWort", k), 4080, 240, 2175, 375);
        place(new QCheckBox(ResText(1225), frame), idx("chkCase", k), 4080, 720, 2175, 375);
    }
    auto* range = new QGroupBox(ResText(1228), this);
    place(range, idx("Frame1", 2), 120, 2880, 6375, 1575);
    place(new QLabel(ResText(1222), range), idx("Label2", 2), 90, 360, 1110, 255);
    place(new QComboBox(range), idx("comBox", 2), 1170, 330, 2655, 315);
    place(new QLabel(ResText(1229), range), idx("Label1", 2), 90, 720, 1185, 255);
    place(new QLineEdit(range), idx("txtSuche", 2), 1200, 690, 2655, 315);
    place(new QLabel(ResText(1230), range), QStringLiteral("Label3"), 90, 1080, 1155, 375);
    place(new QLineEdit(range), idx("txtSuche", 3), 1170, 1080, 2655, 315);
    auto* type = new QGroupBox(ResText(1231), range);
    place(type, QStringLiteral("Frame2"), 4080, 240, 2055, 1095);
    // This plain widget holds the three radio buttons as siblings, which makes them exclude one
    // another. It gets no name and no entry in m_parts; widenToCaptions() still descends into it
    // because of its class.
    auto* options = new QWidget(type);
    options->setGeometry(twipsToPx(50), twipsToPx(240), twipsToPx(1935), twipsToPx(735));
    for (int i = 0; i < 3; ++i)
        place(new QRadioButton(ResText(1232 + i), options), idx("optBereich", i), 0, 240 * i, 1815, 255);
    place(new QCheckBox(ResText(1235), this), QStringLiteral("chkOr"), 120, 4725, 3255, 375);
    place(new QCheckBox(ResText(2472), this), QStringLiteral("chkAnzahl"), 90, 5310, 5505, 375);
    auto* ok = new QPushButton(ResText(1236), this);
    place(ok, QStringLiteral("btnOk"), 3765, 5970, 1335, 350);
    ok->setDefault(true);
    auto* cancel = new QPushButton(ResText(1017), this);
    place(cancel, QStringLiteral("btnCancel"), 5205, 5970, 1335, 350);
    // Captions longer than the design's (most languages) widen their
    // control; the three frames keep one width, the buttons stay at their
    // right edge, and the window grows if they no longer fit.
    const int framesRight = twipsToPx(120 + 6375);
    int grow = 0;
    // All three frames are measured before any is resized, as the largest growth applies to all.
    // Growths of 0, 12 and 30 px make every frame 425 + 30 = 455 px wide.
    for (int k = 0; k < 3; ++k)
        grow = std::max(grow, widenToCaptions(part(idx("Frame1", k))));
    for (int k = 0; k < 3; ++k) {
        QWidget* frame = part(idx("Frame1", k));
        frame->resize(twipsToPx(6375) + grow, frame->height());
    }
    int right = framesRight + grow;
    // These two boxes lie on the dialog itself and were not reached by widenToCaptions(), so they
    // are widened here and counted for the right edge.
    for (const char* name : {"chkOr", "chkAnzahl"}) {
        auto* box = part(QString::fromLatin1(name));
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
        right = std::max(right, box->x() + box->width());
    }
    for (QWidget* button : {static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
        button->move(button->x() + grow, button->y());
    // The window can only get wider. With no growth the contents end at 433 px, and with the 16 px
    // margin that fits into 746; the window grows once they reach past 730.
    setFixedSize(std::max(width(), right + twipsToPx(240)), height());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Loading comes last because it looks up every control by name.
    showModel();
}

// Returns null for an unknown name. showModel() and takeControls() cast and use the result
// unchecked, so they rely on the constructor having placed each name with the matching type.
QWidget* SucheDialog::part(const QString& name) const
{
    const auto it = m_parts.find(name);
    return it == m_parts.end() ? nullptr : it->second;
}

void SucheDialog::showModel()
{
    for (int k = 0; k < 3; ++k) {
        auto* box = static_cast<QComboBox*>(part(idx("comBox", k)));
        // addItems() appends, so a second call of showModel() on the same dialog would list the
        // fields twice.
        box->addItems(m_model.comBoxItems[size_t(k)]);
        // A field that is not in the list gives index -1, which leaves the box without a
        // selection. takeControls() then reads back an empty text.
        box->setCurrentIndex(int(m_model.comBoxItems[size_t(k)].indexOf(m_model.comBox[size_t(k)])));
    }
    for (int i = 0; i < 4; ++i)
        static_cast<QLineEdit*>(part(idx("txtSuche", i)))->setText(m_model.txtSuche[size_t(i)]);
    for (int k = 0; k < 2; ++k) {
        static_cast<QCheckBox*>(part(idx("chkWort", k)))->setChecked(m_model.chkWort[size_t(k)] != 0);
        static_cast<QCheckBox*>(part(idx("chkCase", k)))->setChecked(m_model.chkCase[size_t(k)] != 0);
    }
    for (int i = 0; i < 3; ++i)
        static_cast<QRadioButton*>(part(idx("optBereich", i)))->setChecked(m_model.optBereich[size_t(i)]);
    static_cast<QCheckBox*>(part(QStringLiteral("chkOr")))->setChecked(m_model.chkOr != 0);
    static_cast<QCheckBox*>(part(QStringLiteral("chkAnzahl")))->setChecked(m_model.chkAnzahl != 0);
}

void SucheDialog::takeControls()
{
    for (int k = 0; k < 3; ++k)
        m_model.comBox[size_t(k)] = static_cast<QComboBox*>(part(idx("comBox", k)))->currentText();
    for (int i = 0; i < 4; ++i)
        m_model.txtSuche[size_t(i)] = static_cast<QLineEdit*>(part(idx("txtSuche", i)))->text();
    for (int k = 0; k < 2; ++k) {
        m_model.chkWort[size_t(k)] = static_cast<QCheckBox*>(part(idx("chkWort", k)))->isChecked() ? 1 : 0;
        m_model.chkCase[size_t(k)] = static_cast<QCheckBox*>(part(idx("chkCase", k)))->isChecked() ? 1 : 0;
    }
    for (int i = 0; i < 3; ++i)
        m_model.optBereich[size_t(i)] = static_cast<QRadioButton*>(part(idx("optBereich", i)))->isChecked();
    m_model.chkOr = static_cast<QCheckBox*>(part(QStringLiteral("chkOr")))->isChecked() ? 1 : 0;
    m_model.chkAnzahl = static_cast<QCheckBox*>(part(QStringLiteral("chkAnzahl")))->isChecked() ? 1 : 0;
}

// accept(), reject(), Escape and closing the window all end here, so the model hears of each way
// out.
void SucheDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // The entries must be in the model before its OK handler runs, or the handler would work
        // with the old values.
        takeControls();
        m_model.btnOK_Click();
    } else {
        m_model.btnCancel_Click();
    }
    // The base call ends exec(), so it comes after the model has been brought up to date.
    QDialog::done(result);
}

void SucheDialog::install()
{
    // The callback captures nothing and builds a new model for each search, so what carries over
    // comes from the call and the saved settings.
    ZarpWahl::setSearchDialog([](SearchDialogCall& call) {
        frmSuche model(platform::Prompter::installed());
        for (const QString& label : call.labels)
            model.AddItem(label);
        // The explorer's own state first; the user's saved search replaces it.
        for (int k = 0; k < 3; ++k)
            model.selectField(k, call.felder[size_t(k)]);
        model.txtSuche = call.state.text;
        model.chkWort = call.state.wort;
        model.chkCase = call.state.casing;
        model.chkOr = call.state.alleBegriffe;
        model.setDatentyp(call.state.datentyp);
        model.ReadSettings();
        // The dialog reads the model once, in its constructor, so the model has to be complete by
        // now.
        SucheDialog dialog(model);
        dialog.exec();
        // After a cancel the call is left as it came, and ok is not set here.
        if (!model.m_bOk)
            return;
        call.felder = model.comBox;
        call.state.text = model.txtSuche;
        call.state.wort = model.chkWort;
        call.state.casing = model.chkCase;
        call.state.alleBegriffe = model.chkOr;
        call.state.datentyp = model.datentyp();
        call.ok = true;
    });
}

}  // namespace zarp::settings
