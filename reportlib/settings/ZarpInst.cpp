/*
 * Moves the system settings between the host's positional settings string, the user's stored keys
 * and the headless pages that the widget shows. The host first sets language, flags, user and
 * symbol lists, then hands over the string with AddInst and finishes with DoWork. AddInst and
 * ErzeugeInstStr are mirror images: a position or code changed in one must be changed in the
 * other. Saving writes the user's keys first and fires SendData and ende only when that worked,
 * while cancelling fires ende alone. The title and selection lists are not on the pages but in
 * strings of the control, which the definition dialog edits.
 */
#include "reportlib/settings/ZarpInst.h"

#include "reportlib/dialogs/frmTitel.h"

#include "common/CommonState.h"
#include "common/Registry.h"
#include "common/csvSep.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/SettingsSave.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/foundation/MessModulePaths.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/settings/ControlStart.h"
#include "reportlib/settings/SettingsDialogs.h"

namespace zarp::settings {

using foundation::lib;

namespace {

constexpr int kTextUpdateFrage = 1606;
constexpr int kTextAppTitel = 2379;  // "ZARP. System Settings."
constexpr int kTextKatImmer = 2387;  // "Always display the selection catalogue"
constexpr int kTextNichtGespeichert = 2990;        // "The settings were not saved."
constexpr int kTextEinstellungNichtGespeichert = 2991;  // "The setting "%1" was not saved."
const QString kSettingsKey = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings");


QString stored(const QString& key, const QString& defaultValue)
{
    return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), key, defaultValue);
}
/// Stores keys of the control's section in one save that a user waits for.
platform::SaveOutcome store(const QList<QPair<QString, QString>>& values)
{
    return platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), values, platform::RegistryStore::kUserLockWait);
}

/// A check value: the numeric value of the text (0 when it is none); a
/// value a check box cannot take leaves it as it was.
void setCheck(SettingsPages& p, const QString& box, const QString& text)
{
    const double v = vb::Val(text);
    // The double is tested before it is narrowed, so "1.5" leaves the box alone instead of being
    // cut to 1. An empty text gives 0 and therefore clears the box.
    if (v == 0 || v == 1 || v == 2)
        p.check(box, int16_t(v));
}

/// The user whose name shows the release of the lock files of opened
/// reports: an installation setting, "vuzoro" unless the installation names
/// another. Compared exactly.
QString lockReleaseUser()
{
    const QString user =
        common::Registry::RegLesen(common::Registry::Root::LocalMachine, kSettingsKey, QStringLiteral("LockReleaseUser")).toString();
    return user.isEmpty() ? QStringLiteral("vuzoro") : user;
}

// A pointer inside a function is initialised at the first call, so it can be used whatever order
// the library's static objects start in. It stays null until setModule is called.
com::ComModule*& moduleRef()
{
    static com::ComModule* module = nullptr;
    return module;
}

}  // namespace

void ZarpInst::setModule(com::ComModule* module) { moduleRef() = module; }

// The base class takes the module pointer while the control is being constructed, so setModule has
// to be called before the first control is created; otherwise the base gets a null pointer.
ZarpInst::ZarpInst() : ComObject(moduleRef())
{
    // Start-up: language, folders, texts and lists, then an empty form-type list.
    startControl(m_prompter);
    m_pages.translate();
    m_sUpdateFrage = platform::ResourceModule::ResText(kTextUpdateFrage);
    // The names are renewed before fillHerkunft, which copies HerkunftNamen into the three lists.
    // In the other order the lists would keep the names of the previous state.
    vb::step([] { foundation::MessModule::FillHerkunftNamen(); });
    fillHerkunft();
    // The order of these four entries is part of the settings string: position 32 holds the
    // entry's index minus one, so the first entry is "-1" and the last "2". Reordering them would
    // change the meaning of strings already saved.
    m_pages[QStringLiteral("comVersionierung")].items = {platform::ResourceModule::ResText(2464), platform::ResourceModule::ResText(2465),
                                                         platform::ResourceModule::ResText(2466), platform::ResourceModule::ResText(2467)};
    resetFormulare();
}

ZarpInst::~ZarpInst()
{
    // The surface goes first, while the pages and strings it was built on still exist; members are
    // destroyed only after this body ends.
    m_surfaceSlot.destroy();
    if (!m_bTerminated)
        UserControl_Terminate();
}

