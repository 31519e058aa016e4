/*
 * Brings drawings and CAD-XML plans into one part report of the open report. DXF, IGES and picture
 * files pass through the drawing window, a CAD-XML plan is either read straight into lines or
 * stamped in the CAD control first. All ways begin by finding the target part report and share the
 * list of stamp records in the model state. The two ways with balloons first forget the drawing's
 * old records, then record each accepted balloon, write the lines not yet there and finally delete
 * lines whose balloon is gone. That order matters, because the deletion trusts the records to be
 * those of the current import.
 */
#include "reportlib/formats/cad/import/CadImport.h"
#include "reportlib/formats/ImportFrame.h"

#include "platform/com/ComError.h"
#include "platform/com/ComObject.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/cad/CadRecordList.h"
#include "reportlib/formats/cad/cadxml/clsCADXML.h"
#include "reportlib/formats/cad/window/WindowConstants.h"
#include "reportlib/formats/cad/window/frmCAD.h"
#include "reportlib/foundation/ClsLogging.h"
#include "common/CommonState.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IReportFileHost.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace zarp::cadimport {

// The frame every import into a part report shares.
using import::Busy;
using import::kTextImportError;
using import::kTextNoSemantics;
using import::kTextPartMissing;
using import::teilberichtNr;

using platform::Prompter;
using platform::ResourceModule::ResText;
using vb::Variant;

namespace {

constexpr int kCadTextDistance = 2487;     // "Cartesian Distance"
constexpr int kCadTextAngle = 2490;        // "Angle"
constexpr int kTextDrawingOutside = 2886;  // "The test plan names the drawing %s ... Attach it?"
constexpr int kTextNoDrawingLayout = 2887;  // "The part report '%1' is not laid out for drawings ... %2 ... Nothing was imported."
constexpr int kTextLayoutColumn = 2889;     // "column %1: %2 (here: %3)"
constexpr int kTextNoArchivePicture = 2895; // "The picture copy %1 of the stamped drawing could not be written ..."
/// A characteristic line of the CAD-control import has this many cells.
constexpr int kZellen = 31;
/// Preset result of the IGES window: its close box then counts as Cancel.
constexpr int16_t kOhneErgebnis = -9999;
/// The drawing window's imports key a drawing by its file name as the file
/// system compares names: "Teil.dxf" and "teil.dxf" are two drawings.
constexpr Qt::CaseSensitivity kExakt = platform::PathHelper::kFileNameCase;
/// The CAD control hands its drawing names back in lower case; its import
/// finds the lines of a drawing stamped under any case again.
constexpr Qt::CaseSensitivity kOhneFall = Qt::CaseInsensitive;

// Returned by reference, so that the setter replaces the very pointer the getter reads. One
// presenter serves the whole process, and the slot is empty until one is set.
std::shared_ptr<CadWindowPresenter>& cadPresenterSlot()
{
    static std::shared_ptr<CadWindowPresenter> p;
    return p;
}

// COM and VB errors carry a description of their own, which is preferred. For other exceptions the
// what() text is decoded in the system's 8-bit encoding.
QString cadDescription(const std::exception& e)
{
    if (auto* c = dynamic_cast<const com::ComError*>(&e))
        return c->description();
    if (auto* v = dynamic_cast<const vb::VbError*>(&e))
        return v->description();
    return QString::fromLocal8Bit(e.what());
}

// Can hold null entries, the spare one at the end among them, so every loop over it tests the
// pointer before using a record.
auto& stempelListe() { return model::modelState().CADStempelListe; }

/// Appends a record before the list's spare empty entry.
void merke(const model::clsMerkmalData& r)
{
    // Stores a copy: what the caller changes in r afterwards no longer reaches the list, so a
    // record must be complete before it is handed over.
    model::modelState().addStempel(std::make_shared<model::clsMerkmalData>(r));
}

/// The flag that keeps the line reader from recording stamp records of its
/// own while an import writes lines (it records its own).
struct CadImportLaeuft {
    model::ReportFileEngine& file;
    // The destructor sets the flag to false rather than to its earlier value, so two of these must
    // not be nested. Code that needs the flag off before the end of the scope clears it by hand;
    // the second clearing does no harm.
    explicit CadImportLaeuft(model::ReportFileEngine& f) : file(f) { file.opening().cadImport = true; }
    ~CadImportLaeuft() { file.opening().cadImport = false; }
};

/// The drawing window for one import, released with it.
struct Fenster {
    std::shared_ptr<frmCAD> w;
    CadWindowPresenter* presenter = nullptr;
    ~Fenster() { schliessen(); }
    // May be called more than once: the first call empties w and later ones return at once. The
    // imports close the window by hand before they show a message, and the destructor covers the
    // remaining ways out.
    void schliessen()
    {
        if (!w)
            return;
        // The window lets go of its reader before it is closed. The unload that follows runs only
        // if the window still has its document after the presenter has closed it.
        w->clsCAD.reset();
        if (presenter)
            presenter->close(*w);
        if (w->spicerDoc())
            w->Form_Unload();
        w.reset();
    }
};

/// The unit column of a part report: "mass", else "einheit".
QString einheitSpalte(const model::TeilBericht& tb)
{
    // SymPosi gives a negative number for a symbol the part report lacks. "einheit" is therefore
    // returned even when neither column exists.
    return tb.SymPosi(QStringLiteral("mass")) >= 0 ? QStringLiteral("mass") : QStringLiteral("einheit");
}

/// The columns a balloon's line is written into by place (the drawing
/// window's imports build it from the balloon's fields, not by symbol):
/// number, designation, nominal value, tolerances and unit first, the
/// balloon's X, Y, object and drawing at 11 to 14.
struct ZeichnungsSpalte {
    // Counted from 0, as the cells of a line are; the message to the user counts from 1.
    int16_t pos;
    const char* sym;
    // A second symbol accepted at the same place, null where there is none.
    const char* oder = nullptr;
};
constexpr ZeichnungsSpalte kZeichnungsSpalten[] = {
    {0, "pos"}, {1, "merkbez"}, {2, "sollwert"}, {3, "ot"}, {4, "ut"}, {5, "mass", "einheit"},
    {11, "wert_1"}, {12, "wert_2"}, {13, "wert_3"}, {14, "wert_4"},
};

/// The columns of the drawing layout that part report tb lacks at their
/// place, one text each ("column 3: sollwert (here: mass)"); empty when it
/// has that layout.
QStringList fehlendeZeichnungsSpalten(const model::TeilBericht& tb)
{
    // The symbols form one string separated by "^". Reading a place behind its end gives an empty
    // text, so a part report with too few columns is reported like one with wrong columns.
    const QStringList symbole = tb.Symbols().split(u'^');
    QStringList fehlt;
    for (const ZeichnungsSpalte& s : kZeichnungsSpalten) {
        const QString da = symbole.value(s.pos);
        const QString soll = QString::fromLatin1(s.sym);
        const QString oder = s.oder ? QString::fromLatin1(s.oder) : QString();
        if (da == soll || (!oder.isEmpty() && da == oder))
            continue;
        // With nothing in place 5 the text reads "column 6: mass/einheit (here: –)". The three
        // values are filled in by one arg call, so a "%" inside a symbol is not taken for a
        // further placeholder.
        fehlt << ResText(kTextLayoutColumn)
                     .arg(QString::number(s.pos + 1), oder.isEmpty() ? soll : soll + u'/' + oder,
                          da.isEmpty() ? QStringLiteral("\u2013") : da);
    }
    return fehlt;
}

/// A stamp string for the drawing window or the CAD control: nine values, each followed by "^".
QString stempelZeile(const QStringList& werte)
{
    QString s;
    for (const QString& w : werte)
        s += w + u'^';
    return s;
}

/// The stamp record of characteristic v of a CAD-XML file for part report n:
/// number, nominal value, tolerances and coordinates.
model::clsMerkmalData stempelSatz(clsCADXML& reader, const Variant& v, int16_t n)
{
    // Drawing name and object number are not set here. The import through the CAD control adds
    // them before it records the stamp; the plain CAD-XML import leaves them as they are.
    model::clsMerkmalData r;
    r.TeilberichtNr = n;
    r.nr = QString::number(reader.CharacteristicNumber(v));
    r.sollwert = reader.sollwert(v);
    r.ot = reader.ot(v);
    r.ut = reader.ut(v);
    r.XCadKoordinate = reader.XKoordinate(v);
    r.YCadKoordinate = reader.YKoordinate(v);
    r.ZCadKoordinate = reader.ZKoordinate(v);
    return r;
}

}  // namespace

