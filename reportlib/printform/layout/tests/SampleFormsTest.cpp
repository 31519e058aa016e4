// The print forms of the bundled sample type VDA25 as the open report loads
// them: definitions, geometries, calibrations and the pictures they name.
#include "PrintFormTestEnv.h"
#include "reportlib/printform/layout/tests/SheetParts.h"

#include "platform/ui/Prompter.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IBerichtHost.h"
#include "common/MessModuleDocuments.h"
#include "common/modTextFile.h"
#include "reportlib/model/tests/BerichtFakes.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/LibraryPaths.h"

#include <QDomDocument>
#include <QFile>
#include <QSet>

namespace zarp::printform {
namespace {

using testenv::PrintFormTest;

/// The report control as the open report sees it, making real form sheets.
class SheetHost : public model::IBerichtHost {
public:
    // Kept in order of creation, which the tests rely on when they index by language and part. The
    // list shares ownership, so a sheet stays alive here even after its report has been replaced
    // by another load.
    std::vector<std::shared_ptr<PrintForm>> sheets;
    std::shared_ptr<model::IPrintForm> createPrintForm() override
    {
        // The list and the report get the same object, so what a test reads from sheets is the
        // very sheet that the report loaded or made active.
        sheets.push_back(std::make_shared<PrintForm>(zarp::platform::Prompter::installed()));
        return sheets.back();
    }
    bool formViewClosed() const override { return false; }
    bool initialised() const override { return true; }
    void LoadSyntaxFiles() override {}
    // Passed on to the real geometry list, unlike the fixed answers around it, because the tests
    // count and read that list through geometryCount() and geometry().
    void clearFormGeometrien() override { PrintForm::ResetFormGeometrien(); }
    QString userLogin() const override { return {}; }
    QString pathName() const override { return {}; }
    bool showUpdateNotice(const QString&, const QString&, const QString&) override { return false; }
};

// ZARP_SOURCE_DIR is a string literal macro joined to the path at compile time, so the forms come
// from the source tree and not from the temporary folder of the fixture.
QString installFolder() { return QStringLiteral(ZARP_SOURCE_DIR "/resources/install"); }

/// Symbols of the mask file's head fields and of each grid section, in order.
struct MaskSymbols {
    // A set is enough for the head, where only presence on the cover is checked. The grids stay
    // lists because their order is compared with the order of the form's columns.
    QSet<QString> head;
    QList<QStringList> grids;
};

// Walks the mask file once, with inGrid deciding whether a POSI line belongs to the head or to the
// latest grid. An unreadable file is reported and gives empty results, so the caller's check for
// four grids then stops the test.
MaskSymbols maskSymbols(const QString& file)
{
    MaskSymbols out;
    const auto lines = platform::TextFile::readLines(installFolder() + QStringLiteral("/daten/") + file);
    EXPECT_TRUE(lines.has_value()) << file.toStdString();
    bool inGrid = false;
    for (const QString& line : lines.value_or(QStringList{})) {
        if (line.startsWith(QLatin1String("<SCROLL>"))) {
            inGrid = true;
            out.grids << QStringList{};
        } else if (line.startsWith(QLatin1String("POSI="))) {
            // The symbol stands in a different field by section: the first one in a grid line, the
            // second one in a head line. A grid line "POSI=merkbez,5" gives "merkbez", while a
            // head line "POSI=3,kunde" gives "kunde" and one with an empty second field is passed
            // over.
            const QStringList f = line.mid(5).split(u',');
            if (inGrid)
                out.grids.last() << f.value(0);
            else if (!f.value(1).isEmpty())
                out.head << f.value(1);
        } else if (!line.startsWith(QLatin1String("<KOPF>")) && !line.startsWith(u';') && !line.isEmpty()) {
            // Another section ends the grid, so its POSI lines count as head fields again. Empty
            // lines, lines starting with ";" and <KOPF> leave the state as it is.
            inGrid = false;
        }
    }
    return out;
}

class SampleFormsTest : public PrintFormTest {
protected:
    // Declared before the mask, which is built with a reference to it; members are constructed in
    // the order of declaration.
    model::testenv::CallLog log;
    model::testenv::FakeMask mask{log};
    model::testenv::FakeLanguageBox box;
    SheetHost host;
    // Declared last and therefore destroyed first, while the host, the mask and the language box
    // whose addresses it was given still exist.
    std::unique_ptr<model::Bericht> bericht;

