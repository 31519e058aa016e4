/*
 * Turns report lines such as "TYP=..." or "MERK=..." into XML elements, and a parsed XML tree back
 * into such lines. On the way out xmlsave goes by the line's prefix and appends elements under
 * handles kept from earlier lines, so order counts: TYP= before the other KOPF fields, KOPFSYM=
 * before KOPFDATA=, KOPFDATA= before BERICHT=, and BERICHT= and TBSYM= before MERK=. On the way in
 * parse builds a tree of XmlNode and zeilen walks it. addIst1Structure splits an "ist1" cell into
 * samples, and ist1Line joins them again.
 */
#include "reportlib/model/ReportXml.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/model/ReportFileWriter.h"

#include <QDomNodeList>
#include <QXmlStreamReader>

namespace zarp::model {

namespace {

vb::VbError formatError(const QString& text) { return {5, text}; }

// Stricter than XML itself, as a colon is refused too. "ist1" passes; "1ist", "a b" and an empty
// name do not.
bool isXmlName(const QString& s)
{
    if (s.isEmpty())
        return false;
    auto start = [](QChar c) { return c.isLetter() || c == u'_'; };
    if (!start(s.at(0)))
        return false;
    for (QChar c : s)
        if (!start(c) && !c.isDigit() && c != u'-' && c != u'.')
            return false;
    return true;
}

// Blanks around the number are ignored; an empty text, a letter or a value too large for int
// throws.
int toNumber(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    if (!ok)
        throw formatError(QStringLiteral("Type mismatch"));
    return n;
}


}  // namespace

QString ReportXml::xmlText(const QString& sText)
{
    // XML 1.0 has no form at all (not even a character reference) for the
    // control characters other than TAB, LF and CR, for lone surrogates and
    // for U+FFFE/U+FFFF: like a careful XML writer we drop them, so that
    // every export stays well-formed. Everything else is kept as it is.
    auto allowed = [](char16_t c) {
        return c >= 0x20 ? c < 0xFFFE : (c == 0x9 || c == 0xA || c == 0xD);
    };
    const auto* p = reinterpret_cast<const char16_t*>(sText.utf16());
    const qsizetype n = sText.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        // Even a valid surrogate pair ends this first walk, because only the second loop checks
        // that both halves are there. A text without surrogates or dropped characters is returned
        // without building a new string.
        if (QChar::isSurrogate(c) || !allowed(c))
            break;
    }
    if (i == n)
        return sText;
    QString out;
    out.reserve(n);
    out.append(QStringView(p, i));
    for (; i < n; ++i) {
        const char16_t c = p[i];
        // A full pair is copied, and the extra ++i steps over its low half. A half on its own
        // fails both branches, as a control character does, and is dropped: A, 0x01, B gives "AB".
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            out.append(QChar(c));
            out.append(QChar(p[++i]));
        } else if (!QChar::isSurrogate(c) && allowed(c)) {
            out.append(QChar(c));
        }
    }
    return out;
}

// The returned handle refers to the node now in the document, so later additions through it land
// there. A null or empty text makes an element without a text node. The name is checked because
// QDom by default accepts names that an XML parser would refuse.
QDomElement ReportXmlWriter::addElement(QDomElement& parent, const QString& sName, const QString* sText)
{
    if (parent.isNull())
        throw formatError(QStringLiteral("Object variable or With block variable not set"));
    if (!isXmlName(sName))
        throw formatError(QStringLiteral("Invalid element name: ") + sName);
    QDomElement e = xmldom.createElement(sName);
    if (sText && !sText->isEmpty())
        e.appendChild(xmldom.createTextNode(ReportXml::xmlText(*sText)));
    parent.appendChild(e);
    return e;
}

QDomElement ReportXmlWriter::head()
{
    if (m_head.isNull())
        throw formatError(QStringLiteral("Object variable or With block variable not set"));
    return m_head;
}