void CadImport::setPresenter(std::shared_ptr<CadWindowPresenter> presenter) { cadPresenterSlot() = std::move(presenter); }
// Null as long as no presenter is set; importZeichnung then cancels the window instead of showing
// it.
CadWindowPresenter* CadImport::presenter() { return cadPresenterSlot().get(); }

// Takes what follows the last "\" or "/", whichever system the path comes from: "C:\plan\Teil.dxf"
// gives "Teil.dxf". The search starts one place before the end, so "plan/sub/" gives "sub/". A
// path without a separator, or an empty one, comes back whole.
QString CadImport::ZeichnungsName(const QString& sPfad)
{
    // A separator in the last place does not count.
    for (qsizetype i = sPfad.size() - 2; i >= 0; --i)
        if (sPfad.at(i) == u'\\' || sPfad.at(i) == u'/')
            return sPfad.mid(i + 1);
    return sPfad;
}

// Keeps the folder and cuts the name at its first dot, not its last: "plan/Teil.a.dxf" becomes
// "plan/Teil_stempel". A name without a dot gets the suffix appended.
QString CadImport::StempelName(const QString& sPfad)
{
    // The place where the file name begins. Searching from there keeps a dot in a folder name, as
    // in "v1.2/Teil", from cutting the path.
    const qsizetype start = sPfad.size() - ZeichnungsName(sPfad).size();
    const qsizetype punkt = sPfad.indexOf(u'.', start);
    return (punkt < 0 ? sPfad : sPfad.left(punkt)) + QStringLiteral("_stempel");
}

// Coordinates are compared as text between stamp records and lines, so equal values must come out
// alike. The C locale fixes the decimal point, and 15 significant digits drop the rounding
// remainder of an addition: 0.1 + 0.2 gives "0.3".
QString CadImport::Koordinate(double d)
{
    // Holds for negative zero too, which thereby gets the same text as zero.
    if (d == 0)
        return QStringLiteral("0");
    return QLocale::c().toString(d, 'g', 15);
}

bool CadImport::gleicheZeichnung(const QString& a, const QString& b, Qt::CaseSensitivity cs) { return a.compare(b, cs) == 0; }

void CadImport::tell(const QString& text, int icon) const
{
    m_file.prompter().message(text, common::commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon(icon));
}

// An empty description leaves the general import error text alone. Callers pass one where they
// have no further detail, or where a message of its own has been shown already.
void CadImport::fehler(const QString& beschreibung) const
{
    tell(ResText(kTextImportError) + QStringLiteral("\r\n") + beschreibung, int(Prompter::Icon::Critical));
}

