/*
 * Stands in for the mask, the print forms, the language box, the header display and the two hosts,
 * and keeps what was done to them for later inspection. FakeMask and FakeHost write to a CallLog
 * owned by the caller; giving both the same log shows their calls in one common order. The other
 * fakes keep counters, lists and last values in public members. Answers are preset through public
 * fields, a queue or std::function hooks, and a hook left unset falls back to a fixed result.
 */
#pragma once

// The recording fakes of the report model, free of any test framework so
// that the benchmarks use them too.

#include "platform/text/TextFile.h"
#include "reportlib/foundation/IDisplayText.h"
#include "reportlib/model/IBerichtHost.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/model/IReportFileHost.h"


#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zarp::model::testenv {

/// Where a fake reports that it was used in a way no test expects: the
/// model tests make it a test failure (BerichtFakes.h), other users print it.
inline std::function<void(const QString&)>& fakeFailure()
{
    // A static in an inline function exists once in the program and is set up on first use, so
    // even another file's static initialiser can assign a new handler through the returned
    // reference.
    static std::function<void(const QString&)> report = [](const QString& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m));
    };
    return report;
}

/// Records every call as one text, in order.
struct CallLog {
    QStringList calls;
    void add(const QString& s) { calls << s; }
};

// These spellings end up in the logged texts; folded() in BerichtFakes.h looks for the ending
// ",false)", so changing them breaks its grouping.
inline QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

class FakeMask : public IMaskControl {
public:
    // Keeps a reference, so the log must outlive the mask.
    explicit FakeMask(CallLog& log) : m_log(log) {}
    bool visible = true;
    // Preset by the user of the fake or collected by AddMaskPos; each collected symbol is followed
    // by "^".
    QString symString;
    // Symbol lists by grid number, in the same "^" notation.
    QMap<int, QString> scrollSyms;

    bool Visible() const override { return visible; }
    // Setting the public field directly changes the state without a log entry; this setter does
    // both.
    void setVisible(bool v) override { visible = v; m_log.add(QStringLiteral("Visible=") + b(v)); }
    /// Builds symString and scrollSyms from the field and column
    /// definitions, as the mask control does (fields without a symbol skipped).
    bool learnSymbols = false;
    void AddMaskPos(const QString& s) override
    {
        m_log.add(QStringLiteral("AddMaskPos(") + s + u')');
        // The symbol is the second item between commas: "7,f_typ,20" adds "f_typ^" to symString.
        const QString sym = s.section(u',', 1, 1);
        if (learnSymbols && !sym.isEmpty())
            symString += sym + u'^';
    }
    void CreateFields() override { m_log.add(QStringLiteral("CreateFields")); }
    void ArrangeFields() override { m_log.add(QStringLiteral("ArrangeFields")); }
    void SetPages(const QString& s) override { m_log.add(QStringLiteral("SetPages=") + s); }
    bool ClearMask() override
    {
        // Grid rows and headerData stay; rows are removed grid by grid through ClearGrid.
        m_log.add(QStringLiteral("ClearMask"));
        if (learnSymbols) {  // the definitions go; preset symbols stay
            symString.clear();
            scrollSyms.clear();
        }
        return true;
    }
    void setMaskenName(const QString& s) override { m_log.add(QStringLiteral("MaskenName=") + s); }
    void setFeldTabStop(int16_t n) override { m_log.add(QStringLiteral("FeldTabStop=") + QString::number(n)); }
    void AddScrollData(int16_t n, const QString& s, bool last) override
    {
        // The two-text form of arg fills both places in one pass, so a percent marker inside s is
        // not taken for a place to fill.
        m_log.add(QStringLiteral("AddScrollData(%1,%2,%3)").arg(n).arg(s, b(last)));
        // Skips the first five characters and takes the text up to the next comma: "POSI,nr,40"
        // adds "nr^". Unlike in AddMaskPos an empty symbol still adds its "^", so later columns
        // keep their position. A call with last set adds nothing.
        if (learnSymbols && !last)
            scrollSyms[n] += s.mid(5).section(u',', 0, 0) + u'^';
    }
    void setGridModeAlle(int16_t n) override { m_log.add(QStringLiteral("GridModeAlle=") + QString::number(n)); }
    QString GetGridScrollName(int16_t n) const override { return QStringLiteral("grid") + QString::number(n); }
    void FillScrollCell(int16_t n, int16_t r, int16_t c, const QString& t) override
    {
        m_log.add(QStringLiteral("FillScrollCell(%1,%2,%3,%4)").arg(n).arg(r).arg(c).arg(t));
    }
    QString SymString() const override { return symString; }
    // A grid without an entry gives the empty text, and value() does not create one.
    QString ScrollSymString(int16_t n) const override { return scrollSyms.value(n); }
    void set_m_sBerichtstyp(const QString& s) override { m_log.add(QStringLiteral("m_sBerichtstyp=") + s); }
    void set_m_sF2pfad(const QString& s) override { m_log.add(QStringLiteral("m_sF2pfad=") + s); }
    void SetF2Feld() override { m_log.add(QStringLiteral("SetF2Feld")); }
    void AddSecurityToolBar(const QString& s, const QString& k) override
    {
        m_log.add(QStringLiteral("AddSecurityToolBar(") + s + u',' + k + u')');
    }

