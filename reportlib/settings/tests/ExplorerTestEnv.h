/*
 * Drives the report explorer in its widget for tests by invoking its members by name. Setting up a
 * test resets the library state, then builds an explorer, connects the event recorder and puts a
 * widget on top. A test then describes symbols, columns and tree orders, adds records and calls
 * DoWork, and afterwards reads the tree, the grid and the recorded events. Settings reach an
 * explorer through the stores, so a test that changes them builds a new explorer afterwards.
 */
#pragma once

#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/text/StringTable.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/settings/ZarpWahl.h"
#include "reportlib/settings/ui/SucheDialog.h"
#include "reportlib/settings/ui/ZarpWahlWidget.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace zarp::settings::testenv {

/// A fresh library and an explorer of it, set up as a host sets one up, in
/// its widget; its events recorded as "name(arg)".
class ExplorerTest : public zarp::testing::IsolatedTest {
protected:
    // Declared before the widget, which is built on a reference to it, so that even plain member
    // destruction takes the widget down first.
    std::shared_ptr<ZarpWahl> c;
    std::unique_ptr<ZarpWahlWidget> w;
    // Keeps growing for the whole test; make() does not clear it.
    QStringList events;

    /// Report type, supplier no., buyer no., supplier, date, quantity, town.
    static inline const QString kSym = QStringLiteral("f_typ^l_b_nr^a_b_nr^l_name1^datum^menge^ort^");
    // Matches kSym position by position: seven entries, each closed by a caret.
    static inline const QString kLbl = QStringLiteral("Report type^Supplier no.^Buyer no.^Supplier^Date^Quantity^Town^");

    void SetUp() override
    {
        IsolatedTest::SetUp();
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"), QStringLiteral("zarp_formspath"),
                                                     path(QStringLiteral("data/")));
        foundation::resetLibraryState();
        // As the library installs its widgets when it is loaded.
        ZarpWahlWidget::install();
        make();
    }
    // Undoes SetUp in reverse: the widget goes before the explorer it refers to, and the library
    // state is reset once both are gone.
    void TearDown() override
    {
        w.reset();
        c.reset();
        foundation::resetLibraryState();
        IsolatedTest::TearDown();
    }
    // May be called again in the middle of a test to replace the explorer. The old widget goes
    // first, because it refers to the old explorer.
    void make()
    {
        w.reset();
        c = std::make_shared<ZarpWahl>();
        QObject::connect(c.get(), &com::ComObject::eventRaised, [this](int, const QString& name, com::Args& args) {
            // Keeps the first argument and drops the rest; an event without arguments is recorded
            // as "ende()".
            events << name + u'(' + (args.empty() ? QString() : args[0].toString()) + u')';
        });
        call(u"SetLanguage", com::MemberKind::Method, {vb::Variant(int32_t(1033))});
        w = std::make_unique<ZarpWahlWidget>(*c);
        w->resize(900, 600);
        w->show();
    }
    // The arguments are a copy, so a value the member writes back into them is lost here. A test
    // that needs it calls invoke with its own list.
    vb::Variant call(QStringView name, com::MemberKind kind, com::Args args = {}) { return c->invoke(name, kind, args); }
    void let(QStringView name, const vb::Variant& v) { call(name, com::MemberKind::PropertyLet, {v}); }
    vb::Variant get(QStringView name) { return call(name, com::MemberKind::PropertyGet); }
    void method(QStringView name, const QString& s) { call(name, com::MemberKind::Method, {vb::Variant(s)}); }

    /// The desktop's order of calls, up to the records.
    void describe(const QString& lineal = QStringLiteral("l_b_nr^f_typ^datum^menge^ort^"), const QString& order = QStringLiteral("f_typ^l_b_nr^a_b_nr^"))
    {
        // Zero starts a new record set; what was added before no longer counts.
        let(u"m_lngZarps", vb::Variant(int32_t(0)));
        let(u"ZarpSym", vb::Variant(kSym));
        let(u"ZarpLbl", vb::Variant(kLbl));
        let(u"Lineal", vb::Variant(lineal));
        // All four buttons get the same order. A test that needs another one calls AddTreeReihe
        // again for that number afterwards.
        for (int16_t n = 1; n <= 4; ++n)
            call(u"AddTreeReihe", com::MemberKind::Method, {vb::Variant(n), vb::Variant(order)});
        method(u"AddIdentSym", QStringLiteral("l_b_nr"));
        let(u"listview_tag", vb::Variant(QString()));
    }
    void add(const QStringList& records)
    {
        for (const QString& r : records)
            method(u"AddZarp", r);
    }
    bool doWork() { return call(u"DoWork", com::MemberKind::Method).toBool(); }

    // Needs a tree that already has a root, as front() may not be called on an empty list.
    foundation::TreeNode* root() { return c->tree().roots().front(); }
    /// The child of a node with the text.
    static foundation::TreeNode* child(foundation::TreeNode* n, const QString& text)
    {
        // Compares the whole shown text, count included: "VDA" does not find "VDA (3)".
        for (foundation::TreeNode* k : n->childList())
            if (k->Text() == text)
                return k;
        return nullptr;
    }
    static QStringList texts(const foundation::TreeNode* n)
    {
        QStringList out;
        for (const foundation::TreeNode* k : n->childList())
            out << k->Text();
        return out;
    }
    /// The cells of a list column (1-based) as the grid shows them.
    QStringList column(int col)
    {
        QStringList out;
        // Row 0 is the header, so a list without records gives an empty result.
        for (int r = 1; r < w->grid().rows(); ++r)
            out << w->grid().textMatrix(r, col - 1);
        return out;
    }
    QString countLabel() { return w->part(QStringLiteral("lblToDo"))->property("text").toString(); }

    /// Runs `act` on the search dialog once it shows.
    static void onSearchDialog(std::function<void(SucheDialog&)> act)
    {
        // Call this before the step that opens the dialog: the timer fires in the dialog's own
        // event loop, while the opening call is still waiting.
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<SucheDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            act(*d);
        });
    }
    static void storeKeys(const std::map<QString, QString>& values)
    {
        // An explorer that is to start with these values has to be made after this call.
        for (const auto& [key, value] : values)
            platform::UserSettings().save(QStringLiteral("Zarp"), QStringLiteral("Settings"), key, value);
    }
    static QString stored(const QString& key) { return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), key); }
};

}  // namespace zarp::settings::testenv