// Finds the part report by name and makes it the target of everything written afterwards. Returns
// its number, or 0 after telling the user that it is missing. Throws when no report is open, so
// call it inside the import's try block.
int16_t CadImport::ziel(const QString& sTeilbericht)
{
    model::Bericht* b = m_typ.bericht();
    if (!b)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    if (const int16_t i = teilberichtNr(*b->zrpZarp(), sTeilbericht)) {
        m_cad.setTarget(i);
        // New lines go behind the existing ones: with 4 characteristic lines the reader is set to
        // position 5.
        m_file.reader().setPosition(i, int16_t(b->zrpZarp()->teilBericht(i)->anzmerk() + 1));
        return i;
    }
    // Target and reader are reset as well, so that neither still points at the part report of an
    // earlier import.
    m_cad.setTarget(0);
    m_file.reader().setPosition(0, 1);
    tell(u'\'' + sTeilbericht + QStringLiteral("' ") + ResText(kTextPartMissing), int(Prompter::Icon::Information));
    return 0;
}

// Fills n and the symbols along with the returned part report; null means the import must end, the
// user having been told. The later helpers take n without checking it, so they may run only after
// this has succeeded.
model::TeilBericht* CadImport::zielBericht(const QString& sTeilbericht, int16_t& n, QString& symbole, Busy* busy)
{
    n = ziel(sTeilbericht);
    if (!n) {
        // With a busy display given, it is switched off before the general error follows the
        // message from ziel. The import through the CAD control passes null, as it shows none at
        // this point, and leaves it at the first message.
        if (busy) {
            busy->aus();
            fehler(QString());
        }
        return nullptr;
    }
    model::TeilBericht* tb = m_typ.bericht()->zrpZarp()->teilBericht(n);
    symbole = tb->Symbols();
    return tb;
}

// Hands the cells to the file engine as a "MERK=" line, with MapSymOrder applied for the part
// report's symbols. The target and position that ziel has set must be in place by then.
void CadImport::schreibeZeile(const QString& sZeile, const QString& sSymbole)
{
    QString l = QStringLiteral("MERK=") + model::ReportFileEngine::MapSymOrder(sZeile, sSymbole);
    m_file.TransData(l);
}

// Must run before the new balloons are recorded, since it removes every record of the drawing.
// Afterwards the list holds for this drawing just what the current import adds, which is what
// loescheVerwaiste compares the lines with.
void CadImport::vergiss(const QString& sZeichnung, Qt::CaseSensitivity cs)
{
    auto& list = stempelListe();
    list.removeIf([&](const std::shared_ptr<model::clsMerkmalData>& r) { return r && gleicheZeichnung(r->m_strZeichnung, sZeichnung, cs); });
    // Puts the spare empty entry back if the list is empty or now ends in a record. Null entries
    // themselves survive the removal, because the condition tests the pointer first.
    if (list.isEmpty() || list.last())
        list << nullptr;
    CadRecordList& geloescht = m_cad.deletedRows();
    // The deleted rows stay in their list and lose just the drawing name. A row with an empty name
    // is skipped when deleted balloons are offered for stamping again.
    for (int32_t i = 0; i < geloescht.top(); ++i)
        if (gleicheZeichnung(geloescht.at(i).m_strZeichnung, sZeichnung, cs))
            geloescht.at(i).m_strZeichnung.clear();
}

// Deletes the drawing's lines that no stamp record matches in number, X and Y; returns whether any
// went. A balloon moved from X 10 to X 12 has a record with 12 and a new line, so its old line
// with 10 finds no match and is removed. Lines of other drawings are left alone.
bool CadImport::loescheVerwaiste(int16_t n, const QString& sZeichnung, Qt::CaseSensitivity cs)
{
    model::TeilBericht* tb = m_typ.bericht()->zrpZarp()->teilBericht(n);
    auto wert = [&](int16_t j, const char* sym) { return tb->GetSymValue(j, QString::fromLatin1(sym), QString()); };
    bool geloescht = false;
    // From the last line to the first, so that the rows still to be looked
    // at keep their numbers.
    for (int16_t j = tb->anzmerk(); j >= 1; --j) {
        if (!gleicheZeichnung(wert(j, "wert_4"), sZeichnung, cs))
            continue;
        const QString pos = wert(j, "pos"), x = wert(j, "wert_1"), y = wert(j, "wert_2");
        bool bleibt = false;
        // The values are compared as text, so "10" and "10.0" count as different. Records and
        // lines must be written from the same strings.
        for (const auto& r : std::as_const(stempelListe()))
            if (r && gleicheZeichnung(r->m_strZeichnung, sZeichnung, cs) && r->nr == pos && r->XCadKoordinate == x && r->YCadKoordinate == y) {
                bleibt = true;
                break;
            }
        if (bleibt)
            continue;
        // The grid row goes first, while j still means the same line in the part report; after
        // deleteLine the following lines have moved up.
        m_cad.deleteGridRow(n, j);
        tb->deleteLine(j);
        // The place for the next new line moves up with the deleted one, from 8 to 7 for example,
        // but never below 1.
        m_file.reader().setPosition(n, int16_t(std::max<int>(m_file.reader().position() - 1, 1)));
        geloescht = true;
    }
    return geloescht;
}

