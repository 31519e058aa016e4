// The mask's data events into the open report, the host's access to fields,
// cells and history, field rights and the lock areas of the mask.
#include "common/CommonState.h"
#include "reportlib/control/ZarpMess.h"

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
#include <QCoreApplication>

#include <unordered_map>

namespace zarp::control {

using foundation::lib;
using foundation::commonState;

namespace {

constexpr int kTextHistFailed = 2061;  // "Unable to create history entry of the following type:"

QString numText(int32_t n) { return QString::number(n); }
QString vbBool(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }
void logLine(const QString& line) { foundation::callLog().AddLog(line); }
[[noreturn]] void noObject() { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); }

/// The "^"-items of a list; a list "a^b^" gives "a", "b", "".
QStringList caretItems(const QString& s) { return s.split(u'^'); }

constexpr auto argString = maskArgString;
constexpr auto argInt = maskArgInt;
constexpr auto argBool = maskArgBool;

/// Part report n of the report; a missing one fails like a missing object.
model::TeilBericht* partOf(model::Zarp* z, int16_t n)
{
    model::TeilBericht* tb = z->teilBericht(n);
    if (!tb)
        noObject();
    return tb;
}

printform::PrintForm* sheetOf(const std::shared_ptr<model::IPrintForm>& form)
{
    return dynamic_cast<printform::PrintForm*>(form.get());
}

}  // namespace

model::Zarp* ZarpMess::openZarp() const
{
    model::Bericht* b = bericht();
    if (!b || !b->zrpZarp())
        noObject();
    return b->zrpZarp().get();
}

com::ComObject* ZarpMess::maskObject() const { return m_ownMask ? &m_ownMask->object() : nullptr; }

// --- the mask's events ----------------------------------------------------------

void ZarpMess::maskEvent(const QString& name, com::Args& a)
{
    // Each name has one handler, whichever part of the control owns it.
    static const auto table = [] {
        std::unordered_map<QString, decltype(MaskEventRow::handler)> byName;
        for (const MaskEventRows& part : {maskEventRows(), MeasuredValues::maskEventRows(), Attachments::maskEventRows()})
            for (const MaskEventRow& row : part) {
                if (!byName.emplace(QString::fromLatin1(row.name), row.handler).second)
                    qFatal("The mask event %s has two handlers.", row.name);
            }
        return byName;
    }();
    if (const auto it = table.find(name); it != table.end())
        it->second(*this, a);
}