    // Report data: grids and header values are kept, the rest recorded.
    bool rightsFlag = false;
    // Rows by grid number in the order of AddScroll. Neither these calls nor AddData and ClearGrid
    // appear in the log, so check the members instead.
    QMap<int, QStringList> grids;
    QString headerData;
    void setToolmode(int16_t n) override { m_log.add(QStringLiteral("Toolmode=") + QString::number(n)); }
    void AddData(const QString& s) override { headerData = s; }
    void set_m_bBerichtOpen(bool v) override { m_log.add(QStringLiteral("m_bBerichtOpen=") + b(v)); }
    void SetID(const QString& s) override { m_log.add(QStringLiteral("SetID=") + s); }
    void AddScroll(int16_t n, const QString& s) override { grids[n] << s; }
    void GridEnable(int16_t n, bool v) override { m_log.add(QStringLiteral("GridEnable(%1,%2)").arg(n).arg(b(v))); }
    void ClearGrid(int16_t n) override { grids.remove(n); }
    // The preset answer of MakeDataString; it is not derived from headerData or grids.
    QString dataString;
    QString MakeDataString() const override { return dataString; }
    void setChangeMode(bool v) override { m_log.add(QStringLiteral("setChangeMode(%1)").arg(b(v))); }
    void tabStrip_Click() override { m_log.add(QStringLiteral("tabStrip_Click")); }
    void CheckOtherGridAutoValue(const QString& v, const QString& sym, int16_t row, int16_t) override
    {
        // The fourth argument, the unnamed one, is not part of the logged text.
        m_log.add(QStringLiteral("CheckOtherGridAutoValue(%1,%2,%3)").arg(v, sym).arg(row));
    }
    bool m_bRightsFlag() const override { return rightsFlag; }
    void TeilSperrung(int16_t n) override { m_log.add(QStringLiteral("TeilSperrung(") + QString::number(n) + u')'); }
    void setToolbarSperr(bool v) override { m_log.add(QStringLiteral("ToolbarSperr=") + b(v)); }
    void ToolEnable(const QString& s, bool v) override { m_log.add(QStringLiteral("ToolEnable(") + s + u',' + b(v) + u')'); }
    void setGesperrt(bool v) override { m_log.add(QStringLiteral("Gesperrt=") + b(v)); }

private:
    CallLog& m_log;
};

/// A form sheet whose NAME= is the base name of its definition file.
class FakeForm : public IPrintForm {
public:
    QString path;
    QString name;
    // Stays -1 until setLanguage is called, which tells a form never given a language from one set
    // to 0.
    int16_t language = -1;
    int16_t anzahlForms = 0;
    int16_t maxLanguages = 0;
    bool isActive = false;
    int displays = 0;
    int16_t teilNr = 0;
    // The preset answer of AnzPages; LocFormular does not change it.
    int16_t pages = 1;
    std::shared_ptr<Zarp> zarp;
    // Not owned; the mask must live as long as it is used through this form.
    IMaskControl* mask = nullptr;