// The reverse check of loescheVerwaiste: each stamp record of the drawing must be found as a line
// with the same number, X, Y and drawing. With no records for the drawing the answer is true, so
// accepting a drawing without balloons is no error.
bool CadImport::alleGestempeltenDa(int16_t n, const QString& sZeichnung, Qt::CaseSensitivity cs)
{
    model::TeilBericht* tb = m_typ.bericht()->zrpZarp()->teilBericht(n);
    auto wert = [&](int16_t j, const char* sym) { return tb->GetSymValue(j, QString::fromLatin1(sym), QString()); };
    for (const auto& r : std::as_const(stempelListe())) {
        if (!r || !gleicheZeichnung(r->m_strZeichnung, sZeichnung, cs))
            continue;
        bool da = false;
        for (int16_t j = 1; j <= tb->anzmerk() && !da; ++j)
            da = gleicheZeichnung(wert(j, "wert_4"), sZeichnung, cs) && wert(j, "pos") == r->nr && wert(j, "wert_1") == r->XCadKoordinate &&
                 wert(j, "wert_2") == r->YCadKoordinate;
        if (!da)
            return false;
    }
    return true;
}

// Announces the change once after the last file, not after each one.
void CadImport::anhaengen(const QStringList& pfade)
{
    model::Bericht* b = m_typ.bericht();
    for (const QString& p : pfade)
        b->ole().AddOLE(p, QString());
    m_cad.attachmentsChanged();
}

// Shows the finished import. The callers clear the import flag and the busy display first, because
// both would otherwise stay on until this call has returned.
void CadImport::fertig(int16_t n) { m_file.import().ZeigeImport(n, true); }

// --- DXF, IGES and pictures through the drawing window --------------------------------------

void CadImport::ImportDXF(const QString& sFile, const QString& sTeilbericht, int16_t nMode)
{
    foundation::callLog().AddLog(QStringLiteral(".ImportDXF \"%1\", \"%2\", %3").arg(sFile, sTeilbericht).arg(nMode));
    importZeichnung(sFile, sTeilbericht, nMode, Art::Dxf);
}

// With nBild 0 the file is read as IGES. Any other value treats it as a picture, which gets the
// same kind of reader but is not loaded through it.
void CadImport::ImportIGES(const QString& sFile, const QString& sTeilbericht, int16_t nMode, int16_t nBild)
{
    foundation::callLog().AddLog(QStringLiteral(".ImportIGES \"%1\", \"%2\", %3, %4").arg(sFile, sTeilbericht).arg(nMode).arg(nBild));
    importZeichnung(sFile, sTeilbericht, nMode, nBild == 0 ? Art::Iges : Art::Bild);
}

