#include "reportlib/dialogs/frmZarpKopie.h"

#include "common/CommonState.h"
#include "common/modTextFile.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/foundation/MessModuleMarkers.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <iterator>

namespace zarp::dialogs {

using platform::Prompter;
using Node = frmZarpKopie::Node;
using Farbe = frmZarpKopie::Farbe;

namespace {

// The same word in every language: these nodes carry data, not captions.
const QString kBerichtsdaten = QStringLiteral("Berichtsdaten");
const QString kInhalt = QStringLiteral("Inhalt");

frmZarpKopie::Shower& kopieShower()
{
    static frmZarpKopie::Shower s;
    return s;
}

QString kopieText(int32_t n) { return platform::ownStringTable().ResText(n); }

/// The items of a "^"-list before its last "^".
QStringList items(const QString& list)
{
    // A closing "^" leaves an empty last part, which is dropped: "a^b^" gives a and b. Text behind
    // the last "^" is dropped as well, so "a^b" gives just a; an empty list gives no items.
    QStringList parts = list.split(u'^');
    parts.removeLast();
    return parts;
}

/// A symbol list whether or not it ends with "^".
QStringList symbolList(const QString& list) { return list.endsWith(u'^') ? items(list) : list.split(u'^', Qt::SkipEmptyParts); }

// Decides how a part report appears in the trees: Blatt is the sheet that takes contents,
// Inhaltsstoffe a part with one fixed caption, Versteckt gets no node, Text takes its caption from
// the string table by textNr, and Name shows the part's own name.
enum class Art { Blatt, Inhaltsstoffe, Versteckt, Text, Name };
struct Kind {
    Art art;
    int32_t textNr = 0;
};

/// The kind of a part report by its lower-cased name; the master's and the
/// open report's lists differ in two names.
Kind kindOf(const QString& name, bool quelle)
{
    const QString n = name.toLower();
    auto in = [&](std::initializer_list<const char16_t*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char16_t* x) { return n == QStringView(x); });
    };
    if (in({u"inhaltsstoffe", u"ingredients", u"substances"}))
        return {Art::Blatt};
    // For the open report "substances 1" belongs here; in the master's list it matches no row
    // below and ends as Art::Name.
    if (in({u"inhaltsstoffe 1", u"ingredients 1"}) || (!quelle && n == u"substances 1"))
        return {Art::Inhaltsstoffe};
    if (in({u"inhalt", u"ppf", u"engagement qualit\u00e9", u"fiche conditionnemt"}))
        return {Art::Versteckt};
    struct Row {
        const char16_t* names[3];
        int32_t nr;  // negative: named so in the master's list only
    };
    static const Row rows[] = {
        {{u"funktionspr\u00fcfung", u"functional test"}, 2408},
        {{u"ma\u00dfpr\u00fcfung", u"dimensional test"}, 2410},
        {{u"werkstoffpr\u00fcfung", u"material test"}, 2409},
        {{u"zuverl\u00e4ssigkeitspr\u00fcfung", u"reliability test"}, 2411},
        {{u"proze\u00dff\u00e4higkeit", u"process capability"}, 2412},
        {{u"prozessf\u00e4higkeit"}, -2412},
        {{u"pr\u00fcfmittelliste", u"gauge list"}, 2413},
        {{u"haptik", u"haptics"}, 2414},
        {{u"akustik", u"acousticc"}, 2415},
        {{u"geruch", u"odor"}, 2416},
        {{u"erscheinungsbild"}, 2417},
        {{u"sonstiges"}, 2418},
        {{u"sichtpr\u00fcfung", u"aussehenspr\u00fcfung", u"appearance"}, 2419},
        {{u"attributivpr\u00fcfung"}, 2420},
        {{u"freigabebericht"}, 2468},
        {{u"emv", u"emv test"}, 2469},
        {{u"oberfl\u00e4chenpr\u00fcfung", u"surface test"}, 2470},
    };
    for (const Row& row : rows) {
        // Rows with fewer than three names are filled up with null pointers, so a slot is tested
        // before it is compared.
        const bool hit = std::any_of(std::begin(row.names), std::end(row.names), [&](const char16_t* x) { return x && n == QStringView(x); });
        if (!hit)
            continue;
        if (row.nr < 0)
            return quelle ? Kind{Art::Text, -row.nr} : Kind{Art::Name};
        return {Art::Text, row.nr};
    }
    return {Art::Name};
}

