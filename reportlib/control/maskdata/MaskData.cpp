// The mask's data events into the open report: field and cell changes,
// deleted rows, the column questions, field rights and the lock areas, and
// the host's feeds of grid rows and field values.

#include "reportlib/control/maskdata/MaskData.h"
#include "reportlib/control/maskdata/ReportAccess.h"

#include "common/SystemClock.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/commands/ControlCommands.h"
#include "reportlib/control/exchange/CadExchange.h"
#include "reportlib/control/formview/FormView.h"
#include "reportlib/control/maskdata/Sketch.h"
#include "reportlib/control/values/Evaluation.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/control/ControlRoles.h"

#include <QCoreApplication>

namespace zarp::control {

using foundation::lib;

namespace {

using reportaccess::caretItems;
using reportaccess::noObject;
using reportaccess::numText;

constexpr auto argString = maskArgString;
constexpr auto argInt = maskArgInt;
constexpr auto argBool = maskArgBool;

using reportaccess::partOf;
using reportaccess::sheetOf;

}  // namespace

MaskEventRows<MaskData> MaskData::maskEventRows()
{
    using A = com::Args;
    using Z = MaskData;
    // The rows unpack the mask's arguments by position and pass them to the handlers below. A
    // handler's parameter order can change only together with its row here.
    return {
        {"SendScrollStr", [](Z& m, A& a) { m.onSendScrollStr(argInt(a, 0), argInt(a, 1), argString(a, 2)); }},
        {"FocusCell",
         [](Z& m, A& a) {
             const int16_t index = argInt(a, 0), row = argInt(a, 1);
             // A focus change sends the row's present content through the same path as an edit, so
             // report and sheet are brought up to date for that row. Without a menu the text is
             // empty, and onSendScrollStr then stops at its row check.
             m.onSendScrollStr(index, row, m.m_maskRole.menue() ? m.m_maskRole.menue()->GetGridData(index, row) : QString());
             // The sheet's current line follows the focus only while the form view is open.
             if (!controlState().FormGeschlossen)
                 vb::step([&] {
                     if (auto* sheet = sheetOf(m.m_report.bericht() ? m.m_report.bericht()->frdFormular() : nullptr))
                         sheet->setFormLine(row);
                 });
         }},
        {"ChangeFeld", [](Z& m, A& a) { m.onChangeFeld(argString(a, 0), argString(a, 1)); }},
        {"DeleteRow", [](Z& m, A& a) { m.onDeleteRow(argInt(a, 0), argBool(a, 1), argString(a, 2)); }},
        {"GridSpalteSym", [](Z& m, A& a) { m.onGridSpalteSym(argInt(a, 0), argInt(a, 1), argString(a, 2), argInt(a, 3)); }},
        {"CheckFeld", [](Z& m, A& a) { m.onCheckFeld(argString(a, 0), argString(a, 1), argInt(a, 2)); }},
        {"Block", [](Z& m, A& a) { m.onBlock(argInt(a, 0), argInt(a, 1)); }},
    };
}

void MaskData::onSendData(const QString& sStr)
{
    // Any text other than the end marker is data for the report: it locks editing and shows the
    // progress bar. Both last beyond this call, until "HXMENUE_ENDE" arrives, and the rows
    // received in between move the bar on.
    if (sStr != u"HXMENUE_ENDE") {
        m_steps.SetEditLock(true);
        m_nBar = 1;
        m_bBarVisible = true;
        m_view.notifyProgress(true, m_nBar);
        m_report.openZarp()->setDataString(sStr);
        if (model::Bericht* b = m_report.bericht(); b && b->frdFormular())
            b->frdFormular()->Display();
    } else {
        m_bBarVisible = false;
        m_view.notifyProgress(false, 0);
        m_steps.SetEditLock(false);
    }
}

void MaskData::onSendScrollStr(int16_t nBereich, int16_t nRow, const QString& sStr)
{
    // While the bar is shown, each row advances it by one. At 999 the count starts over: it is set
    // to 1 and then raised, so 998, 999 is followed by 2.
    if (m_bBarVisible) {
        if (m_nBar == 999)
            m_nBar = 1;
        ++m_nBar;
        m_view.notifyProgress(true, m_nBar);
    }
    // The -1 remains when there is no menu, and the row is then ignored, as is a row number beyond
    // the grid's count.
    int16_t rows = -1;
    vb::step([&] { rows = m_maskRole.menue() ? m_maskRole.menue()->AnzRows(nBereich) : int16_t(-1); });
    if (rows < 0 || nRow > rows)
        return;
    model::Bericht* b = m_report.bericht();
    // Only part 2 of this report type feeds the list of gauges. The gauge is read before the row
    // is overwritten and again at the end, and MessmittelZeileAnlegen runs only if it differs.
    const bool gauges = b && b->BerTyp().toLower() == u"vda24prenth" && nBereich == 2;
    const QString kMessmittel = QStringLiteral("messmittel");
    QString before;
    if (gauges)
        vb::step([&] { before = partOf(m_report.openZarp(), 2)->GetSymValue(nRow, kMessmittel, QString()); });
    vb::step([&] {
        model::TeilBericht* tb = partOf(m_report.openZarp(), nBereich);
        if (!tb)
            noObject();
        // The row is replaced inside editJudgedLine, so that an evaluation already given is looked
        // at again when the values under it change.
        editJudgedLine(*tb, nBereich, nRow, [&] { tb->AddMerkStr(nRow, sStr); });
    });
    vb::step([&] { m_report.openZarp()->InGridSpec(nBereich, nRow, sStr); });
    vb::step([&] {
        if (!b || nBereich <= 0)
            return;
        // Part 5 of "dvi_new" is drawn on print form 1; other parts use the form of their own
        // number. The sheet is still told the real part number, 5, below.
        const bool dvi = b->BerTyp().toLower() == u"dvi_new" && nBereich == 5;
        auto* sheet = sheetOf(b->DruckForm(dvi ? int16_t(1) : nBereich));
        if (!sheet)
            return;
        // Part and grid are selected on the sheet before LocZeile, which is given only the row.
        sheet->setTeilNr(nBereich);
        sheet->SetAktGridGeom(m_maskRole.mask() ? m_maskRole.mask()->GetGridScrollName(nBereich) : QString());
        sheet->LocZeile(nRow, true);
    });
    if (gauges)
        vb::step([&] {
            const QString after = partOf(m_report.openZarp(), 2)->GetSymValue(nRow, kMessmittel, QString());
            if (after != before)
                MessmittelZeileAnlegen(after);
        });
    // Pending events are handled here, so other handlers may run before this call returns. Nothing
    // read above should be relied on after this line.
    QCoreApplication::processEvents();
}

void MaskData::editJudgedLine(model::TeilBericht& tb, int16_t nPart, int16_t nRow, const std::function<void()>& edit)
{
    // The inputs have to be taken before the edit runs, since the review compares the row with its
    // earlier state. Changing a row without this wrapper skips the review.
    const model::TeilBericht::EvaluationInputs before = tb.evaluationInputs(nRow);
    edit();
    // New values or limits under an evaluation that passed the old ones.
    vb::step([&] {
        // An empty answer means that the cell needs no change. Otherwise the text goes into the
        // "ok" column, one more than the position SymPosi gives: 6 leads to column 7.
        const QString evaluation = tb.reviewEvaluation(nRow, before);
        if (!evaluation.isEmpty() && m_maskRole.menue())
            m_maskRole.menue()->SetCellText(nPart, nRow, int16_t(tb.SymPosi(QStringLiteral("ok")) + 1), evaluation, true);
    });
}

void MaskData::MessmittelZeileAnlegen(const QString& sArtNr)
{
    model::Bericht* b = m_report.bericht();
    if (sArtNr.isEmpty() || !b || b->BerTyp().toLower() != u"vda24prenth")
        return;
    model::TeilBericht* gauges = partOf(m_report.openZarp(), 13);
    if (!gauges)
        noObject();
    // An article that is already listed is not added again, so the same gauge in several rows
    // yields one line. Rows count from 1.
    for (int16_t i = 1; i <= gauges->anzmerk(); ++i)
        if (gauges->GetSymValue(i, QStringLiteral("artnummer"), QString()) == sArtNr)
            return;
    // The first field is empty and the article number is the second: "A1" gives "^A1^^^^^^".
    const QString row = u'^' + sArtNr + QStringLiteral("^^^^^^");
    // The row goes into the report and, if there is a mask, into its grid, so that the two stay in
    // step. The form is paginated again afterwards.
    gauges->AddMerkStr(int16_t(gauges->anzmerk() + 1), row);
    if (m_maskRole.mask())
        m_maskRole.mask()->AddScroll(13, row);
    if (b->frdFormular())
        b->frdFormular()->LocFormular(13);
    if (m_maskRole.mask())
        m_maskRole.mask()->GridEnable(13, true);
    // The host is told the article, the part and the number of the new last row, for example
    // "A1^13^4^" when the part now has four rows.
    m_host.raiseCommand(716, sArtNr + QStringLiteral("^13^") + numText(gauges->anzmerk()) + u'^', WaitForm::None);
    QCoreApplication::processEvents();
}

void MaskData::onChangeFeld(const QString& sStr, const QString& sSym)
{
    // Changes that arrive while a report type is loading or drawing is suppressed are not taken
    // into the report.
    if (m_report.reportTypeLoading() || m_formView.drawingSuppressed())
        return;
    // Showing the sketch again is spared when the path is the one already shown.
    if (sSym == u"skizze" && sStr != m_sketch.skizzePfad())
        m_sketch.SkizzeAnzeigen(sStr);
    // The fields named here set session switches and are not passed to the evaluation. Other
    // fields go to the evaluation that matches m_nLogik, 1 or 2; any other value runs none. In
    // each case the value itself is stored in the report afterwards.
    if (sSym == u"gr_zizi" && sStr == u"ja")
        model::controlSession().ZiziGrafik = true;
    else if (sSym == u"gr_zizi" && sStr == u"nein")
        model::controlSession().ZiziGrafik = false;
    else if (sSym == u"ungueltig")
        model::controlSession().Ungueltig = sStr == u"ja";
    else if (const int16_t logik = m_report.typeEngine().m_nLogik; logik == 1)
        m_evaluation.BewertungsFelderVDA23(sStr, sSym);
    else if (logik == 2)
        m_evaluation.BewertungsFelderVDA22(sStr, sSym);
    const bool changed = m_report.openZarp()->SetVariSym(sStr, sSym, 0);
    // Redraws when the stored value changed. A symbol containing "ok" is redrawn even without a
    // change.
    if ((changed || sSym.contains(u"ok")) && m_report.bericht() && m_report.bericht()->frdFormular())
        m_report.bericht()->frdFormular()->Display();
}

void MaskData::onDeleteRow(int16_t nRow, bool nMode, const QString& strPosNr)
{
    cadimport::CadRecordList& cad = controlState().CADDaten;
    // With nMode false the row's number is looked up among the CAD records and their drawing name
    // is cleared. With true the deleted row itself is kept as a new CAD record, built from its
    // fields.
    if (!nMode) {
        // The balloons of the deleted characteristic no longer name a drawing.
        const int16_t nr = vb::CInt(vb::Val(strPosNr));
        for (int32_t i = 0; i < cad.top(); ++i)
            if (cad.at(i).CharacteristicNumber == nr)
                cad.at(i).m_strZeichnung.clear();
        return;
    }
    // Zero means that no part is being worked on, so there is no row to take over.
    if (m_report.teilBerichtInWork() == 0)
        return;
    model::TeilBericht* tb = partOf(m_report.openZarp(), m_report.teilBerichtInWork());
    if (!tb)
        noObject();
    auto v = [&](const char* sym) { return tb->GetSymValue(nRow, QString::fromLatin1(sym), QString()); };
    const QString drawing = v("wert_4");
    // Only a row that names a drawing is kept. Nothing is recorded while the CAD exchange reports
    // that it is deleting rows.
    if (drawing.isEmpty() || m_cadExchange.deletingRows())
        return;
    cadimport::clsCADData r;
    // The fields must be read while the part still holds the row, since each one is fetched from
    // it by row number and symbol. "wert_1" and "wert_2" give the coordinates, "wert_4" the
    // drawing.
    r.CharacteristicNumber = vb::CInt(vb::Val(v("pos")));
    r.MerkmalBezeichnung = v("merkbez");
    r.sollwert = v("sollwert");
    r.ot = v("ot");
    r.ut = v("ut");
    r.Einheit = v("einheit");
    r.XKoordinate = v("wert_1");
    r.YKoordinate = v("wert_2");
    r.m_strZeichnung = drawing;
    // The record is moved into the list's open place first; commit() then takes it over. r must
    // not be used after the move.
    cad.open() = std::move(r);
    cad.commit();
}

void MaskData::onGridSpalteSym(int16_t col, int16_t aktgrid, const QString& sym, int16_t Mode)
{
    // Part 0 is no grid. Column 0 is turned away only for Mode 1; Mode 2 searches by symbol and
    // does not use the column.
    if (aktgrid == 0 || (col == 0 && Mode == 1))
        return;
    model::TeilBericht* tb = partOf(m_report.openZarp(), aktgrid);
    if (!tb)
        noObject();
    // Columns count from 1 and the list from 0, so column 1 is described by the first symbol.
    const QStringList list = caretItems(tb->Symbols());
    const qsizetype u = list.size() - 1;
    if (!m_maskRole.menue())
        return;
    if (Mode == 1) {
        // Every column with a symbol is classified (the last one too), and
        // the answer never keeps the one of an earlier question.
        const QString item = col >= 1 ? list.value(col - 1) : QString();
        // value() gives an empty string for a column beyond the list, so both flags are then
        // cleared.
        m_maskRole.menue()->set_m_bNormSpalte(item == u"sollwert");
        m_maskRole.menue()->set_m_bBewertungSpalte(item == u"ist1" || item == u"ist2");
    } else if (Mode == 2) {
        for (qsizetype k = 0; k < u; ++k)
            if (list[k] == sym) {
                // A symbol found at index 2 is reported as column 3. When none matches, the menu's
                // column number is left unchanged.
                m_maskRole.menue()->set_m_iGridSpalteNr(int16_t(k + 1));
                return;
            }
    }
}

void MaskData::onCheckFeld(const QString& sInhalt, const QString& sSym, int16_t nTyp)
{
    if (nTyp != 0)
        return;
    model::Bericht* b = m_report.bericht();
    if (!b)
        noObject();
    const int16_t n = b->GetBereichsArrayUbound();
    // Areas are numbered from 1, the array from 0: area 1 is element 0.
    auto area = [&](int16_t i) { return b->GetBereichsArray(int16_t(i - 1)); };
    for (int16_t i = 1; i <= n; ++i) {
        // The field is passed to every area before the rights are checked, so an area the user may
        // not write still learns the new content.
        area(i)->SetFeld(sSym, sInhalt);
        if (!foundation::MessModule::FeldRecht(QStringLiteral("bereich") + numText(i), QStringLiteral("write")))
            continue;
        if (!m_maskRole.menue())
            continue;
        // Areas are locked in ascending order. An area whose successor is locked gets its button
        // switched off, and one whose predecessor is still open is left alone. With areas 1 and 2
        // of three locked, area 1 is switched off, while 2 and 3 follow their own CheckSperre.
        if (i < n && area(int16_t(i + 1))->m_bGesperrt)
            m_maskRole.menue()->SetSecurityToolBar(false, i);
        else if (i > 1 && !area(int16_t(i - 1))->m_bGesperrt)
            continue;
        else
            m_maskRole.menue()->SetSecurityToolBar(area(i)->CheckSperre(), i);
    }
}

void MaskData::SetBereichsMenue(int16_t iIndex, bool bGesperrt)
{
    model::Bericht* b = m_report.bericht();
    if (!b || !m_maskRole.menue())
        return;
    const int16_t n = b->GetBereichsArrayUbound();
    auto write = [](int16_t i) { return foundation::MessModule::FeldRecht(QStringLiteral("bereich") + numText(i), QStringLiteral("write")); };
    // After unlocking, the next area's button goes off, as its predecessor is open again. The
    // previous area may get its button back, if its CheckSperre agrees and the user has the right
    // to write it. For area 1 there is no previous one, so the general check suffices.
    if (!bGesperrt) {
        if (iIndex < n)
            m_maskRole.menue()->SetSecurityToolBar(false, int16_t(iIndex + 1));
        if (iIndex == 1) {
            onCheckFeld(QString(), QString(), 0);
            return;
        }
        // The array index iIndex - 2 is the previous area: for area 3 it reads element 1, which is
        // area 2.
        if (iIndex > 1 && b->GetBereichsArray(int16_t(iIndex - 2))->CheckSperre()) {
            if (!write(int16_t(iIndex - 1)))
                return;
            m_maskRole.menue()->SetSecurityToolBar(true, int16_t(iIndex - 1));
        }
    } else {
        // After locking, element iIndex - 1 is the locked area itself, but the right that counts
        // is that of the area after it, whose button is switched on.
        if (b->GetBereichsArray(int16_t(iIndex - 1))->CheckSperre() && write(int16_t(iIndex + 1)))
            m_maskRole.menue()->SetSecurityToolBar(true, int16_t(iIndex + 1));
        if (iIndex > 1)
            m_maskRole.menue()->SetSecurityToolBar(false, int16_t(iIndex - 1));
    }
    // Goes over all areas once more, so that their buttons match the lock flags. The caller must
    // have set m_bGesperrt before, because the check reads it.
    onCheckFeld(QString(), QString(), 0);
}

void MaskData::stampAreaFields(int16_t iIndex)
{
    model::Bericht* b = m_report.bericht();
    if (!b)
        noObject();
    // The date is taken once, so all fields stamped in this call are offered the same day.
    const QString today = common::SystemClock::dataDate(common::SystemClock::now().date());
    for (int16_t g = 0; g < b->GetAutoFelderUbound(); ++g) {
        auto group = b->GetAutoFelderArray(g);
        if (!group)
            continue;
        const QString trigger = group->m_strAutoSym;
        const auto stamped = m_report.autoFieldValue(trigger, today);
        // A trigger without a value skips its whole group and leaves those fields as they are.
        if (!stamped)
            continue;
        const QString& value = *stamped;
        for (int16_t i = 0; i < group->GetAutoSymUbound(); ++i) {
            const QString sym = group->GetAutoSym(i);
            // The menu is asked, with field and area number, whether the field is to be stamped
            // here. Without a menu nothing is written, in the report either.
            if (!m_maskRole.menue() || !m_maskRole.menue()->CheckAutoFelder(sym, numText(iIndex)))
                continue;
            // The value also goes into the field's "_cpy" twin, so "name" fills "name" and
            // "name_cpy". Groups triggered by "department" fill only the field itself.
            QStringList syms{sym};
            if (trigger != u"department")
                syms << sym + QStringLiteral("_cpy");
            for (const QString& s : syms) {
                // Menu and report are both written, since each holds its own value of the field.
                m_maskRole.menue()->SetFeldNoFocus(s, value);
                m_report.openZarp()->SetVariSym(value, s, 0);
            }
        }
    }
}

void MaskData::Volet14Ergaenzen()
{
    model::Zarp* z = m_report.openZarp();
    model::TeilBericht *v5 = nullptr, *v14 = nullptr;
    int16_t n14 = 0;
    // The parts are found by name, without regard to case, and numbered from 1. If a name occurs
    // more than once, the last one is used; if either part is missing, nothing is added.
    for (int16_t i = 1; i <= z->m_nAnzTeilberichte; ++i) {
        model::TeilBericht* tb = z->teilBericht(i);
        if (!tb)
            continue;
        if (tb->Name().toLower() == u"volet5")
            v5 = tb;
        if (tb->Name().toLower() == u"volet14") {
            v14 = tb;
            n14 = i;
        }
    }
    if (!v5 || !v14)
        return;
    const int16_t lines = v5->anzmerk();
    for (int16_t r = 1; r <= lines; ++r) {
        const QString art = v5->GetSymValue(r, QStringLiteral("v14b"), QString());
        bool listed = false;
        // The row count is asked afresh each time, so rows added by this loop are seen as well. An
        // article that occurs twice in "volet5" is therefore added once.
        for (int16_t k = 1; k <= v14->anzmerk() && !listed; ++k)
            listed = v14->GetSymValue(k, QStringLiteral("article_gamme"), QString()) == art;
        // Only rows marked "O" or "o" in "v14n" are carried over.
        if (listed || v5->GetSymValue(r, QStringLiteral("v14n"), QString()).toUpper() != u"O")
            continue;
        // The second field stays empty: article "A1" with "x" in "v14e" gives "A1^^x^".
        const QString row = art + QStringLiteral("^^") + v5->GetSymValue(r, QStringLiteral("v14e"), QString()) + u'^';
        if (m_maskRole.mask())
            m_maskRole.mask()->AddScroll(n14, row);
        v14->AddMerkStr(int16_t(v14->anzmerk() + 1), row);
    }
}

void MaskData::onBlock(int16_t iIndex, int16_t iMode)
{
    // Without the right to write this area, the request ends here with nothing changed.
    if (!foundation::MessModule::FeldRecht(QStringLiteral("bereich") + numText(iIndex), QStringLiteral("write")))
        return;
    model::Bericht* b = m_report.bericht();
    if (!b || iIndex < 1 || iIndex > b->GetBereichsArrayUbound())
        noObject();
    ControlState& cs = controlState();
    bool state = false;
    if (iMode == 1) {
        // The catalog fields are sent first, and then the menu is asked whether the area may still
        // be locked. If not, the lock is given up before any field or flag has changed.
        if (m_host.hostSettings().bSendKatFelder) {
            m_commands.sendKatFelder();
            if (m_maskRole.menue() && !m_maskRole.menue()->CheckSecurityToolBar(iIndex))
                return;
        }
        // Holds the highest locked area. Locking area 3 sets 3, unlocking it sets 2, and unlocking
        // area 1 sets 0.
        cs.LockedAreaNr = iIndex;
        stampAreaFields(iIndex);
        if (iIndex == 1)
            Volet14Ergaenzen();
        if (m_maskRole.menue())
            m_maskRole.menue()->set_m_bBlock(true);
        // The history entry names number and area, such as "2_" followed by the area's name. Code
        // 5 stands for locking, 7 for unlocking.
        b->hist().AddHist(m_commands.historyEntry(5, numText(iIndex) + u'_' + b->GetBereichsArray(int16_t(iIndex - 1))->m_strBereichsName));
        state = true;
    } else if (iMode == 0) {
        cs.LockedAreaNr = int16_t(iIndex - 1);
        stampAreaFields(iIndex);
        if (m_maskRole.menue())
            m_maskRole.menue()->set_m_bBlock(false);
        b->hist().AddHist(m_commands.historyEntry(7, numText(iIndex) + u'_' + b->GetBereichsArray(int16_t(iIndex - 1))->m_strBereichsName));
        state = false;
    } else {
        return;
    }
    // Has to come before SetBereichsMenue, whose checks read this flag to decide on the
    // neighbouring buttons.
    b->GetBereichsArray(int16_t(iIndex - 1))->m_bGesperrt = state;
    SetBereichsMenue(iIndex, state);
    // The last area stands for the whole report: its lock switches the toolbar, and the upload
    // entry is available only while it is open. The report is saved on locking and on unlocking
    // alike.
    if (iIndex == b->GetBereichsArrayUbound()) {
        if (m_maskRole.mask())
            m_maskRole.mask()->setToolbarSperr(state);
        if (m_maskRole.menue())
            m_maskRole.menue()->Kommando(QStringLiteral("SAVE"));
        m_bLastAreaLocked = state;
        m_commands.setUploadEntryEnabled(!state);
    }
}

// --- the host's feeds of grid rows and field values ------------------------------------

void MaskData::feedGridRow(const QString& wert)
{
    if (wert == u"START") {
        // The buffer always ends in one empty entry that takes the next row. After START, "a" and
        // "b" it holds "a", "b" and an empty string.
        m_sGridZeilen = QStringList{QString()};
        if (m_maskRole.menue())
            m_maskRole.menue()->Clear();
        m_host.raiseCommand(30, QString(), WaitForm::None);
        partOf(m_report.openZarp(), 1)->Clear();
        // Row numbers start over, so the first row of this feed becomes row 1 of the cleared part.
        m_nZeilenNr = 0;
        return;
    }
    if (!m_sGridZeilen)
        throw vb::VbError::subscript();  // no feed was started
    if (wert == u"END") {
        model::TeilBericht* tb = partOf(m_report.openZarp(), 1);
        const QStringList rows = *m_sGridZeilen;
        // Stops one short of the end to leave out the empty entry waiting for the next row. A
        // START followed directly by END adds no rows.
        for (qsizetype r = 0; r + 1 < rows.size(); ++r) {
            QStringList f = caretItems(rows[r]);
            const qsizetype u = f.size() - 1;
            // Empty second and seventh fields become a blank, provided the row is long enough to
            // have them with more fields after them.
            if (u > 3 && f[1].isEmpty())
                f[1] = QStringLiteral(" ");
            if (u > 8 && f[6].isEmpty())
                f[6] = QStringLiteral(" ");
            QString row;
            // Rebuilds the row from the fields before the last caret, each closed by one; text
            // after the last caret is dropped, so "1^2^x" becomes "1^2^".
            for (qsizetype i = 0; i < u; ++i)
                row += f[i] + u'^';
            ++m_nZeilenNr;
            tb->AddMerkStr(m_nZeilenNr, row);
            if (m_maskRole.mask())
                m_maskRole.mask()->AddScroll(1, row);
        }
        // Ends the feed. Rows or an END that arrive without a new START raise the subscript error
        // above.
        m_sGridZeilen.reset();
        if (model::Bericht* b = m_report.bericht(); b && b->frdFormular())
            b->frdFormular()->LocFormular(1);
        if (m_maskRole.mask())
            m_maskRole.mask()->GridEnable(1, true);
        return;
    }
    m_sGridZeilen->last() = wert;
    m_sGridZeilen->append(QString());
}

void MaskData::feedSymValue(const QString& wert)
{
    if (wert == u"START") {
        m_sSymPuffer = QStringList{QString()};
        m_sWertPuffer = QStringList{QString()};
        return;
    }
    // A single assignment of the form "name^value^SET" takes effect at once and needs no START. It
    // is tested before the buffers for that reason.
    if (wert.contains(QStringLiteral("^SET"))) {
        const QStringList f = caretItems(wert);
        if (f.size() < 3)
            return;
        m_report.openZarp()->SetVariSym(f[1], f[0], 0);
        if (m_maskRole.menue())
            m_maskRole.menue()->SetFeldNoFocus(f[0], f[1]);
        return;
    }
    if (!m_sSymPuffer || !m_sWertPuffer)
        throw vb::VbError::subscript();
    if (wert == u"END") {
        model::Zarp* z = m_report.openZarp();
        const QStringList syms = caretItems(z->SymString());
        for (qsizetype s = 0; s + 1 < syms.size(); ++s) {
            const QString& sym = syms[s];
            QString current = z->VariSym(sym);
            QString result;
            bool taken = false;
            // Merges all fed values of one symbol with the one in the report. Present "5" and fed
            // "5" keeps "5"; fed "6" empties it. With nothing present, "7" and "7" give "7", while
            // "7" and "8" conflict and give an empty value.
            for (qsizetype k = 0; k + 1 < m_sSymPuffer->size(); ++k) {
                if ((*m_sSymPuffer)[k] != sym)
                    continue;
                const QString& v = (*m_sWertPuffer)[k];
                if (v != current && !current.isEmpty()) {
                    result.clear();
                    break;
                }
                // The first fed value fills an empty field once. If that value is itself empty, a
                // later "7" does not replace it, because taken is already set.
                if (current.isEmpty() && !taken) {
                    current = v;
                    taken = true;
                }
                result = current;
            }
            z->SetVariSym(result, sym, 0);
            if (m_maskRole.menue())
                m_maskRole.menue()->SetFeldNoFocus(sym, result);
        }
        if (m_maskRole.mask())
            m_maskRole.mask()->tabStrip_Click();
        m_sSymPuffer.reset();
        m_sWertPuffer.reset();
        return;
    }
    const qsizetype caret = wert.indexOf(u'^');
    if (caret < 0)
        return;
    // Split at the first caret only, so a value may contain further ones: "a^b^c" gives symbol "a"
    // and value "b^c". Both lists grow together, which keeps a symbol and its value at the same
    // index.
    m_sSymPuffer->last() = wert.left(caret);
    m_sSymPuffer->append(QString());
    m_sWertPuffer->last() = wert.mid(caret + 1);
    m_sWertPuffer->append(QString());
}

}  // namespace zarp::control