void ZarpInst::raiseEnde() { fireEvent(events::ende); }

// The text travels both ways: it goes out as the second argument, and whatever the handlers left
// there is copied back into sStr. The caller therefore has to pass a variable of its own.
void ZarpInst::raiseVarCommand(int16_t nNr, QString& sStr)
{
    com::Args args{vb::Variant(nNr), vb::Variant(sStr)};
    fireEvent(events::VarCommand, args);
    sStr = args[1].toString();
}

void ZarpInst::fillHerkunft()
{
    // Origin codes in the order the lists show them: ZAZ, OGI, SPC, II, CPL.
    const auto& names = lib<foundation::ReportTypeSettings>().HerkunftNamen;
    // The list order differs from the order of the names, so a list index is not an origin code:
    // entry 1 is names[3]. This is why AddInst looks the entry up by its text and btnSave_Click
    // converts the text back to a number.
    QStringList items{names[0], names[3], names[1], names[2], names[4]};
    if (lib<foundation::HostModes>().FpartModus)
        items << QStringLiteral("FPART");
    for (int i = 0; i < 3; ++i) {
        // Refilling drops the chosen origin, since an old index or text may not fit the new
        // entries. AddInst sets the choice again from the store.
        PageControl& c = m_pages[idx("comHerkunft", i)];
        c.items = items;
        c.listIndex = -1;
        c.text.clear();
    }
}

// --- members ------------------------------------------------------------------------

void ZarpInst::ESC_event() { btnCancel_Click(); }

// The mode number alone decides; the flag's text is ignored, and so are numbers other than 26 and
// 27. Mode 26 has to arrive before AddInst, which locks the versioning controls at its end when
// the flag is not set.
void ZarpInst::SetFlag_Event(const QString&, int16_t iMode)
{
    if (iMode == 26)
        m_bVersioniert = true;
    else if (iMode == 27)
        common::commonState().UnicodeDateien = true;
}

// Beyond the captions this also rebuilds the origin lists and clears their choice, so it belongs
// before AddInst, which chooses the origins.
void ZarpInst::SetLanguage(int32_t nLangNr)
{
    platform::ownStringTable().LangNr = nLangNr;
    m_pages.translate();
    m_sUpdateFrage = platform::ResourceModule::ResText(kTextUpdateFrage);
    vb::step([] { foundation::MessModule::FillHerkunftNamen(); });
    fillHerkunft();
    m_pages.notify();
}

void ZarpInst::BizLayerModus(const QString& strMode)
{
    lib<foundation::HostModes>().BizLayerModus = true;
    lib<foundation::HostModes>().BizLayerArt = strMode;
}

void ZarpInst::setZarpwinapp(bool value) { model::setStandAlone(value); }

void ZarpInst::setUser(const QString& value) { m_sUser = value; }

void ZarpInst::setClientInstallPath(const QString& value)
{
    // The first path wins: a data path that is already set is kept, and the host's value only
    // fills a gap.
    if (lib<foundation::LibraryPaths>().DatenPfad.isEmpty())
        foundation::setDatenPfad(value);
}

// Modes 1 to 4 each replace a whole list, mode 5 appends one entry to comBerichte per call, and
// mode 6 sets the text shown in it. With another mode nothing is stored, but the caller's string
// is still rewritten, for example "a^b^" to "a$b$".
void ZarpInst::AddSymData(QString& sStr, int16_t nMode)
{
    sStr.replace(u'^', u'$');
    switch (nMode) {
    case 1: m_sKopfDefVaris = sStr; break;
    case 2: m_sWahlDefVaris = sStr; break;
    case 3: m_sQuellVaris = sStr; break;
    case 4: m_sQuellLbls = sStr; break;
    case 5: m_pages[QStringLiteral("comBerichte")].items << sStr; break;
    case 6: m_pages[QStringLiteral("comBerichte")].text = sStr; break;
    default: break;
    }
    m_pages.notify();
}

vb::Variant ZarpInst::userzuordnung(const QString& sStr)
{
    // The labels of a "^" list by the available variables, as the title
    // dialog shows them, without showing it.
    dialogs::frmTitel titel(m_prompter);
    // The dialog object matches against the lists from AddSymData modes 3 and 4, so the host has
    // to send those before it asks.
    titel.m_sQuellVaris = m_sQuellVaris;
    titel.m_sQuellLbls = m_sQuellLbls;
    QString list = sStr;
    return vb::Variant(titel.zuordnung(list));
}