MaskEventRows ZarpMess::maskEventRows()
{
    using A = com::Args;
    using Z = ZarpMess;
    // The catalog requests: two names each share a handler, the name gives
    // the mode the host hears.
    struct Kata {
        static void aufruf(Z& c, A& a, int16_t nMode)
        {
            if (argString(a, 0) == u"skizze")
                c.SkizzeEinfuegen(argString(a, 1), argString(a, 2));
            else
                c.raiseKatAufruf(argString(a, 0), argString(a, 1), argString(a, 2), nMode);
        }
        static void fest(Z& c, A& a, int16_t nMode)
        {
            if (!c.guardSync())
                return;
            c.raiseKatAufruf(argString(a, 0), argString(a, 1), argString(a, 2), nMode);
            c.releaseSyncForPlainHost();
        }
    };
    return {
        {"SendData", [](Z& c, A& a) { c.vmsDialog_SendData(argString(a, 0)); }},
        {"SendScrollStr", [](Z& c, A& a) { c.onSendScrollStr(argInt(a, 0), argInt(a, 1), argString(a, 2)); }},
        {"ReBind", [](Z& c, A& a) { c.onReBind(argInt(a, 0)); }},
        {"SetScrollValue",
         [](Z& c, A& a) {
             model::TeilBericht* tb = partOf(c.openZarp(), argInt(a, 0));
             if (!tb)
                 noObject();
             tb->SetSymString(argInt(a, 1), caretItems(tb->Symbols()).value(argInt(a, 2) - 1), argString(a, 3));
         }},
        {"FocusCell",
         [](Z& c, A& a) {
             const int16_t index = argInt(a, 0), row = argInt(a, 1);
             c.onSendScrollStr(index, row, c.m_menue ? c.m_menue->GetGridData(index, row) : QString());
             if (!controlState().FormGeschlossen)
                 vb::step([&] {
                     if (auto* sheet = sheetOf(c.bericht() ? c.bericht()->frdFormular() : nullptr))
                         sheet->setFormLine(row);
                 });
         }},
        {"EnterRow",
         [](Z& c, A& a) {
             if (c.m_bBerTypLaeuft || controlState().FormGeschlossen)
                 return;
             if (auto* sheet = sheetOf(c.bericht() ? c.bericht()->frdFormular() : nullptr))
                 sheet->setFormLine(argInt(a, 0));
         }},
        {"CellClick",
         [](Z& c, A& a) {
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
        {"TabClick", [](Z& c, A& a) { c.m_formView.onTabClick(argInt(a, 0)); }},
        {"SetFeld", [](Z& c, A& a) { c.openZarp()->SetVariSym(argString(a, 0), argString(a, 1), 0); }},
        {"ChangeFeld", [](Z& c, A& a) { c.onChangeFeld(argString(a, 0), argString(a, 1)); }},
        {"DeleteRow", [](Z& c, A& a) { c.onDeleteRow(argInt(a, 0), argBool(a, 1), argString(a, 2)); }},
        {"ClearTeilbericht",
         [](Z& c, A& a) {
             model::TeilBericht* tb = partOf(c.openZarp(), argInt(a, 0));
             if (!tb)
                 noObject();
             tb->Clear();
             if (model::Bericht* b = c.bericht(); b && b->frdFormular())
                 b->frdFormular()->LocFormular(1);
             if (c.m_mask)
                 c.m_mask->tabStrip_Click();
         }},
        {"GridSpalteSym", [](Z& c, A& a) { c.onGridSpalteSym(argInt(a, 0), argInt(a, 1), argString(a, 2), argInt(a, 3)); }},
        {"ende", [](Z& c, A&) { c.CloseBericht(); }},
        {"zarpwinappquit", [](Z& c, A&) { c.vmsdialog_zarpwinappquit(); }},
        {"VarCommand", [](Z& c, A& a) { c.m_commands.vmsDialog_VarCommand(argInt(a, 0)); }},
        {"PrintData", [](Z& c, A&) { c.m_printing.PrintReport(); }},
        {"DisplayPropertys", [](Z& c, A&) { c.DisplayPropertys(); }},
        {"CheckRight",
         [](Z& c, A& a) {
             if (c.m_menue)
                 c.m_menue->set_m_bRightValue(foundation::MessModule::FeldRecht(argString(a, 0), argString(a, 1)));
         }},
        {"CheckFeld", [](Z& c, A& a) { c.onCheckFeld(argString(a, 0), argString(a, 1), argInt(a, 2)); }},
        {"ChangeLbnr",
         [](Z& c, A& a) {
             const bool changed = c.m_commands.changeLbnr(argString(a, 0));
             if (c.m_menue)
                 c.m_menue->set_m_blbnrAendern(changed);
         }},
        {"GetSperrMode",
         [](Z& c, A& a) {
             // An area the report does not have answers "not locked" rather than
             // leaving the mask with the answer to an earlier question.
             const int16_t i = argInt(a, 0);
             model::Bericht* b = c.bericht();
             bool locked = false;
             if (b && i >= 1 && i <= b->GetBereichsArrayUbound())
                 locked = b->GetBereichsArray(int16_t(i - 1))->m_bGesperrt;
             if (c.m_menue)
                 c.m_menue->SetSperre(locked);
         }},
        {"Block", [](Z& c, A& a) { c.onBlock(argInt(a, 0), argInt(a, 1)); }},
        {"KataAufruf", [](Z& c, A& a) { Kata::aufruf(c, a, 0); }},
        {"KataAufrufMemo", [](Z& c, A& a) { Kata::aufruf(c, a, 6); }},
        {"KataFest", [](Z& c, A& a) { Kata::fest(c, a, 2); }},
        {"KataDBTeileSuch", [](Z& c, A& a) { Kata::fest(c, a, 3); }},
        {"KataDB", [](Z& c, A& a) { c.onKataDB(argString(a, 0), argString(a, 1), argString(a, 2)); }},
        {"GetHelp", [](Z& c, A& a) { c.onGetHelp(argString(a, 0), argInt(a, 1)); }},
        {"SaveMerk", [](Z& c, A&) { c.onSaveMerk(); }},
        {"Assistent", [](Z& c, A&) { c.m_wizard.run(); }},
        {"GetMerkMal", [](Z& c, A& a) { c.m_testplanExchange.run(argString(a, 0)); }},
        {"ButClick",
         [](Z& c, A& a) { c.onButClick(argInt(a, 0), argInt(a, 1), argInt(a, 2), argString(a, 3), argString(a, 4), argString(a, 5)); }},
        {"ReklamationAnlegen", [](Z& c, A&) { c.m_commands.ReklamationAnlegen(); }},
        {"MandantenUmbuchen", [](Z& c, A&) { c.m_commands.MandantenUmbuchen(); }},
        {"IqsImportExport", [](Z& c, A&) { c.m_iqsCommand.run(); }},
    };
}

void ZarpMess::onSendData(const QString& sStr)
{
    if (sStr != u"HXMENUE_ENDE") {
        SetEditLock(true);
        m_nBar = 1;
        m_bBarVisible = true;
        emit progressChanged(true, m_nBar);
        openZarp()->setDataString(sStr);
        if (model::Bericht* b = bericht(); b && b->frdFormular())
            b->frdFormular()->Display();
    } else {
        m_bBarVisible = false;
        emit progressChanged(false, 0);
        SetEditLock(false);
    }
}

void ZarpMess::onSendScrollStr(int16_t nBereich, int16_t nRow, const QString& sStr)
{
    if (m_bBarVisible) {
        if (m_nBar == 999)
            m_nBar = 1;
        ++m_nBar;
        emit progressChanged(true, m_nBar);
    }
    int16_t rows = -1;
    vb::step([&] { rows = m_menue ? m_menue->AnzRows(nBereich) : int16_t(-1); });
    if (rows < 0 || nRow > rows)
        return;
    model::Bericht* b = bericht();
    const bool gauges = b && b->BerTyp().toLower() == u"vda24prenth" && nBereich == 2;
    const QString kMessmittel = QStringLiteral("messmittel");
    QString before;
    if (gauges)
        vb::step([&] { before = partOf(openZarp(), 2)->GetSymValue(nRow, kMessmittel, QString()); });
    vb::step([&] {
        model::TeilBericht* tb = partOf(openZarp(), nBereich);
        if (!tb)
            noObject();
        editJudgedLine(*tb, nBereich, nRow, [&] { tb->AddMerkStr(nRow, sStr); });
    });
    vb::step([&] { openZarp()->InGridSpec(nBereich, nRow, sStr); });
    vb::step([&] {
        if (!b || nBereich <= 0)
            return;
        const bool dvi = b->BerTyp().toLower() == u"dvi_new" && nBereich == 5;
        auto* sheet = sheetOf(b->DruckForm(dvi ? int16_t(1) : nBereich));
        if (!sheet)
            return;
        sheet->setTeilNr(nBereich);
        sheet->SetAktGridGeom(m_mask ? m_mask->GetGridScrollName(nBereich) : QString());
        sheet->LocZeile(nRow, true);
    });
    if (gauges)
        vb::step([&] {
            const QString after = partOf(openZarp(), 2)->GetSymValue(nRow, kMessmittel, QString());
            if (after != before)
                MessmittelZeileAnlegen(after);
        });
    QCoreApplication::processEvents();
}

void ZarpMess::editJudgedLine(model::TeilBericht& tb, int16_t nPart, int16_t nRow, const std::function<void()>& edit)
{
    const model::TeilBericht::EvaluationInputs before = tb.evaluationInputs(nRow);
    edit();
    // New values or limits under an evaluation that passed the old ones.
    vb::step([&] {
        const QString evaluation = tb.reviewEvaluation(nRow, before);
        if (!evaluation.isEmpty() && m_menue)
            m_menue->SetCellText(nPart, nRow, int16_t(tb.SymPosi(QStringLiteral("ok")) + 1), evaluation, true);
    });
}

void ZarpMess::MessmittelZeileAnlegen(const QString& sArtNr)
{
    model::Bericht* b = bericht();
    if (sArtNr.isEmpty() || !b || b->BerTyp().toLower() != u"vda24prenth")
        return;
    model::TeilBericht* gauges = partOf(openZarp(), 13);
    if (!gauges)
        noObject();
    for (int16_t i = 1; i <= gauges->anzmerk(); ++i)
        if (gauges->GetSymValue(i, QStringLiteral("artnummer"), QString()) == sArtNr)
            return;
    const QString row = u'^' + sArtNr + QStringLiteral("^^^^^^");
    gauges->AddMerkStr(int16_t(gauges->anzmerk() + 1), row);
    if (m_mask)
        m_mask->AddScroll(13, row);
    if (b->frdFormular())
        b->frdFormular()->LocFormular(13);
    if (m_mask)
        m_mask->GridEnable(13, true);
    raiseCommand(716, sArtNr + QStringLiteral("^13^") + numText(gauges->anzmerk()) + u'^', WaitForm::None);
    QCoreApplication::processEvents();
}

void ZarpMess::onReBind(int16_t nBereich)
{
    if (m_bBerTypLaeuft)
        return;
    m_formView.suppressDrawing(true);
    vb::step([&] {
        model::TeilBericht* tb = partOf(openZarp(), nBereich);
        if (!tb)
            noObject();
        tb->Clear();
        const int16_t rows = m_menue ? m_menue->AnzRows(nBereich) : int16_t(0);
        for (int16_t i = 1; i <= rows; ++i)
            tb->AddMerkStr(i, m_menue->GetGridData(nBereich, i));
    });
    m_formView.suppressDrawing(false);
    if (!controlState().FormGeschlossen)
        vb::step([&] {
            model::Bericht* b = bericht();
            if (!b || !b->frdFormular())
                return;
            b->frdFormular()->LocFormular(1);
            if (auto* sheet = sheetOf(b->frdFormular()))
                sheet->setFormLine(m_nFormZeile);
        });
}

void ZarpMess::SkizzeAnzeigen(const QString& sPfad)
{
    m_sSkizzePfad = sPfad;
    m_picSkizze = QImage();
    try {
        if (!sPfad.isEmpty()) {
            m_picSkizze = foundation::MessModule::BildLaden(sPfad);
            if (m_picSkizze.isNull())
                return;  // the box keeps what it showed
        }
        m_skizzeBild = m_picSkizze;
        emit sketchChanged();
    } catch (const std::exception&) {
    }
}

void ZarpMess::onChangeFeld(const QString& sStr, const QString& sSym)
{
    if (m_bBerTypLaeuft || m_formView.drawingSuppressed())
        return;
    if (sSym == u"skizze" && sStr != m_sSkizzePfad)
        SkizzeAnzeigen(sStr);
    if (sSym == u"gr_zizi" && sStr == u"ja")
        model::controlSession().ZiziGrafik = true;
    else if (sSym == u"gr_zizi" && sStr == u"nein")
        model::controlSession().ZiziGrafik = false;
    else if (sSym == u"ungueltig")
        model::controlSession().Ungueltig = sStr == u"ja";
    else if (const int16_t logik = bericht() ? bericht()->Logik() : 0; logik == 1)
        m_evaluation.BewertungsFelderVDA23(sStr, sSym);
    else if (logik == 2)
        m_evaluation.BewertungsFelderVDA22(sStr, sSym);
    const bool changed = openZarp()->SetVariSym(sStr, sSym, 0);
    if ((changed || sSym.contains(u"ok")) && bericht() && bericht()->frdFormular())
        bericht()->frdFormular()->Display();
}

void ZarpMess::onDeleteRow(int16_t nRow, bool nMode, const QString& strPosNr)
{
    cad::CadRecordList& cad = controlState().CADDaten;
    if (!nMode) {
        // The balloons of the deleted characteristic no longer name a drawing.
        const int16_t nr = vb::CInt(vb::Val(strPosNr));
        for (int32_t i = 0; i < cad.top(); ++i)
            if (cad.at(i).CharacteristicNumber == nr)
                cad.at(i).m_strZeichnung.clear();
        return;
    }
    if (m_nTeilBericht == 0)
        return;
    model::TeilBericht* tb = partOf(openZarp(), m_nTeilBericht);
    if (!tb)
        noObject();
    auto v = [&](const char* sym) { return tb->GetSymValue(nRow, QString::fromLatin1(sym), QString()); };
    const QString drawing = v("wert_4");
    if (drawing.isEmpty() || m_cadExchange.deletingRows())
        return;
    cad::clsCADData r;
    r.CharacteristicNumber = vb::CInt(vb::Val(v("pos")));
    r.MerkmalBezeichnung = v("merkbez");
    r.sollwert = v("sollwert");
    r.ot = v("ot");
    r.ut = v("ut");
    r.Einheit = v("einheit");
    r.XKoordinate = v("wert_1");
    r.YKoordinate = v("wert_2");
    r.m_strZeichnung = drawing;
    cad.open() = std::move(r);
    cad.commit();
}

void ZarpMess::onGridSpalteSym(int16_t col, int16_t aktgrid, const QString& sym, int16_t Mode)
{
    if (aktgrid == 0 || (col == 0 && Mode == 1))
        return;
    model::TeilBericht* tb = partOf(openZarp(), aktgrid);
    if (!tb)
        noObject();
    const QStringList list = caretItems(tb->Symbols());
    const qsizetype u = list.size() - 1;
    if (!m_menue)
        return;
    if (Mode == 1) {
        // Every column with a symbol is classified (the last one too), and
        // the answer never keeps the one of an earlier question.
        const QString item = col >= 1 ? list.value(col - 1) : QString();
        m_menue->set_m_bNormSpalte(item == u"sollwert");
        m_menue->set_m_bBewertungSpalte(item == u"ist1" || item == u"ist2");
    } else if (Mode == 2) {
        for (qsizetype k = 0; k < u; ++k)
            if (list[k] == sym) {
                m_menue->set_m_iGridSpalteNr(int16_t(k + 1));
                return;
            }
    }
}

// --- rights and lock areas ----------------------------------------------------------

void ZarpMess::SetRights_Event(const QString& strRights)
{
    logLine(QStringLiteral(".SetRights_Event ") + foundation::quotedArg(strRights));
    if (!strRights.contains(u'$'))
        return;
    // One entry per field name whatever its case: the lookup ignores case,
    // so a second spelling would only hide the rights of the first.
    const QString field = strRights.section(u'$', 0, 0);
    auto& table = lib<foundation::FieldRights>().FeldRechte;
    if (table.isEmpty())
        table.append(foundation::clsRechte());
    for (qsizetype i = 0; i + 1 < table.size(); ++i)
        if (table[i].GetField().compare(field, Qt::CaseInsensitive) == 0) {
            table[i].SetRights(strRights);
            return;
        }
    table.last().AddRights(strRights);
    table.append(foundation::clsRechte());
}

void ZarpMess::onCheckFeld(const QString& sInhalt, const QString& sSym, int16_t nTyp)
{
    if (nTyp != 0)
        return;
    model::Bericht* b = bericht();
    if (!b)
        noObject();
    const int16_t n = b->GetBereichsArrayUbound();
    auto area = [&](int16_t i) { return b->GetBereichsArray(int16_t(i - 1)); };
    for (int16_t i = 1; i <= n; ++i) {
        area(i)->SetFeld(sSym, sInhalt);
        if (!foundation::MessModule::FeldRecht(QStringLiteral("bereich") + numText(i), QStringLiteral("write")))
            continue;
        if (!m_menue)
            continue;
        if (i < n && area(int16_t(i + 1))->m_bGesperrt)
            m_menue->SetSecurityToolBar(false, i);
        else if (i > 1 && !area(int16_t(i - 1))->m_bGesperrt)
            continue;
        else
            m_menue->SetSecurityToolBar(area(i)->CheckSperre(), i);
    }
}

void ZarpMess::SetBereichsMenue(int16_t iIndex, bool bGesperrt)
{
    model::Bericht* b = bericht();
    if (!b || !m_menue)
        return;
    const int16_t n = b->GetBereichsArrayUbound();
    auto write = [](int16_t i) { return foundation::MessModule::FeldRecht(QStringLiteral("bereich") + numText(i), QStringLiteral("write")); };
    if (!bGesperrt) {
        if (iIndex < n)
            m_menue->SetSecurityToolBar(false, int16_t(iIndex + 1));
        if (iIndex == 1) {
            onCheckFeld(QString(), QString(), 0);
            return;
        }
        if (iIndex > 1 && b->GetBereichsArray(int16_t(iIndex - 2))->CheckSperre()) {
            if (!write(int16_t(iIndex - 1)))
                return;
            m_menue->SetSecurityToolBar(true, int16_t(iIndex - 1));
        }
    } else {
        if (b->GetBereichsArray(int16_t(iIndex - 1))->CheckSperre() && write(int16_t(iIndex + 1)))
            m_menue->SetSecurityToolBar(true, int16_t(iIndex + 1));
        if (iIndex > 1)
            m_menue->SetSecurityToolBar(false, int16_t(iIndex - 1));
    }
    onCheckFeld(QString(), QString(), 0);
}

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

void ZarpMess::stampAreaFields(int16_t iIndex)
{
    model::Bericht* b = bericht();
    if (!b)
        noObject();
    const QString today = foundation::SystemClock::dataDate(foundation::SystemClock::now().date());
    for (int16_t g = 0; g < b->GetAutoFelderUbound(); ++g) {
        auto group = b->GetAutoFelderArray(g);
        if (!group)
            continue;
        const QString trigger = group->m_strAutoSym;
        const auto stamped = autoFieldValue(trigger, today);
        if (!stamped)
            continue;
        const QString& value = *stamped;
        for (int16_t i = 0; i < group->GetAutoSymUbound(); ++i) {
            const QString sym = group->GetAutoSym(i);
            if (!m_menue || !m_menue->CheckAutoFelder(sym, numText(iIndex)))
                continue;
            QStringList syms{sym};
            if (trigger != u"department")
                syms << sym + QStringLiteral("_cpy");
            for (const QString& s : syms) {
                m_menue->SetFeldNoFocus(s, value);
                openZarp()->SetVariSym(value, s, 0);
            }
        }
    }
}

void ZarpMess::Volet14Ergaenzen()
{
    model::Zarp* z = openZarp();
    model::TeilBericht *v5 = nullptr, *v14 = nullptr;
    int16_t n14 = 0;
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
        for (int16_t k = 1; k <= v14->anzmerk() && !listed; ++k)
            listed = v14->GetSymValue(k, QStringLiteral("article_gamme"), QString()) == art;
        if (listed || v5->GetSymValue(r, QStringLiteral("v14n"), QString()).toUpper() != u"O")
            continue;
        const QString row = art + QStringLiteral("^^") + v5->GetSymValue(r, QStringLiteral("v14e"), QString()) + u'^';
        if (m_mask)
            m_mask->AddScroll(n14, row);
        v14->AddMerkStr(int16_t(v14->anzmerk() + 1), row);
    }
}

void ZarpMess::onBlock(int16_t iIndex, int16_t iMode)
{
    if (!foundation::MessModule::FeldRecht(QStringLiteral("bereich") + numText(iIndex), QStringLiteral("write")))
        return;
    model::Bericht* b = bericht();
    if (!b || iIndex < 1 || iIndex > b->GetBereichsArrayUbound())
        noObject();
    ControlState& cs = controlState();
    bool state = false;
    if (iMode == 1) {
        if (m_host.bSendKatFelder) {
            m_commands.sendKatFelder();
            if (m_menue && !m_menue->CheckSecurityToolBar(iIndex))
                return;
        }
        cs.LockedAreaNr = iIndex;
        stampAreaFields(iIndex);
        if (iIndex == 1)
            Volet14Ergaenzen();
        if (m_menue)
            m_menue->set_m_bBlock(true);
        b->hist().AddHist(m_commands.historyEntry(5, numText(iIndex) + u'_' + b->GetBereichsArray(int16_t(iIndex - 1))->m_strBereichsName));
        state = true;
    } else if (iMode == 0) {
        cs.LockedAreaNr = int16_t(iIndex - 1);
        stampAreaFields(iIndex);
        if (m_menue)
            m_menue->set_m_bBlock(false);
        b->hist().AddHist(m_commands.historyEntry(7, numText(iIndex) + u'_' + b->GetBereichsArray(int16_t(iIndex - 1))->m_strBereichsName));
        state = false;
    } else {
        return;
    }
    b->GetBereichsArray(int16_t(iIndex - 1))->m_bGesperrt = state;
    SetBereichsMenue(iIndex, state);
    if (iIndex == b->GetBereichsArrayUbound()) {
        if (m_mask)
            m_mask->setToolbarSperr(state);
        if (m_menue)
            m_menue->Kommando(QStringLiteral("SAVE"));
        m_bLastAreaLocked = state;
    }
}

// --- host access to fields, cells and history -------------------------------------------

void ZarpMess::SetFeldValue(const QString& strSym, const QString& strText)
{
    logLine(QStringLiteral(".SetFeldValue ") + foundation::quotedArg(strSym) + QStringLiteral(", ") + foundation::quotedArg(strText));
    if (m_artikelDialog) {
        if (strSym == u"l_sach_nr")
            m_artikelDialog->txtArtNr = strText;
        else if (strSym == u"l_ben")
            m_artikelDialog->txtArtBez = strText;
        else if (strSym == u"l_sach_ver")
            m_artikelDialog->txtVersion = strText;
        return;
    }
    openZarp()->SetVariSym(strText, strSym, 0);
    if (m_menue)
        m_menue->SetFeldNoFocus(strSym, strText);
}

void ZarpMess::SetFeld(const QString& sSym, const QString& sStr)
{
    logLine(QStringLiteral(".SetFeld ") + foundation::quotedArg(sSym) + QStringLiteral(", ") + foundation::quotedArg(sStr));
    // The host's answer to the analysis dialog's defect-type catalog goes
    // into that dialog's current cell while it is open.
    if (sSym == u"FUKata" && !sStr.isEmpty() && m_analysis.dialog()) {
        m_analysis.dialog()->SetFeld(sStr);
        return;
    }
    if (m_menue)
        m_menue->SetFeld(sSym, sStr);
}

void ZarpMess::SetFeldFocus(const QString& sSym)
{
    logLine(QStringLiteral(".SetFeldFocus ") + foundation::quotedArg(sSym));
    if (m_menue)
        m_menue->SetFeldFocus(sSym);
    if (model::Bericht* b = bericht(); b && b->frdFormular())
        b->frdFormular()->Display();
}

void ZarpMess::SetScrollCell(int16_t nNr, int16_t nRow, int16_t nCol, const QString& sStr)
{
    logLine(QStringLiteral(".SetScrollCell ") + numText(nNr) + QStringLiteral(", ") + numText(nRow) + QStringLiteral(", ") + numText(nCol) +
        QStringLiteral(", ") + foundation::quotedArg(sStr));
    model::TeilBericht* tb = partOf(openZarp(), nNr);
    if (!tb)
        noObject();
    const QStringList columns = caretItems(tb->Symbols());
    const qsizetype sep = sStr.indexOf(QStringLiteral("^:"));
    if (sep >= 0) {
        const QStringList syms = caretItems(sStr.left(sep + 1));
        const QStringList values = caretItems(sStr.mid(sep + 2));
        auto value = [&](qsizetype k) {
            if (k >= values.size())
                throw vb::VbError::subscript();
            return values[k];
        };
        for (qsizetype k = 0; k + 1 < syms.size(); ++k) {
            if (syms[k].contains(u'+')) {
                const qsizetype m = syms[k].split(u'+').size();
                QString text;
                for (qsizetype j = 0; j < m; ++j)
                    text += value(k + j) + u' ';
                if (m_menue)
                    m_menue->SetCellText(nNr, nRow, nCol, text, true);
            } else {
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
        if (record.size() < 5)
            return;
        const char* syms[] = {"artnummer", "artbez", "gruppe", "lpdat", "npdat"};
        for (int k = 0; k < 5; ++k) {
            const QString sym = QString::fromLatin1(syms[k]);
            const int16_t j = tb->SymPosi(sym);
            if (j > 0) {
                if (m_menue)
                    m_menue->SetCellText(nNr, nRow, int16_t(j + 1), record[k], true);
                tb->SetSymString(nRow, sym, record[k]);
            }
        }
        return;
    }
    editJudgedLine(*tb, nNr, nRow, [&] {
        if (m_menue)
            m_menue->SetScrollCell(nNr, nRow, nCol, sStr);
        tb->SetSymString(nRow, columns.value(nCol - 1), sStr);
    });
}

QString ZarpMess::get_merkmal_wert(int16_t TeilberichtNr, int16_t zeile)
{
    logLine(QStringLiteral("x = .get_merkmal_wert (") + numText(TeilberichtNr) + QStringLiteral(", ") + numText(zeile) + u')');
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
    m_nTeilBericht = 1;
    if (wert == u"START") {
        m_sGridZeilen = QStringList{QString()};
        if (m_menue)
            m_menue->Clear();
        raiseCommand(30, QString(), WaitForm::None);
        partOf(openZarp(), 1)->Clear();
        m_nZeilenNr = 0;
        return;
    }
    if (!m_sGridZeilen)
        throw vb::VbError::subscript();  // no feed was started
    if (wert == u"END") {
        model::TeilBericht* tb = partOf(openZarp(), 1);
        const QStringList rows = *m_sGridZeilen;
        for (qsizetype r = 0; r + 1 < rows.size(); ++r) {
            QStringList f = caretItems(rows[r]);
            const qsizetype u = f.size() - 1;
            if (u > 3 && f[1].isEmpty())
                f[1] = QStringLiteral(" ");
            if (u > 8 && f[6].isEmpty())
                f[6] = QStringLiteral(" ");
            QString row;
            for (qsizetype i = 0; i < u; ++i)
                row += f[i] + u'^';
            ++m_nZeilenNr;
            tb->AddMerkStr(m_nZeilenNr, row);
            if (m_mask)
                m_mask->AddScroll(1, row);
        }
        m_sGridZeilen.reset();
        if (model::Bericht* b = bericht(); b && b->frdFormular())
            b->frdFormular()->LocFormular(1);
        if (m_mask)
            m_mask->GridEnable(1, true);
        return;
    }
    m_sGridZeilen->last() = wert;
    m_sGridZeilen->append(QString());
}

void ZarpMess::SetSymValue_Event(const QString& wert)
{
    logLine(QStringLiteral(".SetSymValue_Event ") + foundation::quotedArg(wert));
    if (wert == u"START") {
        m_sSymPuffer = QStringList{QString()};
        m_sWertPuffer = QStringList{QString()};
        return;
    }
    if (wert.contains(QStringLiteral("^SET"))) {
        const QStringList f = caretItems(wert);
        if (f.size() < 3)
            return;
        openZarp()->SetVariSym(f[1], f[0], 0);
        if (m_menue)
            m_menue->SetFeldNoFocus(f[0], f[1]);
        return;
    }
    if (!m_sSymPuffer || !m_sWertPuffer)
        throw vb::VbError::subscript();
    if (wert == u"END") {
        model::Zarp* z = openZarp();
        const QStringList syms = caretItems(z->SymString());
        for (qsizetype s = 0; s + 1 < syms.size(); ++s) {
            const QString& sym = syms[s];
            QString current = z->VariSym(sym);
            QString result;
            bool taken = false;
            for (qsizetype k = 0; k + 1 < m_sSymPuffer->size(); ++k) {
                if ((*m_sSymPuffer)[k] != sym)
                    continue;
                const QString& v = (*m_sWertPuffer)[k];
                if (v != current && !current.isEmpty()) {
                    result.clear();
                    break;
                }
                if (current.isEmpty() && !taken) {
                    current = v;
                    taken = true;
                }
                result = current;
            }
            z->SetVariSym(result, sym, 0);
            if (m_menue)
                m_menue->SetFeldNoFocus(sym, result);
        }
        if (m_mask)
            m_mask->tabStrip_Click();
        m_sSymPuffer.reset();
        m_sWertPuffer.reset();
        return;
    }
    const qsizetype caret = wert.indexOf(u'^');
    if (caret < 0)
        return;
    m_sSymPuffer->last() = wert.left(caret);
    m_sSymPuffer->append(QString());
    m_sWertPuffer->last() = wert.mid(caret + 1);
    m_sWertPuffer->append(QString());
}

void ZarpMess::HIST_event(const QString& musswert)
{
    logLine(QStringLiteral(".HIST_event ") + foundation::quotedArg(musswert));
    const qsizetype caret = musswert.indexOf(u'^');
    if (caret < 0 || musswert.mid(caret + 1).isEmpty())
        return;
    const QString kind = musswert.left(caret);
    try {
        model::Bericht* b = bericht();
        if (!b)
            noObject();
        const QDateTime now = foundation::SystemClock::now();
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
    model::Bericht* b = bericht();
    auto* sheet = sheetOf(b ? b->frdFormular() : nullptr);
    if (!sheet)
        noObject();
    if (nMode == 1)
        sheet->AddScrollPos(sSym, lngWidth, lngPos, sDel, 0, 0);
    else
        sheet->AddPos(sSym, lngWidth, lngPos, lngYp, sDel, 0, QString(), QString(), 0, QString());
}

void ZarpMess::vmsDialog_SendData(const QString& sStr)
{
    logLine(QStringLiteral(".vmsDialog_SendData ") + foundation::quotedArg(sStr));
    onSendData(sStr);
}

void ZarpMess::vmsdialog_zarpwinappquit()
{
    logLine(QStringLiteral(".vmsdialog_zarpwinappquit"));
    m_bTeileliste = false;
    raise(events::winappquit);
    controlState().SpracheGesetzt = false;
}

}  // namespace zarp::control
