// The take-over of the ticked check-list rows into the part reports the
// schema's map names, with a recording host: the report-file lines handed
// on, where they go, the progress, and how the take-over ends. The workbook
// is made by fixtures/make_uebernahme.py.
#include "reportlib/formats/excel/import/ExcelMerkmalUebernahme.h"
#include "reportlib/formats/excel/import/tests/TakeOverSchema.h"

#include "platform/office/Workbook.h"
#include "reportlib/formats/excel/ExcelSchemaReader.h"
#include "reportlib/formats/excel/SchemaSyntax.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/LibraryState.h"

#include <QLocale>
#include <QMap>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zarp;
using excelimport::ExcelMerkmalUebernahme;
using Ende = ExcelMerkmalUebernahme::Ergebnis::Ende;

namespace {

/// Part reports 2, 3 and 4 with some lines; what the take-over sent.
class TakeOverHost : public excelimport::IMerkmalUebernahmeHost {
public:
    QMap<int16_t, int16_t> lines{{2, 5}, {3, 4}, {4, 2}};
    QStringList sent;
    QList<std::pair<int, int>> progress;
    /// Handing on throws from this line on (counted from 0).
    int failFrom = -1;

    std::optional<int16_t> merkmale(int16_t n) const override
    {
        return lines.contains(n) ? std::optional<int16_t>(lines.value(n)) : std::nullopt;
    }
    void merkmalSenden(int16_t n, int16_t nZeile, const QString& zeile) override
    {
        if (failFrom >= 0 && sent.size() >= failFrom)
            throw std::runtime_error("the report file refused the line");
        sent << QStringLiteral("%1/%2 %3").arg(n).arg(nZeile).arg(zeile);
        lines[n] = nZeile;
    }
    void fortschritt(int nMax, int nWert) override { progress.append({nMax, nWert}); }
};

class TakeOver : public ::testing::Test {
protected:
    model::ExcelSchemaReader schemata;
    TakeOverHost host;

    void SetUp() override
    {
        foundation::resetLibraryState();
        // Numbers in the workbook read in the German user's form.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const QString& z : excelimport::testenv::uebernahmeSchemaZeilen())
            schemata.AddZeile(z);
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        foundation::resetLibraryState();
    }
    /// The take-over by schema `name` with the rows of these positions ticked.
    ExcelMerkmalUebernahme::Ergebnis uebernehmen(const QString& name, const QStringList& positionen)
    {
        std::shared_ptr<model::SchemaSyntax> schema;
        for (int16_t i = 1; i <= schemata.anzSchemas(); ++i)
            if (schemata.schema(i)->m_sName == name)
                schema = schemata.schema(i);
        EXPECT_TRUE(schema) << name.toStdString();
        if (!schema)
            return {};
        const auto mappe =
            platform::office::Workbook::open(QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/excel/import/tests/fixtures/uebernahme.xlsx"));
        auto zeilen = ExcelMerkmalUebernahme::zeilen(*schema, mappe, schema->m_iAnfangsZeile, schema->m_sHauptSpalte);
        for (auto& z : zeilen)
            z.gewaehlt = positionen.contains(z.tag.section(u'^', 0, 0));
        return ExcelMerkmalUebernahme::uebernehmen(*schema, schemata, QStringLiteral("VDA25"), zeilen, host);
    }
};

}  // namespace

TEST_F(TakeOver, TheTickedRowsGoAfterTheLinesOfThePartReportsTheMapNames)
{
    const auto e = uebernehmen(QStringLiteral("Teile"),
                               {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("23")});
    EXPECT_EQ(e.ende, Ende::Uebernommen);
    // Four cavities give "*3/4*", none given one, 250 and 0 none; the key
    // becomes the map's replacement, empty for a key without entry, whose row
    // goes with the row before; commas become points.
    EXPECT_EQ(host.sent, (QStringList{
                             QStringLiteral("2/6 MERK=10^KRIT^Bohrung^1.5^0.1^-0.1^mm^^*3/4*^"),
                             QStringLiteral("2/7 MERK=11^^Nut^2.5^0.2^0^mm^^*3/1*^"),
                             QStringLiteral("4/3 MERK=20^^H\u00e4rte^200^20^-20^HB^^"),
                             QStringLiteral("4/4 MERK=21^^Zugfestigkeit^240^^^MPa^^"),
                             QStringLiteral("2/8 MERK=23^KRIT^Wandst\u00e4rke^3.2^0.3^-0.3^mm^^*3/2*^"),
                         }));
    EXPECT_EQ(e.gefuellt, (std::set<int16_t>{2, 4}));
    // Every ticked row counts, the row not ticked (22) is passed over.
    EXPECT_EQ(host.progress, (QList<std::pair<int, int>>{{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 6}}));
}

TEST_F(TakeOver, TheLinesFollowThePartReportsSymbolLineInTheHostsColumns)
{
    foundation::lib<foundation::FieldRights>().MerkSym.setQuellstring(QStringLiteral("merkbez^pos^ist1^"));
    const auto e = uebernehmen(QStringLiteral("Teile"), {QStringLiteral("10")});
    EXPECT_EQ(e.ende, Ende::Uebernommen);
    // The nest field stands under ist1; the line's closing empty symbol
    // reaches the host list's own empty column.
    EXPECT_EQ(host.sent, QStringList{QStringLiteral("2/6 MERK=Bohrung^10^*3/4*^^")});
}

TEST_F(TakeOver, Endings)
{
    const struct {
        const char* name;
        QString schema;
        QStringList rows;  // positions ticked
        int failFrom;
        QStringList sent;
        Ende ende;
        QString teilbericht;
        std::set<int16_t> gefuellt;
    } cases[] = {
        {"fewer than eight entries give no nest field", QStringLiteral("Kurz"), {QStringLiteral("10")}, -1,
         {QStringLiteral("2/6 MERK=10^KRIT^Bohrung^1.5^0.1^-0.1^mm^")}, Ende::Uebernommen, QString(), {2}},
        {"an unknown part report stops, rows before it stay", QStringLiteral("Teile"),
         {QStringLiteral("10"), QStringLiteral("22"), QStringLiteral("23")}, -1, {QStringLiteral("2/6 MERK=10^KRIT^Bohrung^1.5^0.1^-0.1^mm^^*3/4*^")},
         Ende::TeilberichtFehlt, QStringLiteral("Zeichnung"), {2}},
        {"a first row without map entry has no part report", QStringLiteral("Teile"), {QStringLiteral("11")}, -1, {}, Ende::TeilberichtFehlt,
         QString(), {}},
        {"a part report without symbol line stops", QStringLiteral("Ohne"), {QStringLiteral("10")}, -1, {}, Ende::KeineSymbole, QString(), {}},
        {"a line the report file refuses stops, lines before it stay", QStringLiteral("Teile"),
         {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("23")}, 2,
         {QStringLiteral("2/6 MERK=10^KRIT^Bohrung^1.5^0.1^-0.1^mm^^*3/4*^"), QStringLiteral("4/3 MERK=20^^H\u00e4rte^200^20^-20^HB^^")},
         Ende::Fehler, QString(), {2, 4}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        host = TakeOverHost();
        host.failFrom = k.failFrom;
        const auto e = uebernehmen(k.schema, k.rows);
        EXPECT_EQ(host.sent, k.sent);
        EXPECT_EQ(e.ende, k.ende);
        EXPECT_EQ(e.teilbericht, k.teilbericht);
        EXPECT_EQ(e.gefuellt, k.gefuellt);
    }
}