void ZarpInst::EinTllFreigabe() { m_pages.applyRule(idx("optTll", 0)); }

// The order matters: enabling comes first, then the values with the rules they trigger, and last
// the versioning lock, which has to override both. An empty string is no special case, as every
// position then falls back to its default below.
void ZarpInst::AddInst(const QString& sStr)
{
    auto& p = m_pages;
    const bool standAlone = model::session().StandAlone;
    // On the desktop only the general settings can be changed.
    vb::step([&] {
        // This return leaves only the lambda; the rest of AddInst still runs when the library
        // works inside a host.
        if (!standAlone)
            return;
        for (const QString& n : p.names())
            p[n].enabled = false;
        // Everything was switched off just before, so this is the complete list of what the
        // desktop user may change. TabStrip1 and the frames are in it because a control is usable
        // only when every frame around it is enabled too; a new general setting needs its own
        // entry here.
        for (const char* n : {"TabStrip1", "frmTab(0)", "LabelPath", "txtarbeitspfad", "CmdPfad", "frmNachkomma", "Label3", "Label4", "Label5",
                              "optNachkomma(0)", "optNachkomma(1)", "optNachkomma(2)", "txtNachkomma", "btnCancel", "btnInfo", "btnSave",
                              "frmAllgemein", "Label10", "Label16", "Label17", "Label18", "Label19", "chkFont_Fontsize", "chkSeitenAnzahl",
                              "chkmailanhang", "txtNestAnzahl", "chkAutoMatBlatt"})
            p[QString::fromLatin1(n)].enabled = true;
    });
    // The release of opened reports is for the administrator alone.
    vb::step([&] {
        // lockReleaseUser never returns an empty text, so without a call of setUser the label and
        // the button stay hidden.
        const bool admin = m_sUser == lockReleaseUser();
        p[QStringLiteral("Label14")].visible = admin;
        p[QStringLiteral("cmdFreeLockFiles")].visible = admin;
    });
    common::csvSep items;
    items.setQuellstring(sStr);
    const auto item = [&](int i) { return items.varis(int16_t(i)); };
    // Positions 0, 1, 2, 4, 5 and 6.
    vb::step([&] { p[QStringLiteral("txtAuto")].text = item(0); });
    vb::step([&] { setCheck(p, QStringLiteral("chkAutoSave"), item(1)); });
    vb::step([&] { p[QStringLiteral("txtAutoSave")].text = item(2); });
    // These two lists have no control on the pages. They are kept as strings, edited by definition
    // and written back to positions 4 and 5 by ErzeugeInstStr.
    m_sKopfVaris = item(4);
    m_sWahlVaris = item(5);
    vb::step([&] {
        // An empty position counts as 0 and chooses optNurNeuer; a number other than 0, 1 or 2
        // leaves the choice as it was.
        const double mode = vb::Val(item(6));
        if (mode == 0)
            p.choose(QStringLiteral("optNurNeuer"));
        else if (mode == 1)
            p.choose(QStringLiteral("optImmer"));
        else if (mode == 2)
            p.choose(QStringLiteral("optKeinUpdate"));
    });
    // The origins of the three working modes.
    for (int i = 0; i < 3; ++i)
        vb::step([&] {
            const int16_t code = vb::CInt(vb::Val(stored(QStringLiteral("Herkunft_") + QString::number(i), QStringLiteral("0"))));
            PageControl& c = p[idx("comHerkunft", i)];
            c.text = foundation::MessModule::BerichtsTypName(code);
            // A name that is not in the list gives index -1 while the text stays visible. Saving
            // reads the text and not the index, so such an origin is not lost.
            c.listIndex = int(c.items.indexOf(c.text));
        });
    // Positions 9, 10, 11, 12 and 15.
    vb::step([&] { setCheck(p, QStringLiteral("chkExpSuch"), item(9)); });
    vb::step([&] { setCheck(p, QStringLiteral("chkRud"), item(10)); });
    vb::step([&] {
        // Option 2 is chosen first as the default for an empty or unknown code. The codes do not
        // follow the option numbers: "1" is option 0, "3" is option 1 and "2" is option 2.
        p.choose(idx("optTll", 2));
        if (item(11) == u"1")
            p.choose(idx("optTll", 0));
        else if (item(11) == u"3")
            p.choose(idx("optTll", 1));
        else if (item(11) == u"2")
            p.choose(idx("optTll", 2));
    });
    vb::step([&] { setCheck(p, QStringLiteral("chkEinTll"), item(12)); });
    vb::step([&] { p[QStringLiteral("txtarbeitspfad")].text = item(15); });
    // Decimals: the user's own settings on the desktop, else the host's.
    vb::step([&] {
        QString mode, anzahl;
        if (standAlone) {
            mode = stored(QStringLiteral("Nachkomma"), QStringLiteral("ja"));
            anzahl = stored(QStringLiteral("NachkommaAnzahl"), QStringLiteral("2"));
        } else {
            mode = item(16);
            anzahl = item(17).isEmpty() ? QStringLiteral("2") : item(17);
        }
        // "ja" chooses option 1 and "nein" option 0; everything else, including "kein" and an
        // empty position from the host, chooses option 2. On the desktop a missing key reads as
        // "ja" and so chooses option 1.
        p.choose(mode == u"ja" ? idx("optNachkomma", 1) : mode == u"nein" ? idx("optNachkomma", 0) : idx("optNachkomma", 2));
        p[QStringLiteral("txtNachkomma")].text = anzahl;
    });
    // Positions 19, 20, 18 and 21; the digit the control once wrote counts as checked.
    const auto yes = [](const QString& v) { return v == u"ja" || v == u"1"; };
    vb::step([&] { p.check(QStringLiteral("chkPrintSave"), yes(item(19)) ? 1 : 0); });
    vb::step([&] { p.check(QStringLiteral("chkUngueltig"), yes(item(20)) ? 1 : 0); });
    vb::step([&] { p[QStringLiteral("txtAutoAbnehmer")].text = item(18); });
    vb::step([&] { p[QStringLiteral("txtAutoIntern")].text = item(21); });
    // The free field titles, only from a string that reaches them.
    if (items.Count() >= 26)
        for (int i = 0; i < 6; ++i)
            p[idx("txtFreiDef", i)].text = item(22 + i);
    // Versioning and threshold.
    vb::step([&] {
        // setCheck would read an empty or non-numeric text as 0 and clear the box. This test keeps
        // the box as it is in that case.
        if (item(28).isEmpty() || !vb::valPlain(item(28)))
            return;
        setCheck(p, QStringLiteral("chkVerAuto"), item(28));
    });
    vb::step([&] { p[QStringLiteral("txtVerStartNr")].text = item(29); });
    vb::step([&] { p[QStringLiteral("txtVerInterval")].text = item(30); });
    vb::step([&] { p[QStringLiteral("txtSchwellwert")].text = item(31); });
    vb::step([&] {
        const QString v = item(32);
        if (v.isEmpty()) {
            p[QStringLiteral("comVersionierung")].enabled = false;
            p[QStringLiteral("chkVersionierung")].bold = false;
            return;
        }
        p.check(QStringLiteral("chkVersionierung"), 1);
        // The position holds the list index minus one: "-1" is entry 0 and "2" is entry 3. An
        // unknown value still ticks chkVersionierung but leaves the entry unchosen, and
        // ErzeugeInstStr then writes no position 32.
        const int entry = v == u"-1" ? 0 : v == u"0" ? 1 : v == u"1" ? 2 : v == u"2" ? 3 : -1;
        if (entry >= 0) {
            PageControl& c = p[QStringLiteral("comVersionierung")];
            c.listIndex = entry;
            c.text = c.items.value(entry);
        }
    });
    // Parts history.
    EinTllFreigabe();
    // The user's own settings.
    vb::step([&] {
        const int n = vb::CInt(vb::Val(stored(QStringLiteral("ArbeitsModus"), QStringLiteral("0"))));
        // Only the four existing options are accepted; a stored number such as 7 leaves the choice
        // alone instead of naming an option that does not exist.
        if (n >= 0 && n <= 3)
            p.choose(idx("optArbeitsweise", n));
    });
    vb::step([&] { setCheck(p, QStringLiteral("chkKopf"), stored(QStringLiteral("ArbeitsModusKopf"), QStringLiteral("0"))); });
    const std::pair<const char*, const char*> checks[] = {{"chkAutoMatBlatt", "FillAutoMaterialBlatt"}, {"chkFont_Fontsize", "UserFont_Fontsize"},
                                                          {"chkSeitenAnzahl", "SeitenAnzahl"},         {"chkmailanhang", "EmailAnhang"},
                                                          {"chkPrintLief", "ArbeitsModusDruckLief"},   {"chkKatImmer", "ArbeitsModusKatImmer"}};
    for (const auto& check : checks)
        vb::step([&] { setCheck(p, QString::fromLatin1(check.first), stored(QString::fromLatin1(check.second), QStringLiteral("0"))); });
    vb::step([&] { p[QStringLiteral("txtNestAnzahl")].text = stored(QStringLiteral("AnzahlNester"), QStringLiteral("8")); });
    // Versioned selection only where the host allows it.
    if (!m_bVersioniert) {
        // This comes last because the steps above may have enabled the controls. Only the enabling
        // changes: a ticked box and its entry keep their values, so position 32 is still written
        // when the user saves.
        p[QStringLiteral("chkVersionierung")].enabled = false;
        p[QStringLiteral("comVersionierung")].enabled = false;
    }
    p.notify();
}