// Appends the node, or puts it right behind after when that is a child of parent. The children are
// held by unique_ptr, so the returned pointer stays valid while siblings are added or removed;
// m_selZiel, m_eigenerInhalt and the lists filled by preorder rely on this.
Node* addChild(Node& parent, const QString& text, const QString& tag, Farbe farbe, Node* after = nullptr)
{
    auto n = std::make_unique<Node>();
    n->text = text;
    n->tag = tag;
    n->farbe = farbe;
    n->parent = &parent;
    Node* raw = n.get();
    auto pos = parent.children.end();
    if (after) {
        pos = std::find_if(parent.children.begin(), parent.children.end(), [&](const auto& c) { return c.get() == after; });
        if (pos != parent.children.end())
            ++pos;
    }
    parent.children.insert(pos, std::move(n));
    return raw;
}

// Destroys the node with its subtree. It must have a parent, so a root cannot be passed, and the
// caller has to clear other pointers to it, such as m_selZiel.
void remove(Node* n)
{
    auto& siblings = n->parent->children;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == n; }));
}

/// Every node below root (root excluded), each before its children.
void preorder(Node& root, std::vector<Node*>& out)
{
    for (auto& c : root.children) {
        out.push_back(c.get());
        preorder(*c, out);
    }
}

void paintBelow(Node& n, Farbe f)
{
    for (auto& c : n.children) {
        c->farbe = f;
        paintBelow(*c, f);
    }
}

bool tagIs(const Node* n, char16_t c) { return !n->tag.isEmpty() && n->tag.at(0) == c; }
// A target sheet is tagged like "B^I 4" and another target part like "B 4", so the third character
// tells them apart.
bool istBlatt(const Node* n) { return n->tag.size() > 2 && n->tag.at(2) == u'I'; }

}  // namespace

void frmZarpKopie::setShower(Shower s) { kopieShower() = std::move(s); }

frmZarpKopie::frmZarpKopie(platform::Prompter& prompter) : m_prompter(prompter), m_quelle(std::make_unique<Node>()), m_ziel(std::make_unique<Node>()) {}
frmZarpKopie::~frmZarpKopie() = default;

void frmZarpKopie::Show()
{
    if (kopieShower())
        kopieShower()(*this);
    else
        cancel();
}

// Joins the values for display, a space after each: "5^12^" becomes "5 12 ".
QString frmZarpKopie::MerkText(const QString& list)
{
    QString out;
    for (const QString& item : items(list))
        out += item + u' ';
    return out;
}

// Matches by substring and by case, so "zsb_nr_2" counts too. Both build methods use it to pick
// the values of a contents node, and copy uses it to keep the same symbols from being overwritten
// by cover data.
bool frmZarpKopie::istInhaltsSymbol(const QString& symbol)
{
    static const char* const parts[] = {"bauteil", "chemg_ok", "chemg_nok", "sachgem_ok", "sachgem_nok", "verkehr_ok", "verkehr_nok",
                                        "wasser_ok", "wasser_nok", "biozide_ok", "biozide_nok", "eak_ok", "eak_nok", "zsb_nr"};
    if (symbol.endsWith(u"_in"))
        return true;
    return std::any_of(std::begin(parts), std::end(parts), [&](const char* p) { return symbol.contains(QLatin1String(p)); });
}

void frmZarpKopie::info(int32_t n)
{
    m_prompter.message(kopieText(n), common::commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon::Information);
}

