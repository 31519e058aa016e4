/*
 * Gives the settings tests a control in a clean library and short ways to drive it and look at it.
 * SetUp registers a data folder inside the test's own folder, resets the shared states, then
 * creates the control and listens to its events. Tests feed in a settings string or stored user
 * settings, act on the page controls, and compare the pages, the store and the recorded events.
 * TearDown undoes this, starting with the control.
 */
#pragma once

#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/text/StringTable.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/settings/SettingsDialogs.h"
#include "reportlib/settings/ZarpInst.h"

#include <map>
#include <memory>

namespace zarp::settings::testenv {

/// A fresh library whose data folder lies in the test's own folder, and a
/// settings control of it that records its events as "name(arg, ...)".
class SettingsTest : public zarp::testing::IsolatedTest {
protected:
    std::shared_ptr<ZarpInst> c;
    QStringList events;
    /// What a handler of VarCommand writes back into its text.
    QString varCommandAnswer;
    // Off by default, so the text of VarCommand goes back to the control unchanged unless a test
    // asks for an answer.
    bool answerVarCommand = false;

    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Must come before the control is made, because its constructor derives the data folder
        // from this value.
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath"),
                                                     path(QStringLiteral("data/")));
        foundation::resetLibraryState();
        model::resetModelState();
        model::resetReportSession();
        c = std::make_shared<ZarpInst>();
        platform::ownStringTable().LangNr = 1033;
        // Connected after construction, so events raised by the constructor itself would not be
        // recorded. The lambda uses the fixture, which outlives the control because TearDown
        // releases it.
        QObject::connect(c.get(), &com::ComObject::eventRaised, [this](int, const QString& name, com::Args& args) {
            QStringList a;
            for (const auto& v : args)
                a << v.toString();
            events << name + u'(' + a.join(QStringLiteral(", ")) + u')';
            // The arguments arrive by reference, so this assignment is what the control gets back.
            // The event was recorded just before and still shows the text as it was sent.
            if (name == u"VarCommand" && answerVarCommand)
                args[1] = vb::Variant(varCommandAnswer);
        });
    }
    void TearDown() override
    {
        // The control goes first, while the library state it works on still exists. Clearing the
        // dialogs then drops handlers that captured the fixture.
        c.reset();
        settingsDialogs() = {};
        foundation::resetLibraryState();
        model::resetModelState();
        model::resetReportSession();
        IsolatedTest::TearDown();
    }
    // Takes its own copy of the arguments, so whatever the control writes back into them is lost.
    // Tests that need it call invoke with a list of their own.
    vb::Variant call(QStringView name, com::MemberKind kind, com::Args args = {}) { return c->invoke(name, kind, args); }
    void addInst(const QString& s) { call(u"AddInst", com::MemberKind::Method, {vb::Variant(s)}); }
    void standAlone(bool on) { call(u"zarpwinapp", com::MemberKind::PropertyLet, {vb::Variant(on)}); }
    // Returns a reference, so tests use it to set a control as well as to read it.
    PageControl& ctl(const QString& name) { return c->pages()[name]; }
    QString text(const char* name) { return ctl(QString::fromLatin1(name)).text; }
    int16_t value(const char* name) { return ctl(QString::fromLatin1(name)).value; }
    QString chosen(const char* group) { return c->pages().chosen(QString::fromLatin1(group)); }
    static void store(const std::map<QString, QString>& values)
    {
        for (const auto& [key, value] : values)
            platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), key, value);
    }
    static QString stored(const QString& key) { return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), key); }
    /// What the stand-alone desktop may use, sorted: the general page's
    /// general settings and decimals, the tab strip and the three buttons.
    static QStringList desktopControls()
    {
        QStringList names;
        for (const char* n : {"TabStrip1", "frmTab(0)", "frmAllgemein", "LabelPath", "txtarbeitspfad", "CmdPfad", "Label10", "chkAutoMatBlatt",
                              "Label16", "chkFont_Fontsize", "Label17", "chkSeitenAnzahl", "Label18", "chkmailanhang", "Label19", "txtNestAnzahl",
                              "frmNachkomma", "Label3", "Label4", "Label5", "optNachkomma(0)", "optNachkomma(1)", "optNachkomma(2)", "txtNachkomma",
                              "btnInfo", "btnSave", "btnCancel"})
            names << QString::fromLatin1(n);
        // Sorted because the test compares it, joined to one text, with the sorted names of the
        // usable controls.
        names.sort();
        return names;
    }
    /// A settings string with the given items and n separators.
    static QString withItems(std::map<int, QString> items, int separators)
    {
        QString s;
        // Each item is followed by its separator, so {2: "x"} with 3 gives "^^x^". Positions
        // without an item become empty, and an item at or beyond the separator count is dropped.
        for (int i = 0; i < separators; ++i)
            s += items[i] + u'^';
        return s;
    }
};

}  // namespace zarp::settings::testenv
