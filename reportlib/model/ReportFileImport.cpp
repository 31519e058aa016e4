#include "reportlib/model/ReportFileImport.h"

#include "common/CommonState.h"
#include "reportlib/model/ReportFileContext.h"
#include "reportlib/model/ReportFileReader.h"
#include "reportlib/model/ReportFileXml.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/FieldRights.h"
#include "common/MessModuleValues.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/IReportFileHost.h"
#include "common/modTextFile.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <optional>

namespace zarp::model {

using platform::ResourceModule::ResText;
using platform::Prompter;

namespace {

constexpr int kTextPartMissing = 2066;    // "Part report not found."
constexpr int kTextNoSemantics = 2067;     // "Semantics not found."
constexpr int kTextImported = 2068;   // "Data imported successfully."
constexpr int kTextNoData = 2080;   // "No data found."
constexpr int kTextCloseDocument = 2053;   // "Do you want to close the current document?"
constexpr int kTextWrongBfr = 2086;    // "File includes wrong BFR-format."
constexpr int kTextWrongFile = 2088; // "Wrong file format selected."

/// A range bound "9.9" read as a number, rounded to 5 places, written with ".".
QString rangeBound(QString s)
{
    const QLocale loc;
    s.replace(u'.', loc.decimalPoint());
    const auto v = vb::parseLocaleNumber(s, loc);
    if (!v)
        throw vb::VbError(13, QStringLiteral("Type mismatch"));
    return vb::formatNumber(common::MessModule::Runden(*v, 5), loc).replace(loc.decimalPoint(), QStringLiteral("."));
}

QString measuredValues(QString f)
{
    if (f.endsWith(u'$')) {
        f.chop(1);
    } else if (const qsizetype q = f.indexOf(u'?'); q >= 0) {
        f = rangeBound(f.left(q)) + u'-' + rangeBound(f.mid(q + 1));
    }
    return f.replace(u'$', u';');
}

}  // namespace

void ReportFileImport::SendImportData(const QString& sStr)
{
    foundation::callLog().AddLog(QStringLiteral(".SendImportData (\"") + sStr + QStringLiteral("\")"));
    if (sStr.startsWith(u"MERK=")) {
        m_sImportZeilen << sStr.mid(5);
        return;
    }
    if (!sStr.startsWith(u"ENDE") || m_sImportTeilbericht.isEmpty())
        return;
    const auto& zarp = m_ctx.report().zrpZarp();
    int16_t k = 0;
    for (int16_t i = 1; i <= zarp->m_nAnzTeilberichte && !k; ++i)
        if (const TeilBericht* t = zarp->teilBericht(i); t && t->Name() == m_sImportTeilbericht)
            k = i;
    const auto info = Prompter::Icon::Information;
    auto tell = [this](const QString& text, Prompter::Icon icon) {
        m_ctx.prompter.message(text, common::commonState().AppTitle, Prompter::Buttons::OkOnly, icon);
    };
    if (!k) {
        m_reader.setPosition(0, 1);
        tell(u'\'' + m_sImportTeilbericht + QStringLiteral("' ") + ResText(kTextPartMissing), info);
        return;
    }
    TeilBericht* tb = zarp->teilBericht(k);
    if (tb->Symbols().isEmpty() && (tb->anzmerk() > 0 || !m_sImportZeilen.isEmpty())) {
        tell(ResText(kTextNoSemantics), Prompter::Icon::Critical);
        return;
    }

    // Every row is converted and merged on a copy first: a row that fails
    // leaves the part report and the collected rows as they were.
    const int16_t oldLineCount = tb->anzmerk();
    QStringList held;
    for (int16_t i = 1; i <= oldLineCount; ++i)
        held << tb->MerkStr(i);
    const qsizetype columns = tb->Symbols().split(u'^').size() - 1;
    static const char16_t* const kColumns[] = {u"pos", u"merkbez", u"sollwert", u"ot", u"ut", u"ist1", u"mass"};
    IstWerteMerge merge(*this, held, QStringLiteral("pos,merkbez"), k);
    for (const QString& row : std::as_const(m_sImportZeilen)) {
        const QStringList fields = row.split(u'^');
        QStringList cells(std::max<qsizetype>(columns, 0));
        for (int f = 0; f < 7; ++f) {
            const int16_t p = tb->SymPosi(QString::fromUtf16(kColumns[f]));
            if (p < 0)
                continue;
            while (cells.size() <= p)
                cells << QString();
            cells[p] = f == 5 ? measuredValues(fields.value(f)) : fields.value(f);
        }
        QString incoming;
        for (const QString& z : std::as_const(cells))
            incoming += z + u'^';
        if (!merge.merge(incoming, QStringLiteral("1")))
            merge.append(incoming);
    }

    const int written = SchreibeZeilen(k, held, oldLineCount > 0);
    m_sImportZeilen.clear();
    ZeigeImport(k, written > 0);
}

int ReportFileImport::SchreibeZeilen(int16_t nTeil, const QStringList& zeilen, bool bErsetzen)
{
    TeilBericht* tb = m_ctx.report().zrpZarp()->teilBericht(nTeil);
    if (!tb)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    // What each row was judged on before: a row whose values the import
    // changed is judged again, as a hand edit is.
    std::vector<TeilBericht::EvaluationInputs> vorher;
    if (bErsetzen)
        for (int16_t i = 1; i <= tb->anzmerk(); ++i)
            vorher.push_back(tb->evaluationInputs(i));
    if (bErsetzen && tb->anzmerk() > 0) {
        tb->Clear();
        if (IMaskControl* m = m_ctx.mask())
            m->ClearGrid(nTeil);
    }
    m_reader.setPosition(nTeil, int16_t(tb->anzmerk() + 1));
    // The lines are in the part report's own order already: passing them
    // through the host's column list would empty every column it lacks.
    auto& mm = foundation::lib<foundation::FieldRights>();
    const common::csvSep hostList = mm.MerkSym;
    mm.MerkSym = common::csvSep();
    struct Restore {
        common::csvSep& list;
        const common::csvSep& saved;
        ~Restore() { list = saved; }
    } restore{mm.MerkSym, hostList};
    int written = 0;
    for (const QString& z : zeilen) {
        QString l = QStringLiteral("MERK=") + z;
        m_reader.TransData(l);
        ++written;
    }
    const int16_t ok = tb->SymPosi(QStringLiteral("ok"));
    for (size_t i = 0; i < vorher.size() && i < size_t(tb->anzmerk()); ++i) {
        const int16_t row = int16_t(i + 1);
        const QString bewertung = tb->reviewEvaluation(row, vorher[i]);
        if (!bewertung.isEmpty())
            if (IMaskControl* m = m_ctx.mask())
                m->FillScrollCell(nTeil, row, int16_t(ok + 1), bewertung);
    }
    return written;
}

void ReportFileImport::ZeigeImport(int16_t nTeil, bool bGeschrieben, int nText)
{
    m_ctx.host.LocFormular(1);
    if (auto* m = m_ctx.mask()) {
        m->GridEnable(nTeil, true);
        m->tabStrip_Click();
    }
    if (nText)
        m_ctx.prompter.message(ResText(nText), common::commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon::Warning);
    else
        m_ctx.prompter.message(ResText(bGeschrieben ? kTextImported : kTextNoData), common::commonState().AppTitle,
                               Prompter::Buttons::OkOnly, Prompter::Icon::Information);
}

namespace {

/// Length of the nest header ("*", kind digit, "/", count, "*") that cell
/// begins with, or 0. The count may have any number of digits: a cell of
/// ten or more nests is a nest cell like any other.
qsizetype nestHeaderLength(QStringView cell)
{
    if (cell.size() < 5 || cell[0] != u'*' || !cell[1].isDigit() || cell[2] != u'/')
        return 0;
    qsizetype i = 3;
    while (i < cell.size() && cell[i].isDigit())
        ++i;
    return i > 3 && i < cell.size() && cell[i] == u'*' ? i + 1 : 0;
}

/// The number of nests of imported nest values (without their leading
/// "*"): the values of their first sample, each written with a ":" after it
/// or the last one without.
qsizetype nestsOf(QStringView values)
{
    const qsizetype end = values.indexOf(u';');
    QStringView first = end < 0 ? values : values.left(end);
    if (first.endsWith(u':'))
        first.chop(1);
    return first.count(u':') + 1;
}

/// The actual-value cell after merging the imported values n into the held
/// values h by write mode; nothing for a mode that writes nothing.
std::optional<QString> mergedCell(const QString& h, QString n, QStringView mode, int16_t nestCount)
{
    if (mode == u"1" || mode == u"3")
        return n;
    if (mode != u"2" && mode != u"4")
        return std::nullopt;
    // Imported values are samples after the held ones: a ";" parts them
    // from the last held value, which a nest cell writes without an end
    // mark of its own, so no two numbers run into one.
    const qsizetype header = nestHeaderLength(h);
    const bool heldValues = h.size() > header && !h.endsWith(u';');
    const QString trenner = heldValues ? QStringLiteral(";") : QString();
    if (!n.startsWith(u'*'))
        return h + trenner + n;
    n.remove(0, 1);
    // Nest values need a nest cell, else the verdict and the exports read
    // them as one plain sample: a plain cell becomes one under a header of
    // the imported nests, each of its samples a sample whose first nest
    // holds its value.
    if (!h.startsWith(u'*') && !n.isEmpty()) {
        const qsizetype nests = nestsOf(n);
        QStringList samples = h.isEmpty() ? QStringList() : h.split(u';');
        if (h.endsWith(u';'))
            samples.removeLast();
        QString cell = QStringLiteral("*3/%1*").arg(nests);
        for (const QString& sample : std::as_const(samples))
            cell += sample + QString(nests, u':') + u';';
        return cell + n;
    }
    // Every nest gets its place, so the samples stay in their nests.
    if (header > 0)
        while (n.count(u':') < nestCount - 1)
            n += u':';
    return h + trenner + n;
}

/// The columns a merge into part report nTeil reads: "ist1" and the key
/// columns the part report has.
struct MergeSpalten {
    int16_t ist = -1;
    QList<int16_t> keys;
    bool ohneKeys = true;