bool frmZarpKopie::ask(int32_t n)
{
    return m_prompter.message(kopieText(n), common::commonState().AppTitle, Prompter::Buttons::YesNo, Prompter::Icon::Question)
           == Prompter::Yes;
}

// Brings head data into the order of the open report's symbols. With master symbols "a^b^c^", data
// "1^2^3^" and own symbols "c^a^x^" the result is "3^1^^": a symbol the master lacks gets an empty
// value, so positions stay aligned. Department values lose a leading "##".
QString frmZarpKopie::kopfDatenUmsetzen(const QString& data) const
{
    const QStringList eigene = symbolList(m_berBericht->zrpZarp()->SymString());
    auto abteilung = [](const QString& sym) { return sym.contains(u"abteilung") || sym.contains(u"l_abt_name"); };
    QString out;
    if (!m_sQuellKopfSym.isEmpty()) {
        const QStringList master = m_sQuellKopfSym.split(u'^');
        const QStringList values = data.split(u'^');
        for (const QString& sym : eigene) {
            const qsizetype at = master.indexOf(sym);
            QString v = at >= 0 ? values.value(at) : QString();
            if (v.startsWith(u"##") && abteilung(sym))
                v = v.mid(2);
            out += v + u'^';
        }
        return out;
    }
    // Without a KOPFSYM line there are no names to match by, so the values keep their positions
    // and are read as if already in the report's own order.
    QStringList values = items(data);
    for (qsizetype k = 0; k < eigene.size(); ++k) {
        if (!abteilung(eigene[k]))
            continue;
        if (k >= values.size())
            break;
        if (values[k].startsWith(u"##"))
            values[k] = values[k].mid(2);
    }
    for (const QString& v : values)
        out += v + u'^';
    return out;
}

namespace {

// A path that is refused and a file that does not open both give an empty list, so the caller
// simply finds no matching line.
QStringList typDateiZeilen(const QString& name, const QString& programPath)
{
    const auto path = model::Bericht::TypOrdnerDatei(name, programPath);
    if (!path)
        return {};
    const auto stream = common::modTextFile::OpenTextFileForReading(*path);
    return stream ? stream->ReadAll().split(QRegularExpression(QStringLiteral("\\r?\\n"))) : QStringList();
}

}  // namespace

// Finds the symbols of a part report in the type's files in two passes. The definition gives the
// zero-based position of the part among the TEILBERICHT lines, first match winning; the mask file
// is then read up to the <SCROLL> block at that position. For the second part, stelle is 1, and
// "POSI=wert,10,20" in the second block adds "wert^". An unknown part or a refused type gives an
// empty string.
QString frmZarpKopie::typSymbole(const QString& masterTyp, const QString& teilName, const QString& programPath)
{
    // The type comes from a file someone sent: it names files only as a
    // plain name, and they must lie in the data folder.
    if (!model::Bericht::IstTypSchluessel(masterTyp))
        return {};
    const QString typ = masterTyp.toUpper();
    const QStringList definition = typDateiZeilen(typ + QStringLiteral(".zrp"), programPath);
    qsizetype stelle = -1, anzahl = 0;
    QString maske = typ + QStringLiteral(".vm");
    for (const QString& line : definition) {
        if (line.startsWith(u"TEILBERICHT=")) {
            if (stelle < 0 && line.mid(12).compare(teilName, Qt::CaseInsensitive) == 0)
                stelle = anzahl;
            ++anzahl;
        } else if (line.startsWith(u"DIALOG=")) {
            // The mask file by its own name, when that is a plain file name too.
            const QString name = line.mid(7).trimmed();
            const QString stem = name.section(u'.', 0, 0);
            if (model::Bericht::IstTypSchluessel(stem) && name.count(u'.') <= 1)
                maske = name;
        }
    }
    if (stelle < 0)
        return {};
    QString out;
    // Starts at -1 so that the first <SCROLL> makes it 0, in step with stelle; POSI lines ahead of
    // that block match no part.
    qsizetype grid = -1;
    for (const QString& line : typDateiZeilen(maske, programPath)) {
        if (line.startsWith(u'<'))
            grid += line.startsWith(u"<SCROLL>") ? 1 : 0;
        else if (grid == stelle && line.startsWith(u"POSI="))
            out += line.mid(5).section(u',', 0, 0) + u'^';
        if (grid > stelle)
            break;
    }
    return out;
}