// Runs in three stages: check the part report and read the file, let the user work in the window,
// then carry the accepted balloons over into records, lines and saved drawings. Leaving before the
// third stage writes no line and changes no stamp record.
void CadImport::importZeichnung(const QString& sFile, const QString& sTeilbericht, int16_t nMode, Art art)
{
    using window::kImageLive;
    // Mode 1 puts the known balloons of the drawing back into the window; other modes start
    // without them and allow a return to the import dialog.
    const bool stempeln = nMode == 1;
    const bool dxf = art == Art::Dxf;
    Busy busy(m_host);
    CadImportLaeuft laeuft(m_file);
    // Declared outside the try block, so that the catch below can still close the window before it
    // shows the error.
    Fenster fenster;
    try {
        int16_t n = 0;
        QString symbole;
        model::TeilBericht* tb = zielBericht(sTeilbericht, n, symbole, &busy);
        if (!tb)
            return;
        // A DXF import stops here when the part report has no symbols. For IGES and pictures the
        // window opens all the same, and the same test follows once the user has accepted.
        if (dxf && symbole.isEmpty()) {
            tell(ResText(kTextNoSemantics), int(Prompter::Icon::Critical));
            busy.aus();
            fehler(QString());
            return;
        }
        // A balloon's line goes into the columns by place: a part report of
        // another layout would get the nominal value as its dimension kind
        // and the coordinates as its gauge. It is refused before the window.
        if (!symbole.isEmpty())
            if (const QStringList fehlt = fehlendeZeichnungsSpalten(*tb); !fehlt.isEmpty()) {
                busy.aus();
                tell(ResText(kTextNoDrawingLayout).arg(tb->Name(), fehlt.join(u'\n')), int(Prompter::Icon::Warning));
                return;
            }
        std::shared_ptr<CadReader> reader;
        if (dxf) {
            auto r = std::make_shared<clsDXF>(m_file.prompter(), m_cad.dxfSwitches());
            if (!r->DXF_Import(sFile)) {
                busy.aus();
                fehler(QString());
                return;
            }
            reader = r;
        } else {
            auto r = std::make_shared<clsIGES>(m_file.prompter(), m_cad.igesOptions());
            if (art == Art::Iges && !r->IGES_Import(Variant(sFile))) {
                busy.aus();
                fehler(QString());
                return;
            }
            reader = r;
        }
        // Ends without a message while a view-only drawing window is open.
        if (m_cad.viewOnlyWindowOpen())
            return;
        const QString zeichnung = ZeichnungsName(sFile);

        fenster.w = std::make_shared<frmCAD>(m_file.prompter());
        fenster.presenter = presenter();
        frmCAD& w = *fenster.w;
        w.setHost(m_cad.windowHost());
        if (fenster.presenter)
            fenster.presenter->prepare(w);
        w.m_strCADDatei = zeichnung;
        w.m_sFilePath = sFile;
        w.clsCAD = reader;
        // True for IGES as well as for pictures; only DXF counts as the other kind.
        w.m_bTIF_JPG = !dxf;
        // Stamping mode before the window shows anything: it offers no Back.
        w.m_bStempelExtra = stempeln;
        w.Work();
        // Rebuilds the balloons from two sources: lines still in the part report are passed with
        // 0, rows deleted earlier with 1. Both use the same nine values in the same order.
        if (stempeln) {
            auto wert = [&](int16_t j, const QString& sym) { return tb->GetSymValue(j, sym, QString()); };
            const QString einheit = einheitSpalte(*tb);
            for (int16_t j = 1; j <= tb->anzmerk(); ++j) {
                if (wert(j, QStringLiteral("wert_4")) != zeichnung)
                    continue;
                const QString x = wert(j, QStringLiteral("wert_1")), y = wert(j, QStringLiteral("wert_2"));
                bool bekannt = false;
                // A line is shown as a balloon only if a stamp record has its coordinates. A line
                // that merely names the drawing is passed over.
                for (const auto& r : std::as_const(stempelListe()))
                    if (r && r->XCadKoordinate == x && r->YCadKoordinate == y) {
                        bekannt = true;
                        break;
                    }
                if (!bekannt)
                    continue;
                w.AddStempelExtern(stempelZeile({wert(j, QStringLiteral("pos")), wert(j, QStringLiteral("merkbez")), wert(j, QStringLiteral("sollwert")),
                                                 wert(j, QStringLiteral("ot")), wert(j, QStringLiteral("ut")), wert(j, einheit),
                                                 wert(j, QStringLiteral("wert_4")), x, y}),
                                   0);
            }
            const CadRecordList& geloescht = m_cad.deletedRows();
            for (int32_t i = 0; i < geloescht.top(); ++i) {
                const clsCADData& d = geloescht.at(i);
                // vergiss has emptied the name of rows whose drawing was imported again since, and
                // those must not come back.
                if (d.m_strZeichnung.isEmpty() || d.m_strZeichnung != zeichnung)
                    continue;
                w.AddStempelExtern(stempelZeile({QString::number(d.CharacteristicNumber), d.MerkmalBezeichnung, d.sollwert, d.ot, d.ut, d.Einheit,
                                                 d.m_strZeichnung, d.XKoordinate, d.YKoordinate}),
                                   1);
            }
        }
        if (!dxf) {
            busy.aus();
            // The value differs from both results tested below, so closing the window without a
            // button ends the import without changes.
            w.m_iResult = kOhneErgebnis;
            if (stempeln)
                w.SetStartTreeNode();
        }
        // Without a presenter nobody can answer the window, so its Cancel handler runs in place of
        // the user.
        if (fenster.presenter)
            fenster.presenter->show(w);
        else
            w.btnCancel_Click();
        const int16_t ergebnis = w.m_iResult;
        // Outside stamping mode 0 means Back. Window, busy display and import flag are released by
        // hand, as the guards would hold them until the import dialog has returned.
        if (ergebnis == 0 && !stempeln) {
            fenster.schliessen();
            busy.aus();
            m_file.opening().cadImport = false;
            m_cad.importDialogAgain();
            return;
        }
        // Only 1 accepts the drawing. From here on records and lines are changed.
        if (ergebnis != 1)
            return;
        if (!dxf) {
            // The busy display was switched off for the user's work in the window and is needed
            // again for the writing.
            busy.an();
            if (symbole.isEmpty()) {
                tell(ResText(kTextNoSemantics), int(Prompter::Icon::Critical));
                return;
            }
        }

        vergiss(zeichnung, kExakt);
        foundation::TreeNodes& baum = w.tree();
        // Nodes are counted from 1 and the first is passed over. Of the rest, those with the live
        // picture and a tag are accepted balloons.
        for (int i = 2; i <= baum.Count(); ++i) {
            foundation::TreeNode* node = baum.Item(i);
            if (node->Image().index != kImageLive || node->Tag().isEmpty())
                continue;
            const QString tag = node->Tag();
            const QStringList teile = (tag + u'^').split(u'^');
            QString felder, index, objekt;
            // In this form the tenth part holds numbers separated by "#": "0#1#3#77" gives index 3
            // and object 77. Of a tag with ten parts, the first and the last are dropped and parts
            // 1 to 8 become the fields, each followed by "^".
            if (teile.size() >= 11 && teile.at(9).contains(u'#')) {
                const QStringList nummern = (teile.at(9) + u'#').split(u'#');
                index = nummern.value(2);
                objekt = nummern.value(3);
                for (qsizetype k = 1; k <= teile.size() - 3; ++k)
                    felder += teile.at(k) + u'^';
            } else {
                // Here the numbers are counted over the whole tag, and the fields are what lies
                // between the first "^" and the first "#". Without a "#", left(-1) returns the
                // whole tag, so the fields then run to its end.
                const QStringList nummern = (tag + u'#').split(u'#');
                index = nummern.value(2);
                objekt = nummern.value(3);
                felder = tag.left(tag.indexOf(u'#'));
                felder = felder.mid(felder.indexOf(u'^') + 1);
            }
            // The line gets the number the balloon shows, which its stamp
            // record carries: a line under another number would not be found
            // again below and would go at once.
            felder = node->Text() + u'^' + felder;
            // The index tells which entry of the reader belongs to the balloon; the values below
            // are fetched from there, not from the tag.
            const int32_t i0 = int32_t(vb::Val(index));
            // Reads a property by its name, so the same code serves the DXF and the IGES reader.
            auto text = [&](const char16_t* member) { return reader->invoke(member, com::MemberKind::PropertyGet, {Variant(i0)}).toString(); };
            model::clsMerkmalData r;
            r.TeilberichtNr = n;
            r.nr = node->Text();
            // Decimal commas become points, "12,5" turning into "12.5", in the nominal value and
            // both tolerances.
            r.sollwert = text(u"sollwert").replace(u',', u'.');
            r.ot = text(u"ot").replace(u',', u'.');
            r.ut = text(u"ut").replace(u',', u'.');
            if (dxf) {
                // DXF coordinates are shifted by the window's bottom left corner: 10.5 with an
                // offset of -2.5 is recorded as "8". The other kinds keep the reader's text
                // unchanged.
                r.XCadKoordinate = Koordinate(vb::Val(text(u"XKoordinate")) + w.m_dBotLeftXKoordinate);
                r.YCadKoordinate = Koordinate(vb::Val(text(u"YKoordinate")) + w.m_dBotLeftYKoordinate);
            } else {
                r.XCadKoordinate = text(u"XKoordinate");
                r.YCadKoordinate = text(u"YKoordinate");
            }
            r.m_strZeichnung = zeichnung;
            // The record keeps the whole number, rounded down, while the line below gets the
            // object text as it stands in the tag.
            r.ViewObjectID = int32_t(std::floor(vb::Val(objekt)));
            // Recorded even if the line already exists; without its record that line would be
            // taken for an orphan and deleted below.
            merke(r);
            bool vorhanden = false;
            for (int16_t j = 1; j <= tb->anzmerk() && !vorhanden; ++j)
                vorhanden = tb->GetSymValue(j, QStringLiteral("pos"), QString()) == r.nr &&
                            tb->GetSymValue(j, QStringLiteral("wert_4"), QString()) == zeichnung &&
                            tb->GetSymValue(j, QStringLiteral("wert_2"), QString()) == r.YCadKoordinate &&
                            tb->GetSymValue(j, QStringLiteral("wert_1"), QString()) == r.XCadKoordinate;
            if (vorhanden)
                continue;
            // Fills the fixed places of the drawing layout. With number and eight fields in cells
            // 0 to 8, the two extra "^" leave 9 and 10 empty, so X, Y, object and drawing land in
            // 11 to 14. One separator more or less would shift all four.
            schreibeZeile(felder + u'^' + u'^' + r.XCadKoordinate + u'^' + r.YCadKoordinate + u'^' + objekt + u'^' + zeichnung + u'^', symbole);
        }
        // Runs after the new lines are written, and the grid is redrawn only if something was
        // deleted.
        if (loescheVerwaiste(n, zeichnung, kExakt))
            m_cad.refreshGrid();
        // A balloon accepted without its line (a part report whose columns do
        // not take the built line where it is looked for) is no success.
        if (!alleGestempeltenDa(n, zeichnung, kExakt)) {
            fenster.schliessen();
            busy.aus();
            fehler(QString());
            return;
        }

        QStringList gespeichert;
        QString name = StempelName(sFile);
        int16_t zaehler = 1;
        // The stamped drawing is required: without it the import is reported as failed and nothing
        // is attached, though the lines are already in the part report.
        const QString smf = w.Save(name, zaehler, QStringLiteral("smf"));
        if (smf.isEmpty()) {
            fenster.schliessen();
            busy.aus();
            fehler(QString());
            return;
        }
        gespeichert << sFile << smf;
        QString ohneTif;  // the archive picture that could not be written
        // A picture gets no second picture copy. For DXF the copy is written but not added to the
        // attachments; for IGES it is attached too.
        if (m_cad.tifCopy() && art != Art::Bild) {
            QString tifName = StempelName(sFile);
            int16_t tifZaehler = 1;
            const QString tif = w.Save(tifName, tifZaehler, QStringLiteral("tif"));
            // The lines and the stamped drawing are written by now: they
            // keep their drawing as attachments even when the picture copy
            // cannot be made (a page too large to rasterize), and the user
            // learns which copy is missing.
            if (tif.isEmpty())
                ohneTif = tifName + u'_' + QString::number(tifZaehler) + QStringLiteral(".tif");
            else if (art == Art::Iges)
                gespeichert << tif;
        }
        if (m_cad.attachmentsOn())
            anhaengen(gespeichert);
        fenster.schliessen();
        busy.aus();
        // Held back until the window is closed and the busy display is off.
        if (!ohneTif.isEmpty())
            tell(ResText(kTextNoArchivePicture).arg(ohneTif), int(Prompter::Icon::Warning));
        m_file.opening().cadImport = false;
        fertig(n);
    } catch (const std::exception& e) {
        fenster.schliessen();
        busy.aus();
        fehler(cadDescription(e));
    }
}

