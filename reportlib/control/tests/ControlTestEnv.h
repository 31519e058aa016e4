/*
 * Gives the report control's tests a mask without a window and a fixture that starts from reset
 * library state. Calls the control makes on the mask become text lines in a log, values in public
 * fields, or both; its questions are answered from fields a test sets beforehand. The model's fake
 * and the control's own interface write to one CallLog, so a test can check the order of calls
 * across both. Grid rows sit in the inherited grids, numbered from 1, with their fields separated
 * by '^'. Events travel the other way: the connection made in makeControl turns them into text for
 * the fixture's list.
 */
#pragma once

#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/InstallationCopy.h"
#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/ZarpMess.h"
#include "ControlStart.h"
#include "reportlib/model/tests/BerichtFakes.h"
#include "reportlib/model/tests/ModelTestEnv.h"
#include "reportlib/control/exchange/ExcelExchange.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>
#include <memory>

namespace zarp::control::testenv {

using zarp::testing::copyTree;

/// The mask control as a recording fake: the open report's calls through
/// the model's fake, the report control's own calls as lines of the same log.
class RecordingMenue : public model::testenv::FakeMask, public IMenueControl {
public:
    // Both the base class and this class hold the log by reference, so it has to outlive the mask.
    explicit RecordingMenue(model::testenv::CallLog& log) : FakeMask(log), m_log(log) {}
    // Answers for changef7grid and changecell; nothing in this class changes them, so a test sets
    // them before the call under test.
    bool f7 = false;
    int16_t cell = 0;

    void setWinstart(bool b) override { m_log.add(QStringLiteral("winstart=") + model::testenv::b(b)); }
    void Clear() override { m_log.add(QStringLiteral("Clear")); }
    void SetLanguage(int32_t n) override { m_log.add(QStringLiteral("SetLanguage=") + QString::number(n)); }
    void Work() override { m_log.add(QStringLiteral("Work")); }
    void Kommando(const QString& s) override
    {
        // The command is logged whatever it is, but SAVE also overwrites rufSave with
        // saveGoesThrough. With saveGoesThrough false, a rufSave that was true before becomes
        // false, which is how a test plays a refused save.
        m_log.add(QStringLiteral("Kommando=") + s);
        if (s == u"SAVE")
            rufSave = saveGoesThrough;
    }
    void MerkSave() override { m_log.add(QStringLiteral("MerkSave")); }
    void setToolbar(bool b) override { m_log.add(QStringLiteral("Toolbar=") + model::testenv::b(b)); }
    void ToolVisible(const QString& s, bool b) override { m_log.add(QStringLiteral("ToolVisible(%1,%2)").arg(s, model::testenv::b(b))); }
    void setControlEnabled(bool b) override { m_log.add(QStringLiteral("Control_Enabled=") + model::testenv::b(b)); }
    void setReadOnlyAll(bool b) override { m_log.add(QStringLiteral("m_bReadOnly=") + model::testenv::b(b)); }
    void setIQS(bool b) override { m_log.add(QStringLiteral("m_bIQS=") + model::testenv::b(b)); }
    void setRUF(bool b) override { m_log.add(QStringLiteral("m_bRUF=") + model::testenv::b(b)); }
    // Kept in a field without a log line, so a test can check the last value but not when or how
    // often it was set.
    void set_m_bRightsFlag(bool b) override { rightsFlag = b; }
    void CheckFieldRights() override { m_log.add(QStringLiteral("CheckFieldRights")); }
    void SetStartBatchFile(const QString& s) override { m_log.add(QStringLiteral("SetStartBatchFile=") + s); }
    void setMandant(const QString& s) override { m_log.add(QStringLiteral("SetMandant=") + s); }
    void setMandantNull(const QString& s) override { m_log.add(QStringLiteral("SetMandantNull=") + s); }
    void setOKNOK(bool b) override { m_log.add(QStringLiteral("SetOKNOK=") + model::testenv::b(b)); }
    void Toleranzen_Sichern(const QString& s) override { m_log.add(QStringLiteral("Toleranzen_Sichern=") + s); }
    void setGridMinColWidth(int16_t n) override { m_log.add(QStringLiteral("GridMinColWidth=") + QString::number(n)); }
    bool changef7grid() const override { return f7; }
    int16_t changecell() const override { return cell; }
    void grdScroll_KeyDown(int16_t i, int16_t k, int16_t s) override { m_log.add(QStringLiteral("grdScroll_KeyDown(%1,%2,%3)").arg(i).arg(k).arg(s)); }
    void txtEingabe_KeyDown(int16_t i, int16_t k, int16_t s) override { m_log.add(QStringLiteral("txtEingabe_KeyDown(%1,%2,%3)").arg(i).arg(k).arg(s)); }

