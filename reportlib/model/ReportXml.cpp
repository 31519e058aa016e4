#include "reportlib/model/ReportXml.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/model/ReportFileWriter.h"

#include <QDomNodeList>
#include <QXmlStreamReader>

namespace zarp::model {

namespace {

vb::VbError fehler(const QString& text) { return {5, text}; }

bool istName(const QString& s)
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

int zahl(const QString& s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    if (!ok)
        throw fehler(QStringLiteral("Type mismatch"));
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
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            out.append(QChar(c));
            out.append(QChar(p[++i]));
        } else if (!QChar::isSurrogate(c) && allowed(c)) {
            out.append(QChar(c));
        }
    }
    return out;
}

QDomElement ReportXmlWriter::neu(QDomElement& eltern, const QString& sName, const QString* sText)
{
    if (eltern.isNull())
        throw fehler(QStringLiteral("Object variable or With block variable not set"));
    if (!istName(sName))
        throw fehler(QStringLiteral("Invalid element name: ") + sName);
    QDomElement e = xmldom.createElement(sName);
    if (sText && !sText->isEmpty())
        e.appendChild(xmldom.createTextNode(ReportXml::xmlText(*sText)));
    eltern.appendChild(e);
    return e;
}

QDomElement ReportXmlWriter::kopf()
{
    if (m_kopf.isNull())
        throw fehler(QStringLiteral("Object variable or With block variable not set"));
    return m_kopf;
}

void ReportXmlWriter::xmlsave(const QString& sLine)
{
    foundation::callLog().AddLog(QStringLiteral(".xmlsave \"") + sLine + u'"');
    QDomElement wurzel = xmldom.documentElement();
    auto wert = [&](qsizetype n) { return sLine.mid(n); };
    auto kopfWert = [&](const QString& name, qsizetype n) {
        QDomElement k = kopf();
        const QString v = wert(n);
        neu(k, name, &v);
    };
    if (sLine.startsWith(u"TYP=")) {
        m_bBerichte = m_bHistorie = false;
        m_kopf = neu(wurzel, QStringLiteral("KOPF"));
        const QString v = wert(4);
        neu(m_kopf, QStringLiteral("TYP"), &v);
    } else if (sLine.startsWith(u"ID=")) {
        kopfWert(QStringLiteral("ID"), 3);
    } else if (sLine.startsWith(u"PROPS=")) {
        const QString v = wert(6);
        if (v.isEmpty())
            return;
        QDomElement k = kopf();
        QDomElement props = neu(k, QStringLiteral("PROPS"));
        const QStringList teile = v.split(u'^');
        const bool voll = teile.size() >= 3;
        neu(props, QStringLiteral("ERSTELLTVON"), voll ? &teile.at(0) : nullptr);
        neu(props, QStringLiteral("BEMERKUNG"), voll ? &teile.at(1) : nullptr);
    } else if (sLine.startsWith(u"VERSION=")) {
        kopfWert(QStringLiteral("VERSION"), 8);
    } else if (sLine.startsWith(u"SEP=")) {
        kopfWert(QStringLiteral("SEP"), 4);
    } else if (sLine.startsWith(u"ANL=")) {
        kopfWert(QStringLiteral("ANL"), 4);
    } else if (sLine.startsWith(u"SPERRE=")) {
        QDomElement k = kopf();
        QDomElement sperre = neu(k, QStringLiteral("SPERRE"));
        const QStringList teile = wert(7).split(u'^');
        const bool voll = !wert(7).isEmpty() && teile.size() >= 2;
        neu(sperre, QStringLiteral("USER"), voll ? &teile.at(0) : nullptr);
        neu(sperre, QStringLiteral("DATUM"), voll ? &teile.at(1) : nullptr);
    } else if (sLine.startsWith(u"KOPFSYM=")) {
        m_kopfSym = wert(8).isEmpty() ? QStringList() : wert(8).split(u'^');
    } else if (sLine.startsWith(u"KOPFDATA=")) {
        m_kopfWerte = wert(9).split(u'^');
        m_abschnitt = neu(wurzel, QStringLiteral("ZARP_DATEN"));
        m_gruppe = neu(m_abschnitt, QStringLiteral("KOPFDATA"));
        for (qsizetype i = 0; i + 1 < m_kopfSym.size(); ++i)
            neu(m_gruppe, m_kopfSym.at(i), i + 1 < m_kopfWerte.size() ? &m_kopfWerte.at(i) : nullptr);
    } else if (sLine.startsWith(u"BERICHT=")) {
        if (!m_bBerichte) {
            m_abschnitt = neu(m_abschnitt, QStringLiteral("BERICHTE"));
            m_bBerichte = true;
        }
        m_gruppe = neu(m_abschnitt, QStringLiteral("BERICHT"));
        const QString v = wert(8);
        m_zeile = neu(m_gruppe, QStringLiteral("NAME"), &v);
    } else if (sLine.startsWith(u"TBSYM=")) {
        m_tbSym = wert(6).split(u'^');
        m_sTbSymZeile.clear();
        for (qsizetype i = 0; i + 1 < m_tbSym.size(); ++i)
            m_sTbSymZeile += m_tbSym.at(i) + u'^';
    } else if (sLine.startsWith(u"MERK=")) {
        zeileMerk(wert(5));
    } else if (sLine.startsWith(u"HIST=")) {
        if (!m_bHistorie) {
            m_gruppe = neu(wurzel, QStringLiteral("HISTORIE"));
            m_bHistorie = true;
        }
        m_zeile = neu(m_gruppe, QStringLiteral("HIST"));
        const QString v = wert(5);
        const QStringList teile = v.split(u'^');
        const bool voll = !v.isEmpty() && teile.size() >= 6;
        static const char16_t* const namen[] = {u"ART", u"DATUM", u"ZEIT", u"USER", u"BEMERKUNG"};
        for (int i = 0; i < 5; ++i)
            neu(m_zeile, QString::fromUtf16(namen[i]), voll ? &teile.at(i) : nullptr);
    }
}