// While this is true, clickQuelle, clickZiel, add, sub, neu and copy all return without doing
// anything.
bool frmZarpKopie::standAlone() { return model::session().StandAlone; }

// To be called once per form: neither build method empties its root, so a second call would append
// all nodes again.
void frmZarpKopie::Work()
{
    if (!m_berBericht || !m_berBericht->zrpZarp())
        return;
    buildQuelle();
    buildZiel();
}

// Reads the lines in one pass and depends on their order. TYP decides whether cover and contents
// are offered, KOPFSYM must come before KOPFDATA to be used in mapping it, and the contents sheet
// draws on the mapped data. A BERICHT line opens a part, TBSYM gives its symbols, and the MERK
// lines after that go into it.
void frmZarpKopie::buildQuelle()
{
    Node& root = *m_quelle;
    root.text = kopieText(2046);
    root.farbe = Farbe::Blau;
    root.expanded = true;
    const auto& zarp = *m_berBericht->zrpZarp();
    txtArt[1] = m_berBericht->BerTyp().toUpper();
    const QStringList eigeneSym = symbolList(zarp.SymString());
    QString mapped, symbols, teilName;
    Node* teil = nullptr;
    for (const QString& line : m_colQuell) {
        if (line.startsWith(u"TYP=")) {
            m_sQuellTyp = line.mid(4);
            txtArt[0] = m_sQuellTyp.toUpper();
            // With differing types the cover, the sheet and the Inhaltsstoffe part are left out
            // below; parts of the kinds Text and Name are still offered.
            if (txtArt[0] != txtArt[1])
                m_bTypUngleich = true;
        } else if (line.startsWith(u"KOPFSYM=")) {
            m_sQuellKopfSym = line.mid(8);
        } else if (line.startsWith(u"KOPFDATA=")) {
            mapped = kopfDatenUmsetzen(line.mid(9));
            const bool hatWerte = mapped.contains(u'^');
            if (hatWerte)
                txtNummer[0] = mapped.section(u'^', 0, 0).toUpper();
            if (!m_bTypUngleich) {
                Node* cover = addChild(root, kopieText(1604), QStringLiteral("D"), Farbe::Blau);
                if (hatWerte)
                    addChild(*cover, kopieText(2264), QStringLiteral("U ") + mapped, Farbe::Blau);
            }
        } else if (line.startsWith(u"BERICHT=")) {
            QString name = line.mid(8);
            bool numeric = false;
            const int nr = name.toInt(&numeric);
            // In this mode the line may hold a part number instead of a name: "3" is replaced by
            // the name of the open report's third part. If there is no such part, the number stays
            // as the name.
            if (foundation::lib<foundation::HostModes>().BizLayerModus && numeric)
                if (const model::TeilBericht* tb = zarp.teilBericht(int16_t(nr)))
                    name = tb->Name();
            // Cleared for every part, so that MERK lines of a part left out below find no node and
            // are dropped instead of landing in the part before, and no symbols carry over.
            teil = nullptr;
            symbols.clear();
            teilName = name;
            const Kind kind = kindOf(name, true);
            if (kind.art == Art::Blatt) {
                if (m_bTypUngleich)
                    continue;
                teil = addChild(root, kopieText(2112), QStringLiteral("B"), Farbe::Blau);
                QString inhalt;
                const QStringList mappedValues = mapped.split(u'^');
                for (const QString& sym : m_sQuellKopfSym.split(u'^')) {
                    if (sym.isEmpty() || !istInhaltsSymbol(sym))
                        continue;
                    // The mapped values stand in the order of the report's own symbols, so the
                    // index comes from eigeneSym, not from the master's list. An unknown symbol
                    // has index -1, for which value() gives an empty string.
                    const QString v = mappedValues.value(eigeneSym.indexOf(sym));
                    // Pairs are written as symbol, degree sign, value and "^", the form copy takes
                    // apart again.
                    if (eigeneSym.contains(sym) && !v.isEmpty())
                        inhalt += sym + u'\u00b0' + v + u'^';
                }
                if (!inhalt.isEmpty())
                    addChild(*teil, kopieText(2113), QStringLiteral("I^") + inhalt, Farbe::Blau);
            } else if (kind.art == Art::Inhaltsstoffe) {
                if (!m_bTypUngleich)
                    teil = addChild(root, kopieText(2114), QStringLiteral("B"), Farbe::Blau);
            } else if (kind.art != Art::Versteckt) {
                teil = addChild(root, kind.art == Art::Text ? kopieText(kind.textNr) : name, QStringLiteral("B"), Farbe::Blau);
            }
        } else if (line.startsWith(u"TBSYM=")) {
            symbols = line.mid(6);
            // An empty symbol list is looked up in the files of the source type. If that finds
            // nothing either, the MERK lines of this part are skipped.
            if (symbols.isEmpty() && teil)
                symbols = typSymbole(m_sQuellTyp, teilName, m_berBericht->ProgramPath());
        } else if (line.startsWith(u"MERK=")) {
            QString translated = line;
            foundation::MessModule::SymboleUebersetzen(translated);
            if (!teil || symbols.isEmpty())
                continue;
            const QString t = MerkText(foundation::MessModule::DatenUmsetzen(translated.mid(5), symbols));
            // A lone empty value gives just one space and gets no node. The tag keeps the whole
            // translated line, "MERK=" included, not the converted values: the target part is not
            // known yet, so add and copy convert from the tag later, cutting the six characters
            // "MMERK=".
            if (t.size() > 1)
                addChild(*teil, t, u'M' + translated, Farbe::Blau);
        }
    }
}

