// Characteristics, the test-equipment list, nests and actual values of the
// IQS export, on reports built here with a "format" column.
#include "IqsExportFixture.h"

using namespace zarp;
using namespace zarp::iqs;
using namespace zarp::iqs::testenv;

namespace {

// Builds a mapping row from literals. Tag, symbol and level are enough for most rows; a row that
// needs a type passes an empty occurrence first, as in r("SOLL", "merkmal_sollwert", "1.127.2",
// "", "float").
QString r(const char* tag, const char* sym, const char* level, const char* occ = "", const char* type = "", const char* value = "")
{
    return row(QString::fromUtf8(tag), QString::fromUtf8(sym), QString::fromUtf8(level), QString::fromUtf8(occ), QString::fromUtf8(type),
               QString::fromUtf8(value));
}

/// A characteristic group with the level-3 rows given and, when level-5
/// rows are given, the nest and actual-value groups holding them; a
/// level-3 row closes the nests and a level-2 row ends the group.
QStringList characteristics(const QStringList& level3, const QStringList& level5 = {})
{
    // The number of parts in the level gives the depth: 1 is the root, 1.127 the repeating group
    // and 1.127.1 its running number. Rows passed in level3 therefore start at 1.127.2.
    QStringList rows{r("IQS", "", "1"), r("M", "merkmal", "1.127", "mehrfach"), r("MID", "merkmal_id", "1.127.1")};
    rows += level3;
    if (!level5.isEmpty()) {
        // Two nested repeating groups, the nest at 1.127.35 and the actual value at 1.127.35.7.
        // Its running number takes 1.127.35.7.1, so rows passed in level5 start at 1.127.35.7.2.
        rows += QStringList{r("NEST", "nest", "1.127.35", "mehrfach"), r("NID", "nest_id", "1.127.35.1"), r("NNR", "nest_nr", "1.127.35.2"),
                            r("IST", "istwert", "1.127.35.7", "mehrfach"), r("IID", "istwert_id", "1.127.35.7.1")};
        rows += level5;
        // Back on level 3, this row closes both inner groups. It leaves no element of its own in
        // the expected texts.
        rows << r("ENDE", "merkmal_ende", "1.127.99");
    }
    // Ends the characteristic group and writes <SCHLUSS>1</SCHLUSS>. It has to stay the last row,
    // because the nest list test takes it off with removeLast to put another group in front of it.
    rows << r("SCHLUSS", "ausfertigung", "1.200");
    return rows;
}

// A report line as column names and texts. Columns that are not named stay absent, and line({}) is
// still a line that is exported as a characteristic. The literals are read as UTF-8, which texts
// like "Länge" and "ø 12" need.
Line line(std::initializer_list<std::pair<const char*, const char*>> values)
{
    Line l;
    for (const auto& [k, v] : values)
        l[QString::fromUtf8(k)] = QString::fromUtf8(v);
    return l;
}

// One report with the mapping rows to export it by and the XML expected from them.
struct CharacteristicCase {
    const char* name;
    // The position in the list, counted from 1, is the part report's number; an empty part report
    // still takes up its number.
    QList<PartReport> parts;
    QStringList level3;
    // Left empty, the nest and actual-value groups are missing from the mapping altogether, so
    // measured values are not written.
    QStringList level5;
    const char* expected;  ///< the root's content without the closing level-2 row
    // Affects the numbers written as well as those read: in the German cases the range bounds come
    // out as 4,8 and 5,2, while the absolute limits keep the point, as in 12.2.
    bool german = false;   ///< decimal comma
};

// The name is what marks the equipment list, together with its position: in fourth place it yields
// no characteristics, in sixth place its line appears as ZARP_PRUEFMITTEL_TMP in front of the
// first nest, and in first place a part report of this name is exported like the others.
const PartReport kEquipment{QStringLiteral("Prüfmittelliste"), {line({{"pos", "1"}, {"artnummer", "PM-7"}, {"artbez", "Messschieber"}})}};

PartReport part(const char* name, const QList<Line>& lines) { return PartReport{QString::fromUtf8(name), lines}; }

}  // namespace