    MergeSpalten(const TeilBericht& tb, const QString& sKeys) : ist(tb.SymPosi(QStringLiteral("ist1"))), ohneKeys(sKeys.isEmpty())
    {
        for (const QString& k : sKeys.split(u','))
            if (const int16_t c = tb.SymPosi(k); c >= 0)
                keys << c;
    }
    /// The key of a line split into fields; nothing when the line is too
    /// short for a column read (a missing field is not an empty one).
    std::optional<QString> key(const QStringList& fields) const
    {
        if (ist >= fields.size())
            return std::nullopt;
        QString k;
        for (int16_t c : keys) {
            if (c >= fields.size())
                return std::nullopt;
            k += fields.at(c);
            k += u'^';  // no field holds one
        }
        return k;
    }
};

const TeilBericht& mergeTeil(ReportFileContext& ctx, int16_t nTeil)
{
    const TeilBericht* tb = ctx.report().zrpZarp()->teilBericht(nTeil);
    if (!tb)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *tb;
}

}  // namespace

void ReportFileImport::leseNestAnzahl(const QStringList& held, int16_t p)
{
    if (held.isEmpty() || p < 0)
        return;
    const QString h = held.first().section(u'^', p, p);
    if (!h.startsWith(u'*'))
        return;
    if (const qsizetype slash = h.indexOf(u'/'); slash < 0)
        m_iNestAnzahl = 0;
    else if (const qsizetype star = h.indexOf(u'*', slash + 1); star > 0)
        // A count from a file is capped, never an overflow error.
        m_iNestAnzahl = int16_t(std::clamp(vb::Val(h.mid(slash + 1, star - slash - 1)), 0.0, 32767.0));
}

void ReportFileImport::mergeInto(QString& row, QStringList fields, int16_t p, const QString& n, const QString& sMode) const
{
    if (n.isEmpty())
        return;
    if (const auto v = mergedCell(fields.at(p), n, sMode, m_iNestAnzahl)) {
        fields[p] = *v;
        row = fields.join(u'^');
    }
}

bool ReportFileImport::MergeIstWerte(QStringList& held, const QString& sLine, const QString& sKeys, int16_t nTeil,
                                     const QString& sMode)
{
    const MergeSpalten spalten(mergeTeil(m_ctx, nTeil), sKeys);
    leseNestAnzahl(held, spalten.ist);
    // Without key columns no line matches. A part report without an "ist1"
    // column, or with it first, has no place to merge into: no line
    // matches, and the caller adds the line, so an import never swallows it.
    if (spalten.ohneKeys || spalten.ist <= 0)
        return false;
    const QStringList incoming = sLine.split(u'^');
    const auto key = spalten.key(incoming);
    if (!key)
        return false;
    for (QString& row : held) {
        QStringList fields = row.split(u'^');
        if (spalten.key(fields) != key)
            continue;
        mergeInto(row, std::move(fields), spalten.ist, incoming.at(spalten.ist), sMode);
        return true;
    }
    return false;
}

struct IstWerteMerge::Index {
    MergeSpalten spalten;
    /// With "ist1" among the keys a merge changes a key: every line is then
    /// compared as MergeIstWerte compares it.
    bool linear;
    QHash<QString, qsizetype> erste;  // key -> first held line with it
};

IstWerteMerge::IstWerteMerge(ReportFileImport& imp, QStringList& gehalten, const QString& sKeys, int16_t nTeil)
    : m_imp(imp), m_gehalten(gehalten), m_keys(sKeys), m_teil(nTeil)
{
    MergeSpalten spalten(mergeTeil(imp.m_ctx, nTeil), sKeys);
    const bool linear = spalten.keys.contains(spalten.ist);
    m_index = std::make_unique<Index>(Index{std::move(spalten), linear, {}});
    if (!m_index->linear) {
        m_index->erste.reserve(gehalten.size());
        for (qsizetype i = 0; i < gehalten.size(); ++i)
            indexiere(i);
    }
}

IstWerteMerge::~IstWerteMerge() = default;

void IstWerteMerge::indexiere(qsizetype i)
{
    // An earlier line with the same key keeps its place.
    if (const auto key = m_index->spalten.key(m_gehalten.at(i).split(u'^')); key && !m_index->erste.contains(*key))
        m_index->erste.insert(*key, i);
}

bool IstWerteMerge::merge(const QString& sLine, const QString& sModus)
{
    if (m_index->linear)
        return m_imp.MergeIstWerte(m_gehalten, sLine, m_keys, m_teil, sModus);
    const MergeSpalten& spalten = m_index->spalten;
    m_imp.leseNestAnzahl(m_gehalten, spalten.ist);
    if (spalten.ohneKeys || spalten.ist <= 0)
        return false;
    const QStringList incoming = sLine.split(u'^');
    const auto key = spalten.key(incoming);
    if (!key)
        return false;
    const auto it = m_index->erste.constFind(*key);
    if (it == m_index->erste.cend())
        return false;
    QString& row = m_gehalten[*it];
    m_imp.mergeInto(row, row.split(u'^'), spalten.ist, incoming.at(spalten.ist), sModus);
    return true;
}

std::optional<qsizetype> IstWerteMerge::ziel(const QString& sLine) const
{
    const MergeSpalten& spalten = m_index->spalten;
    if (spalten.ohneKeys || spalten.ist <= 0)
        return std::nullopt;
    const auto key = spalten.key(sLine.split(u'^'));
    if (!key)
        return std::nullopt;
    if (!m_index->linear) {
        const auto it = m_index->erste.constFind(*key);
        return it == m_index->erste.cend() ? std::nullopt : std::optional<qsizetype>(*it);
    }
    for (qsizetype i = 0; i < m_gehalten.size(); ++i)
        if (spalten.key(m_gehalten.at(i).split(u'^')) == key)
            return i;
    return std::nullopt;
}

void IstWerteMerge::append(const QString& sLine)
{
    m_gehalten << sLine;
    if (!m_index->linear)
        indexiere(m_gehalten.size() - 1);
}

BerichtDateiArt DateiArtVonPfad(const QString& sPfad)
{
    // The extension decides: a folder or name part such as "a.bfr.xml" or
    // "c:\bfr.d\x.xml" must not make an XML file look like a report file.
    const QString suffix = QFileInfo(sPfad).suffix().toLower();
    if (suffix == u"bfr")
        return BerichtDateiArt::Bfr;
    if (suffix == u"xml")
        return BerichtDateiArt::Xml;
    if (suffix == u"qdx")
        return BerichtDateiArt::Qdx;
    return BerichtDateiArt::Keine;
}


void ReportFileImport::OpenBerichtFile(const QString& sPfad)
{
    IMaskControl* m = m_ctx.mask();
    const bool wasVisible = m && m->Visible();
    if (m)
        m->setVisible(false);
    m_ctx.host.setBusy(true);
    m_ctx.host.DoEvents();
    if (!m_ctx.settings.m_bAlterHost)
        m_ctx.opening.m_bImportModus = true;
    m_ctx.opening.m_sVorigerTyp = m_ctx.typ.berichtstyp();
    struct Restore {
        ReportFileContext& e;
        bool wasVisible;
        ~Restore()
        {
            e.opening.m_bImportModus = false;
            if (auto* m = e.mask())
                m->setVisible(wasVisible);
            e.host.setBusy(false);
        }
    } restore{m_ctx, wasVisible};
    auto showPage = [this] {
        if (auto* m = m_ctx.mask())
            m->tabStrip_Click();
    };
    auto failed = [&] {
        m_ctx.host.Clear();
        m_ctx.typ.setBerichtstyp(m_ctx.opening.m_sVorigerTyp);
        m_ctx.host.NewZarp();
        showPage();
    };
    auto loaded = [&](bool bGeaendert) {
        if (m_ctx.settings.reportOpenedFiles)
            m_ctx.raiseAndWait(702, QString());
        if (bGeaendert)
            if (auto* m = m_ctx.mask()) {
                m->setChangeMode(true);
                m->setVisible(wasVisible);
            }
        m_ctx.host.DoPruef();
        showPage();
    };
    auto& prompter = m_ctx.prompter;
    const QString& title = common::commonState().AppTitle;
    switch (DateiArtVonPfad(sPfad)) {
    case BerichtDateiArt::Bfr: {
        QString typ;
        if (auto stream = common::modTextFile::OpenTextFileForReading(sPfad)) {
            while (!stream->AtEndOfStream() && typ.isEmpty()) {
                const QString row = stream->ReadLine();
                if (row.contains(u"TYP="))
                    typ = row.mid(4).toLower();
            }
            stream->Close();
        }
        if (typ.isEmpty()) {
            m_ctx.showMessage(kTextWrongBfr, QString(), int(platform::Prompter::Icon::Critical));
            return;
        }
        m_ctx.host.Clear();
        m_ctx.host.DoEvents();
        if (m_ctx.typ.InitState() > 0)
            return;
        m_ctx.opening.m_bDateiImport = true;
        const int16_t r = m_reader.LoadMessWerte(sPfad);
        m_ctx.opening.m_bDateiImport = false;
        if (r == 0)
            failed();
        else
            loaded(true);
        return;
    }
    case BerichtDateiArt::Xml: {
        if (prompter.message(platform::ResourceModule::ResText(kTextCloseDocument), title, platform::Prompter::Buttons::YesNo,
                             platform::Prompter::Icon::Question) != platform::Prompter::Yes)
            return;
        m_ctx.host.Clear();
        if (m_ctx.typ.InitState() > 0)
            return;
        if (m_xml.xmllesen(sPfad) == 0)
            failed();
        else
            loaded(false);
        return;
    }
    case BerichtDateiArt::Qdx:
        m_ctx.raiseAndWait(709, sPfad);
        m_ctx.raiseAndWait(709, sPfad.left(sPfad.size() - 3) + QStringLiteral("extension.qdx"));
        return;
    case BerichtDateiArt::Keine:
        if (!sPfad.isEmpty())
            m_ctx.showMessage(kTextWrongFile, QString(), int(platform::Prompter::Icon::Critical));
        return;
    }
}

}  // namespace zarp::model