void frmZarpKopie::buildZiel()
{
    Node& root = *m_ziel;
    root.text = kopieText(2047);
    root.expanded = true;
    const auto& zarp = *m_berBericht->zrpZarp();
    txtNummer[1] = zarp.VariSym(QStringLiteral("l_b_nr")).toUpper();
    Node* cover = addChild(root, kopieText(1604), QStringLiteral("D"), Farbe::Standard);
    if (!zarp.DataString().isEmpty()) {
        // The bare "U" means that nothing was copied: copy then finds no cover data and leaves the
        // report's head data alone.
        m_eigeneKopfdaten = addChild(*cover, kBerichtsdaten, QStringLiteral("U"), Farbe::Standard);
        m_bEigeneKopfdaten = true;
    }
    for (int16_t n = 1; n <= zarp.m_nAnzTeilberichte; ++n) {
        const model::TeilBericht* tb = zarp.teilBericht(n);
        if (!tb)
            continue;
        const Kind kind = kindOf(tb->Name(), false);
        Node* teil = nullptr;
        const QString nr = QString::number(n);
        if (kind.art == Art::Versteckt) {
            continue;
        } else if (kind.art == Art::Blatt) {
            // The part number in the tag is how the node leads back to its TeilBericht; numbers
            // start at 1.
            teil = addChild(root, kopieText(2112), QStringLiteral("B^I ") + nr, Farbe::Standard);
            const QStringList syms = zarp.SymString().split(u'^');
            const QStringList values = zarp.DataString().split(u'^');
            QString inhalt;
            for (qsizetype k = 0; k < syms.size(); ++k)
                if (!syms[k].isEmpty() && istInhaltsSymbol(syms[k]) && !values.value(k).isEmpty())
                    inhalt += syms[k] + u'\u00b0' + values.value(k) + u'^';
            if (!inhalt.isEmpty()) {
                // Kept apart from the node because add overwrites the node's tag; sub and neu
                // restore it from here.
                m_sEigenerInhaltTag = QStringLiteral("I^") + inhalt;
                m_eigenerInhalt = addChild(*teil, kopieText(2113), m_sEigenerInhaltTag, Farbe::Standard);
                m_bEigenerInhalt = true;
            }
        } else {
            const QString caption = kind.art == Art::Inhaltsstoffe ? kopieText(2114) : kind.art == Art::Text ? kopieText(kind.textNr) : tb->Name();
            teil = addChild(root, caption, QStringLiteral("B ") + nr, Farbe::Standard);
        }
        for (int16_t m = 1; m <= tb->anzmerk(); ++m) {
            // Own lines carry their data unchanged behind the "O", since copy clears the part and
            // writes them again from the tag.
            const QString data = tb->MerkStr(m);
            addChild(*teil, MerkText(data), u'O' + data, Farbe::Standard);
        }
    }
}