    void SetUp() override
    {
        PrintFormTest::SetUp();
        // Must follow the base SetUp, which points DatenPfad at the temporary data folder. From
        // here on the library reads the bundled forms.
        foundation::lib<foundation::LibraryPaths>().DatenPfad = installFolder() + u'\\';
    }

    // Can be called again within a test: the geometry list starts afresh, but host.sheets is not
    // emptied. Sheets of an earlier load stay in front, so an index counted from 0 finds those
    // first.
    void load(const QString& key)
    {
        host.clearFormGeometrien();
        bericht = std::make_unique<model::Bericht>(&host);
        bericht->setVmsDialog(&mask);
        bericht->ComboLanguage(&box);
        bericht->setDisKopf(std::make_shared<model::testenv::FakeDisplay>());
        bericht->setBerTyp(key);
        // A fatal assertion in a helper ends only the helper, not the test that called it. Tests
        // that index the sheets therefore check the number of sheets or geometries themselves
        // before going on.
        ASSERT_EQ(bericht->InitState(), 0);
    }
};

TEST_F(SampleFormsTest, EveryLanguageHasACoverAndOneSheetPerPartReportInOrder)
{
    load(QStringLiteral("vda25"));
    const QStringList keys{QStringLiteral("deckblatt"), QStringLiteral("ergebnisse"), QStringLiteral("masse"),
                           QStringLiteral("funktion"), QStringLiteral("werkstoff")};
    // Two languages with five sheets each. This has to be fatal, since the loop below indexes the
    // sheets without a further check.
    ASSERT_EQ(host.sheets.size(), 10u);
    ASSERT_EQ(bericht->m_nAnzForms, 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const PrintForm& s = *host.sheets[size_t(i)];
        // All sheets of the first language come before those of the second. Index 7, for example,
        // is part 7 % 5 = 2 in language 7 / 5 + 1 = 2, so its name must be "vda25_masse_e".
        const QString lang = i < 5 ? QStringLiteral("d") : QStringLiteral("e");
        EXPECT_EQ(s.sName(), QStringLiteral("vda25_%1_%2").arg(keys[i % 5], lang));
        EXPECT_EQ(s.TeilNr(), i % 5);
        EXPECT_EQ(s.Language(), i / 5 + 1);
        EXPECT_EQ(s.definition().m_iAnzahlForms, 10);
        EXPECT_EQ(s.definition().m_iMaxAnzahlLanguage, 2);
        EXPECT_FALSE(s.Titel().isEmpty());
        // Part 0 is the cover, which has no part report to compare with; parts 1 to 4 must point
        // at the report's own objects, not at copies.
        if (i % 5 > 0) {
            EXPECT_EQ(s.pagination().m_tbTeilBericht, bericht->zrpZarp()->teilBericht(int16_t(i % 5)));
        }
    }
}

TEST_F(SampleFormsTest, OpenReportShowsEveryPageOfBothLanguagesOnRealSheets)
{
    load(QStringLiteral("vda25"));
    for (int16_t row = 0; row < 2; ++row) {
        // The language is chosen through the box, so the row is set before the page is activated.
        // Row 1 with page 3 must show sheet 1 * 5 + 3 - 1 = 7.
        box.index = row;
        for (int16_t page = 1; page <= 5; ++page) {
            SCOPED_TRACE(QStringLiteral("language %1, page %2").arg(row).arg(page).toStdString());
            bericht->setActivePage(page);
            const auto& shown = host.sheets[size_t(row * 5 + page - 1)];
            EXPECT_EQ(bericht->frdFormular(), shown);
            EXPECT_TRUE(shown->active());
            EXPECT_EQ(foundation::lib<foundation::FormSheetState>().g_nAktTeilNr, page - 1);
        }
    }
    // Pages are counted for one language only: five, although ten sheets are loaded.
    EXPECT_EQ(bericht->GetMaxPages(), 5);
}

TEST_F(SampleFormsTest, EachSheetFindsItsOwnGeometryInBothLanguages)
{
    load(QStringLiteral("vda25"));
    // One entry more than there are sheets; those of the ten sheets stand at 0 to 9 in sheet
    // order.
    ASSERT_EQ(geometryCount(), 11);
    const QStringList grids{QStringLiteral("deckblatt"), QStringLiteral("ergebnisse"), QStringLiteral("masse"),
                            QStringLiteral("funktion"), QStringLiteral("werkstoff")};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(geometry(i).m_strName, grids[i % 5]);
        PrintForm& s = *host.sheets[size_t(i)];
        // Each grid name occurs twice in the list, at i and i + 5. Comparing with geometry(i)
        // afterwards shows that a sheet takes the entry of its own language and not just the first
        // one with that name.
        s.SetAktGridGeom(grids[i % 5]);
        EXPECT_EQ(s.pagination().m_lngScrollTop, geometry(i).m_lngScrollTop);
        EXPECT_EQ(s.pagination().m_nAnzLines, geometry(i).m_nMaxLines);
        EXPECT_GT(s.pagination().m_lngDeltaY, 0);
        EXPECT_GT(s.pagination().m_lngDeltaYBem, 0);
        EXPECT_GT(s.pagination().m_lngDeltaYNest, 0);
        EXPECT_EQ(s.definition().m_lngWidth, 11906);
        EXPECT_EQ(s.definition().m_lngFormHeight, 16838);
        // The grid area must end on the form, otherwise its last lines would lie below the lower
        // edge.
        EXPECT_LE(s.pagination().m_lngScrollTop + s.pagination().m_lngScrollHeight, s.definition().m_lngFormHeight);
        if (i % 5 > 0) {
            EXPECT_EQ(s.pagination().m_nAnzLines, 34);
        }
    }
}

TEST_F(SampleFormsTest, EveryHeadFieldOfTheCoverMaskAndEveryGridColumnHasAPlace)
{
    for (const auto& [key, maskFile] : {std::pair{QStringLiteral("vda25"), QStringLiteral("vda25.msk")},
                                        std::pair{QStringLiteral("vda25eng"), QStringLiteral("vda25eng.msk")}}) {
        SCOPED_TRACE(key.toStdString());
        load(key);
        const MaskSymbols symbols = maskSymbols(maskFile);
        // One grid for each part report. Fatal, because the grids are indexed by part number
        // below.
        ASSERT_EQ(symbols.grids.size(), 4);
        for (const auto& sheet : host.sheets) {
            SCOPED_TRACE(sheet->sName().toStdString());
            QSet<QString> placed;
            for (int i = 0; i < sheet->definition().m_nAnzPos; ++i) {
                const FrmPosi& p = *sheet->definition().m_aPos[size_t(i)];
                placed << p.sSym;
                EXPECT_GT(p.lngWidth, 0);
                EXPECT_GE(p.lngPos, 0);
                // Position and width are checked together, so a field that starts on the form but
                // runs over its right edge fails as well.
                EXPECT_LE(p.lngPos + p.lngWidth, sheet->definition().m_lngWidth);
                EXPECT_GT(p.lngYp, 0);
                EXPECT_LT(p.lngYp, sheet->definition().m_lngFormHeight);
            }
            if (sheet->TeilNr() == 0) {
                // With a set as argument, contains() asks for all of its elements: the cover may
                // place more symbols than the mask's head has, but not fewer.
                EXPECT_TRUE(placed.contains(symbols.head)) << "head fields without a place on the cover";
                continue;
            }
            QStringList columns;
            for (int i = 0; i < sheet->definition().m_nAnzScrollPos; ++i) {
                const FrmPosi& c = *sheet->definition().m_aScrollPos[size_t(i)];
                columns << c.sSym;
                EXPECT_GT(c.lngWidth, 0);
                EXPECT_GE(c.lngPos, sheet->pagination().m_lngScrollLeft);
                // The right edge may exceed the grid area by one unit.
                EXPECT_LE(c.lngPos + c.lngWidth, sheet->pagination().m_lngScrollLeft + sheet->pagination().m_lngScrollwidth + 1);
                // The column's offset within a line must be smaller than the line height, or its
                // text would fall into the next line.
                EXPECT_LT(c.lngYDIFF, sheet->pagination().m_lngDeltaY);
            }
            // The values' print format steers how they print and is not
            // printed itself.
            QStringList printed = symbols.grids[sheet->TeilNr() - 1];
            printed.removeAll(QStringLiteral("format"));
            EXPECT_EQ(columns, printed);
        }
    }
}

TEST_F(SampleFormsTest, CalibrationsLoadWithTheirLogo)
{
    load(QStringLiteral("vda25"));
    for (const auto& sheet : host.sheets) {
        SCOPED_TRACE(sheet->sName().toStdString());
        EXPECT_EQ(sheet->definition().m_dblUserXFak, 1.0);
        EXPECT_EQ(sheet->definition().m_nUserXAdd, 0);
        // The flag alone does not tell whether the picture could be read, so the picture and its
        // width are checked too.
        EXPECT_TRUE(sheet->definition().m_bLogo);
        EXPECT_FALSE(sheet->definition().m_picLogo.isNull());
        EXPECT_GT(sheet->definition().m_sngLogoWidth, 0.0f);
        EXPECT_FALSE(sheet->definition().m_bPrinterKdn);
    }
}

TEST_F(SampleFormsTest, PicturesAndPdfBackgroundsExistForEverySheet)
{
    load(QStringLiteral("vda25"));
    for (const auto& sheet : host.sheets) {
        SCOPED_TRACE(sheet->sName().toStdString());
        const QString picture = common::modTextFile::nativePath(sheet->sFormName());
        EXPECT_TRUE(picture.endsWith(QStringLiteral(".svg")));
        EXPECT_EQ(sheet->pagination().m_sPrintForm, sheet->sFormName());
        const QImage image = common::MessModule::BildLaden(sheet->sFormName());
        EXPECT_FALSE(image.isNull());

        // The PDF background lies beside the picture under the same name: the four characters
        // ".svg" are cut off and ".xml" is put in their place.
        QFile xml(picture.left(picture.size() - 4) + QStringLiteral(".xml"));
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(&xml));
        const QDomNodeList children = doc.documentElement().childNodes();
        int elements = 0;
        QSet<int> order;
        for (int i = 0; i < children.size(); ++i) {
            const QDomElement e = children.at(i).toElement();
            // Child nodes also include text and comments, which are no elements and have no place
            // in the drawing order.
            if (e.isNull())
                continue;
            ++elements;
            order << e.attribute(QStringLiteral("ZPOSITION")).toInt();
            EXPECT_TRUE(QStringList({QStringLiteral("LINIE"), QStringLiteral("RECHTECK"), QStringLiteral("TEXT")}).contains(e.tagName()));
        }
        // A lower limit that catches a template which parses but is nearly empty.
        EXPECT_GT(elements, 50);
        // CForm2PDF draws by slots from 1 to the number of children and lets a repeated ZPOSITION
        // replace the earlier element. Distinct numbers with both the first and the last slot
        // taken guard against elements dropping out.
        EXPECT_EQ(order.size(), elements);
        EXPECT_TRUE(order.contains(1) && order.contains(elements));
    }
}

}  // namespace
}  // namespace zarp::printform