    void setPelmoraPath(const QString&) override {}
    void set_m_zrpAktZarp(std::shared_ptr<Zarp> z) override { zarp = std::move(z); }
    void set_m_pVmsDialog(IMaskControl* m) override { mask = m; }
    IReportPages* reportPages = nullptr;
    void setReportPages(IReportPages* p) override { reportPages = p; }
    void setControls(const FormViewControls&) override {}
    void setSFileName(const QString& p) override
    {
        path = p;
        // Cuts at the last dot only: "forms/cover.v2.txt" gives "cover.v2".
        name = QFileInfo(p).completeBaseName();
    }
    QString sName() const override { return name; }
    QString titel;
    QString Titel() const override { return titel; }
    void setLanguage(int16_t n) override { language = n; }
    int16_t Language() const override { return language; }
    void set_m_iAnzahlForms(int16_t n) override { anzahlForms = n; }
    void set_m_iMaxAnzahlLanguage(int16_t n) override { maxLanguages = n; }
    bool active() const override { return isActive; }
    void setActive(bool a) override { isActive = a; }
    void Display() override { ++displays; }
    int16_t TeilNr() const override { return teilNr; }
    void set_m_bAlleFormenPrint(bool) override {}
    void set_m_dblSizePrint(double) override {}
    int16_t AnzPages() const override { return pages; }

    bool formLoad = false;
    int paginations = 0;
    int16_t gesamtSeiten = 0;
    bool relPage = true;
    int16_t offsetSeite = -1;
    bool m_bFormLoad() const override { return formLoad; }
    void set_m_bFormLoad(bool v) override { formLoad = v; }
    void set_m_dblZoom(double) override {}
    // Lays nothing out; it only counts, and paginationCount returns the count, so a caller
    // comparing counts sees that a run took place.
    void LocFormular(int16_t) override { ++paginations; }
    uint64_t paginationCount() const override { return uint64_t(paginations); }
    void setGesamtSeiten(int16_t n) override { gesamtSeiten = n; }
    void setRelPage(bool v) override { relPage = v; }
    void setOffsetSeite(int16_t n) override { offsetSeite = n; }
};

class FakeLanguageBox : public ILanguageBox {
public:
    QStringList items;
    QString text;
    bool enabled = true;
    // Changed here by Clear alone; AddItem and setText select nothing, so a selection has to be
    // set directly.
    int16_t index = -1;

    // The text and the enabled state survive a Clear.
    void Clear() override { items.clear(); index = -1; }
    void AddItem(const QString& s) override { items << s; }
    int16_t ListCount() const override { return int16_t(items.size()); }
    int16_t ListIndex() const override { return index; }
    void setText(const QString& s) override { text = s; }
    void setEnabled(bool e) override { enabled = e; }
};

class FakeDisplay : public foundation::IDisplayText {
public:
    // Holds what was added since the last Clear; the number passed to AddSpec is dropped.
    QStringList entries;
    void Clear() override { entries.clear(); }
    void AddSpec(const QString& s, int32_t) override { entries << s; }
    void Display() override {}
};

class FakeHost : public IBerichtHost {
public:
    explicit FakeHost(CallLog& log) : m_log(log) {}
    // Forms in order of creation, shared with the caller, so they can still be inspected after the
    // model lets go of its own pointers.
    QList<std::shared_ptr<FakeForm>> forms;
    bool closed = false;
    bool init = false;
    // One answer per expected update notice, used from the front.
    std::deque<bool> updateAnswers;
    QStringList notices;

    std::shared_ptr<IPrintForm> createPrintForm() override
    {
        forms << std::make_shared<FakeForm>();
        return forms.last();
    }
    bool formViewClosed() const override { return closed; }
    bool initialised() const override { return init; }
    void LoadSyntaxFiles() override
    {
        // From here on initialised() answers true, as after a real load.
        init = true;
        m_log.add(QStringLiteral("LoadSyntaxFiles"));
    }
    void clearFormGeometrien() override { m_log.add(QStringLiteral("clearFormGeometrien")); }
    QString user, path;
    QString userLogin() const override { return user; }
    QString pathName() const override { return path; }
    bool showUpdateNotice(const QString& typ, const QString& alt, const QString& fresh) override
    {
        // Recorded before the answer is looked up, so an unexpected notice is listed too, as
        // "typ|alt|fresh".
        notices << typ + u'|' + alt + u'|' + fresh;
        // front() on an empty deque is undefined, so a missing answer is reported through
        // fakeFailure and counts as a refusal.
        if (updateAnswers.empty()) {
            fakeFailure()(QStringLiteral("unexpected update notice"));
            return false;
        }
        const bool a = updateAnswers.front();
        updateAnswers.pop_front();
        return a;
    }

private:
    CallLog& m_log;
};