// Toggles the mark of a node and gives its whole subtree the same colour; add later takes whatever
// is Markiert. With Ctrl the new colour also runs upwards through the siblings: if the second of
// five lines is marked, a Ctrl click on the fifth marks the third to fifth. If no line above is
// marked, it runs to the first.
void frmZarpKopie::clickQuelle(Node* node, bool ctrl)
{
    if (standAlone() || !node)
        return;
    phase = 2;
    const Farbe f = node->farbe == Farbe::Blau ? Farbe::Markiert : Farbe::Blau;
    node->farbe = f;
    paintBelow(*node, f);
    if (!ctrl || !node->parent)
        return;
    // Ctrl marks up to the nearest line marked before.
    auto& siblings = node->parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == node; });
    while (it != siblings.begin()) {
        --it;
        if ((*it)->farbe == Farbe::Markiert)
            break;
        (*it)->farbe = f;
    }
}

void frmZarpKopie::clickZiel(Node* node)
{
    if (standAlone())
        return;
    if (!node || node == m_ziel.get()) {
        m_selZiel = nullptr;
        subEnabled = false;
        return;
    }
    m_selZiel = node;
    addEnabled = true;
    if (phase == 2)
        phase = 0;
    // Only copied lines and contents can be taken away, never an O line. Schwarz marks own
    // contents that sub or neu has already put back, so there is nothing left to remove.
    subEnabled = tagIs(node, u'M') || (tagIs(node, u'I') && node->farbe != Farbe::Schwarz);
}

// Ends a finished add: the source is all Blau again, and adding stays disabled until the next
// click on a target node.
void frmZarpKopie::clearMarks()
{
    std::vector<Node*> all;
    preorder(*m_quelle, all);
    for (Node* n : all)
        n->farbe = Farbe::Blau;
    m_quelle->farbe = Farbe::Blau;
    addEnabled = false;
}