namespace zarp::printform {
namespace {

// The sample report type with its cover sheet: empty part reports print by
// their enclosure fields, a dimensions report with lines by its pagination.
TEST_F(SampleFormsTest, SamplePartReportsCountTheirPrintedPages)
{
    load(QStringLiteral("vda25"));
    model::Zarp& zarp = *bericht->zrpZarp();
    // The cover fields of the sample mask that name the enclosed part reports.
    auto cover = std::make_shared<common::csvSep>();
    // Symbols and values are matched by position, each ended by "^". The data "^nein^^" thus
    // leaves an_mass empty, sets an_funktion to "nein" and leaves an_werkstoff empty.
    cover->setQuellstring(QStringLiteral("an_mass^an_funktion^an_werkstoff^"));
    zarp.csvSym(cover);
    zarp.setDataString(QStringLiteral("^nein^^"));
    PrintForm& results = *host.sheets[1];
    PrintForm& dimensions = *host.sheets[2];
    PrintForm& functions = *host.sheets[3];
    for (PrintForm* s : {&results, &dimensions, &functions}) {
        // Set by hand, as no form view is attached to the sheets in this test.
        s->set_m_bFormLoad(true);
        SheetParts::view(*s).m_dblZoom = 1.0;
    }
    EXPECT_EQ(results.GetAnzPages(), 1);
    // An empty field and "nein" both count as not enclosed, so neither sheet has a page until its
    // field says "ja".
    EXPECT_EQ(dimensions.GetAnzPages(), 0);
    EXPECT_EQ(functions.GetAnzPages(), 0);
    ASSERT_TRUE(zarp.SetVariSym(QStringLiteral("ja"), QStringLiteral("an_mass")));
    EXPECT_EQ(dimensions.GetAnzPages(), 1);
    EXPECT_EQ(functions.GetAnzPages(), 0);

    // The grid's columns as the mask would give them: the form's column symbols.
    model::TeilBericht& tb = *zarp.teilBericht(2);
    // A form column may join several symbols with "+". They are taken apart here and each is kept
    // once, so that a value has exactly one position in a line.
    QStringList symbols;
    for (int16_t k = 0; k < dimensions.definition().m_nAnzScrollPos; ++k)
        for (const QString& sym : dimensions.definition().m_aScrollPos.at(size_t(k))->sSym.split(u'+'))
            if (!symbols.contains(sym))
                symbols << sym;
    tb.setSymbols(symbols.join(u'^') + u'^');
    ASSERT_TRUE(symbols.contains(QStringLiteral("merkbez")));
    for (int16_t n = 1; n <= 40; ++n) {
        // All values start out empty and only the name is filled; the positions must match the
        // symbols set above.
        QStringList values(symbols.size());
        values[symbols.indexOf(QStringLiteral("merkbez"))] = QStringLiteral("Bohrung %1").arg(n);
        tb.AddMerkStr(n, values.join(u'^'));
    }
    EXPECT_EQ(dimensions.pagination().m_nAnzLines, 34);
    EXPECT_EQ(dimensions.GetAnzPages(), 2);
    EXPECT_EQ(tb.Posi(34)->Page(), 1);
    EXPECT_EQ(tb.Posi(35)->Page(), 2);
    // A name that wraps in its column makes its line two form lines high.
    tb.SetMerkStr(1, tb.MerkStr(1).replace(QStringLiteral("Bohrung 1"),
                                           QStringLiteral("Abstand der Bohrung zur Bezugskante A, gemessen mit dem Messschieber")));
    // Only a lower bound, since the exact number of form lines depends on where the words wrap.
    EXPECT_GE(dimensions.LocZeile(1), 2);
}

}  // namespace
}  // namespace zarp::printform
