/*
 * Turns the cover-sheet values of a report into two ^-joined tables and passes them, with a
 * template path, to a label engine. The Etikettendruck table carries the label count and the sheet
 * grid, the ZARP table the one row of texts that the labels share. CollectLabelValues looks
 * symbols up through V and leaves the results in members; FillArrangement reads these and looks up
 * the rest itself, so it has to run second, as in view. The report type decides which symbols are
 * read, while request.m_iMode (1 to 5) decides the columns and the grid.
 */
#include "reportlib/printform/print/ArrangmentModel.h"

#include "common/SystemClock.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/print/IArrangement.h"

#include <QLocale>

namespace zarp::printform {

namespace {

// The comparison is case-sensitive and the keys are lower case, so the type has to be lowered
// first, as CollectLabelValues does.
bool in(const QString& t, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (t == QLatin1String(k))
            return true;
    return false;
}

bool groupA(const QString& t) { return in(t, {"vda23", "vda24", "vda24nest", "vda23p", "vda24p", "vda25", "vda25nest"}); }
// Plain vda2 counts here but not in groupA. That matters for the part number: kind 1 asks groupA
// and reads l_zeich_nr for vda2, while kinds 2, 4 and 5 ask this group and read a_sach_nr.
bool groupB(const QString& t) { return t == u"vda2" || groupA(t); }
bool groupQ(const QString& t)
{
    return in(t, {"qs9000te", "qs9000fe", "qs9000fe_p", "qs9000fo", "qs9000_ford06", "qs9000_ford08", "qs9000_ford10", "qs9000_jaguar",
                  "qs9000_jaguar12", "qs9000_jaguar13"});
}
bool groupC(const QString& t)
{
    // These are the groupQ types without qs9000te, qs9000fe_p and qs9000fo.
    return in(t, {"qs9000fe", "qs9000_ford06", "qs9000_ford08", "qs9000_ford10", "qs9000_jaguar", "qs9000_jaguar12", "qs9000_jaguar13"});
}

// LabelArrangement crosses a check box on the exact text "True", so the spelling and the capital
// matter.
QString b(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
QString n(int v) { return QString::number(v); }

}  // namespace

void ArrangmentModel::setBericht(const model::Bericht& bericht)
{
    berTyp = bericht.BerTyp();
    const std::shared_ptr<model::Zarp> zarp = bericht.zrpZarp();
    // The function keeps its own share of the Zarp, which therefore stays alive as long as value
    // is set. Without a Zarp each symbol reads as empty text.
    value = [zarp](const QString& sym) { return zarp ? zarp->VariSym(sym) : QString(); };
}

void ArrangmentModel::view(IArrangement& arrangement)
{
    CollectLabelValues();
    FillArrangement(arrangement);
}

void ArrangmentModel::CollectLabelValues()
{
    const QString t = berTyp.toLower();
    const int16_t kind = request.m_iMode;
    // Part number symbol and the values of the kind.
    if (kind == 1) {
        // Only the symbol is kept here; FillArrangement looks its value up when it builds the row.
        // Kind 3 takes neither branch, as its row reads its symbols directly.
        m_sTeilSym = groupA(t) ? QStringLiteral("l_zeichnr") : groupQ(t) ? QStringLiteral("l_sach_nr") : QStringLiteral("l_zeich_nr");
    } else if (kind == 2 || kind == 4 || kind == 5) {
        m_sTeilSym = groupB(t) ? QStringLiteral("a_sach_nr") : QStringLiteral("l_sach_nr");
        m_sTeilNr = V(m_sTeilSym);
        m_sGewicht = groupB(t) ? V(QStringLiteral("l_mgewicht")) : V(QStringLiteral("gewicht"));
        m_sDatum = groupB(t)           ? V(QStringLiteral("l_datum"))
                   : t == u"qs9000fo" ? V(QStringLiteral("l_stand"))
                                       : V(QStringLiteral("zeich_aend_dat"));
        m_sAbgen = V(QStringLiteral("abgen"));
        if (kind == 4) {
            // qs9000fo is outside groupC, so it takes its number from a_sach_nr but its name from
            // l_ben.
            m_sSachNr = groupC(t) || t == u"qs9000fo" ? V(QStringLiteral("a_sach_nr")) : V(QStringLiteral("l_sach_nr"));
            m_sBenennung = groupC(t) ? V(QStringLiteral("a_ben")) : V(QStringLiteral("l_ben"));
        } else {
            m_sSachNr = V(QStringLiteral("l_sach_nr"));
            m_sBenennung = V(QStringLiteral("l_ben"));
        }
        m_sBerichtNr = V(QStringLiteral("l_b_nr"));
        if (kind == 5) {
            m_sAnsprech = V(QStringLiteral("a_ansprech"));
            m_sAbteilung = V(QStringLiteral("a_abteilung"));
        } else {
            m_sAnsprech = V(QStringLiteral("l_zch"));
            m_sAbteilung = V(QStringLiteral("l_abt_name"));
        }
        m_sDatUnter = V(QStringLiteral("l_dat_unter"));
    }

    // Decision and change level. A label shows one decision: the first
    // that applies, by the type's own rule; the generic rule (genericDecision)
    // only decides when the type's rule found none.
    auto decide = [&](bool approved, bool conditional, bool rejected) {
        if (m_bFreigegeben || m_bBedingt || m_bAbgelehnt)
            return;
        // The order is a ranking: if both approved and rejected hold, only m_bFreigegeben is set.
        if (approved)
            m_bFreigegeben = true;
        else if (conditional)
            m_bBedingt = true;
        else if (rejected)
            m_bAbgelehnt = true;
    };
    auto genericDecision = [&] {
        decide(V(QStringLiteral("ok")) == u"ja", V(QStringLiteral("bok")) == u"ja", V(QStringLiteral("nok")) == u"ja");
    };
    if (groupQ(t)) {
        // Any text in a_bok means conditional, whereas a_ok and a_nok must read exactly "ja".
        decide(V(QStringLiteral("a_ok")) == u"ja", !V(QStringLiteral("a_bok")).isEmpty(), V(QStringLiteral("a_nok")) == u"ja");
        m_sStand = t == u"qs9000fo" ? V(QStringLiteral("l_ecl")) : V(QStringLiteral("zeich_aend"));
        m_sStandDatum = t == u"qs9000fo" ? V(QStringLiteral("l_stand")) : V(QStringLiteral("zeich_aend_dat"));
        m_sAendNr = m_sStand;
    } else if (t == u"qs9000") {
        // For this type one symbol holds the whole decision as a word, compared without regard to
        // case.
        const QString nok = V(QStringLiteral("nok")).toLower();
        decide(nok == u"genehmigt", nok == u"anderer grund", nok == u"verworfen");
        m_sStand = V(QStringLiteral("zeich_aend"));
        m_sStandDatum = V(QStringLiteral("zeich_aend_dat"));
        m_sAendNr = m_sStand;
    } else {
        genericDecision();
        m_sStand = V(QStringLiteral("l_stand"));
        m_sStandDatum = V(QStringLiteral("l_datum"));
        m_sAendNr = V(QStringLiteral("a_aend_nr"));
    }
    // With any other m_iArt the caption and the partner fields keep their values, which are empty
    // in a new model.
    if (request.m_iArt == 1) {
        m_sArtText = QStringLiteral("Kunde:");
        m_sPartnerName = V(QStringLiteral("a_name1"));
        m_sPartnerZeichen = V(QStringLiteral("l_zch"));
    } else if (request.m_iArt == 2) {
        m_sArtText = QStringLiteral("Lieferant:");
        m_sPartnerName = V(QStringLiteral("l_name1"));
        m_sPartnerZeichen = V(QStringLiteral("a_zch"));
    }
    // This can still decide for the qs9000 types. For plain qs9000 a nok of "ja" matches none of
    // the three words above, but counts as a rejection here unless ok or bok is "ja".
    genericDecision();
    m_bDTeil = V(QStringLiteral("dteil")) == u"ja" || V(QStringLiteral("gr_zizi")) == u"ja" || V(QStringLiteral("r_vorschrift")) == u"ja";
}

QString ArrangmentModel::templatePath() const
{
    // Only kinds 1 and 2 have a default template. For kinds 3 to 5 the request must name the file,
    // or the path ends at the folder.
    QString file = request.m_sEtikettenFile;
    if (file.isEmpty()) {
        if (request.m_iMode == 1)
            file = QStringLiteral("etikettendruck.xml");
        else if (request.m_iMode == 2)
            file = QStringLiteral("Etiketten-Talvenz.xml");
    }
    // No separator is added after m_sPfad, so it has to end in one.
    return request.m_sPfad + QStringLiteral("daten\\") + file;
}

void ArrangmentModel::FillArrangement(IArrangement& a) const
{
    a.Reset();
    const int16_t kind = request.m_iMode;
    // An unknown kind still runs through Arrange and Finish, so the engine ends its fill normally,
    // but with no tables and therefore no labels.
    if (kind < 1 || kind > 5) {
        a.Arrange();
        a.Finish();
        return;
    }
    const QString six = QStringLiteral("Anzahl^Orientierung^ProZeile^ProSpalte^mmBreite^mmHoehe");
    const QString count = n(request.m_iAnzahl);
    switch (kind) {
    case 1:
        a.DeclareTable(QStringLiteral("Etikettendruck"), six, QStringLiteral("^^^^^"));
        // For three labels the row is "3^^2^4^105^74.2": the orientation stays empty, then come 2
        // labels across, 4 down, and 105 by 74.2 mm for each. Four rows take 296.8 mm, just under
        // the 297 mm of an A4 sheet.
        a.FillTable(QStringLiteral("Etikettendruck"), count + QStringLiteral("^^2^4^105^74.2"));
        break;
    case 2:
        // LabelArrangement adds up the columns whose names begin with Anzahl, so counts of 3 and 2
        // give five labels.
        a.DeclareTable(QStringLiteral("Etikettendruck"), QStringLiteral("Anzahl_1^Anzahl_2^Orientierung^ProZeile^ProSpalte^mmBreite^mmHoehe"),
                       QStringLiteral("^^^^^^"));
        a.FillTable(QStringLiteral("Etikettendruck"), count + u'^' + n(request.m_iAnzahlReferenz) + QStringLiteral("^^2^4^105^74.2"));
        break;
    case 3:
        a.DeclareTable(QStringLiteral("Etikettendruck"), six, QStringLiteral("^^^^^"));
        a.FillTable(QStringLiteral("Etikettendruck"), count + QStringLiteral("^^2^4^105^70"));
        break;
    case 4:
        a.DeclareTable(QStringLiteral("Etikettendruck"), six, QStringLiteral("^^^^^"));
        a.FillTable(QStringLiteral("Etikettendruck"), count + QStringLiteral("^^2^6^105^49.5"));
        break;
    case 5:
        a.DeclareTable(QStringLiteral("Etikettendruck"), six, QStringLiteral("^^^^^"));
        a.FillTable(QStringLiteral("Etikettendruck"), count + QStringLiteral("^^2^2^105^145"));
        break;
    default: break;
    }

    const QString zarp = QStringLiteral("ZARP");
    QStringList v;
    switch (kind) {
    case 1:
        // The eight separators before m_sArtText place it on the ninth column, Name, where a
        // template reads it as {caption:Name}.
        a.DeclareTable(zarp,
                       QStringLiteral("ChkErstmuster^ChkBehelf^ChkPrototypen^ChkSonstige^ChkFreitext^ChkFreigegeben^ChkBedingt^ChkAbgelehnt^"
                                      "Name^Teilname^Teilnummer^Stand^Stand-Datum^PB-Nummer^Aend-Nr^Best-Name^Best-Datum^Freitext^D-Teil"),
                       QStringLiteral("^^^^^^^^") + m_sArtText + QStringLiteral("^^^^^^^^^"));
        // Values and column names are paired by position alone, so a column added or moved above
        // needs the same change here. The last value uses "-1" for yes, which a check box accepts
        // just like "True".
        v = {b(request.m_bErst),     b(request.m_bBehelf),     b(request.m_bProto),        b(request.m_bSonstige),
             b(request.m_bFreitext), b(m_bFreigegeben),        b(m_bBedingt),              b(m_bAbgelehnt),
             m_sPartnerName,         V(QStringLiteral("l_ben")), V(m_sTeilSym),            m_sStand,
             m_sStandDatum,          V(QStringLiteral("l_b_nr")), V(QStringLiteral("l_aend_nr")), m_sPartnerZeichen,
             V(QStringLiteral("l_dat_unter")), request.m_sFreitext, m_bDTeil ? QStringLiteral("-1") : QStringLiteral("0")};
        a.FillTable(zarp, v.join(u'^'));
        break;
    case 2:
        a.DeclareTable(zarp, QStringLiteral("Anzahl_1^Anzahl_2^v1^v2^v3^v4^v5^v6^v7^v8^v9^v10^v11^v12^logo"), QStringLiteral("^^^^^^^^^^^^^^"));
        v = {count,
             n(request.m_iAnzahlReferenz),
             m_sPartnerName,
             V(m_sTeilSym),
             V(QStringLiteral("l_dat_unter")),
             V(QStringLiteral("l_b_nr")),
             m_sSachNr,
             m_sStand,
             m_sStandDatum,
             V(QStringLiteral("l_ben")),
             m_sPartnerName,
             m_sTeilNr,
             m_sAendNr,
             V(QStringLiteral("l_dat_unter")),
             request.m_sPfad + QStringLiteral("\\Daten\\Talvenz.bmp")};
        a.FillTable(zarp, v.join(u'^'));
        break;
    case 3:
        a.DeclareTable(zarp, QStringLiteral("Anzahl^logo^ident^projekt^artikel^bezeichnung^material^farbe^bemerkung"), QStringLiteral("^^^^^^^^"));
        v = {count,
             request.m_sPfad + QStringLiteral("daten\\Brisol-Etikett.gif"),
             common::SystemClock::shortDate(common::SystemClock::now().date()) + u'/' + V(QStringLiteral("l_sach_nr")),
             V(QStringLiteral("l_zeich_nr")),
             V(QStringLiteral("l_sach_nr")),
             V(QStringLiteral("l_ben")),
             V(QStringLiteral("best_nr")),
             V(QStringLiteral("labor1")),
             V(QStringLiteral("l_bem1"))};
        // The closing separator yields a tenth, empty value; there are nine columns, so nothing
        // reads it.
        a.FillTable(zarp, v.join(u'^') + u'^');
        break;
    case 4:
        a.DeclareTable(zarp, QStringLiteral("PartNo^PartName^Weight^Supplier^Level^LevelDate^DevNo^ReportNo^Mailing^MailingDate"),
                       QStringLiteral("^^^^^^^^^"));
        v = {m_sSachNr, m_sBenennung, m_sGewicht, m_sPartnerName, m_sStand, m_sDatum, m_sAbgen, m_sBerichtNr, m_sAbteilung, m_sDatUnter};
        a.FillTable(zarp, v.join(u'^') + u'^');
        break;
    case 5:
        a.DeclareTable(zarp,
                       QStringLiteral("Anzahl^artikel_nummer^teil_name^teil_nummer^aenderungsstand^korrekturstand^bemerkungen"
                                      "^empfaenger_1^empfaenger_2^empfaenger_3^bearbeiter_1^bearbeiter_2"),
                       QStringLiteral("^^^^^^^^^^^"));
        // The empty sixth value holds the place of korrekturstand. Without it bemerkungen and the
        // columns after it would each show their neighbour's value.
        v = {count,
             m_sSachNr,
             m_sBenennung,
             V(QStringLiteral("l_zeichnr")),
             m_sStand + u'/' + m_sDatum,
             QString(),
             V(QStringLiteral("bemerkung_l")),
             V(QStringLiteral("a_name1")),
             V(QStringLiteral("a_strasse")),
             V(QStringLiteral("a_adr1")) + u' ' + V(QStringLiteral("a_adr2")) + u' ' + V(QStringLiteral("a_adr3")),
             m_sAnsprech,
             m_sAbteilung};
        a.FillTable(zarp, v.join(u'^'));
        break;
    default: break;
    }
    // The template is loaded after Reset, which would drop it again, and the tables are filled
    // before Arrange, which reads the count and the grid from them.
    a.LoadTemplate(QStringLiteral("Main"), templatePath());
    a.Arrange();
    a.Finish();
}

}  // namespace zarp::printform