// The kind of the selected target node decides what is accepted: a line takes lines behind it, the
// cover takes head data, a part takes lines, and the sheet takes contents. A refusal returns
// before clearMarks, so the marks stay for another target; nodes handled before it remain copied.
void frmZarpKopie::add()
{
    Node* t = m_selZiel;
    if (standAlone() || !t)
        return;
    std::vector<Node*> all;
    // preorder leaves the root out, so a marked root is put in front by hand.
    if (m_quelle->farbe == Farbe::Markiert)
        all.push_back(m_quelle.get());
    preorder(*m_quelle, all);
    std::vector<Node*> marked;
    std::copy_if(all.begin(), all.end(), std::back_inserter(marked), [](Node* n) { return n->farbe == Farbe::Markiert; });

    if (tagIs(t, u'O') || tagIs(t, u'M')) {
        // Moves along with each insertion to keep the source order: lines A and B copied behind X
        // give X, A, B. Inserting both behind t would give X, B, A.
        Node* after = t;
        for (Node* n : marked)
            if (tagIs(n, u'M'))
                after = addChild(*t->parent, MerkText(n->tag.mid(6)), n->tag, Farbe::Blau, after);
        clearMarks();
        return;
    }
    if (tagIs(t, u'D')) {
        t->expanded = true;
        for (Node* n : marked) {
            if (!tagIs(n, u'D') && !tagIs(n, u'U'))
                continue;
            // A marked cover hands over the tag of its head data child, a marked head data node
            // its own tag.
            const QString tag = n->children.empty() ? n->tag : n->children.front()->tag;
            if (m_bDeckblattKopiert) {
                info(2215);
                return;
            }
            if (!m_bEigeneKopfdaten) {
                addChild(*t, kBerichtsdaten, tag, Farbe::Blau);
                m_bDeckblattKopiert = true;
                return;
            }
            if (ask(2214)) {
                // The own node is changed in place instead of being replaced, so m_eigeneKopfdaten
                // stays valid and neu can set it back.
                m_eigeneKopfdaten->farbe = Farbe::Blau;
                m_eigeneKopfdaten->tag = tag;
                m_bDeckblattKopiert = true;
                return;
            }
        }
        clearMarks();
        return;
    }
    if (tagIs(t, u'B')) {
        t->expanded = true;
        const bool blatt = istBlatt(t);
        QString symbols;
        if (!blatt)
            if (const model::TeilBericht* tb = m_berBericht->zrpZarp()->teilBericht(int16_t(t->tag.mid(2).toInt())))
                symbols = tb->Symbols();
        // Null sends the first copied line to the end of the part; the later ones follow it in
        // turn.
        Node* after = nullptr;
        for (Node* n : marked) {
            if (tagIs(n, u'M')) {
                if (blatt) {
                    info(2209);
                    return;
                }
                // Converted to the target part's symbols for display only; the tag keeps the
                // source line, from which copy converts again.
                const QString line = MerkText(foundation::MessModule::DatenUmsetzen(n->tag.mid(6), symbols));
                after = addChild(*t, line, n->tag, Farbe::Blau, after);
            } else if (tagIs(n, u'I')) {
                if (!blatt) {
                    info(2212);
                    return;
                }
                if (m_bInhaltKopiert) {
                    info(2211);
                    return;
                }
                if (m_bEigenerInhalt) {
                    if (ask(2210)) {
                        m_eigenerInhalt->farbe = Farbe::Blau;
                        m_eigenerInhalt->tag = n->tag;
                        m_bInhaltKopiert = true;
                    }
                } else {
                    // Before the sheet's own lines: Copy reads the contents
                    // from the sheet's first child.
                    addChild(*t, kInhalt, n->tag, Farbe::Blau, nullptr);
                    std::rotate(t->children.begin(), std::prev(t->children.end()), t->children.end());
                    m_bInhaltKopiert = true;
                }
            } else if (tagIs(n, u'D')) {
                info(2213);
                return;
            }
        }
        clearMarks();
        return;
    }
    info(1602);
}

// Takes back one copied line or the copied contents. A removed node is destroyed, so m_selZiel is
// cleared with it, while the report's own contents node stays selected and gets its first tag
// back. In both contents cases m_bInhaltKopiert falls, so add accepts contents again.
void frmZarpKopie::sub()
{
    Node* t = m_selZiel;
    if (standAlone() || !t)
        return;
    if (tagIs(t, u'M')) {
        remove(t);
        m_selZiel = nullptr;
    } else if (tagIs(t, u'I')) {
        if (t == m_eigenerInhalt) {
            // The sheet's own contents come back, with their own values.
            t->farbe = Farbe::Schwarz;
            t->tag = m_sEigenerInhaltTag;
        } else {
            remove(t);
            m_selZiel = nullptr;
        }
        m_bInhaltKopiert = false;
    }
    subEnabled = false;
}