/// The report control as the file engine sees it: events and surface recorded.
class FakeFileHost : public IReportFileHost {
public:
    QStringList sent;
    QList<QPair<int, QString>> commands;
    // Optional reaction to a command, for instance to change state while the engine is still
    // running.
    std::function<void(int16_t, const QString&)> onCommand;
    int endes = 0;
    int closes = 0;
    QStringList menuKeys;
    QStringList menuTexts;
    QString attachmentLabel;
    QString anlagen;

    void SendData(const QString& s) override { sent << s; }
    void VarCommand(int16_t n, const QString& s) override
    {
        // Stored before the hook runs, so the hook finds its own command last in the list.
        commands << qMakePair(int(n), s);
        if (onCommand)
            onCommand(n, s);
    }
    void ende() override { ++endes; }
    void CloseBericht() override { ++closes; }
    void DoEvents() override {}
    void DisplayForm() override {}
    std::function<void()> onClear;
    int clears = 0;
    int newZarps = 0;
    int pruefungen = 0;
    void Clear() override
    {
        // Counted before the hook, so the hook sees the current call included; NewZarp does the
        // same.
        ++clears;
        if (onClear)
            onClear();
    }
    /// What the control does to the report at NewZarp (a test sets the engine's part).
    std::function<void()> onNewZarp;
    void NewZarp() override
    {
        ++newZarps;
        if (onNewZarp)
            onNewZarp();
    }
    void DoPruef() override { ++pruefungen; }
    void setBusy(bool) override {}
    // Receives the rows by reference and may change them; its return value becomes the dialog's
    // result.
    std::function<int(const QStringList&, QList<MerkmalWahl>&)> onCheckliste;
    QStringList testplanAnfragen;
    std::function<int(const QStringList&)> onKopie;
    int assistenten = 0;
    int MerkmalCheckliste(const QStringList& kopf, QList<MerkmalWahl>& zeilen) override
    {
        // Without a hook the rows stay untouched and the result is -1, whereas KopierDialog then
        // gives 0.
        return onCheckliste ? onCheckliste(kopf, zeilen) : -1;
    }
    void TestplanAnfrage(const QString& s) override { testplanAnfragen << s; }
    int KopierDialog(const QStringList& quelle) override { return onKopie ? onKopie(quelle) : 0; }
    void Assistent() override { ++assistenten; }
    void LocFormular(int16_t) override {}
    void CheckFeld(const QString&, const QString&, int16_t) override {}
    void showProgress(bool) override {}
    void setProgress(int, int, int) override {}
    void setAction(const QString&) override {}
    void setAnlagenText(const QString& s) override { anlagen = s; }
    void setAnlagenEnabled(bool) override {}
    void setDokumentMenusEnabled(bool) override {}
    void setGrafikPanel(bool) override {}
    void selectPrintLanguage(const QString&) override {}
    /// The cover print flags as the reader reported them last.
    std::optional<std::pair<bool, bool>> coverPrintFlags;
    // The optional keeps "never reported" apart from a report of two false flags.
    void setCoverPrintFlags(bool u, bool z) override { coverPrintFlags = std::pair(u, z); }
    int attachmentMenuCount() const override { return int(menuKeys.size()); }
    // Menu numbers start at 1, so n = 1 reads index 0; a number outside the list gives the empty
    // text.
    QString attachmentMenuKey(int n) const override { return menuKeys.value(n - 1); }
    QString attachmentMenuText(int n) const override { return menuTexts.value(n - 1); }
    void addAttachmentMenu(int, const QString& k, const QString& t) override
    {
        // Key and text are appended together so that both lists keep the same index per entry; the
        // number passed in is ignored and call order decides the position.
        menuKeys << k;
        menuTexts << t;
    }
    void clearAttachmentMenu() override
    {
        menuKeys.clear();
        menuTexts.clear();
    }
    void setAttachmentLabel(const QString& s) override { attachmentLabel = s; }
};

}  // namespace zarp::model::testenv
