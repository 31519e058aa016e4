/*
 * Keeps the settings pages as a table of named controls with parents, captions, values and input
 * limits. The constructor fills the table and translate fetches the captions by text number. User
 * input arrives through choose, check, click and type. A choice or check is stored first, then
 * applyRule adjusts the controls that depend on it, and notify comes last, so the state is settled
 * by then. Controls refer to each other by name only, so renaming one means changing its parent
 * references and its rules too.
 */
#include "reportlib/settings/SettingsPages.h"

#include "platform/text/ResourceModule.h"

#include <stdexcept>

namespace zarp::settings {

namespace {

using K = PageControl::Kind;
using F = PageControl::Filter;


}  // namespace

// New controls must come through here so that the table and m_order hold the same names. Adding a
// name twice would replace the control but list it twice in m_order.
void SettingsPages::add(const QString& name, PageControl c)
{
    m_controls[name] = std::move(c);
    m_order.push_back(name);
}

SettingsPages::SettingsPages()
{
    // A textNr of 0 means that translate leaves the caption alone, so a fixed caption lasts only
    // together with 0.
    const auto ctl = [](K kind, const QString& parent, int textNr, QString caption = {}) {
        PageControl c;
        c.kind = kind;
        c.parent = parent;
        c.textNr = textNr;
        c.caption = std::move(caption);
        return c;
    };
    // A maxLength of 0 sets no limit. Filter and length are applied by type(); a start text given
    // here is not checked against them.
    const auto box = [&](const QString& parent, int maxLength, F filter, const QString& text = {}) {
        PageControl c = ctl(K::Text, parent, 0);
        c.maxLength = maxLength;
        c.filter = filter;
        c.text = text;
        return c;
    };
    // The group string alone decides which options exclude each other; the parent frame plays no
    // part in it.
    const auto option = [&](const QString& parent, int textNr, const char* group) {
        PageControl c = ctl(K::Option, parent, textNr);
        c.group = QString::fromLatin1(group);
        return c;
    };

    add(QStringLiteral("TabStrip1"), ctl(K::Tab, {}, 0));
    // Both arrays run in step with the loop. Tabs are numbered from 1 and frames from 0, so Tab 1
    // belongs to frmTab 0.
    const int tabText[] = {1355, 2234, 1356, 1357, 1358};
    const int frameText[] = {0, 0, 1359, 1374, 1354};
    for (int i = 0; i < 5; ++i) {
        add(idx("Tab", i + 1), ctl(K::Tab, QStringLiteral("TabStrip1"), tabText[i]));
        add(idx("frmTab", i), ctl(K::Frame, {}, frameText[i]));
    }
    const QString p1 = QStringLiteral("frmAllgemein");
    add(p1, ctl(K::Frame, idx("frmTab", 0), 1366));
    add(QStringLiteral("LabelPath"), ctl(K::Label, p1, 2187));
    add(QStringLiteral("txtarbeitspfad"), box(p1, 0, F::None));
    add(QStringLiteral("CmdPfad"), ctl(K::Button, p1, 0, QStringLiteral("....")));
    add(QStringLiteral("lblAutoSave"), ctl(K::Label, p1, 1368));
    add(QStringLiteral("chkAutoSave"), ctl(K::Check, p1, 0));
    // Two digits at most, so typing can reach 99.
    add(QStringLiteral("txtAutoSave"), box(p1, 2, F::Digits));
    add(QStringLiteral("lblIntervall"), ctl(K::Label, p1, 1373));
    add(QStringLiteral("lblRud"), ctl(K::Label, p1, 1371));
    add(QStringLiteral("chkRud"), ctl(K::Check, p1, 0));
    add(QStringLiteral("lblExpSuch"), ctl(K::Label, p1, 1370));
    add(QStringLiteral("chkExpSuch"), ctl(K::Check, p1, 0));
    (*this)[QStringLiteral("chkExpSuch")].toolTip =
        QString::fromUtf8("Ist immer dann sinnvoll, wenn Sie zu viele Berichte haben, die sonst im Explorer anzeigt würden.");
    add(QStringLiteral("lblPrintSave"), ctl(K::Label, p1, 2229));
    add(QStringLiteral("chkPrintSave"), ctl(K::Check, p1, 0));
    add(QStringLiteral("Label10"), ctl(K::Label, p1, 2332));
    add(QStringLiteral("chkAutoMatBlatt"), ctl(K::Check, p1, 0));
    add(QStringLiteral("lblUngueltig"), ctl(K::Label, p1, 2281));
    add(QStringLiteral("chkUngueltig"), ctl(K::Check, p1, 0));
    add(QStringLiteral("Label16"), ctl(K::Label, p1, 2294));
    add(QStringLiteral("chkFont_Fontsize"), ctl(K::Check, p1, 0));
    add(QStringLiteral("Label17"), ctl(K::Label, p1, 2300));
    add(QStringLiteral("chkSeitenAnzahl"), ctl(K::Check, p1, 0));
    add(QStringLiteral("Label18"), ctl(K::Label, p1, 2321));
    add(QStringLiteral("chkmailanhang"), ctl(K::Check, p1, 0));
    add(QStringLiteral("Label19"), ctl(K::Label, p1, 2331));
    add(QStringLiteral("txtNestAnzahl"), box(p1, 1, F::Digits, QStringLiteral("8")));
    add(QStringLiteral("lblSchwellwert"), ctl(K::Label, p1, 2421));
    // The point counts towards the five characters: 12.34 fits, 123.45 does not.
    add(QStringLiteral("txtSchwellwert"), box(p1, 5, F::Decimal));
    add(QStringLiteral("lblProzent"), ctl(K::Label, p1, 2422));
    const QString nk = QStringLiteral("frmNachkomma");
    add(nk, ctl(K::Frame, idx("frmTab", 0), 2230));
    add(QStringLiteral("Label3"), ctl(K::Label, nk, 2231));
    // These options carry no caption of their own, since the labels added beside them hold the
    // texts. The index matters: applyRule ties txtNachkomma to option 0.
    add(idx("optNachkomma", 0), option(nk, 0, "optNachkomma"));
    add(QStringLiteral("txtNachkomma"), box(nk, 1, F::Digits, QStringLiteral("2")));
    add(QStringLiteral("Label4"), ctl(K::Label, nk, 2232));
    add(idx("optNachkomma", 1), option(nk, 0, "optNachkomma"));
    add(QStringLiteral("Label5"), ctl(K::Label, nk, 2233));
    add(idx("optNachkomma", 2), option(nk, 0, "optNachkomma"));
    // Shown only for the administrator and for hosts that set up form types.
    add(QStringLiteral("Label14"), ctl(K::Label, idx("frmTab", 0), 0, QString::fromUtf8("Geöffnete Berichte freigeben.")));
    add(QStringLiteral("cmdFreeLockFiles"), ctl(K::Button, idx("frmTab", 0), 0, QStringLiteral("Freigeben")));
    add(QStringLiteral("Label15"), ctl(K::Label, idx("frmTab", 0), 0, QStringLiteral("Einrichtung/Freischaltung von ZARP Formulartypen.")));
    add(QStringLiteral("cmdFreeLockFormular"), ctl(K::Button, idx("frmTab", 0), 0, QStringLiteral("Einstellung")));
    // These names were added just above. Unlike the class's own operator, the map's operator would
    // quietly create a blank control for a misspelt name, and that control would be absent from
    // m_order.
    for (const char* n : {"Label14", "cmdFreeLockFiles", "Label15", "cmdFreeLockFormular"})
        m_controls[QString::fromLatin1(n)].visible = false;

    const QString p2 = idx("frmTab", 1);
    add(QStringLiteral("lblHerkunft"), ctl(K::Label, p2, 1369));
    const int modeText[] = {2235, 2236, 2285, 2237};
    for (int i = 0; i < 4; ++i) {
        // Option and label share an index, by which applyRule finds the label to set in bold. The
        // order of modeText is therefore tied to the option numbers.
        add(idx("optArbeitsweise", i), option(p2, 0, "optArbeitsweise"));
        add(idx("lblArbeitsweise", i), ctl(K::Label, p2, modeText[i]));
    }
    const char* autoBox[] = {"txtAuto", "txtAutoAbnehmer", "txtAutoIntern"};
    const int autoText[] = {1367, 2258, 2284};
    // Index i ties together a combo box, its number box and its label, so the two arrays must keep
    // the same order.
    for (int i = 0; i < 3; ++i) {
        PageControl combo = ctl(K::Combo, p2, 0);
        add(idx("comHerkunft", i), combo);
        add(QString::fromLatin1(autoBox[i]), box(p2, 0, F::Digits));
        add(idx("lblAuto", i), ctl(K::Label, p2, autoText[i]));
    }
    add(QStringLiteral("chkKatImmer"), ctl(K::Check, p2, 2387));
    // The constructor runs no rules, so this start state is set by hand. It agrees with applyRule,
    // which enables the box only while optArbeitsweise 3 is chosen, and nothing is chosen yet.
    m_controls[QStringLiteral("chkKatImmer")].enabled = false;
    add(QStringLiteral("chkKopf"), ctl(K::Check, p2, 2292));
    add(QStringLiteral("chkVersionierung"), ctl(K::Check, p2, 2463));
    add(QStringLiteral("comVersionierung"), ctl(K::Combo, p2, 0));
    add(QStringLiteral("chkVerAuto"), ctl(K::Check, p2, 2388));
    const QString fv = QStringLiteral("frmVersionierung");
    add(fv, ctl(K::Frame, p2, 2389));
    add(QStringLiteral("lblVerStartNr"), ctl(K::Label, fv, 2390));
    add(QStringLiteral("txtVerStartNr"), box(fv, 0, F::Decimal, QStringLiteral("1")));
    add(QStringLiteral("lblVerInterval"), ctl(K::Label, fv, 2391));
    // The start text already holds a point, so another one is refused until the first has been
    // deleted.
    add(QStringLiteral("txtVerInterval"), box(fv, 0, F::Decimal, QStringLiteral("0.01")));
    add(QStringLiteral("chkPrintLief"), ctl(K::Check, p2, 2333));
    m_controls[QStringLiteral("chkPrintLief")].visible = false;

    const QString p3 = idx("frmTab", 2);
    // The three names share no stem, and the group string is what makes them exclusive. applyRule
    // has no branch for them, so choosing one changes only the values of the group.
    add(QStringLiteral("optNurNeuer"), option(p3, 1360, "update"));
    add(QStringLiteral("optImmer"), option(p3, 1361, "update"));
    add(QStringLiteral("optKeinUpdate"), option(p3, 1362, "update"));
    add(QStringLiteral("lblBerichte"), ctl(K::Label, p3, 1363));
    add(QStringLiteral("comBerichte"), ctl(K::Combo, p3, 0));
    add(QStringLiteral("btnUpdate"), ctl(K::Button, p3, 1364));
    add(QStringLiteral("optVersionsTest"), ctl(K::Button, p3, 1365));

    const QString p4 = idx("frmTab", 3);
    add(QStringLiteral("lblDefKopf"), ctl(K::Label, p4, 1375));
    add(QStringLiteral("btnDefKopf"), ctl(K::Button, p4, 1377));
    add(QStringLiteral("lblWahl"), ctl(K::Label, p4, 1376));
    add(QStringLiteral("btnWahl"), ctl(K::Button, p4, 1377));
    add(QStringLiteral("lblFreiDef"), ctl(K::Label, p4, 2380));
    for (int i = 0; i < 6; ++i) {
        // The six labels take the consecutive texts 2381 to 2386; a seventh would take 2387, which
        // chkKatImmer already uses.
        add(idx("lblFreiDef", i), ctl(K::Label, p4, 2381 + i));
        add(idx("txtFreiDef", i), box(p4, 0, F::None));
    }

    const QString p5 = idx("frmTab", 4);
    add(idx("optTll", 0), option(p5, 1350, "optTll"));
    // Option 2 is created before option 1, and m_order keeps that sequence. Text number and rule
    // go by the index, so 2 still has text 1352.
    add(idx("optTll", 2), option(p5, 1352, "optTll"));
    add(idx("optTll", 1), option(p5, 1351, "optTll"));
    add(QStringLiteral("chkEinTll"), ctl(K::Check, p5, 1353));

    // These buttons have no parent, so usable() looks only at their own enabled flag.
    add(QStringLiteral("btnInfo"), ctl(K::Button, {}, 1165));
    add(QStringLiteral("btnSave"), ctl(K::Button, {}, 1210));
    add(QStringLiteral("btnCancel"), ctl(K::Button, {}, 1017));
    // The update panel, hidden until a transfer runs: its title bar, the
    // control's picture (set by DoWork), what is updated, the file being
    // written and the progress.
    add(QStringLiteral("fraUpdate"), ctl(K::Frame, {}, 0));
    // Only the frame is marked hidden; the flags of the controls inside it are not touched.
    m_controls[QStringLiteral("fraUpdate")].visible = false;
    add(QStringLiteral("lblTop"), ctl(K::Label, QStringLiteral("fraUpdate"), 1315));
    add(QStringLiteral("picIcon"), ctl(K::Picture, QStringLiteral("fraUpdate"), 0));
    add(QStringLiteral("lblWas"), ctl(K::Label, QStringLiteral("fraUpdate"), 0));
    add(QStringLiteral("lblUpdate"), ctl(K::Label, QStringLiteral("fraUpdate"), 0));
    add(QStringLiteral("prgUP"), ctl(K::Progress, QStringLiteral("fraUpdate"), 0));
    // Comes last because translate reaches only the controls that are already in the table.
    translate();
}

PageControl& SettingsPages::operator[](const QString& name)
{
    const auto it = m_controls.find(name);
    // An unknown name throws instead of creating a blank control, so a typing error in a name
    // shows at its first use.
    if (it == m_controls.end())
        throw std::out_of_range("no settings control " + name.toStdString());
    return it->second;
}

// Casting const away changes nothing here, since the operator only looks up, and the result goes
// out as const again.
const PageControl& SettingsPages::at(const QString& name) const { return const_cast<SettingsPages&>(*this)[name]; }

// A control is usable only if it and all its ancestors are enabled. For txtVerStartNr the walk
// goes to frmVersionierung, then to frmTab 1, and ends at the empty parent. A parent name that is
// not in the table throws, a circle of parents would never end, and visibility is not considered.
bool SettingsPages::usable(const QString& name) const
{
    for (QString n = name; !n.isEmpty(); n = at(n).parent)
        if (!at(n).enabled)
            return false;
    return true;
}

// Can run again after a change of language. It replaces each caption that has a text number,
// including one set by hand, while fixed ones such as "Freigeben" stay.
void SettingsPages::translate()
{
    for (auto& [name, c] : m_controls)
        if (c.textNr > 0)
            c.caption = platform::ResourceModule::ResText(c.textNr);
}

// Gives the name of the first option in the group with a value other than 0, in order of creation,
// or an empty text while none is chosen. Callers compare that result with full option names, so an
// empty one equals none of them.
QString SettingsPages::chosen(const QString& group) const
{
    for (const QString& n : m_order) {
        const PageControl& c = at(n);
        if (c.kind == PageControl::Kind::Option && c.group == group && c.value)
            return n;
    }
    return {};
}

void SettingsPages::choose(const QString& option)
{
    const QString group = at(option).group;
    // One pass sets the chosen option and clears the rest of its group. It must finish before
    // applyRule, which asks chosen() and could otherwise find the previous option.
    for (auto& [name, c] : m_controls)
        if (c.kind == PageControl::Kind::Option && c.group == group)
            c.value = name == option ? 1 : 0;
    applyRule(option);
    notify();
}

void SettingsPages::check(const QString& box, int16_t value)
{
    (*this)[box].value = value;
    // The rules read the stored value, so it has to be set before this call. They treat any value
    // other than 0 as checked.
    applyRule(box);
    notify();
}

// Any value other than 0 goes to 0, so a click on a box holding 2 clears it.
void SettingsPages::click(const QString& box) { check(box, at(box).value ? 0 : 1); }

// Brings dependent controls into line with a value already stored. It changes only enabled and
// bold, never a value or a text, so what a disabled box holds is still there when it is enabled
// again. Names without a branch here have no dependents.
void SettingsPages::applyRule(const QString& name)
{
    auto& self = *this;
    if (name.startsWith(u"optArbeitsweise")) {
        const QString k = chosen(QStringLiteral("optArbeitsweise"));
        // All four labels are set, so the one that was bold before loses its mark.
        for (int i = 0; i < 4; ++i)
            self[idx("lblArbeitsweise", i)].bold = k == idx("optArbeitsweise", i);
        // The catalogue choice alone may always show the catalogue; its mark stays.
        self[QStringLiteral("chkKatImmer")].enabled = k == idx("optArbeitsweise", 3);
    } else if (name == u"chkKopf") {
        self[name].bold = at(name).value != 0;
    } else if (name == u"chkVersionierung") {
        const bool on = at(name).value != 0;
        self[QStringLiteral("comVersionierung")].enabled = on;
        self[name].bold = on;
    } else if (name == u"chkVerAuto") {
        const bool on = at(name).value != 0;
        // The labels and boxes are switched together with their frame, so their own flags agree
        // with what usable() finds through the parent.
        for (const char* n : {"frmVersionierung", "lblVerStartNr", "lblVerInterval", "txtVerStartNr", "txtVerInterval"})
            self[QString::fromLatin1(n)].enabled = on;
        self[name].bold = on;
    } else if (name.startsWith(u"optNachkomma")) {
        // While no option is chosen the comparison fails and the box is disabled.
        self[QStringLiteral("txtNachkomma")].enabled = chosen(QStringLiteral("optNachkomma")) == idx("optNachkomma", 0);
    } else if (name.startsWith(u"optTll")) {
        // Here the test is for inequality, so the check box is also enabled while no option is
        // chosen.
        self[QStringLiteral("chkEinTll")].enabled = chosen(QStringLiteral("optTll")) != idx("optTll", 2);
    }
}

// Tells whether the box accepts the key and may change the key itself: in a Decimal box a comma
// becomes a point. The caller must go on with the changed key, or the comma would end up in the
// text.
bool SettingsPages::keyPress(const QString& box, QChar& key) const
{
    const PageControl& c = at(box);
    // Character 8 is the backspace; without it a filtered box could not be corrected.
    const auto digitsFilter = [](QChar k) { return k == QChar(8) || (k >= u'0' && k <= u'9'); };
    switch (c.filter) {
    case PageControl::Filter::None:
        return true;
    case PageControl::Filter::Digits:
        return digitsFilter(key);
    case PageControl::Filter::Decimal:
        if (key == u',')
            key = u'.';
        // One point per box, judged against the box's own text.
        if (key == u'.')
            return !c.text.contains(u'.');
        return digitsFilter(key);
    }
    return true;
}

void SettingsPages::type(const QString& box, QChar key)
{
    // With "1" in a Decimal box a comma is stored as "1."; a second comma also becomes a point, is
    // refused here, and no notice goes out.
    if (!keyPress(box, key))
        return;
    PageControl& c = (*this)[box];
    // Backspace is handled before the length test, so a full box can still be shortened. On an
    // empty text chop does nothing.
    if (key == QChar(8))
        c.text.chop(1);
    else if (c.maxLength == 0 || c.text.size() < c.maxLength)
        c.text += key;
    // Also runs when the length limit has dropped the key and the text is unchanged.
    notify();
}

}  // namespace zarp::settings
