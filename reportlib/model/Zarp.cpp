/*
 * Holds a report's values beside the list of their symbols, matched by position, together with its
 * part reports and the entries of its header. Values are looked up by symbol through that shared
 * position. Header entries name either such a symbol or a cell of a part report. A change to the
 * values or to a grid column used by the header draws the whole header again, so entries must be
 * added before the drawing that is to show them.
 */
#include "reportlib/model/Zarp.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/model/ModelErrors.h"

namespace zarp::model {

namespace {

constexpr int16_t kCapacityStep = 5;

// Header words of the working mode.
constexpr int kTextBetriebsart = 2234;
constexpr int kTextLieferant = 1209;
constexpr int kTextAbnehmer = 1317;
constexpr int kTextIntern = 2285;

// A grid reference of the header: value column ^ part report name ^ key
// column ^ key value (the key value may be missing).
struct GridRef {
    QString valueColumn;
    QString teilBericht;
    QString keyColumn;
    QString keyValue;
};

GridRef splitGridRef(const QString& sym)
{
    // "ist1^Teil^nr" gives column ist1, report Teil, key column nr and an empty key value, which
    // kopfWert takes as "any line".
    const QStringList f = (sym + u'^').split(u'^');
    return {f.value(0), f.value(1), f.value(2), f.value(3)};
}

}  // namespace

// One slot more than the capacity, so that the capacity itself is a valid index.
Zarp::Zarp() { m_teilBerichte.resize(size_t(m_capacity) + 1); }

Zarp::~Zarp() = default;

void Zarp::setDataString(const QString& text)
{
    m_values.setQuellstring(text);
    DisKopf();
}

QString Zarp::SymString() const { return m_symbols ? m_symbols->quellstring() : QString(); }

void Zarp::AddKopf(const QString& sym, const QString& label)
{
    if (m_anzKopf >= kMaxKopf)
        throw vb::VbError::subscript();
    m_kopfSym[size_t(m_anzKopf)] = sym;
    m_kopfLabel[size_t(m_anzKopf)] = label;
    ++m_anzKopf;
}

// Redraws the header after a grid change, but only if the part report has a column some header
// entry shows. One match is enough, since DisKopf rebuilds every entry.
void Zarp::InGridSpec(int16_t n, int16_t /*row*/, const QString& /*text*/)
{
    if (n == 0)
        return;
    const TeilBericht* tb = nullptr;
    try {
        tb = teilBericht(n);
    } catch (const vb::VbError&) {
        return;
    }
    if (!tb)
        return;
    // The part report name of an entry is not compared: any part report with
    // that column may feed the header.
    for (int i = 0; i < m_anzKopf; ++i) {
        if (!m_kopfSym[size_t(i)].contains(u'^'))
            continue;
        if (tb->SymPosi(splitGridRef(m_kopfSym[size_t(i)]).valueColumn) >= 0) {
            DisKopf();
            return;
        }
    }
}

bool Zarp::InKopfSpec(const QString& sym) const
{
    for (int i = 0; i < m_anzKopf; ++i)
        if (m_kopfSym[size_t(i)] == sym)
            return true;
    return false;
}

// Sets every field of that name, ignoring case, and returns true only if a value differed; an
// equal value causes no redraw.
bool Zarp::SetVariSym(const QString& value, const QString& sym, int16_t /*mode*/)
{
    if (!m_symbols)
        throw objectNotSet();
    const QString wanted = sym.toLower();
    const int16_t count = m_symbols->Count();
    bool changed = false;
    for (int16_t i = 0; i < count; ++i) {
        if (m_symbols->varis(i).toLower() != wanted)
            continue;
        if (m_values.varis(i) == value)
            continue;
        m_values.setVaris(i, value);
        changed = true;
        if (InKopfSpec(sym))
            DisKopf();
    }
    return changed;
}

int16_t Zarp::SymPosi(const QString& sym) const
{
    if (!m_symbols)
        throw objectNotSet();
    return static_cast<int16_t>(m_symbolIndex.find(*m_symbols, sym));
}

// True if the fields from the first to the last symbol, by position, are empty or "nein"; false if
// either symbol is not found.
bool Zarp::CheckVda23Leer(const QString& firstSym, const QString& lastSym) const
{
    if (!m_symbols)
        return false;
    const int16_t first = SymPosi(firstSym);
    const int16_t last = SymPosi(lastSym);
    if (first < 0 || last < 0)
        return false;
    for (int16_t i = first; i <= last; ++i) {
        const QString v = m_values.varis(i);
        if (!v.isEmpty() && v != u"nein")
            return false;
    }
    return true;
}

QString Zarp::FeldSym(int16_t index) const { return m_symbols ? m_symbols->varis(index) : QString(); }

QString Zarp::VariSym(const QString& sym) const
{
    const auto& state = foundation::lib<foundation::ReportTypeSettings>();
    // These two names are answered before the symbol list is asked, so they work without one and
    // hide fields of the same name.
    if (sym == u"f_typ")
        return state.AktBerTyp.toUpper();
    if (sym == u"zarpnum")
        return m_id;
    if (!m_symbols)
        return QString();
    const int i = m_symbolIndex.find(*m_symbols, sym);
    return i < 0 ? QString() : m_values.varis(static_cast<int16_t>(i));
}

TeilBericht* Zarp::teilBericht(int16_t n) const
{
    if (n < 0 || n > m_capacity)
        throw vb::VbError::subscript();
    return m_teilBerichte[size_t(n)].get();
}

void Zarp::AddTeilbericht(int16_t n, const QString& name)
{
    // Grows by one step at most: at capacity 10, n = 15 still fits and n = 16 throws.
    if (n >= m_capacity) {
        m_capacity = static_cast<int16_t>(m_capacity + kCapacityStep);
        m_teilBerichte.resize(size_t(m_capacity) + 1);
    }
    if (n < 0 || n > m_capacity)
        throw vb::VbError::subscript();
    auto tb = std::make_unique<TeilBericht>();
    tb->setName(name);
    m_teilBerichte[size_t(n)] = std::move(tb);
    // kopfWert walks the slots from 1 to this count.
    ++m_nAnzTeilberichte;
}

QString Zarp::kopfWert(int index)
{
    const QString& sym = m_kopfSym[size_t(index)];
    if (!sym.contains(u'^'))
        return VariSym(sym);
    const GridRef ref = splitGridRef(sym);
    for (int16_t n = 1; n <= m_nAnzTeilberichte; ++n) {
        TeilBericht* tb = nullptr;
        try {
            tb = teilBericht(n);
        } catch (const vb::VbError&) {
            break;
        }
        if (!tb || tb->Name().compare(ref.teilBericht, Qt::CaseInsensitive) != 0)
            continue;
        // Ends the loop should the 16-bit row wrap to negative after 32767.
        for (int16_t row = 1; row > 0 && row <= tb->anzmerk(); ++row) {
            try {
                // The first line that fits wins. The key is compared with the value as printed,
                // already trimmed.
                if (ref.keyValue.isEmpty() || tb->GetSymValue(row, ref.keyColumn, QString()) == ref.keyValue)
                    return tb->GetSymValue(row, ref.valueColumn, QString());
            } catch (const vb::VbError&) {
                // A missing line is skipped like any other failure here.
            }
        }
    }
    return QString();
}

void Zarp::DisKopf()
{
    if (!m_disKopf)
        return;
    m_disKopf->Clear();
    for (int i = 0; i < m_anzKopf; ++i) {
        QString value;
        // An entry that fails still shows its label, with nothing after the colon.
        try {
            value = kopfWert(i);
        } catch (const vb::VbError&) {
        }
        m_disKopf->AddSpec(m_kopfLabel[size_t(i)] + u':' + value, 0);
    }
    const auto& state = foundation::lib<foundation::HostModes>();
    if (state.ArbeitsModusKopf) {
        const QString mode = VariSym(QStringLiteral("arbeitsweise"));
        const bool empty = mode.isEmpty();
        int text = 0;
        // The report's own field wins; the host's mode counts only when it is empty. "intern"
        // under host mode 0 prints the intern text, and an unknown word adds no line.
        if (mode == u"lieferant" || (empty && state.ArbeitsModus == 0))
            text = kTextLieferant;
        else if (mode == u"abnehmer" || (empty && state.ArbeitsModus == 1))
            text = kTextAbnehmer;
        else if (mode == u"intern" || (empty && state.ArbeitsModus == 2))
            text = kTextIntern;
        if (text != 0)
            m_disKopf->AddSpec(platform::ResourceModule::ResText(kTextBetriebsart) + u':' +
                                   platform::ResourceModule::ResText(text),
                               0);
    }
    m_disKopf->Display();
}

}  // namespace zarp::model