// The whole content of the root is compared for each case, so a surplus element fails as surely as
// a missing one, and the running numbers are checked along with the values. MID, NID and IID run
// on through the report, whereas NNR starts again at 1 for each characteristic.
TEST_F(IqsExportTest, CharacteristicsNestsAndActualValues)
{
    // A variable characteristic without measured values. It is counted and numbered but gets no
    // nest.
    const Line var = line({{"format", "#var"}});
    // INEST repeats the NID of the nest around the value, which shows that a value was put into
    // the right nest: in the case of two nests, values 3 and 4 carry INEST 2.
    const QStringList ist1{r("INEST", "istwert_nest_id", "1.127.35.7.2"), r("IIST", "istwert_ist1", "1.127.35.7.3")};
    // In ist1 ";" separates samples, ":" the nests within a sample, and the number after "/" is
    // the nest count. "*3/2*1,0:1,1;*3/2*1,2:1,3" is stored by sample but exported by nest: nest 1
    // gets 1.0 and 1.2, nest 2 gets 1.1 and 1.3. "*2/2*1,05:1,0:1,1" holds three values for two
    // nests, so the leading mean 1,05 is dropped. Absolute limits add the signed tolerance to the
    // nominal: 12 with -0,1 and 0,2 gives 11.9 and 12.2, and a nominal such as "M8" gives no
    // limits.
    const CharacteristicCase cases[] = {
        {"part reports 1 and 3 are exported, 2 is empty and 4 is the equipment list; numbers run on",
         {part("Maßprüfung", {var, var}), part("Funktionsprüfung", {}), part("Werkstoffprüfung", {var}), kEquipment},
         {r("POS", "merkmal_pos", "1.127.2"), r("TB", "merkmal_teilbericht", "1.127.3"), r("LFD", "merkmal_lfd_id", "1.127.4")},
         {},
         "<M><MID>1</MID><POS>1</POS><TB>1</TB><LFD>1</LFD></M><M><MID>2</MID><POS>2</POS><TB>1</TB><LFD>2</LFD></M>"
         "<M><MID>3</MID><POS>3</POS><TB>3</TB><LFD>3</LFD></M>"},
        {"an equipment list in first position is exported like any part report",
         {part("Prüfmittelliste", {var}), part("Funktionsprüfung", {var}), part("Inhaltsstoffe", {var})},
         {r("TB", "merkmal_teilbericht", "1.127.3")},
         {},
         "<M><MID>1</MID><TB>1</TB></M><M><MID>2</MID><TB>2</TB></M><M><MID>3</MID><TB>1</TB></M>"},
        {"#var with #attr is variable, #attr with #vonbis attributive, #vonbis a range, no marker variable",
         {part("Maßprüfung", {line({{"format", "#var #attr"}}), line({{"format", "#attr #vonbis"}}), line({{"format", "#vonbis"}}), line({})})},
         {r("ART", "merkmal_attributiv", "1.127.2")},
         {},
         "<M><MID>1</MID><ART>1</ART></M><M><MID>2</MID><ART>2</ART></M><M><MID>3</MID><ART>3</ART></M><M><MID>4</MID><ART>1</ART></M>"},
        {"safety classes are translated, other texts kept",
         {part("Maßprüfung", {line({{"sicher_merk", "<S/C>"}}), line({{"sicher_merk", "S/C"}}), line({{"sicher_merk", "<F/F>"}}), line({})})},
         {r("SK", "merkmal_sicher_merk", "1.127.2")},
         {},
         "<M><MID>1</MID><SK>CC/SC</SK></M><M><MID>2</MID><SK>S/C</SK></M><M><MID>3</MID><SK>PP</SK></M><M><MID>4</MID></M>"},
        {"straightness before flatness gives a; the name in the text counts too; a diameter gives ø",
         {part("Maßprüfung", {line({{"merkbez", "Welle ~2150~ ~2151~"}}), line({{"merkbez", "Bohrung ~Position~"}}), line({{"merkbez", "ø 12"}}),
                              line({{"merkbez", "Länge"}})})},
         {r("LT", "merkmal_lagetoleranz", "1.127.2")},
         {},
         "<M><MID>1</MID><LT>'a'</LT></M><M><MID>2</MID><LT>'f'</LT></M><M><MID>3</MID><LT>'ø'</LT></M><M><MID>4</MID></M>"},
        {"absolute limits from the nominal and either decimal sign",
         {part("Maßprüfung", {line({{"sollwert", "12"}, {"ut", "-0,1"}, {"ot", "0,2"}}), line({{"sollwert", "10,5"}, {"ot", "0.2"}, {"ut", "-0,25"}}),
                              line({{"sollwert", "M8"}, {"ot", "0,1"}})})},
         {r("SOLL", "merkmal_sollwert", "1.127.2", "", "float"), r("OT", "merkmal_ot_absolut", "1.127.3"), r("UT", "merkmal_ut_absolut", "1.127.4")},
         {},
         "<M><MID>1</MID><SOLL>12</SOLL><OT>12.2</OT><UT>11.9</UT></M><M><MID>2</MID><SOLL>10,5</SOLL><OT>10.7</OT><UT>10.25</UT></M>"
         "<M><MID>3</MID><SOLL/></M>",
         true},
        // Independent reference: the limits are the sums 54.5 + 0.15, 54.5 - 0.15, 62 + 0.03, 62 + 0, 10 + 0.1, 10 - 0.1.
        {"a nominal or tolerance that is no plain number travels as the number it begins with; one that begins with none stays empty",
         {part("Maßprüfung", {line({{"sollwert", "54,5"}, {"ot", "+0,15"}, {"ut", "-0,15"}}), line({{"sollwert", "62 H7"}, {"ot", "+0.03"}, {"ut", "0"}}),
                              line({{"sollwert", "10 mm"}, {"ot", "+0,1 mm"}, {"ut", "-0,1"}}), line({{"sollwert", "M8"}, {"ot", "H7"}})})},
         {r("SOLL", "merkmal_sollwert", "1.127.2", "", "float"), r("OT", "merkmal_ot", "1.127.3", "", "zahl"), r("UT", "merkmal_ut", "1.127.4", "", "zahl"),
          r("OGW", "merkmal_ot_absolut", "1.127.5", "", "float"), r("UGW", "merkmal_ut_absolut", "1.127.6", "", "float")},
         {},
         "<M><MID>1</MID><SOLL>54.5</SOLL><OT>+0.15</OT><UT>-0.15</UT><OGW>54.65</OGW><UGW>54.35</UGW></M>"
         "<M><MID>2</MID><SOLL>62</SOLL><OT>+0.03</OT><UT>0</UT><OGW>62.03</OGW><UGW>62</UGW></M>"
         "<M><MID>3</MID><SOLL>10</SOLL><OT>+0.1</OT><UT>-0.1</UT><OGW>10.1</OGW><UGW>9.9</UGW></M>"
         "<M><MID>4</MID><SOLL/><OT/></M>"},
        {"the part-report code by the part report's name alone: a value list in the row changes nothing, any other name gives 1",
         {part("Ergebnisse", {line({})}), part("Funktion", {line({})}), part("Funktionsprüfung", {line({})}), part("Werkstoffprüfung", {line({})}),
          part("Maßprüfung", {line({})}), part("Inhaltsstoffe", {line({})})},
         {r("TB", "merkmal_teilbericht", "1.127.2", "", "int", "2=Funktion^3=Ergebnisse")},
         {},
         "<M><MID>1</MID><TB>1</TB></M><M><MID>2</MID><TB>1</TB></M><M><MID>3</MID><TB>2</TB></M><M><MID>4</MID><TB>3</TB></M>"
         "<M><MID>5</MID><TB>1</TB></M><M><MID>6</MID><TB>1</TB></M>"},
        {"the line's own number by a symbol that is no key, the number through the report by the key",
         {part("Ergebnisse", {line({{"pos", "1"}}), line({{"pos", "2"}})}), part("Maße", {line({{"pos", "1"}})})},
         {r("NR", "Merkmal_pos", "1.127.2", "", "int"), r("POS", "merkmal_pos", "1.127.3", "", "int")},
         {},
         "<M><MID>1</MID><NR>1</NR><POS>1</POS></M><M><MID>2</MID><NR>2</NR><POS>2</POS></M><M><MID>3</MID><NR>1</NR><POS>3</POS></M>"},
        {"columns by the general rule: char quoted, dates converted, a long date leaves an empty element",
         {part("Maßprüfung", {line({{"artbez", "Guss"}, {"datum", "01.02.03"}}), line({{"datum", "01.02.2003"}})})},
         {r("BEZ", "merkmal_artbez", "1.127.2", "", "char"), r("DAT", "merkmal_datum", "1.127.3", "", "date")},
         {},
         "<M><MID>1</MID><BEZ>'Guss'</BEZ><DAT>'2003/02/01'</DAT></M><M><MID>2</MID><DAT/></M>"},
        {"six part reports with the sixth the equipment list carry the list in front of the first nest",
         {part("Maßprüfung", {line({{"format", "#var"}, {"ist1", "1,0;1,1"}})}), part("A", {}), part("B", {}), part("C", {}), part("D", {}), kEquipment},
         {},
         ist1,
         "<M><MID>1</MID><ZARP_PRUEFMITTEL_TMP><Pruefmittel_id>1</Pruefmittel_id><ZARP_Detaills_ID>1</ZARP_Detaills_ID>"
         "<Pruefmittel_nr>'PM-7'</Pruefmittel_nr><LFD_Nr>1</LFD_Nr><Beschreibung>'Messschieber'</Beschreibung></ZARP_PRUEFMITTEL_TMP>"
         "<NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><INEST>1</INEST><IIST>1.0</IIST></IST><IST><IID>2</IID><INEST>1</INEST><IIST>1.1</IIST></IST></NEST></M>"},
        {"two samples without nests give one nest",
         {part("Maßprüfung", {line({{"format", "#var"}, {"ist1", "1,02;1,05"}})})},
         {},
         ist1,
         "<M><MID>1</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><INEST>1</INEST><IIST>1.02</IIST></IST>"
         "<IST><IID>2</IID><INEST>1</INEST><IIST>1.05</IIST></IST></NEST></M>"},
        {"two nests of two samples",
         {part("Maßprüfung", {line({{"format", "#var"}, {"ist1", "*3/2*1,0:1,1;*3/2*1,2:1,3"}})})},
         {},
         ist1,
         "<M><MID>1</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><INEST>1</INEST><IIST>1.0</IIST></IST>"
         "<IST><IID>2</IID><INEST>1</INEST><IIST>1.2</IIST></IST></NEST>"
         "<NEST><NID>2</NID><NNR>2</NNR><IST><IID>3</IID><INEST>2</INEST><IIST>1.1</IIST></IST>"
         "<IST><IID>4</IID><INEST>2</INEST><IIST>1.3</IIST></IST></NEST></M>"},
        {"a sample that holds its mean first exports its nest values, not the mean",
         {part("Maßprüfung", {line({{"format", "#var"}, {"ist1", "*2/2*1,05:1,0:1,1"}})})},
         {},
         ist1,
         "<M><MID>1</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><INEST>1</INEST><IIST>1.0</IIST></IST></NEST>"
         "<NEST><NID>2</NID><NNR>2</NNR><IST><IID>2</IID><INEST>2</INEST><IIST>1.1</IIST></IST></NEST></M>"},
        {"a nest count that is no whole number gives one nest",
         {part("Maßprüfung", {line({{"format", "#var"}, {"ist1", "*3/x*1,0"}})})},
         {},
         ist1,
         "<M><MID>1</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><INEST>1</INEST><IIST>1.0</IIST></IST></NEST></M>"},
        {"a line without measured values gets no nest and the next follows",
         {part("Maßprüfung", {line({{"format", "#var"}}), line({{"format", "#var"}, {"ist1", "2"}})})},
         {},
         ist1,
         "<M><MID>1</MID></M><M><MID>2</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><INEST>1</INEST><IIST>2</IIST></IST></NEST></M>"},
        {"a closing ; gives one more, empty sample whose value is taken away",
         {part("Maßprüfung", {line({{"format", "#var"}, {"ist1", "3;"}})})},
         {},
         ist1,
         "<M><MID>1</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><INEST>1</INEST><IIST>3</IIST></IST>"
         "<IST><IID>2</IID><INEST>1</INEST></IST></NEST></M>"},
        {"a range sample gives its bounds in the locale's form",
         {part("Maßprüfung", {line({{"format", "#vonbis"}, {"ist1", "4,8-5,2;5,2-4,8;-1-2"}, {"ok", "n.i.O."}})})},
         {},
         {r("MIN", "istwert_kleinswert_l", "1.127.35.7.2"), r("MAX", "istwert_groestwert_l", "1.127.35.7.3"),
          r("MINOK", "istwert_kleinswert_l_ok", "1.127.35.7.4")},
         "<M><MID>1</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><MIN>4,8</MIN><MAX>5,2</MAX><MINOK>0</MINOK></IST>"
         "<IST><IID>2</IID><MIN>4,8</MIN><MAX>5,2</MAX><MINOK>0</MINOK></IST><IST><IID>3</IID><MINOK>0</MINOK></IST></NEST></M>",
         true},
        {"evaluations through the value list",
         {part("Maßprüfung", {line({{"format", "#var"}, {"ist1", "1"}, {"ok", "n.i.O."}}), line({{"format", "#var"}, {"ist1", "1"}, {"ok", "??"}})})},
         {},
         {r("OK", "istwert_ok", "1.127.35.7.2", "", "", "1=i.O.^0=n.i.O."), r("BEW", "istwert_bewertung", "1.127.35.7.3", "", "", "=n.i.O.^5=n.i.O.")},
         "<M><MID>1</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><OK>0</OK><BEW>'5'</BEW></IST></NEST></M>"
         "<M><MID>2</MID><NEST><NID>2</NID><NNR>1</NNR><IST><IID>2</IID></IST></NEST></M>"},
        {"an attributive line writes its samples quoted and its evaluation once per sample",
         {part("Maßprüfung", {line({{"format", "#attr"}, {"ist1", "gut;schlecht"}, {"ok", "i.O."}})})},
         {},
         {r("IIST", "istwert_ist1", "1.127.35.7.2"), r("AL", "istwert_attributiv_l", "1.127.35.7.3"), r("AOK", "istwert_attributiv_ok", "1.127.35.7.4"),
          r("ANOK", "istwert_attributiv_nok", "1.127.35.7.5"), r("OK", "istwert_ok", "1.127.35.7.6", "", "", "1=i.O.^0=n.i.O.")},
         "<M><MID>1</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><AL>'gut'</AL><AOK>1</AOK><OK>1</OK></IST>"
         "<IST><IID>2</IID><AL>'schlecht'</AL><AOK>1</AOK><OK>1</OK></IST></NEST></M>"},
    };
    for (const CharacteristicCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case in both directions, or a German case would pass its decimal comma on
        // to the cases after it. It comes before the report is built and exported, so both steps
        // see the same locale.
        QLocale::setDefault(c.german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
        // A named object, because input takes its address and the report has to live until the
        // export is done.
        const TestReport report({}, c.parts);
        const QString xml = compact(input(characteristics(c.level3, c.level5), &report));
        // The root and the closing row are the same in all cases and are added here, which keeps
        // the table to the part that differs.
        EXPECT_EQ(xml, QStringLiteral("<IQS>") + QString::fromUtf8(c.expected) + QStringLiteral("<SCHLUSS>1</SCHLUSS></IQS>"));
    }
}

// A line's evaluation is good when it is "i.O." or, in any case, "j", "i"
// or "y", and bad when it is exactly "n" or "n.i.O."; any other word (the
// session's "appr." and "rej." too) is neither.
TEST_F(IqsExportTest, EvaluationsAreJudgedByTheExchangesOwnWords)
{
    // The pairs show where case counts: "J" and "Y" are good like their small letters, but "N" and
    // "N.I.O." are not taken for "n" and "n.i.O." and give 2.
    const struct {
        const char* ok;
        const char* judged;  ///< 1 good, 0 bad, 2 neither
    } cases[] = {{"i.O.", "1"}, {"J", "1"}, {"i", "1"}, {"Y", "1"}, {"n.i.O.", "0"}, {"n", "0"}, {"N", "2"},
                 {"N.I.O.", "2"}, {"appr.", "2"}, {"rej.", "2"}, {"OK", "2"}, {"NOK", "2"}};
    // One range row is enough to make the judgement visible: MINOK writes the code itself, 2
    // included. A row with a value list, as in the table above, leaves its element out for a word
    // it does not list.
    const QStringList rows = characteristics({}, {r("MINOK", "istwert_kleinswert_l_ok", "1.127.35.7.2")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok);
        // The line has a single sample, "1-2", so exactly one MINOK is expected, and only the
        // evaluation text changes from case to case.
        const TestReport report({}, {part("Maßprüfung", {line({{"format", "#vonbis"}, {"ist1", "1-2"}, {"ok", c.ok}})})});
        EXPECT_EQ(compact(input(rows, &report)),
                  QStringLiteral("<IQS><M><MID>1</MID><NEST><NID>1</NID><NNR>1</NNR><IST><IID>1</IID><MINOK>%1</MINOK></IST></NEST></M>"
                                 "<SCHLUSS>1</SCHLUSS></IQS>").arg(QLatin1String(c.judged)));
    }
}

TEST_F(IqsExportTest, TheNestListRunsToTheHighestNestMet)
{
    // One sample with three nest values, so the highest nest is 3 and the list has to hold three
    // entries.
    const TestReport report({}, {part("Maßprüfung", {line({{"format", "#var"}, {"ist1", "*3/3*1:2:3"}})})});
    QStringList rows = characteristics({}, {r("IIST", "istwert_ist1", "1.127.35.7.2")});
    // Takes off the closing row, so that the nest list group can follow the characteristics whose
    // nests it counts; the same row is then added again as the end.
    rows.removeLast();
    rows += QStringList{r("NL", "nestliste", "1.5", "mehrfach"), r("NLID", "nestliste_id", "1.5.1"), r("NLNR", "nestlite_nest_nr", "1.5.2"),
                        r("NLZ", "nestliste_zarp_id", "1.5.3"), r("SCHLUSS", "ausfertigung", "1.200")};
    IqsExportInput in = input(rows, &report);
    // The report's id, which NLZ repeats in each entry of the nest list, without quotes.
    in.id = QStringLiteral("B-17");
    const QString xml = compact(in);
    // Compares the end of the document, because the characteristic in front of the list is covered
    // by the cases above. A failure prints the whole text.
    EXPECT_TRUE(xml.endsWith(QStringLiteral("<NL><NLID>1</NLID><NLNR>1</NLNR><NLZ>B-17</NLZ></NL><NL><NLID>2</NLID><NLNR>2</NLNR><NLZ>B-17</NLZ></NL>"
                                             "<NL><NLID>3</NLID><NLNR>3</NLNR><NLZ>B-17</NLZ></NL><SCHLUSS>1</SCHLUSS></IQS>")))
        << xml.toStdString();
}

TEST_F(IqsExportTest, DrawingCoordinatesComeFromTheRecordOfTheSamePartReportAndLine)
{
    const TestReport report({}, {part("Maßprüfung", {line({}), line({})}), part("Funktionsprüfung", {line({})})});
    IqsExportInput in = input(characteristics({r("X", "merkmal_xkoordinate", "1.127.2"), r("Y", "merkmal_ykoordinate", "1.127.3")}), &report);
    // A record carries its part-report number but no line number; its line follows from its place
    // among the records of the same part report.
    auto record = [](int16_t part, const char* x, const char* y) {
        auto m = std::make_shared<model::clsMerkmalData>();
        m->TeilberichtNr = part;
        m->XCadKoordinate = QString::fromUtf8(x);
        m->YCadKoordinate = QString::fromUtf8(y);
        return m;
    };
    // Records as report loading leaves them: one per line in file order and
    // the empty slot at the end.
    in.records = {record(1, "10", "1"), record(1, "11", ""), record(2, "20", "2"), nullptr};
    EXPECT_EQ(compact(in), QStringLiteral("<IQS><M><MID>1</MID><X>10</X><Y>1</Y></M><M><MID>2</MID><X>11</X></M><M><MID>3</MID><X>20</X><Y>2</Y></M>"
                                          "<SCHLUSS>1</SCHLUSS></IQS>"));
}

// A nominal or tolerance that begins with no number cannot travel: the line
// is named once, whichever rows miss it; one that begins with a number is
// not.
TEST_F(IqsExportTest, LinesWhoseNominalOrToleranceBeginsWithNoNumberAreNamed)
{
    // The first part report has a line without any nominal, which must not be named, and it moves
    // the tested lines to part report 2. There "62 H7" begins with a number and passes; "M8" and
    // the tolerance "H7" do not. "Ø 10 H7" contains a number but does not begin with one, so it is
    // named too. The last line mixes comma and point, and both are read.
    const TestReport report({}, {part("Ergebnisse", {line({})}),
                                 part("Maßprüfung", {line({{"sollwert", "62 H7"}, {"ot", "+0.03"}}), line({{"sollwert", "M8"}}),
                                                     line({{"sollwert", "12"}, {"ot", "H7"}}), line({{"sollwert", "Ø 10 H7"}, {"ot", "+0.1"}}),
                                                     line({{"sollwert", "10"}, {"ot", "0,1"}, {"ut", "-0.1"}})})});
    const IqsExportInput in = input(characteristics({r("SOLL", "merkmal_sollwert", "1.127.2", "", "float"), r("OT", "merkmal_ot", "1.127.3", "", "zahl"),
                                                     r("OGW", "merkmal_ot_absolut", "1.127.4", "", "float")}),
                                    &report);
    // The walk is run directly here, because the lines left out are asked from the walk object
    // after run, not read from the XML.
    IqsExportWalk walk(in);
    walk.run();
    QStringList named;
    // Part, line and kind are joined into one text, so that a failure shows which line was named
    // wrongly.
    for (const IqsLeftOut& l : walk.leftOut())
        named << QStringLiteral("%1/%2/%3").arg(l.part).arg(l.line).arg(l.what == IqsLeftOut::What::Limits ? "limits" : "values");
    EXPECT_EQ(named, (QStringList{QStringLiteral("2/2/limits"), QStringLiteral("2/3/limits"), QStringLiteral("2/4/limits")}));
}