void ReportXmlWriter::xmlsave(const QString& sLine)
{
    foundation::callLog().AddLog(QStringLiteral(".xmlsave \"") + sLine + u'"');
    QDomElement root = xmldom.documentElement();
    auto valueFrom = [&](qsizetype n) { return sLine.mid(n); };
    auto headValue = [&](const QString& name, qsizetype n) {
        QDomElement k = head();
        const QString v = valueFrom(n);
        addElement(k, name, &v);
    };
    if (sLine.startsWith(u"TYP=")) {
        m_partReportsOpen = m_historyOpen = false;
        m_head = addElement(root, QStringLiteral("KOPF"));
        const QString v = valueFrom(4);
        addElement(m_head, QStringLiteral("TYP"), &v);
    } else if (sLine.startsWith(u"ID=")) {
        headValue(QStringLiteral("ID"), 3);
    } else if (sLine.startsWith(u"PROPS=")) {
        const QString v = valueFrom(6);
        // No element for an empty value: zeilen takes PROPS as optional, but requires both
        // children once it is there.
        if (v.isEmpty())
            return;
        QDomElement k = head();
        QDomElement props = addElement(k, QStringLiteral("PROPS"));
        const QStringList parts = v.split(u'^');
        // "a^b^" splits into "a", "b" and an empty rest, hence three parts for two values. With
        // fewer parts both children are still made, but empty.
        const bool complete = parts.size() >= 3;
        addElement(props, QStringLiteral("ERSTELLTVON"), complete ? &parts.at(0) : nullptr);
        addElement(props, QStringLiteral("BEMERKUNG"), complete ? &parts.at(1) : nullptr);
    } else if (sLine.startsWith(u"VERSION=")) {
        headValue(QStringLiteral("VERSION"), 8);
    } else if (sLine.startsWith(u"SEP=")) {
        headValue(QStringLiteral("SEP"), 4);
    } else if (sLine.startsWith(u"ANL=")) {
        headValue(QStringLiteral("ANL"), 4);
    } else if (sLine.startsWith(u"SPERRE=")) {
        QDomElement k = head();
        // SPERRE, USER and DATUM are made even for an empty value, as zeilen throws when one is
        // missing. No "^" closes the second value, so two parts are enough.
        QDomElement sperre = addElement(k, QStringLiteral("SPERRE"));
        const QStringList parts = valueFrom(7).split(u'^');
        const bool complete = !valueFrom(7).isEmpty() && parts.size() >= 2;
        addElement(sperre, QStringLiteral("USER"), complete ? &parts.at(0) : nullptr);
        addElement(sperre, QStringLiteral("DATUM"), complete ? &parts.at(1) : nullptr);
    } else if (sLine.startsWith(u"KOPFSYM=")) {
        m_coverSymbols = valueFrom(8).isEmpty() ? QStringList() : valueFrom(8).split(u'^');
    } else if (sLine.startsWith(u"KOPFDATA=")) {
        m_coverValues = valueFrom(9).split(u'^');
        m_section = addElement(root, QStringLiteral("ZARP_DATEN"));
        m_group = addElement(m_section, QStringLiteral("KOPFDATA"));
        // What follows the last "^" is neither symbol nor value, hence i + 1 on both sides.
        // Symbols "a^b^" with values "1^" give a the text 1 and b an empty element.
        for (qsizetype i = 0; i + 1 < m_coverSymbols.size(); ++i)
            addElement(m_group, m_coverSymbols.at(i), i + 1 < m_coverValues.size() ? &m_coverValues.at(i) : nullptr);
    } else if (sLine.startsWith(u"BERICHT=")) {
        // The first part report moves m_section from ZARP_DATEN down to BERICHTE; the flag keeps
        // the next ones from nesting another BERICHTE inside it.
        if (!m_partReportsOpen) {
            m_section = addElement(m_section, QStringLiteral("BERICHTE"));
            m_partReportsOpen = true;
        }
        m_group = addElement(m_section, QStringLiteral("BERICHT"));
        const QString v = valueFrom(8);
        m_row = addElement(m_group, QStringLiteral("NAME"), &v);
    } else if (sLine.startsWith(u"TBSYM=")) {
        m_tbSym = valueFrom(6).split(u'^');
        m_tbSymLine.clear();
        for (qsizetype i = 0; i + 1 < m_tbSym.size(); ++i)
            m_tbSymLine += m_tbSym.at(i) + u'^';
    } else if (sLine.startsWith(u"MERK=")) {
        addCharacteristic(valueFrom(5));
    } else if (sLine.startsWith(u"HIST=")) {
        if (!m_historyOpen) {
            m_group = addElement(root, QStringLiteral("HISTORIE"));
            m_historyOpen = true;
        }
        m_row = addElement(m_group, QStringLiteral("HIST"));
        const QString v = valueFrom(5);
        const QStringList parts = v.split(u'^');
        // Five values, each closed by "^", split into six parts; with fewer, all five elements
        // stay empty.
        const bool complete = !v.isEmpty() && parts.size() >= 6;
        static const char16_t* const names[] = {u"ART", u"DATUM", u"ZEIT", u"USER", u"BEMERKUNG"};
        for (int i = 0; i < 5; ++i)
            addElement(m_row, QString::fromUtf16(names[i]), complete ? &parts.at(i) : nullptr);
    }
}