void ReportXmlWriter::zeileMerk(const QString& sWert)
{
    QString v = sWert;
    if (foundation::lib().MessModule.MerkSym.Count() > 0)
        v = foundation::MessModule::DatenUmsetzen(v, m_sTbSymZeile);
    const QStringList werte = v.split(u'^');
    if (m_gruppe.isNull() || m_gruppe.tagName() != u"BERICHT")
        throw fehler(QStringLiteral("Object variable or With block variable not set"));
    m_zeile = neu(m_gruppe, QStringLiteral("MERK"));
    for (qsizetype i = 0; i + 1 < m_tbSym.size(); ++i) {
        const QString& sym = m_tbSym.at(i);
        const bool hatWert = i + 1 < werte.size();
        if (hatWert && sym == u"ist1" && i == 7 && !werte.at(i).isEmpty()) {
            QDomElement ist = neu(m_zeile, sym);
            ist1Struktur(ist, werte.at(i));
        } else {
            neu(m_zeile, sym, hatWert ? &werte.at(i) : nullptr);
        }
    }
}

void ReportXmlWriter::ist1Struktur(QDomElement& ist, const QString& sWert)
{
    const QStringList proben = sWert.split(u';');
    const QString& erste = proben.at(0);
    const qsizetype p = erste.indexOf(u'*', 1);
    int n = 0;
    bool mittel = false;
    QString rest;
    if (p >= 1) {
        const QString kopfTeil = erste.left(p);
        const qsizetype schraeg = kopfTeil.indexOf(u'/');
        if (schraeg >= 0) {
            n = zahl(kopfTeil.mid(schraeg + 1));
            mittel = zahl(kopfTeil.mid(1, schraeg - 1)) == 2;
        }
        rest = erste.mid(p + 1);
        // Without a cavity count the structured form has no place for the
        // values: keep the cell as it stands rather than drop them.
        if (n <= 0) {
            ist.appendChild(xmldom.createTextNode(ReportXml::xmlText(sWert)));
            return;
        }
    }
    const auto probe = [&](int k) { return QStringLiteral("stichprobe_") + QString::number(k); };
    const auto fuelle = [&](QDomElement& e, const QStringList& werte) {
        int j = 0;
        if (mittel) {
            neu(e, QStringLiteral("xquer"), j < werte.size() ? &werte.at(j) : nullptr);
            ++j;
        }
        for (int c = 1; c <= n; ++c, ++j)
            neu(e, QStringLiteral("nest_") + QString::number(c), j < werte.size() ? &werte.at(j) : nullptr);
    };
    if (p < 1) {
        for (qsizetype i = 0; i < proben.size(); ++i)
            neu(ist, probe(int(i + 1)), &proben.at(i));
        return;
    }
    QDomElement e = neu(ist, probe(1));
    if (proben.size() > 1 && !rest.contains(u':')) {
        // A first sample of one value fills the first cavity only.
        for (int c = 1; c <= n; ++c)
            neu(e, QStringLiteral("nest_") + QString::number(c), c == 1 ? &rest : nullptr);
    } else if (!rest.isEmpty() || proben.size() > 1) {
        fuelle(e, rest.split(u':'));
    } else {
        fuelle(e, {});
    }
    for (qsizetype i = 1; i < proben.size(); ++i) {
        QDomElement f = neu(ist, probe(int(i + 1)));
        fuelle(f, proben.at(i).split(u':'));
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

QString XmlNode::text() const
{
    if (children.empty())
        return ownText;
    QString out = ownText;
    for (const XmlNode& c : children)
        out += c.text();
    return out;
}

bool parse(const QByteArray& bytes, XmlNode& root)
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
            if (stack.empty()) {
                if (seenRoot)
                    return false;
                seenRoot = true;
                root.name = r.name().toString();
                stack.push_back(&root);
            } else {
                XmlNode& parent = *stack.back();
                parent.children.emplace_back();
                parent.children.back().name = r.name().toString();
                stack.push_back(&parent.children.back());
            }
            break;
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!stack.empty())
                stack.back()->ownText += r.text();
            break;
        default:
            break;
        }
    }
    return !r.hasError() && seenRoot && stack.empty();
}

namespace {

const XmlNode& requiredChild(const XmlNode& e, const char16_t* name)
{
    const XmlNode* k = e.child(QStringView(name));
    if (!k)
        throw fehler(QStringLiteral("Missing element ") + QString::fromUtf16(name));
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
        if (sample.count(u':') == sample.size())
            sample.clear();
        out += sample + u';';
    }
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
    if (typ.isEmpty())
        return out;
    // A report without properties writes no PROPS element: that is no fault.
    if (const XmlNode* props = head.child(u"PROPS")) {
        const QString e = requiredChild(*props, u"ERSTELLTVON").text();
        const QString b = requiredChild(*props, u"BEMERKUNG").text();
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