// --- CAD-XML ---------------------------------------------------------------------------------

namespace {

/// The cells of a new line, each value at its column's symbol.
class Zellen {
public:
    // Starts with 31 empty cells. The part report is kept by reference and must outlive this
    // object.
    explicit Zellen(const model::TeilBericht& tb) : m_tb(tb), m_z(kZellen) {}
    void set(const QString& sym, const QString& wert)
    {
        // A value whose column the part report lacks is dropped without a message, so callers can
        // set every value they have.
        const int16_t p = m_tb.SymPosi(sym);
        if (p < 0)
            return;
        // A column behind the last cell raises the VB error for a bad index, which ends the import
        // with a message instead of losing the value.
        if (p >= kZellen)
            throw vb::VbError(9, QStringLiteral("Subscript out of range"));
        m_z[p] = wert;
    }
    // The line has 31 cells and thus 30 separators, however many were set; cells left empty keep
    // the others at their column.
    QString zeile() const { return m_z.join(u'^'); }

private:
    const model::TeilBericht& m_tb;
    QStringList m_z;
};

/// A drawing that the plan names by an absolute path or outside its own
/// folder becomes an attachment, which the report's exports and mails then
/// carry, only when the user agrees.
bool zeichnungAnhaengen(Prompter& prompter, const clsCADXML& reader, const QString& sPlan)
{
    // Empty when the folder cannot be resolved; the user is then asked in any case.
    const QString ordner = QFileInfo(sPlan).absoluteDir().canonicalPath();
    // "\" separates as "/" does: a plan from a Windows machine climbs out
    // of its folder with "..\" as well.
    const QFileInfo zeichnung(platform::PathHelper::toSlashes(reader.CAD_FilePath));
    // For an existing file the canonical path has links and ".." resolved, so a link that leads
    // out of the folder is noticed. A missing file has none, and its path is just cleaned up.
    const QString pfad = zeichnung.exists() ? zeichnung.canonicalFilePath() : QDir::cleanPath(zeichnung.absoluteFilePath());
    // The added "/" keeps a folder with the same beginning apart: for "/plan/a",
    // "/plan/a/Teil.dxf" is accepted without a question, "/plan/ab/Teil.dxf" is not.
    if (!reader.CAD_FilePathAbsolut && !ordner.isEmpty() && pfad.startsWith(ordner + u'/'))
        return true;
    const QString frage = ResText(kTextDrawingOutside).replace(QStringLiteral("%s"), reader.CAD_FilePath);
    return prompter.message(frage, common::commonState().AppTitle, Prompter::Buttons::YesNo, Prompter::Icon::Question) == Prompter::Yes;
}

}  // namespace