void frmZarpKopie::neu()
{
    if (standAlone() || !ask(1603))
        return;
    std::vector<Node*> all;
    preorder(*m_ziel, all);
    // Nodes are removed while this list is walked. That works because it is a separate list of
    // pointers and because I, U and M nodes have no children in the target tree, so no later entry
    // points into a removed subtree. O lines, the cover and the parts stay.
    for (Node* n : all) {
        if (!tagIs(n, u'I') && !tagIs(n, u'U') && !tagIs(n, u'M'))
            continue;
        if (n == m_eigeneKopfdaten) {
            n->farbe = Farbe::Schwarz;
            n->tag = QStringLiteral("U");
        } else if (n == m_eigenerInhalt) {
            n->farbe = Farbe::Schwarz;
            n->tag = m_sEigenerInhaltTag;
        } else {
            if (m_selZiel == n)
                m_selZiel = nullptr;
            remove(n);  // its children go with it; none of them is own
        }
    }
    m_bDeckblattKopiert = false;
    m_bInhaltKopiert = false;
}

// Writes the target tree into the report in one walk. Contents are set and part lines rewritten as
// their nodes come up, while cover data is only collected and applied at the end. A part without
// child nodes is skipped and not cleared.
void frmZarpKopie::copy()
{
    if (standAlone() || !m_berBericht)
        return;
    auto& zarp = *m_berBericht->zrpZarp();
    QString coverData;
    std::vector<Node*> all;
    preorder(*m_ziel, all);
    for (Node* n : all) {
        if (tagIs(n, u'B') && !n->children.empty()) {
            if (istBlatt(n)) {
                // Contents are expected as the first child; a sheet that starts with another node
                // writes nothing.
                const Node* first = n->children.front().get();
                if (!tagIs(first, u'I'))
                    continue;
                const QStringList parts = items(first->tag);
                // Item 0 is the letter "I" itself. Each further item is cut at its first degree
                // sign, so a value may contain one too: "temp°20°C" gives symbol temp and value
                // "20°C".
                for (qsizetype i = 1; i < parts.size(); ++i) {
                    const qsizetype deg = parts[i].indexOf(u'\u00b0');
                    if (deg >= 0)
                        zarp.SetVariSym(parts[i].mid(deg + 1), parts[i].left(deg), 0);
                }
                continue;
            }
            model::TeilBericht* tb = zarp.teilBericht(int16_t(n->tag.mid(1).trimmed().toInt()));
            if (!tb)
                continue;
            // The part is rebuilt from the tree because copied lines may stand between own ones;
            // line numbers restart at 1 and follow the order of the nodes.
            tb->Clear();
            int16_t line = 0;
            for (const auto& c : n->children) {
                if (tagIs(c.get(), u'M'))
                    tb->AddMerkStr(++line, foundation::MessModule::DatenUmsetzen(c->tag.mid(6), tb->Symbols()));
                else if (tagIs(c.get(), u'O'))
                    tb->AddMerkStr(++line, c->tag.mid(1));
                else
                    continue;
                // Own lines are not Blau, so a part rewritten with nothing but its own lines is
                // not flagged as changed here.
                if (c->farbe == Farbe::Blau)
                    tb->m_bChange = true;
            }
        } else if (tagIs(n, u'U')) {
            coverData = n->tag.mid(2);
        }
    }
    // Runs after the walk so that VariSym is asked once the sheet's contents have been set. An
    // untouched "U" node gives an empty string and ends here.
    if (coverData.size() > 3) {
        const QStringList syms = zarp.SymString().split(u'^');
        const QStringList values = items(coverData);
        QString neu;
        // Contents symbols keep the report's value, the others take the cover's. With symbols
        // "l_b_nr^zsb_nr^", cover data "12^7^" and 9 as the report's zsb_nr, the result is
        // "12^9^". The shorter list ends the loop.
        for (qsizetype k = 0; k < syms.size() && k < values.size(); ++k)
            neu += (istInhaltsSymbol(syms[k]) ? zarp.VariSym(syms[k]) : values[k]) + u'^';
        zarp.setDataString(neu);
    }
    m_bOk = true;
}

void frmZarpKopie::cancel() { m_bOk = false; }

// Unlike copy and cancel, this leaves m_bOk as it was.
void frmZarpKopie::back() { result = 3; }

}  // namespace zarp::dialogs
