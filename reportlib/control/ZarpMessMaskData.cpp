// The mask's data events into the open report, the host's access to fields,
// cells and history, field rights and the lock areas of the mask.
#include "common/CommonState.h"
#include "reportlib/control/ControlParts.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/maskdata/ReportAccess.h"

#include "reportlib/values/frmAnalyse.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/control/MaskAdapter.h"
#include "reportlib/control/MaskEventTable.h"
#include "reportlib/control/ZarpMessHosts.h"
#include "reportlib/control/maskdata/CatalogRequests.h"
#include "reportlib/control/maskdata/MaskData.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/FieldRights.h"
#include "common/MessModuleDocuments.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "common/MessModuleValues.h"
#include "common/SystemClock.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/model/ReportSession.h"

#include <cmath>
#include <functional>
#include <QCoreApplication>

#include <unordered_map>

namespace zarp::control {

using foundation::lib;
using common::commonState;

namespace {

constexpr int kTextHistFailed = 2061;  // "Unable to create history entry of the following type:"

QString vbBool(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }
void logLine(const QString& line) { foundation::callLog().AddLog(line); }
using reportaccess::caretItems;
using reportaccess::noObject;
using reportaccess::numText;

constexpr auto argString = maskArgString;
constexpr auto argInt = maskArgInt;
constexpr auto argBool = maskArgBool;

using reportaccess::partOf;
using reportaccess::sheetOf;

}  // namespace

// Callers use the result without a test: a missing report or model ends in noObject(), not in a
// null result. The pointer is borrowed from the report and must not be kept beyond its closing.
model::Zarp* ZarpMess::openZarp() const
{
    model::Bericht* b = bericht();
    if (!b || !b->zrpZarp())
        noObject();
    return b->zrpZarp().get();
}

// Null when the control has no mask of its own.
com::ComObject* ZarpMess::maskObject() const { return m_ownMask ? &m_ownMask->object() : nullptr; }

// --- the mask's events ----------------------------------------------------------

void ZarpMess::maskEvent(const QString& name, com::Args& a)
{
    // Each name has one handler, whichever part of the control owns it.
    static const auto table = [] {
        // The table is built on the first event and shared by all controls, so a handler may hold
        // no control of its own and receives it with the call.
        std::unordered_map<QString, std::function<void(ZarpMess&, com::Args&)>> byName;
        // A part's rows answer on the part, which the control hands them.
        const auto add = [&byName](const auto& rows, auto ownerOf) {
            for (const auto& row : rows) {
                // The part is looked up at the time of the call, from the control that got the
                // event; storing it here would tie the shared table to one control.
                auto onOwner = [handler = row.handler, ownerOf](ZarpMess& c, com::Args& a) { handler(ownerOf(c), a); };
                // A second handler for a name would be ignored silently by emplace, so it stops
                // the program instead. This shows with the first mask event, whatever its name.
                if (!byName.emplace(QString::fromLatin1(row.name), std::move(onOwner)).second)
                    qFatal("The mask event %s has two handlers.", row.name);
            }
        };
        add(maskEventRows(), [](ZarpMess& c) -> ZarpMess& { return c; });
        add(MaskData::maskEventRows(), [](ZarpMess& c) -> MaskData& { return c.m_parts->maskData; });
        add(CatalogRequests::maskEventRows(), [](ZarpMess& c) -> CatalogRequests& { return c.m_parts->catalog; });
        add(MeasuredValues::maskEventRows(), [](ZarpMess& c) -> MeasuredValues& { return c.m_parts->measuredValues; });
        add(Attachments::maskEventRows(), [](ZarpMess& c) -> Attachments& { return c.m_parts->attachments; });
        return byName;
    }();
    // An event without a row is passed over without an error, and its arguments stay as they were.
    if (const auto it = table.find(name); it != table.end())
        it->second(*this, a);
}

// Rows read their arguments by position, so the order in which the mask fills them is part of the
// contract. Events that need an answer write it back to the mask through one of its properties, as
// CheckRight and GetSperrMode do.
MaskEventRows<ZarpMess> ZarpMess::maskEventRows()
{
    using A = com::Args;
    using Z = ZarpMess;
    return {
        {"SendData", [](Z& c, A& a) { c.vmsDialog_SendData(argString(a, 0)); }},
        {"ReBind", [](Z& c, A& a) { c.onReBind(argInt(a, 0)); }},
        // The zoom tells which part report the shown sheet belongs to.
        {"ZoomAktRow", [](Z& c, A& a) { c.m_nTeilBericht = c.m_parts->attachments.ZoomAktRow(argInt(a, 0)); }},
        {"SetScrollValue",
         [](Z& c, A& a) {
             // The arguments are part, row, column and text. Columns count from 1 and the symbol
             // list from 0, so column 3 takes the third symbol, item 2. A column outside the list
             // gives an empty symbol.
             model::TeilBericht* tb = partOf(c.openZarp(), argInt(a, 0));
             if (!tb)
                 noObject();
             tb->SetSymString(argInt(a, 1), caretItems(tb->Symbols()).value(argInt(a, 2) - 1), argString(a, 3));
         }},
        {"EnterRow",
         [](Z& c, A& a) {
             // Moving through rows is ignored while a report type is being loaded or the form view
             // is closed, as there is no settled sheet to follow it.
             if (c.m_bBerTypLaeuft || controlState().FormGeschlossen)
                 return;
             if (auto* sheet = sheetOf(c.bericht() ? c.bericht()->frdFormular() : nullptr))
                 sheet->setFormLine(argInt(a, 0));
         }},
        {"CellClick",
         [](Z& c, A& a) {
             // Clicks whose second argument is not 0 are ignored. For the rest, the column,
             // lowered by one, gives the symbol that the sheet takes and that picFormular_MouseUp
             // writes into the designer's rows.
             if (argInt(a, 1) != 0)
                 return;
             QString sym;
             vb::step([&] { sym = c.openZarp()->FeldSym(int16_t(argInt(a, 2) - 1)); });
             vb::step([&] {
                 if (auto* sheet = sheetOf(c.bericht() ? c.bericht()->frdFormular() : nullptr))
                     sheet->setFormSym(sym);
             });
             c.m_sAktFeldSym = sym;
         }},
        {"TabClick", [](Z& c, A& a) { c.m_parts->formView.onTabClick(argInt(a, 0)); }},
        {"SetFeld", [](Z& c, A& a) { c.openZarp()->SetVariSym(argString(a, 0), argString(a, 1), 0); }},
        {"ClearTeilbericht",
         [](Z& c, A& a) {
             model::TeilBericht* tb = partOf(c.openZarp(), argInt(a, 0));
             if (!tb)
                 noObject();
             // The part is emptied before the sheet is laid out again, so the sheet no longer
             // counts its rows. The mask's tab is refreshed last.
             tb->Clear();
             if (model::Bericht* b = c.bericht(); b && b->frdFormular())
                 b->frdFormular()->LocFormular(1);
             if (c.m_mask)
                 c.m_mask->tabStrip_Click();
         }},
        {"ende", [](Z& c, A&) { c.CloseBericht(); }},
        {"zarpwinappquit", [](Z& c, A&) { c.vmsdialog_zarpwinappquit(); }},
        {"VarCommand", [](Z& c, A& a) { c.m_parts->commands.vmsDialog_VarCommand(argInt(a, 0)); }},
        {"PrintData", [](Z& c, A&) { c.m_parts->printing.PrintReport(); }},
        {"DisplayPropertys", [](Z& c, A&) { c.DisplayPropertys(); }},
        {"CheckRight",
         [](Z& c, A& a) {
             // The mask finds the answer in its own property after the event has returned. Without
             // a mask the right is not worked out at all.
             if (c.m_menue)
                 c.m_menue->set_m_bRightValue(foundation::MessModule::FeldRecht(argString(a, 0), argString(a, 1)));
         }},
        {"ChangeLbnr",
         [](Z& c, A& a) {
             const bool changed = c.m_parts->commands.changeLbnr(argString(a, 0));
             if (c.m_menue)
                 c.m_menue->set_m_blbnrAendern(changed);
         }},
        {"GetSperrMode",
         [](Z& c, A& a) {
             // An area the report does not have gets no answer: the mask
             // keeps the one to its previous question.
             const int16_t i = argInt(a, 0);
             model::Bericht* b = c.bericht();
             // The mask counts areas from 1 and the array from 0, so area 2 is answered by element
             // 1.
             if (b && c.m_menue && i >= 1 && i <= b->GetBereichsArrayUbound())
                 c.m_menue->SetSperre(b->GetBereichsArray(int16_t(i - 1))->m_bGesperrt);
         }},
        {"Assistent", [](Z& c, A&) { c.m_parts->wizard.run(); }},
        {"GetMerkMal", [](Z& c, A& a) { c.m_parts->testplan.run(argString(a, 0)); }},
        {"ReklamationAnlegen", [](Z& c, A&) { c.m_parts->commands.ReklamationAnlegen(); }},
        {"MandantenUmbuchen", [](Z& c, A&) { c.m_parts->commands.MandantenUmbuchen(); }},
        {"IqsImportExport", [](Z& c, A&) { c.m_parts->iqsCommand.run(); }},
    };
}

// Rebuilds one part report from the mask's grid: the part is emptied and refilled row by row, so
// the grid's content replaces whatever the report held there.
void ZarpMess::onReBind(int16_t nBereich)
{
    if (m_bBerTypLaeuft)
        return;
    // Drawing is held back while the part is empty or half filled. The matching call with false
    // has to follow the refill, or the form view would stay still.
    m_parts->formView.suppressDrawing(true);
    vb::step([&] {
        model::TeilBericht* tb = partOf(openZarp(), nBereich);
        if (!tb)
            noObject();
        tb->Clear();
        // Without a mask the count is 0 and the part stays empty. Rows are numbered from 1 on both
        // sides.
        const int16_t rows = m_menue ? m_menue->AnzRows(nBereich) : int16_t(0);
        for (int16_t i = 1; i <= rows; ++i)
            tb->AddMerkStr(i, m_menue->GetGridData(nBereich, i));
    });
    m_parts->formView.suppressDrawing(false);
    if (!controlState().FormGeschlossen)
        vb::step([&] {
            model::Bericht* b = bericht();
            if (!b || !b->frdFormular())
                return;
            // The new number of rows can move page breaks, so the sheet is laid out first and the
            // current line is marked afterwards.
            b->frdFormular()->LocFormular(1);
            if (auto* sheet = sheetOf(b->frdFormular()))
                sheet->setFormLine(m_nFormZeile);
        });
}

// --- rights and lock areas ----------------------------------------------------------

void ZarpMess::SetRights_Event(const QString& strRights)
{
    logLine(QStringLiteral(".SetRights_Event ") + foundation::quotedArg(strRights));
    // The text must be a field name followed by a dollar sign and its rights; without the sign it
    // is logged and dropped.
    if (!strRights.contains(u'$'))
        return;
    // The store tells spellings apart; the lookup, which ignores case,
    // answers from the later entry.
    const QString field = strRights.section(u'$', 0, 0);
    // The table ends in a blank entry that waits for the next field, so two known fields make
    // three entries. An empty table gets that blank entry first, which is what makes last() below
    // valid.
    auto& table = lib<foundation::FieldRights>().FeldRechte;
    if (table.isEmpty())
        table.append(foundation::clsRechte());
    // The bound leaves out the blank last entry. A known field has its rights replaced in place
    // and the table does not grow.
    for (qsizetype i = 0; i + 1 < table.size(); ++i)
        if (table[i].GetField() == field) {
            table[i].SetRights(strRights);
            return;
        }
    // The blank entry takes the new field, and a fresh blank one is added behind it to keep the
    // table's form.
    table.last().AddRights(strRights);
    table.append(foundation::clsRechte());
}

// A trigger that is not known gives no value, which differs from a known one whose host text is
// empty. The names are compared exactly, in small letters.
std::optional<QString> ZarpMess::autoFieldValue(const QString& trigger, const QString& date) const
{
    if (trigger == u"userlogin")
        return m_host.sUserLogin;
    if (trigger == u"username")
        return m_host.sUserName;
    if (trigger == u"department")
        return m_host.sDepartment;
    if (trigger == u"date")
        return date;
    return std::nullopt;
}

// --- host access to fields, cells and history -------------------------------------------

void ZarpMess::SetFeldValue(const QString& strSym, const QString& strText)
{
    logLine(QStringLiteral(".SetFeldValue ") + foundation::quotedArg(strSym) + QStringLiteral(", ") + foundation::quotedArg(strText));
    // While an article dialog is waiting, the host's values belong to it. Symbols other than these
    // three are dropped, and neither the report nor the mask changes.
    if (ArtikelDialog* dialog = m_parts->catalog.artikelKatalog()) {
        if (strSym == u"l_sach_nr")
            dialog->txtArtNr = strText;
        else if (strSym == u"l_ben")
            dialog->txtArtBez = strText;
        else if (strSym == u"l_sach_ver")
            dialog->txtVersion = strText;
        return;
    }
    // SetVariSym takes the text first and the symbol second, the reverse of this method. The
    // report is written before the mask, and without an open report the mask is not reached.
    openZarp()->SetVariSym(strText, strSym, 0);
    if (m_menue)
        m_menue->SetFeldNoFocus(strSym, strText);
}

void ZarpMess::SetFeld(const QString& sSym, const QString& sStr)
{
    logLine(QStringLiteral(".SetFeld ") + foundation::quotedArg(sSym) + QStringLiteral(", ") + foundation::quotedArg(sStr));
    // The host's answer to the analysis dialog's defect-type catalog goes
    // into that dialog's current cell while it is open.
    if (sSym == u"FUKata" && !sStr.isEmpty() && m_parts->analysis.dialog()) {
        m_parts->analysis.dialog()->SetFeld(sStr);
        return;
    }
    if (m_menue)
        m_menue->SetFeld(sSym, sStr);
}

// The sheet is drawn again after the focus has moved, and this happens without a mask too.
void ZarpMess::SetFeldFocus(const QString& sSym)
{
    logLine(QStringLiteral(".SetFeldFocus ") + foundation::quotedArg(sSym));
    if (m_menue)
        m_menue->SetFeldFocus(sSym);
    if (model::Bericht* b = bericht(); b && b->frdFormular())
        b->frdFormular()->Display();
}

// Takes three kinds of input: a text with "^:" that names its columns, a record of five article
// values when nCol is -1, and otherwise the text of one cell. The form with "^:" is tested first,
// so it wins even with nCol at -1.
void ZarpMess::SetScrollCell(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sStr)
{
    logLine(QStringLiteral(".SetScrollCell ") + numText(nNr) + QStringLiteral(", ") + numText(nRow) + QStringLiteral(", ") + numText(nCol) +
        QStringLiteral(", ") + foundation::quotedArg(sStr));
    model::TeilBericht* tb = partOf(openZarp(), nNr);
    if (!tb)
        noObject();
    const QStringList columns = caretItems(tb->Symbols());
    const qsizetype sep = sStr.indexOf(QStringLiteral("^:"));
    // For "a^b^:1^2" the separator is at 3, the symbols are "a^b^" and the values "1^2". The
    // symbol part keeps its closing caret, and the loop below stops one item short to leave out
    // what follows it.
    if (sep >= 0) {
        const QStringList syms = caretItems(sStr.left(sep + 1));
        const QStringList values = caretItems(sStr.mid(sep + 2));
        auto value = [&](qsizetype k) {
            // Fewer values than symbols end in a subscript error, not in blank cells. Cells
            // written before that point keep their new text.
            if (k >= values.size())
                throw vb::VbError::subscript();
            return values[k];
        };
        for (qsizetype k = 0; k + 1 < syms.size(); ++k) {
            // Symbols joined by a plus share the clicked cell. For "a+b" the two values from
            // position k on are put together with a space after each, so "M8" and "20" give "M8 20
            // ".
            if (syms[k].contains(u'+')) {
                const qsizetype m = syms[k].split(u'+').size();
                QString text;
                for (qsizetype j = 0; j < m; ++j)
                    text += value(k + j) + u' ';
                if (m_menue)
                    m_menue->SetCellText(nNr, nRow, nCol, text, true);
            } else {
                // A symbol the part does not have is skipped. One found at index 2 goes into grid
                // column 3.
                const qsizetype j = columns.indexOf(syms[k]);
                if (j >= 0 && m_menue)
                    m_menue->SetCellText(nNr, nRow, int16_t(j + 1), value(k), true);
            }
        }
        if (m_menue)
            m_menue->SetCellFocus(nNr, nRow, nCol);
        return;
    }
    if (nCol == -1) {
        const QStringList record = caretItems(sStr);
        // A record with fewer than five values is dropped whole, so the row is not left half
        // filled. Values beyond the fifth are ignored.
        if (record.size() < 5)
            return;
        const char* syms[] = {"artnummer", "artbez", "gruppe", "lpdat", "npdat"};
        for (int k = 0; k < 5; ++k) {
            const QString sym = QString::fromLatin1(syms[k]);
            // The position decides the grid column, 2 giving column 3, while the report is
            // addressed by the symbol itself. A position of 0 or less passes the value over.
            const int16_t j = tb->SymPosi(sym);
            if (j > 0) {
                if (m_menue)
                    m_menue->SetCellText(nNr, nRow, int16_t(j + 1), record[k], true);
                tb->SetSymString(nRow, sym, record[k]);
            }
        }
        return;
    }
    // A single cell is changed inside editJudgedLine, which gets the write as a callback. Grid and
    // report must both be written in there, so that they stay in step; nCol counts from 1, the
    // symbol list from 0.
    m_parts->maskData.editJudgedLine(*tb, nNr, nRow, [&] {
        if (m_menue)
            m_menue->SetScrollCell(nNr, nRow, nCol, sStr);
        tb->SetSymString(nRow, columns.value(nCol - 1), sStr);
    });
}

QString ZarpMess::get_merkmal_wert(int16_t TeilberichtNr, int16_t zeile)
{
    logLine(QStringLiteral("x = .get_merkmal_wert (") + numText(TeilberichtNr) + QStringLiteral(", ") + numText(zeile) + u')');
    // Any failure, a missing mask included, comes back to the host as the text "-1" and not as an
    // error.
    try {
        if (!m_menue)
            noObject();
        return m_menue->GetGridData(TeilberichtNr, zeile);
    } catch (...) {
        return QStringLiteral("-1");
    }
}

void ZarpMess::SetGridValue_Event(const QString& wert)
{
    logLine(QStringLiteral(".SetGridValue_Event ") + foundation::quotedArg(wert));
    // The host's grid rows always fill the first part report.
    m_nTeilBericht = 1;
    m_parts->maskData.feedGridRow(wert);
}

void ZarpMess::SetSymValue_Event(const QString& wert)
{
    logLine(QStringLiteral(".SetSymValue_Event ") + foundation::quotedArg(wert));
    m_parts->maskData.feedSymValue(wert);
}

void ZarpMess::HIST_event(const QString& musswert)
{
    logLine(QStringLiteral(".HIST_event ") + foundation::quotedArg(musswert));
    // The first caret ends the kind; later ones belong to the text. An entry without a caret or
    // with nothing behind it is dropped without a message.
    const qsizetype caret = musswert.indexOf(u'^');
    if (caret < 0 || musswert.mid(caret + 1).isEmpty())
        return;
    const QString kind = musswert.left(caret);
    try {
        model::Bericht* b = bericht();
        if (!b)
            noObject();
        // Date and time come from one reading of the clock, so an entry made around midnight
        // cannot pair the old day with the new time.
        const QDateTime now = common::SystemClock::now();
        // "Print^copy" is stored as Print, date, time, user and copy, each closed by a caret.
        b->hist().AddHist(kind + u'^' + now.toString(QStringLiteral("dd.MM.yy")) + u'^' + now.toString(QStringLiteral("hh:mm:ss")) + u'^' +
                          b->User() + u'^' + musswert.mid(caret + 1) + u'^');
    } catch (...) {
        m_prompter.message(platform::ResourceModule::ResText(kTextHistFailed) + kind, commonState().AppTitle,
                           platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
    }
}

vb::Variant ZarpMess::setReadOnly(const QString& strSym, bool nMode)
{
    logLine(QStringLiteral(".setReadOnly(") + strSym + u',' + (nMode ? QStringLiteral("True") : QStringLiteral("False")));
    if (m_menue)
        m_menue->setReadOnly(strSym, nMode);
    return {};
}

void ZarpMess::ReadOnly_Event()
{
    logLine(QStringLiteral(".ReadOnly_Event"));
    // The fields are locked before the mask arranges them again. The two pointers are tested
    // separately, since either may be missing.
    if (m_menue)
        m_menue->setReadOnlyAll(true);
    if (m_mask) {
        m_mask->ArrangeFields();
        m_mask->setToolmode(5);
    }
}

void ZarpMess::ESC_event()
{
    logLine(QStringLiteral(".ESC_event"));
    if (m_menue)
        m_menue->Kommando(QStringLiteral("Quit"));
}

void ZarpMess::setXmlprop(bool value)
{
    logLine(QStringLiteral(".xmlprop = ") + vbBool(value));
    m_bXmlModus = value;
}

bool ZarpMess::xmlprop() { return m_bXmlModus; }

// This and the two setters below just keep the text; nothing is redrawn or passed on here.
void ZarpMess::setSetMerkBez(const QString& value)
{
    logLine(QStringLiteral(".SetMerkBez = ") + foundation::quotedArg(value));
    m_sMerkBez = value;
}

void ZarpMess::setSetMerkTyp(const QString& value)
{
    logLine(QStringLiteral(".SetMerkTyp = ") + foundation::quotedArg(value));
    m_sMerkTyp = value;
}

void ZarpMess::setSetMerkProp(const QString& value)
{
    logLine(QStringLiteral(".SetMerkProp = ") + foundation::quotedArg(value));
    m_sMerkProp = value;
}

void ZarpMess::AddFormPos(const QString& sSym, const QString& sDel, int32_t lngPos, int32_t lngWidth, int32_t lngYp, int16_t nMode)
{
    logLine(QStringLiteral(".AddFormPos = ") + foundation::quotedArg(sSym) + QStringLiteral(", ") + foundation::quotedArg(sDel) + QStringLiteral(", ") + numText(lngPos) +
        QStringLiteral(", ") + numText(lngWidth) + QStringLiteral(", ") + numText(lngYp) + QStringLiteral(", ") + numText(nMode));
    // The view's sheet: the open report's, else the control's own.
    model::Bericht* b = bericht();
    // With no report open, or one without a sheet, the position goes to the control's own sheet;
    // having neither is an error.
    auto* sheet = sheetOf(b && b->frdFormular() ? b->frdFormular() : m_ownSheet);
    if (!sheet)
        noObject();
    // Both calls take the width before the position, the reverse of this method's parameters. In
    // mode 1 the vertical position lngYp is logged but not handed to the sheet.
    if (nMode == 1)
        sheet->AddScrollPos(sSym, lngWidth, lngPos, sDel, 0, 0);
    else
        sheet->AddPos(sSym, lngWidth, lngPos, lngYp, sDel, 0, QString(), QString(), 0, QString());
}

void ZarpMess::vmsDialog_SendData(const QString& sStr)
{
    logLine(QStringLiteral(".vmsDialog_SendData ") + foundation::quotedArg(sStr));
    m_parts->maskData.onSendData(sStr);
}

void ZarpMess::vmsdialog_zarpwinappquit()
{
    logLine(QStringLiteral(".vmsdialog_zarpwinappquit"));
    m_bTeileliste = false;
    // The host hears of the end first. Clearing the flag afterwards lets the next SetLanguage take
    // effect again.
    raise(events::winappquit);
    controlState().SpracheGesetzt = false;
}

}  // namespace zarp::control