    void setDoNotFeldFocus(bool b) override { m_log.add(QStringLiteral("DoNotFeldFocus=") + model::testenv::b(b)); }
    // Both texts go into one arg call, so a "%2" inside the first text is not mistaken for the
    // second placeholder.
    void SetFeld(const QString& s, const QString& v) override { m_log.add(QStringLiteral("SetFeld(%1,%2)").arg(s, v)); }
    void SetFeldFocus(const QString& s) override { m_log.add(QStringLiteral("SetFeldFocus=") + s); }
    void TabClick(int16_t n) override { m_log.add(QStringLiteral("TabClick=") + QString::number(n)); }
    int16_t aktGrid = 1;
    int16_t GetAktGrid() const override { return aktGrid; }
    void MessWert_AutoVergleich(const QString& s) override { m_log.add(QStringLiteral("MessWert_AutoVergleich=") + s); }

    QString katFelder;
    bool pflicht = true;
    bool lbnrAendern = false;
    bool berichtOpen = false;
    QString normTrans;
    std::map<QString, QString> autoAreas;  // field symbol -> lock area number
    std::map<int16_t, bool> securityEntries;
    // Rows of the grids (the open report's AddScroll fills them; tests may too).
    int16_t AnzRows(int16_t n) const override { return int16_t(grids.value(n).size()); }
    /// The mask's events as the real mask raises them (tests connect the control).
    std::function<void(const QString&, com::Args&)> raiseEvent;
    // The grid of the latest DeleteGridRow, kept because RefreshGrid gets no grid number but has
    // to name one in its ReBind event. It is 0 until a row has been deleted.
    int16_t lastGrid = 0;
    void DeleteGridRow(int16_t n, int16_t r) override
    {
        m_log.add(QStringLiteral("DeleteGridRow(%1,%2)").arg(n).arg(r));
        lastGrid = n;
        // Rows count from 1 and the list from 0: with three rows, r = 3 removes index 2, while r =
        // 0 or r = 4 leaves the rows alone. The DeleteRow event below goes out in either case.
        if (r >= 1 && r <= grids.value(n).size())
            grids[n].removeAt(r - 1);
        // A named object is needed because raiseEvent takes its arguments by non-const reference.
        // After the row come the mode and the position number, in the same order as
        // DeletedDrawingRows sends them; the rows have already moved up when the event is raised.
        com::Args a{vb::Variant(r), vb::Variant(true), vb::Variant(QString())};
        if (raiseEvent)
            raiseEvent(QStringLiteral("DeleteRow"), a);
    }
    void RefreshGrid() override
    {
        m_log.add(QStringLiteral("RefreshGrid"));
        // Rebinds the grid last deleted from, so a test that wants another grid has to set
        // lastGrid itself.
        com::Args a{vb::Variant(lastGrid)};
        if (raiseEvent)
            raiseEvent(QStringLiteral("ReBind"), a);
    }
    // Row numbers outside the grid, and unknown grids, give an empty text, since value() falls
    // back to a default instead of failing.
    QString GetGridData(int16_t n, int16_t r) const override { return grids.value(n).value(r - 1); }
    // Columns count from 1 here: for the row "7^Bohrung^12.5^", column 2 gives "Bohrung". Column 4
    // is the empty piece after the last '^', and columns beyond it are empty too.
    QString GetGridDataMatrix(int16_t n, int16_t r, int16_t c) const override { return GetGridData(n, r).split(u'^').value(c - 1); }
    void SetFeldNoFocus(const QString& s, const QString& v) override { m_log.add(QStringLiteral("SetFeldNoFocus(%1,%2)").arg(s, v)); }
    void SetCellText(int16_t n, int16_t r, int16_t c, const QString& t, bool b) override
    {
        // The numbers are filled in first and the two texts together at the end, so a '%' sequence
        // in the cell text is not replaced by a later argument.
        m_log.add(QStringLiteral("SetCellText(%1,%2,%3,%4,%5)").arg(n).arg(r).arg(c).arg(t, model::testenv::b(b)));
    }
    void SetCellFocus(int16_t n, int16_t r, int16_t c) override { m_log.add(QStringLiteral("SetCellFocus(%1,%2,%3)").arg(n).arg(r).arg(c)); }
    /// Maximum lengths of grid columns by (grid, column from 0); 0 for the others.
    std::map<std::pair<int16_t, int16_t>, int16_t> colLengths;
    int16_t GetColLenth(int16_t n, int16_t c) override
    {
        // Looked up with find so that asking for a column adds no entry to colLengths. Columns
        // count from 0 here, unlike in GetGridDataMatrix.
        const auto it = colLengths.find({n, c});
        return it == colLengths.end() ? 0 : it->second;
    }
    void SetScrollCell(int16_t n, int16_t r, int16_t c, const QString& t) override
    {
        m_log.add(QStringLiteral("SetScrollCell(%1,%2,%3,%4)").arg(n).arg(r).arg(c).arg(t));
    }
    QString GetKatFelder() const override { return katFelder; }
    bool CheckPflicht() override
    {
        // The log shows that the check was asked for; the answer is whatever the test put in
        // pflicht, true by default.
        m_log.add(QStringLiteral("CheckPflicht"));
        return pflicht;
    }
    void setSperrvariable(const QString& v) override { m_log.add(QStringLiteral("sperrvariable=") + v); }
    bool m_blbnrAendern() const override { return lbnrAendern; }
    void set_m_blbnrAendern(bool v) override { lbnrAendern = v; }
    bool m_bBerichtOpenValue() const override { return berichtOpen; }
    QString m_sNormTrans() const override { return normTrans; }
    void setReadOnly(const QString& s, bool b) override { m_log.add(QStringLiteral("setReadOnly(%1,%2)").arg(s, model::testenv::b(b))); }
    // The setters for these flags store without logging, so a test reads the last value from the
    // field.
    bool normSpalte = false, bewertungSpalte = false, rightValue = false, block = false, messWertErfassung = false;
    int16_t gridSpalteNr = 0;
    void set_m_bNormSpalte(bool v) override { normSpalte = v; }
    void set_m_bBewertungSpalte(bool v) override { bewertungSpalte = v; }
    void set_m_iGridSpalteNr(int16_t v) override { gridSpalteNr = v; }
    void set_m_bRightValue(bool v) override { rightValue = v; }
    void set_m_bBlock(bool v) override { block = v; }
    void set_m_bSourceUngueltig(bool v) override { m_log.add(QStringLiteral("m_bSourceUngueltig=") + model::testenv::b(v)); }
    void set_m_bMessWertErfassung(bool v) override { messWertErfassung = v; }
    void SetSperre(bool v) override { m_log.add(QStringLiteral("SetSperre=") + model::testenv::b(v)); }
    void SetSecurityToolBar(bool e, int16_t n) override
    {
        securityEntries[n] = e;
        m_log.add(QStringLiteral("SetSecurityToolBar(%1,%2)").arg(model::testenv::b(e)).arg(n));
    }
    // An entry that was never set counts as disabled. The count comes first because at() throws
    // for a missing key.
    bool CheckSecurityToolBar(int16_t n) override { return securityEntries.count(n) && securityEntries.at(n); }
    bool rufAnlegen = false, rufSave = false;
    /// What the mask's SAVE does to the complaint flag (true: it saved).
    bool saveGoesThrough = true;
    void set_m_bRUFAnlegen(bool v) override { rufAnlegen = v; }
    bool m_bRUFSave() const override { return rufSave; }
    void set_m_bRUFSave(bool v) override { rufSave = v; }
    bool change = false, readOnly = false;
    bool m_bChange() const override { return change; }
    void set_m_bChange(bool v) override
    {
        // Logged even when the value stays the same, so the log shows repeated sets that the field
        // alone would hide.
        change = v;
        m_log.add(QStringLiteral("m_bChange=") + model::testenv::b(v));
    }
    // Answers from the readOnly field, which the test sets; setReadOnlyAll writes a log line and
    // leaves this field as it is.
    bool m_bReadOnly() const override { return readOnly; }
    void SendeAlleDaten() override { m_log.add(QStringLiteral("SendeAlleDaten")); }
    // True when the symbol is listed under exactly this area; a symbol missing from autoAreas
    // belongs to no area.
    bool CheckAutoFelder(const QString& s, const QString& area) override { return autoAreas.count(s) && autoAreas.at(s) == area; }
    /// Header symbols and grid numbers (as text) that lie in a locked section.
    QStringList blocked;
    bool CheckBlockFelder(const QString& s) override { return blocked.contains(s); }
    void SetScrollRow(int16_t n, const QString& s, int16_t r) override
    {
        m_log.add(QStringLiteral("SetScrollRow(%1,%2,%3)").arg(n).arg(s).arg(r));
        // Replaces an existing row and does not append: in a grid of two rows, r = 3 is logged but
        // changes nothing.
        if (r >= 1 && r <= grids[n].size())
            grids[n][r - 1] = s;
    }

private:
    model::testenv::CallLog& m_log;
};

/// A fresh library in a folder of the test's own, and a report control on
/// a recording mask.
class ControlTest : public testing::IsolatedTest {
protected:
    // Declared before mask, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    model::testenv::CallLog calls;
    RecordingMenue mask{calls};
    /// Events as "name(arg, ...)".
    QStringList events;

