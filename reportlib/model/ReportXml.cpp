#include "reportlib/model/ReportXml.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/ClsLogging.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/model/ReportFileEngine.h"

#include <QDomNodeList>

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

QDomElement ReportXmlWriter::neu(QDomElement& eltern, const QString& sName, const QString* sText)
{
    if (eltern.isNull())
        throw fehler(QStringLiteral("Object variable or With block variable not set"));
    if (!istName(sName))
        throw fehler(QStringLiteral("Invalid element name: ") + sName);
    QDomElement e = xmldom.createElement(sName);
    if (sText && !sText->isEmpty())
        e.appendChild(xmldom.createTextNode(*sText));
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
            ist.appendChild(xmldom.createTextNode(sWert));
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

bool parse(const QByteArray& bytes, QDomDocument& dom)
{
    if (bytes.contains("<!DOCTYPE") || bytes.contains("<!ENTITY"))
        return false;
    if (!dom.setContent(bytes))
        return false;
    return dom.doctype().name().isEmpty() && !dom.documentElement().isNull();
}

namespace {

QDomElement kind(const QDomElement& e, const char16_t* name)
{
    const QDomElement k = e.firstChildElement(QString::fromUtf16(name));
    if (k.isNull())
        throw fehler(QStringLiteral("Missing element ") + QString::fromUtf16(name));
    return k;
}

QString ist1Zeile(const QDomElement& ist)
{
    QString out;
    bool praefix = false;
    for (QDomElement s = ist.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
        if (!s.tagName().contains(u"stichprobe_"))
            continue;
        if (s.firstChildElement().isNull()) {
            out += s.text() + u';';
            continue;
        }
        int anzahl = 0;
        bool mittel = false;
        QStringList werte;
        for (QDomElement c = s.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            ++anzahl;
            if (c.tagName() == u"xquer")
                mittel = true;
            if (c.tagName().contains(u"xquer") || c.tagName().contains(u"nest_"))
                werte << c.text();
        }
        if (mittel)
            --anzahl;
        if (!praefix && anzahl > 0) {
            out += u'*' + QString(mittel ? u'2' : u'3') + u'/' + QString::number(anzahl) + u'*';
            praefix = true;
        }
        // The values of a sample are joined without a trailing ":", as the
        // report file writes them; an all-empty sample stays empty.
        QString probe = werte.join(u':');
        if (probe.count(u':') == probe.size())
            probe.clear();
        out += probe + u';';
    }
    if (out.endsWith(u';'))
        out.chop(1);
    return out;
}

}  // namespace

QStringList zeilen(const QDomDocument& dom, bool bLowerTyp)
{
    const QDomElement wurzel = dom.documentElement();
    const QDomElement kopfEl = kind(wurzel, u"KOPF");
    QString typ = kind(kopfEl, u"TYP").text();
    if (bLowerTyp)
        typ = typ.toLower();
    QStringList out;
    out << QStringLiteral("TYP=") + typ;
    if (typ.isEmpty())
        return out;
    const QDomElement props = kopfEl.firstChildElement(QStringLiteral("PROPS"));
    // A report without properties writes no PROPS element: that is no fault.
    if (!props.isNull()) {
        const QString e = kind(props, u"ERSTELLTVON").text();
        const QString b = kind(props, u"BEMERKUNG").text();
        if (!e.isEmpty() && !b.isEmpty())
            out << QStringLiteral("PROPS=") + e + u'^' + b + u'^';
        else if (!e.isEmpty())
            out << QStringLiteral("PROPS=") + e + u'^';
        else if (!b.isEmpty())
            out << QStringLiteral("PROPS=^") + b + u'^';
    }
    const QDomElement daten = wurzel.firstChildElement(QStringLiteral("ZARP_DATEN"));
    const QDomElement kopfData = daten.firstChildElement(QStringLiteral("KOPFDATA"));
    if (!kopfData.firstChildElement().isNull()) {
        QString sym = QStringLiteral("KOPFSYM=");
        QString werte = QStringLiteral("KOPFDATA=");
        for (QDomElement c = kopfData.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            sym += c.tagName() + u'^';
            werte += c.text() + u'^';
        }
        out << sym << werte;
    }
    out << QStringLiteral("VERSION=") + kind(kopfEl, u"VERSION").text();
    out << QStringLiteral("SEP=") + kind(kopfEl, u"SEP").text();
    const QDomElement sperre = kind(kopfEl, u"SPERRE");
    const QString u = kind(sperre, u"USER").text();
    const QString d = kind(sperre, u"DATUM").text();
    if (!u.isEmpty())
        out << QStringLiteral("SPERRE=") + u + u'^' + d;
    else if (!d.isEmpty())
        out << QStringLiteral("SPERRE=^") + d;
    out << QStringLiteral("ANL=") + kind(kopfEl, u"ANL").text();
    const QDomElement historie = wurzel.firstChildElement(QStringLiteral("HISTORIE"));
    for (QDomElement h = historie.firstChildElement(QStringLiteral("HIST")); !h.isNull();
         h = h.nextSiblingElement(QStringLiteral("HIST"))) {
        if (h.firstChildElement().isNull())
            continue;
        QString z = QStringLiteral("HIST=");
        for (QDomElement c = h.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            z += c.text() + u'^';
        out << z;
    }
    const QDomElement berichte = daten.firstChildElement(QStringLiteral("BERICHTE"));
    for (QDomElement b = berichte.firstChildElement(QStringLiteral("BERICHT")); !b.isNull();
         b = b.nextSiblingElement(QStringLiteral("BERICHT"))) {
        out << QStringLiteral("BERICHT=") + b.firstChildElement(QStringLiteral("NAME")).text();
        for (QDomElement m = b.firstChildElement(QStringLiteral("MERK")); !m.isNull();
             m = m.nextSiblingElement(QStringLiteral("MERK"))) {
            QString syms;
            QString werte;
            for (QDomElement c = m.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                syms += c.tagName() + u'^';
                if (c.tagName() == u"ist1" && !c.firstChildElement().isNull())
                    werte += ist1Zeile(c) + u'^';
                else
                    werte += c.text() + u'^';
            }
            out << QStringLiteral("MERK=") + ReportFileEngine::MapSymOrder(werte, syms);
        }
    }
    out << QStringLiteral("END");
    return out;
}

}  // namespace ReportXml

}  // namespace zarp::model
