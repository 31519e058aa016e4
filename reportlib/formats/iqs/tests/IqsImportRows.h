#pragma once

// A host's mapping table for IQS imports and the element layout the IQS
// system writes: for the import's tests, the format's own and the control's.
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <functional>

namespace zarp::iqs::testenv {

/// Mapping rows as a host supplies them: "#", then element name, symbol,
/// data type, length, occurrence, level path, value list, description.
const char* const kMapping[] = {
    "#IQS_EXPORT#dokument#char##muss#1##",
    "#BERICHT_NR#l_b_nr#char###1.1##",
    "#LIEFERANT#l_lieferant#char###1.2##",
    "#DATUM#l_b_datum#date###1.3##",
    "#NEUTEIL#l_grund_neuteil####1.4#1=ja^0=nein#",
    "#GRUND#l_grund_produkt^l_grund_prozess^####1.5#x=eins^y=zwei#",
    "#BENENNUNG#l_benennung#char###1.6##",
    "#MERKMAL#merkmal_id##mehrfach##1.127##",
    "#POS#merkmal_pos####1.127.1##",
    "#BEZ#merkmal_merkbez#char###1.127.2##",
    "#SOLL#merkmal_sollwert#float###1.127.3##",
    "#LAGE#merkmal_lagetoleranz#char###1.127.4##",
    "#TB#merkmal_teilbericht####1.127.5##",
    "#NEST#nest_id##mehrfach##1.127.35##",
    "#NESTNR#nest_nr####1.127.35.1##",
    "#ISTWERT#istwert_id##mehrfach##1.127.35.7##",
    "#WERT#istwert_ist1#float###1.127.35.7.1##",
    "#VON#istwert_kleinswert_l####1.127.35.7.2##",
    "#BIS#istwert_groestwert_l####1.127.35.7.3##",
    "#OK#istwert_ok####1.127.35.7.4##",
    "#PM#pruefmittel##mehrfach##1.127.36##",
    "#PM_POS#pruefmittel_pos####1.127.36.1##",
    "#PM_NR#pruefmittel_artnummer#char###1.127.36.2##",
    "#PM_BEZ#pruefmittel_artbez#char###1.127.36.3##",
};

/// One element with its value on a line of its own, as the IQS system writes it.
inline QString element(const QString& tag, const QString& value)
{
    return u'<' + tag + QStringLiteral(">\n") + value + QStringLiteral("\n</") + tag + QStringLiteral(">\n");
}

/// An exported file as the IQS system sends it back: the same elements
/// without the export's declaration, every tag and every value on a line of
/// its own (markup characters and line breaks of a value as references),
/// in the ANSI code page, or in UTF-16 when a value needs more. Returns the
/// path of the new file beside the exported one.
inline QString inIqsLayout(const QString& exported)
{
    QFile in(exported);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QStringDecoder cp1250("windows-1250");
    QString text = cp1250.decode(in.readAll());
    text.remove(0, text.indexOf(u'\n') + 1);
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(text));
    const auto escaped = [](QString v) {
        return v.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"))
            .replace(u'\r', QStringLiteral("&#13;")).replace(u'\n', QStringLiteral("&#10;"));
    };
    QString out;
    const std::function<void(const QDomElement&)> lay = [&](const QDomElement& e) {
        out += u'<' + e.tagName() + QStringLiteral(">\n");
        if (e.firstChildElement().isNull()) {
            if (!e.text().isEmpty())
                out += escaped(e.text()) + u'\n';
        } else {
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                lay(c);
        }
        out += QStringLiteral("</") + e.tagName() + QStringLiteral(">\n");
    };
    lay(doc.documentElement());
    const QString target = exported + QStringLiteral(".iqs");
    const auto encoding = platform::TextFile::notInAnsi(out).isEmpty() ? platform::TextEncoding::Ansi : platform::TextEncoding::Utf16Le;
    EXPECT_TRUE(platform::TextFile::write(target, out, encoding));
    return target;
}

}  // namespace zarp::iqs::testenv