void ZarpInst::DoWork()
{
    common::commonState().AppTitle = platform::ResourceModule::ResText(kTextAppTitel);
    // The update panel shows the control's picture from now on.
    m_pages[QStringLiteral("picIcon")].value = 1;
    // The controls that carry positions of the settings string stand out.
    m_pages[QStringLiteral("chkAutoSave")].marked = true;
    for (const char* n : {"txtAuto", "txtAutoSave", "txtAutoAbnehmer", "txtAutoIntern", "txtarbeitspfad", "txtNachkomma", "txtNestAnzahl",
                          "txtFreiDef(0)", "txtFreiDef(1)", "txtFreiDef(2)", "txtFreiDef(3)", "txtFreiDef(4)", "txtFreiDef(5)", "txtVerStartNr",
                          "txtVerInterval", "txtSchwellwert"}) {
        PageControl& c = m_pages[QString::fromLatin1(n)];
        c.marked = true;
        c.bold = true;
    }
    // Runs after the loop, so that what the rule sets on the version boxes is not overwritten by
    // the bold type given to all of them above.
    m_pages.applyRule(QStringLiteral("chkVerAuto"));
    m_pages.notify();
}

// Starts from an empty list, so only the positions written here reach the host. Positions 3, 7, 8,
// 13 and 14 are neither read by AddInst nor written here.
QString ZarpInst::ErzeugeInstStr() const
{
    const SettingsPages& p = m_pages;
    common::csvSep list;
    const auto put = [&](int i, const QString& v) { list.setVaris(int16_t(i), v); };
    const auto checkOf = [&](const char* box) { return QString::number(p.at(QString::fromLatin1(box)).value); };
    const auto textOf = [&](const char* box) { return p.at(QString::fromLatin1(box)).text; };
    put(0, textOf("txtAuto"));
    put(1, checkOf("chkAutoSave"));
    put(2, textOf("txtAutoSave"));
    put(4, m_sKopfVaris);
    put(5, m_sWahlVaris);
    const QString update = p.chosen(QStringLiteral("update"));
    // No choice at all is written as "0", the same code as optNurNeuer.
    put(6, update == u"optImmer" ? QStringLiteral("1") : update == u"optKeinUpdate" ? QStringLiteral("2") : QStringLiteral("0"));
    put(9, checkOf("chkExpSuch"));
    put(10, checkOf("chkRud"));
    const QString tll = p.chosen(QStringLiteral("optTll"));
    // The reverse of the mapping in AddInst: option 0 gives "1", option 1 gives "3", and option 2
    // or no choice gives "2".
    put(11, tll == idx("optTll", 0) ? QStringLiteral("1") : tll == idx("optTll", 1) ? QStringLiteral("3") : QStringLiteral("2"));
    put(12, checkOf("chkEinTll"));
    put(15, textOf("txtarbeitspfad"));
    const QString nk = p.chosen(QStringLiteral("optNachkomma"));
    put(16, nk == idx("optNachkomma", 0) ? QStringLiteral("nein") : nk == idx("optNachkomma", 2) ? QStringLiteral("kein") : QStringLiteral("ja"));
    // An empty box leaves position 17 out; AddInst reads an empty position as "2" decimals.
    if (!textOf("txtNachkomma").isEmpty())
        put(17, textOf("txtNachkomma"));
    put(19, p.at(QStringLiteral("chkPrintSave")).value ? QStringLiteral("ja") : QStringLiteral("nein"));
    put(18, textOf("txtAutoAbnehmer"));
    put(20, p.at(QStringLiteral("chkUngueltig")).value ? QStringLiteral("ja") : QStringLiteral("nein"));
    put(21, textOf("txtAutoIntern"));
    for (int i = 0; i < 6; ++i)
        put(22 + i, p.at(idx("txtFreiDef", i)).text);
    put(28, checkOf("chkVerAuto"));
    put(29, textOf("txtVerStartNr"));
    put(30, textOf("txtVerInterval"));
    put(31, textOf("txtSchwellwert"));
    const PageControl& ver = p.at(QStringLiteral("comVersionierung"));
    // The index is checked as well as the box, because a ticked box with no entry has index -1 and
    // would otherwise be written as "-2". Leaving the position empty means no versioning to
    // AddInst.
    if (p.at(QStringLiteral("chkVersionierung")).value && ver.listIndex >= 0 && ver.listIndex <= 3)
        put(32, QString::number(ver.listIndex - 1));
    return list.quellstring();
}