void ReportXmlWriter::addCharacteristic(const QString& sWert)
{
    QString v = sWert;
    if (foundation::lib<foundation::FieldRights>().MerkSym.Count() > 0)
        v = foundation::MessModule::DatenUmsetzen(v, m_tbSymLine);
    const QStringList values = v.split(u'^');
    // m_group is shared: KOPFDATA= and HIST= point it at their own elements. The tag test refuses
    // a characteristic line there instead of hanging it under the wrong parent.
    if (m_group.isNull() || m_group.tagName() != u"BERICHT")
        throw formatError(QStringLiteral("Object variable or With block variable not set"));
    m_row = addElement(m_group, QStringLiteral("MERK"));
    for (qsizetype i = 0; i + 1 < m_tbSym.size(); ++i) {
        const QString& sym = m_tbSym.at(i);
        const bool hasValue = i + 1 < values.size();
        // Only a filled "ist1" in the eighth column (i is 7) is split into samples; in another
        // column its text is written as it stands.
        if (hasValue && sym == u"ist1" && i == 7 && !values.at(i).isEmpty()) {
            QDomElement ist = addElement(m_row, sym);
            addIst1Structure(ist, values.at(i));
        } else {
            addElement(m_row, sym, hasValue ? &values.at(i) : nullptr);
        }
    }
}

// In "*2/3*m:a:b:c;m:a:b:c" the samples stand between ";" and the values between ":". The head
// between the stars is given once, in the first sample, and holds for all: 2 says that a mean
// comes first, 3 is the number of nests. A cell without a head has one text per sample, so "5;6"
// gives stichprobe_1 with 5 and stichprobe_2 with 6.
void ReportXmlWriter::addIst1Structure(QDomElement& ist, const QString& sWert)
{
    const QStringList samples = sWert.split(u';');
    const QString& first = samples.at(0);
    // Starting at 1 passes over the opening star. For "*2/3*m:a" p is 4 and headPart is "*2/3";
    // with the slash at 2, n becomes 3 and the "2" before it sets mean.
    const qsizetype p = first.indexOf(u'*', 1);
    int n = 0;
    bool mean = false;
    QString rest;
    if (p >= 1) {
        const QString headPart = first.left(p);
        const qsizetype slash = headPart.indexOf(u'/');
        if (slash >= 0) {
            n = toNumber(headPart.mid(slash + 1));
            mean = toNumber(headPart.mid(1, slash - 1)) == 2;
        }
        rest = first.mid(p + 1);
        // Without a cavity count the structured form has no place for the
        // values: keep the cell as it stands rather than drop them.
        if (n <= 0) {
            ist.appendChild(xmldom.createTextNode(ReportXml::xmlText(sWert)));
            return;
        }
    }
    const auto sampleName = [&](int k) { return QStringLiteral("stichprobe_") + QString::number(k); };
    const auto fillNests = [&](QDomElement& e, const QStringList& values) {
        int j = 0;
        // Values are taken by position: with mean set and n = 2, "m:a" gives xquer m, nest_1 a and
        // an empty nest_2. Values past the last nest are not written.
        if (mean) {
            addElement(e, QStringLiteral("xquer"), j < values.size() ? &values.at(j) : nullptr);
            ++j;
        }
        for (int c = 1; c <= n; ++c, ++j)
            addElement(e, QStringLiteral("nest_") + QString::number(c), j < values.size() ? &values.at(j) : nullptr);
    };
    if (p < 1) {
        for (qsizetype i = 0; i < samples.size(); ++i)
            addElement(ist, sampleName(int(i + 1)), &samples.at(i));
        return;
    }
    QDomElement e = addElement(ist, sampleName(1));
    if (samples.size() > 1 && !rest.contains(u':')) {
        // A first sample of one value fills the first cavity only.
        for (int c = 1; c <= n; ++c)
            addElement(e, QStringLiteral("nest_") + QString::number(c), c == 1 ? &rest : nullptr);
    } else if (!rest.isEmpty() || samples.size() > 1) {
        fillNests(e, rest.split(u':'));
    } else {
        // "*3/2*" holds no value but still gets an empty nest_1 and nest_2, since ist1Line counts
        // the elements to rebuild the head.
        fillNests(e, {});
    }
    for (qsizetype i = 1; i < samples.size(); ++i) {
        QDomElement f = addElement(ist, sampleName(int(i + 1)));
        fillNests(f, samples.at(i).split(u':'));
    }
}