// Turns every characteristic of the plan into a record and a new line, without looking for lines
// already there and without a window. The drawing the plan names is attached at the end, after a
// question if it lies elsewhere.
void CadImport::ImportCadXmlOLE(const QString& sFile, const QString& sTeilbericht)
{
    foundation::callLog().AddLog(QStringLiteral(".ImportCadXmlOLE \"%1\", \"%2\"").arg(sFile, sTeilbericht));
    Busy busy(m_host);
    CadImportLaeuft laeuft(m_file);
    try {
        int16_t n = 0;
        QString symbole;
        model::TeilBericht* tb = zielBericht(sTeilbericht, n, symbole, &busy);
        if (!tb)
            return;
        clsCADXML reader;
        // The second argument is 0 for a plan read from its file; the import through the CAD
        // control passes 1 with the result of its Stamp call.
        reader.CADXML_Import(sFile, 0);
        const QString einheit = einheitSpalte(*tb);
        for (int16_t i = 0; i < reader.Count(); ++i) {
            const Variant v(i);
            model::clsMerkmalData r = stempelSatz(reader, v, n);
            merke(r);
            // Each value in its own column, whatever order the part report has.
            Zellen z(*tb);
            z.set(QStringLiteral("pos"), r.nr);
            z.set(QStringLiteral("merkbez"), reader.merkbez(v));
            z.set(QStringLiteral("sollwert"), r.sollwert);
            z.set(QStringLiteral("ot"), r.ot);
            z.set(QStringLiteral("ut"), r.ut);
            z.set(einheit, reader.Einheit(v));
            schreibeZeile(z.zeile(), symbole);
        }
        // The question comes only if the plan names a drawing at all. Declining leaves out the
        // attachment, while the imported lines stay.
        if (!reader.CAD_FilePath.isEmpty() && zeichnungAnhaengen(m_file.prompter(), reader, sFile))
            anhaengen({reader.CAD_FilePath});
        m_file.opening().cadImport = false;
        busy.aus();
        fertig(n);
    } catch (const std::exception& e) {
        busy.aus();
        fehler(cadDescription(e));
    }
}