void ZarpInst::btnSave_Click()
{
    const SettingsPages& p = m_pages;
    // One save of the store: a program killed while saving leaves all the
    // old settings or all the new ones, never a mix.
    QList<QPair<QString, QString>> values;
    const auto keep = [&](const QString& key, const QString& value) { values.append({key, value}); };
    const QString mode = p.chosen(QStringLiteral("optArbeitsweise"));
    // Takes the digit out of the option's name: "optArbeitsweise(" has 16 characters, so in
    // "optArbeitsweise(2)" index 16 is the "2". This holds only while the option numbers have one
    // digit. With no option chosen the stored mode is kept.
    if (!mode.isEmpty())
        keep(QStringLiteral("ArbeitsModus"), mode.mid(16, 1));
    keep(QStringLiteral("ArbeitsModusKopf"), QString::number(p.at(QStringLiteral("chkKopf")).value));
    for (int i = 0; i < 3; ++i)
        keep(QStringLiteral("Herkunft_") + QString::number(i),
              QString::number(foundation::MessModule::BerichtsTypNr(p.at(idx("comHerkunft", i)).text)));
    // The same pairs of box and key as in AddInst, except chkKatImmer, which stores itself at each
    // click and so does not wait for this button. A new pair has to be added in both places.
    const std::pair<const char*, const char*> checks[] = {{"chkAutoMatBlatt", "FillAutoMaterialBlatt"}, {"chkFont_Fontsize", "UserFont_Fontsize"},
                                                          {"chkSeitenAnzahl", "SeitenAnzahl"},         {"chkmailanhang", "EmailAnhang"},
                                                          {"chkPrintLief", "ArbeitsModusDruckLief"}};
    for (const auto& [box, key] : checks)
        keep(QString::fromLatin1(key), QString::number(p.at(QString::fromLatin1(box)).value));
    keep(QStringLiteral("AnzahlNester"), p.at(QStringLiteral("txtNestAnzahl")).text);
    QString s = ErzeugeInstStr();
    // On the desktop the decimals are the user's own.
    if (model::session().StandAlone) {
        common::csvSep list;
        list.setQuellstring(s);
        // The mode is read back from the finished string, so that the translation from option to
        // "ja", "nein" or "kein" exists only in ErzeugeInstStr.
        keep(QStringLiteral("Nachkomma"), list.varis(16));
        if (!p.at(QStringLiteral("txtNachkomma")).text.isEmpty())
            keep(QStringLiteral("NachkommaAnzahl"), p.at(QStringLiteral("txtNachkomma")).text);
    }
    // A save that did not reach the store leaves the pages open as they are,
    // so that the user can save again; the host hears nothing.
    if (const platform::SaveOutcome saved = store(values); !saved) {
        foundation::tellSettingsNotSaved(m_prompter, saved, platform::ResourceModule::ResText(kTextNichtGespeichert));
        return;
    }
    // SendData goes out before ende, so the host has the new string before it is told that the
    // control is finished.
    com::Args args{vb::Variant(s)};
    fireEvent(events::SendData, args);
    raiseEnde();
}