    void SetUp() override
    {
        // The base class goes first, because the registry entry and path() below rely on the
        // test's own surroundings.
        IsolatedTest::SetUp();
        // The control's data folder in the test's own folder.
        platform::RegistryStore::machine().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\Settings"),
                                                     QStringLiteral("zarp_formspath"), path(QStringLiteral("data/")));
        model::testenv::freshLibrary();
        resetControlState();
        mask.learnSymbols = true;
    }
    // Undoes SetUp from the inside out, with the base class last. A derived fixture releases its
    // controls before calling this, as DeletedDrawingRows does with c.reset(), so that they end
    // before the states are reset.
    void TearDown() override
    {
        foundation::resetLibraryState();
        model::resetModelState();
        resetControlState();
        IsolatedTest::TearDown();
    }
    std::shared_ptr<ZarpMess> makeControl()
    {
        // The one mask is passed twice, so calls through either argument end up in the same log.
        auto c = std::make_shared<ZarpMess>(&mask, &mask);
        // The lambda captures the fixture, so a control must not raise events after the fixture is
        // gone. Controls made in one test share the events list; an event with the arguments 1 and
        // "a" is kept as "Name(1, a)", one without arguments as "Name()".
        QObject::connect(c.get(), &com::ComObject::eventRaised, [this](int, const QString& name, com::Args& args) {
            QStringList a;
            for (const auto& v : args)
                a << v.toString();
            events << name + u'(' + a.join(QStringLiteral(", ")) + u')';
        });
        return c;
    }
    /// Configures c as the desktop program does, on the sample installation.
    static void desktopStart(ZarpMess& c) { testenv::desktopStart(c); }
    // The two literals are joined at compile time, so ZARP_SOURCE_DIR has to be defined as a
    // string literal.
    static QString example(const QString& name) { return QStringLiteral(ZARP_SOURCE_DIR "/examples/") + name; }
    /// A control started as the desktop does, with an example report open
    /// and without the installation's schemas (the test feeds its own).
    std::shared_ptr<ZarpMess> makeDesktopControlOn(const QString& exampleName)
    {
        auto c = makeControl();
        // Set before DoWork, so the flag already holds when the control starts working.
        c->excel().m_bServerSyntaxFile = true;
        desktopStart(*c);
        c->DoWork();
        c->setZarpwinapp(true);
        // The result is kept rather than returned at once, so the desktop flag is taken back even
        // when loading fails. The control handed out is therefore no longer in desktop mode.
        const bool loaded = testenv::loadAsTheDesktop(*c, example(exampleName));
        c->setZarpwinapp(false);
        // A report that does not load gives a null pointer and the control ends here; a test
        // checks the pointer before using it.
        return loaded ? c : nullptr;
    }
    static QByteArray readAll(const QString& path)
    {
        // A file that cannot be opened gives the same empty array as an empty file, so a test that
        // cares about the difference checks for existence separately.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace zarp::control::testenv