// The user stamps in the CAD control, which answers with CAD-XML. Known balloons go in beforehand,
// and the answer is then matched against the existing lines, so that only new balloons add a line.
// Drawing names are compared without case throughout.
void CadImport::ImportCadXmlViewer(const QString& sFile, const QString& sTeilbericht, int16_t nMode)
{
    foundation::callLog().AddLog(QStringLiteral(".ImportCadXmlViewer \"%1\", \"%2\", %3").arg(sFile, sTeilbericht).arg(nMode));
    if (m_cad.viewOnlyWindowOpen())
        return;
    com::ComObject* control = m_cad.cadControl();
    try {
        int16_t n = 0;
        QString symbole;
        model::TeilBericht* tb = zielBericht(sTeilbericht, n, symbole, nullptr);
        if (!tb)
            return;
        if (symbole.isEmpty()) {
            tell(ResText(kTextNoSemantics), int(Prompter::Icon::Critical));
            return;
        }
        // Tested after the target and its symbols, so a missing part report is reported before a
        // missing control. The catch below shows the error.
        if (!control)
            throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        const QString zeichnung = ZeichnungsName(sFile);
        auto call = [&](const char16_t* name, com::Args args) { return control->invoke(name, com::MemberKind::Method, args); };
        // Viewer mode 1 is passed to the control as 2, any other mode as 1.
        call(u"SetCADViewer", {Variant(int16_t(m_cad.viewerMode() == 1 ? 2 : 1))});
        call(u"SetMode", {Variant(int16_t(1))});
        // The state follows the nine values between "$" signs, as in "...^$0$". A "$" within a
        // value would be mistaken for that mark and is replaced by "§°" first: "A$1" becomes
        // "A§°1".
        auto extern_ = [&](const QStringList& werte, const char* zustand) {
            QString s = stempelZeile(werte);
            s.replace(u'$', QStringLiteral("\u00a7\u00b0"));
            call(u"AddStempelExtern", {Variant(s + QString::fromLatin1(zustand))});
        };
        if (nMode == 1) {
            auto wert = [&](int16_t j, const QString& sym) { return tb->GetSymValue(j, sym, QString()); };
            const QString einheit = einheitSpalte(*tb);
            for (int16_t j = 1; j <= tb->anzmerk(); ++j) {
                const QString x = wert(j, QStringLiteral("wert_1")), y = wert(j, QStringLiteral("wert_2"));
                if (!gleicheZeichnung(wert(j, QStringLiteral("wert_4")), zeichnung, kOhneFall))
                    continue;
                bool bekannt = false;
                // As in the drawing window, a line counts as a balloon only if a stamp record has
                // the same coordinates.
                for (const auto& r : std::as_const(stempelListe()))
                    if (r && r->XCadKoordinate == x && r->YCadKoordinate == y) {
                        bekannt = true;
                        break;
                    }
                if (bekannt)
                    extern_({wert(j, QStringLiteral("pos")), wert(j, QStringLiteral("merkbez")), wert(j, QStringLiteral("sollwert")),
                             wert(j, QStringLiteral("ot")), wert(j, QStringLiteral("ut")), wert(j, einheit), wert(j, QStringLiteral("wert_4")), x, y},
                            "$0$");
            }
            const CadRecordList& geloescht = m_cad.deletedRows();
            for (int32_t i = 0; i < geloescht.top(); ++i) {
                const clsCADData& d = geloescht.at(i);
                // Deleted rows are passed with state 1, lines still present with 0.
                if (!d.m_strZeichnung.isEmpty() && gleicheZeichnung(d.m_strZeichnung, zeichnung, kOhneFall))
                    extern_({QString::number(d.CharacteristicNumber), d.MerkmalBezeichnung, d.sollwert, d.ot, d.ut, d.Einheit, d.m_strZeichnung,
                             d.XKoordinate, d.YKoordinate},
                            "$1$");
            }
        }
        com::Args stampArgs{Variant(sFile), Variant(m_cad.workingFolder())};
        const QString xml = control->invoke(u"Stamp", com::MemberKind::Method, stampArgs).toString();
        // An empty answer ends the import with records and lines as they were.
        if (xml.isEmpty())
            return;

        clsCADXML reader;
        Busy busy(m_host);
        // Read before the old records are forgotten: if reading throws, the drawing keeps them.
        reader.CADXML_Import(xml, 1);
        CadImportLaeuft laeuft(m_file);
        vergiss(zeichnung, kOhneFall);
        const bool art = tb->SymPosi(QStringLiteral("art")) >= 0;
        for (int16_t i = 0; i < reader.Count(); ++i) {
            const Variant v(i);
            model::clsMerkmalData r = stempelSatz(reader, v, n);
            // The object number is set only if the characteristic has one; otherwise the record
            // keeps its initial value.
            if (const QString objekt = reader.EntityNumber(v); !objekt.isEmpty())
                r.ViewObjectID = int32_t(std::floor(vb::Val(objekt)));
            r.m_strZeichnung = reader.Zeichnung(v);
            // Recorded before the search for an existing line, so that loescheVerwaiste finds a
            // record for that line too.
            merke(r);
            int16_t gefunden = 0;
            for (int16_t j = 1; j <= tb->anzmerk() && !gefunden; ++j)
                if (tb->GetSymValue(j, QStringLiteral("wert_1"), QString()) == r.XCadKoordinate &&
                    tb->GetSymValue(j, QStringLiteral("wert_2"), QString()) == r.YCadKoordinate &&
                    gleicheZeichnung(tb->GetSymValue(j, QStringLiteral("wert_4"), QString()), r.m_strZeichnung, kOhneFall) &&
                    tb->GetSymValue(j, QStringLiteral("pos"), QString()) == r.nr)
                    gefunden = j;
            if (gefunden) {
                // The existing line takes over the control's spelling of the drawing name, so that
                // line and record agree; its other values stay as they are.
                tb->SetSymString(gefunden, QStringLiteral("wert_4"), r.m_strZeichnung);
                continue;
            }
            const QString unit = reader.Einheit(v);
            QString kind;
            // The kind follows from the unit: "mm" gives the distance text, "°" the angle text,
            // anything else "?". Without an "art" column it stays empty.
            if (art)
                kind = unit == u"mm" ? ResText(kCadTextDistance) : unit == u"\u00b0" ? ResText(kCadTextAngle) : QStringLiteral("?");
            Zellen z(*tb);
            z.set(QStringLiteral("pos"), r.nr);
            z.set(QStringLiteral("merkbez"), reader.merkbez(v));
            z.set(QStringLiteral("sollwert"), r.sollwert);
            z.set(QStringLiteral("ot"), r.ot);
            z.set(QStringLiteral("ut"), r.ut);
            z.set(QStringLiteral("mass"), unit);
            z.set(QStringLiteral("wert_1"), r.XCadKoordinate);
            z.set(QStringLiteral("wert_2"), r.YCadKoordinate);
            z.set(QStringLiteral("wert_3"), QString::number(r.ViewObjectID));
            z.set(QStringLiteral("wert_4"), r.m_strZeichnung);
            z.set(QStringLiteral("art"), kind);
            schreibeZeile(z.zeile(), symbole);
        }
        m_file.opening().cadImport = false;
        // Here the comparison ignores case, since the control's lower-case name would otherwise
        // match neither the file name nor older lines.
        if (loescheVerwaiste(n, zeichnung, kOhneFall))
            m_cad.refreshGrid();
        busy.aus();
        fertig(n);
    } catch (const std::exception& e) {
        m_file.opening().cadImport = false;
        // Shows the description alone, without the general import error text that fehler puts in
        // front.
        tell(cadDescription(e), int(Prompter::Icon::Critical));
    }
}

}  // namespace zarp::cadimport