void ZarpInst::btnCancel_Click() { raiseEnde(); }

void ZarpInst::btnInfo_Click()
{
    if (const auto& about = settingsDialogs().about)
        about(true);
}

void ZarpInst::CmdPfad_Click()
{
    // A cancelled folder dialog keeps the folder that was there.
    const QString folder = foundation::MessModule::OrdnerWahl(platform::ResourceModule::ResText(2254), m_prompter);
    if (!folder.isEmpty()) {
        m_pages[QStringLiteral("txtarbeitspfad")].text = folder;
        m_pages.notify();
    }
}

// Edits the selection list (wahl true) or the title list through the installed dialog; without one
// the click does nothing. The call object carries the data both ways. The result stays in the
// control and reaches the host only when the user saves.
void ZarpInst::definition(bool wahl)
{
    const auto& dialog = settingsDialogs().titel;
    if (!dialog)
        return;
    TitelDialogCall call;
    if (wahl) {
        const auto& mm = lib<foundation::HostModes>();
        // The symbols the selection must contain depend on the host: "0" and "1" in BizLayerArt
        // each have their own names, and every other case, also business-layer mode with another
        // value, takes the names of the last branch.
        if (mm.BizLayerModus && mm.BizLayerArt == u"0")
            call.m_sPflichtSyms = QStringLiteral("SUPPLIER_ZARP_NR^CUSTOMER_ZARP_NR^FTYPE_NAME^");
        else if (mm.BizLayerModus && mm.BizLayerArt == u"1")
            call.m_sPflichtSyms = QStringLiteral("REPORT_NUMBER^FTYPE_NAME^");
        else
            call.m_sPflichtSyms = QStringLiteral("l_b_nr^a_b_nr^f_typ^");
    }
    call.m_sQuellVaris = m_sQuellVaris;
    call.m_sQuellLbls = m_sQuellLbls;
    call.m_sDefVaris = wahl ? m_sWahlDefVaris : m_sKopfDefVaris;
    call.m_sZielVaris = wahl ? m_sWahlVaris : m_sKopfVaris;
    dialog(call);
    // With "-1" the dialog's list is dropped and the previous definition stays in force.
    if (call.strReturn == u"-1")
        return;
    (wahl ? m_sWahlVaris : m_sKopfVaris) = call.m_sZielVaris;
}