namespace ReportXml {

const XmlNode* XmlNode::child(QStringView sName) const
{
    for (const XmlNode& c : children)
        if (c.name == sName)
            return &c;
    return nullptr;
}

XmlNode::~XmlNode()
{
    // The children are moved out level by level onto one list, so no
    // destructor below this one has children left to recurse into.
    std::vector<XmlNode> pending = std::move(children);
    while (!pending.empty()) {
        XmlNode last = std::move(pending.back());
        // The node destroyed here was moved from, so its vector is empty and its destructor ends
        // at once.
        pending.pop_back();
        for (XmlNode& c : last.children)
            pending.push_back(std::move(c));
        last.children.clear();
    }
}

QString XmlNode::text() const
{
    if (children.empty())
        return ownText;
    // Document order without recursion: the children go on the stack last
    // one first.
    QString out;
    std::vector<const XmlNode*> stack{this};
    while (!stack.empty()) {
        const XmlNode* n = stack.back();
        stack.pop_back();
        out += n->ownText;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(&*it);
    }
    return out;
}

// Use root only after a true result: a refusal other than for depth may leave the part read so far
// in it. tooDeep is only ever set to true, so the caller must clear it first.
bool parse(const QByteArray& bytes, XmlNode& root, bool* tooDeep)
{
    // The stream reader keeps text made only of blanks or tabs, which a
    // report value may well be. A report never has a DOCTYPE: documents
    // with one (and so with entity declarations) are refused.
    QXmlStreamReader r(bytes);
    std::vector<XmlNode*> stack;
    root = XmlNode();
    bool seenRoot = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement:
            if (stack.size() >= size_t(kMaxDepth)) {
                root = XmlNode();
                if (tooDeep)
                    *tooDeep = true;
                return false;
            }
            if (stack.empty()) {
                if (seenRoot)
                    return false;
                seenRoot = true;
                root.name = r.name().toString();
                stack.push_back(&root);
            } else {
                XmlNode& parent = *stack.back();
                // emplace_back may move the siblings already in this vector, but those are closed
                // and off the stack. The vectors that hold the open ancestors do not grow
                // meanwhile, so the stacked pointers stay valid.
                parent.children.emplace_back();
                parent.children.back().name = r.name().toString();
                stack.push_back(&parent.children.back());
            }
            break;
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Text after a child element joins the text before it: x<b>y</b>z leaves "xz" in the
            // parent, and text() then gives "xzy".
            if (!stack.empty())
                stack.back()->ownText += r.text();
            break;
        default:
            break;
        }
    }
    // The loop ends on an error just as at the end of the document, so hasError tells a cut-off
    // file from a whole one.
    return !r.hasError() && seenRoot && stack.empty();
}

namespace {

const XmlNode& requiredChild(const XmlNode& e, const char16_t* name)
{
    const XmlNode* k = e.child(QStringView(name));
    if (!k)
        throw formatError(QStringLiteral("Missing element ") + QString::fromUtf16(name));
    return *k;
}

// Children of one name, in order (none when the parent is missing).
template <typename Fn>
void forEachNamed(const XmlNode* parent, QStringView name, Fn&& fn)
{
    if (!parent)
        return;
    for (const XmlNode& c : parent->children)
        if (c.name == name)
            fn(c);
}

// Rebuilds the cell that addIst1Structure took apart. Children xquer m, nest_1 a and nest_2 b
// count 3, less 1 for the mean, which gives "*2/2*m:a:b". The head is written once, from the first
// sample that has nests; a sample without child elements gives its plain text.
QString ist1Line(const XmlNode& ist)
{
    QString out;
    bool prefixWritten = false;
    for (const XmlNode& s : ist.children) {
        if (!s.name.contains(u"stichprobe_"))
            continue;
        if (s.children.empty()) {
            out += s.text() + u';';
            continue;
        }
        int count = 0;
        bool mean = false;
        QStringList values;
        for (const XmlNode& c : s.children) {
            ++count;
            if (c.name == u"xquer")
                mean = true;
            if (c.name.contains(u"xquer") || c.name.contains(u"nest_"))
                values << c.text();
        }
        if (mean)
            --count;
        if (!prefixWritten && count > 0) {
            out += u'*' + QString(mean ? u'2' : u'3') + u'/' + QString::number(count) + u'*';
            prefixWritten = true;
        }
        // The values of a sample are joined without a trailing ":", as the
        // report file writes them; an all-empty sample stays empty.
        QString sample = values.join(u':');
        // True when nothing but ":" is left: three empty values give "::", 2 of 2. "a:" has 1 of 2
        // and stays.
        if (sample.count(u':') == sample.size())
            sample.clear();
        out += sample + u';';
    }
    // Only one ";" goes: the samples 5 and empty give "5;;", then "5;", which still splits into
    // two samples.
    if (out.endsWith(u';'))
        out.chop(1);
    return out;
}

}  // namespace