void ZarpInst::btnDefKopf_Click() { definition(false); }
void ZarpInst::btnWahl_Click() { definition(true); }

void ZarpInst::cmdFreeLockFiles_Click()
{
    // raiseVarCommand writes the handlers' answer into its argument, so it needs a variable even
    // though the answer is not used here.
    QString empty;
    raiseVarCommand(700, empty);
}

void ZarpInst::chkKatImmer_Click()
{
    // The box is toggled before saving, because the value stored is read from the page: a click on
    // an empty box stores "1".
    m_pages.click(QStringLiteral("chkKatImmer"));
    const platform::SaveOutcome saved =
        store({{QStringLiteral("ArbeitsModusKatImmer"), QString::number(m_pages.at(QStringLiteral("chkKatImmer")).value)}});
    if (saved)
        return;
    // The mark goes back to what is stored, so that the box shows the setting in force.
    m_pages.click(QStringLiteral("chkKatImmer"));
    // The caption can contain "&" as the mark of its access key; it is removed so that the message
    // shows the plain name of the setting.
    const QString caption = platform::ResourceModule::ResText(kTextKatImmer).remove(u'&');
    foundation::tellSettingsNotSaved(m_prompter, saved, platform::ResourceModule::ResText(kTextEinstellungNichtGespeichert).replace(QStringLiteral("%1"), caption));
}

void ZarpInst::UserControl_Terminate()
{
    // The flag tells the destructor that the form-type list has already been erased. A host that
    // ends the control itself thus does not cause a second erase, which could hit the list of a
    // control started on the thread in the meantime.
    m_bTerminated = true;
    eraseFormulare();
}

QString ZarpInst::Version() const { return versionText(); }

}  // namespace zarp::settings