QStringList zeilen(const XmlNode& root, bool bLowerTyp)
{
    const XmlNode& head = requiredChild(root, u"KOPF");
    QString typ = requiredChild(head, u"TYP").text();
    if (bLowerTyp)
        typ = typ.toLower();
    QStringList out;
    out << QStringLiteral("TYP=") + typ;
    // An empty type yields "TYP=" alone, with no END line and no check of the other required
    // elements.
    if (typ.isEmpty())
        return out;
    // A report without properties writes no PROPS element: that is no fault.
    if (const XmlNode* props = head.child(u"PROPS")) {
        const QString e = requiredChild(*props, u"ERSTELLTVON").text();
        const QString b = requiredChild(*props, u"BEMERKUNG").text();
        // A lone remark keeps a leading "^" in place of the empty first value, as in "PROPS=^b^".
        // With both empty there is no PROPS line.
        if (!e.isEmpty() && !b.isEmpty())
            out << QStringLiteral("PROPS=") + e + u'^' + b + u'^';
        else if (!e.isEmpty())
            out << QStringLiteral("PROPS=") + e + u'^';
        else if (!b.isEmpty())
            out << QStringLiteral("PROPS=^") + b + u'^';
    }
    const XmlNode* data = root.child(u"ZARP_DATEN");
    const XmlNode* cover = data ? data->child(u"KOPFDATA") : nullptr;
    if (cover && !cover->children.empty()) {
        QString syms = QStringLiteral("KOPFSYM=");
        QString values = QStringLiteral("KOPFDATA=");
        for (const XmlNode& c : cover->children) {
            syms += c.name + u'^';
            values += c.text() + u'^';
        }
        out << syms << values;
    }
    out << QStringLiteral("VERSION=") + requiredChild(head, u"VERSION").text();
    out << QStringLiteral("SEP=") + requiredChild(head, u"SEP").text();
    const XmlNode& lock = requiredChild(head, u"SPERRE");
    const QString user = requiredChild(lock, u"USER").text();
    const QString date = requiredChild(lock, u"DATUM").text();
    if (!user.isEmpty())
        out << QStringLiteral("SPERRE=") + user + u'^' + date;
    else if (!date.isEmpty())
        out << QStringLiteral("SPERRE=^") + date;
    out << QStringLiteral("ANL=") + requiredChild(head, u"ANL").text();
    forEachNamed(root.child(u"HISTORIE"), u"HIST", [&](const XmlNode& h) {
        if (h.children.empty())
            return;
        // Each child's text is closed by "^" whatever the child's name, so five children give the
        // six parts that xmlsave asks for.
        QString line = QStringLiteral("HIST=");
        for (const XmlNode& c : h.children)
            line += c.text() + u'^';
        out << line;
    });
    forEachNamed(data ? data->child(u"BERICHTE") : nullptr, u"BERICHT", [&](const XmlNode& b) {
        const XmlNode* name = b.child(u"NAME");
        out << QStringLiteral("BERICHT=") + (name ? name->text() : QString());
        forEachNamed(&b, u"MERK", [&](const XmlNode& m) {
            QString syms;
            QString values;
            // Symbols and values grow together in element order, so the n-th symbol belongs to the
            // n-th value when both go to MapSymOrder.
            for (const XmlNode& c : m.children) {
                syms += c.name + u'^';
                if (c.name == u"ist1" && !c.children.empty())
                    values += ist1Line(c) + u'^';
                else
                    values += c.text() + u'^';
            }
            out << QStringLiteral("MERK=") + ReportFileWriter::MapSymOrder(values, syms);
        });
    });
    out << QStringLiteral("END");
    return out;
}

}  // namespace ReportXml

}  // namespace zarp::model
