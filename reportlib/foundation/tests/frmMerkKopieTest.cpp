/*
 * Checks the frmMerkKopie selection form without a user: captions, button results, row selection
 * and layout. Show() is driven through a static shower callback that presses a button in the
 * user's place. The layout is tested through a static function on plain sizes, so it needs no
 * form.
 */
#include <gtest/gtest.h>

#include "reportlib/foundation/frmMerkKopie.h"

using zarp::foundation::frmMerkKopie;

namespace {

// Filled by position: the tests rely on the third text being the normal OK caption and on the last
// two being Export and Import.
frmMerkKopie::Beschriftung texte()
{
    return {QStringLiteral("Merkmale"), QStringLiteral("Zurück"), QStringLiteral("Übernehmen"), QStringLiteral("Abbrechen"),
            QStringLiteral("Export"), QStringLiteral("Import")};
}

// The shower is static, so one left behind would also act in later tests; the test without a
// window needs it empty.
struct ShowerGuard {
    explicit ShowerGuard(frmMerkKopie::Shower s) { frmMerkKopie::setShower(std::move(s)); }
    ~ShowerGuard() { frmMerkKopie::setShower({}); }
};

}  // namespace

TEST(frmMerkKopie, ButtonSetzenLabelsOkForTwoAndOneOnly)
{
    const struct {
        int16_t wert;
        const char* ok;
    } cases[] = {{2, "Export"}, {1, "Import"}, {0, "Übernehmen"}, {3, "Übernehmen"}, {-1, "Übernehmen"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.wert);
        // A new form for each value, so no caption carries over from the case before.
        frmMerkKopie f(texte());
        f.ButtonSetzen(k.wert);
        EXPECT_EQ(f.okText(), QString::fromUtf8(k.ok));
    }
}

TEST(frmMerkKopie, EachButtonSetsResultAndOkFlag)
{
    const struct {
        const char* name;
        void (frmMerkKopie::*button)();
        int16_t result;
        bool ok;
    } cases[] = {{"accept", &frmMerkKopie::annehmen, 1, true},
                 {"back", &frmMerkKopie::zurueck, 0, false},
                 {"cancel", &frmMerkKopie::abbrechen, -1, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Show() hands the form to this callback, which presses the button through the member
        // pointer before Show() returns.
        ShowerGuard g([&](frmMerkKopie& f) { (f.*k.button)(); });
        frmMerkKopie f(texte());
        f.Show();
        EXPECT_EQ(f.m_iResult, k.result);
        EXPECT_EQ(f.m_bOk, k.ok);
    }
}

TEST(frmMerkKopie, WithoutAWindowTheListEndsCancelled)
{
    frmMerkKopie f(texte());
    // Preset to the accepted state, so the checks prove that Show() overwrites both fields.
    f.m_iResult = 1;
    f.m_bOk = true;
    f.Show();
    EXPECT_EQ(f.m_iResult, -1);
    EXPECT_FALSE(f.m_bOk);
}

TEST(frmMerkKopie, RowsStartSelectedAndUntickedOnesAreLeftOut)
{
    frmMerkKopie f(texte());
    f.addSpalte(QStringLiteral("Nr"), 1000);
    // The second column holds the number padded with zeros, so text order equals number order:
    // "0000003" comes before "0000020", while "20" would come before "3".
    f.addSpalte(QString(), 0);
    f.addZeile({QStringLiteral("20"), QStringLiteral("0000020")}, QStringLiteral("20^b^"));
    f.addZeile({QStringLiteral("3"), QStringLiteral("0000003")}, QStringLiteral("3^a^"));
    f.addZeile({QStringLiteral("3"), QStringLiteral("0000003")}, QStringLiteral("3^c^"));
    for (const auto& z : f.zeilen())
        EXPECT_TRUE(z.gewaehlt);
    // The two rows with equal keys must keep the order in which they were added.
    f.sortiere(1);
    EXPECT_EQ(f.gewaehlteTags(), (QStringList{QStringLiteral("3^a^"), QStringLiteral("3^c^"), QStringLiteral("20^b^")}));
    // Row numbers follow the sorted order: row 1 is now "3^c^", though "3^a^" was added at that
    // place.
    f.setGewaehlt(1, false);
    f.setGewaehlt(7, false);  // no such row: nothing happens
    EXPECT_EQ(f.gewaehlteTags(), (QStringList{QStringLiteral("3^a^"), QStringLiteral("20^b^")}));
}

TEST(frmMerkKopie, LayoutFollowsTheInnerSize)
{
    // In twips (one unit per twip): OK 1215 x 375, Cancel 1095 x 375, Back 1215 x 375.
    const QSize ok(1215, 375), cancel(1095, 375), back(1215, 375);
    const auto a = frmMerkKopie::anordnen(QSize(6750, 4200), ok, cancel, back, 1.0);
    EXPECT_TRUE(a.listeGueltig);
    EXPECT_EQ(a.liste, QRect(100, 0, 6650, 4200 - 750));
    // Left edge 6750 - 1095 - 100 = 5555, top 4200 - 375 - 50 = 3775. OK starts at 4240 and ends
    // 100 before Cancel.
    EXPECT_EQ(a.abbrechen, QRect(QPoint(6750 - 1095 - 100, 4200 - 375 - 50), cancel));
    EXPECT_EQ(a.ok, QRect(QPoint(6750 - 1095 - 200 - 1215, 4200 - 375 - 50), ok));
    EXPECT_EQ(a.zurueck, QRect(QPoint(6750 - 1215 - 2000 - 1215, 4200 - 375 - 50), back));
    // Too low for the list: the list keeps its place, the buttons still move.
    const auto klein = frmMerkKopie::anordnen(QSize(3000, 500), ok, cancel, back, 1.0);
    // 500 - 750 would give the list a negative height.
    EXPECT_FALSE(klein.listeGueltig);
    EXPECT_EQ(klein.abbrechen.topLeft(), QPoint(3000 - 1095 - 100, 500 - 375 - 50));
    // In pixels at 15 twips each the margins shrink with them.
    const auto px = frmMerkKopie::anordnen(QSize(450, 280), QSize(81, 25), QSize(73, 25), QSize(81, 25), 15.0);
    // 100 / 15 rounds to 7, 750 / 15 is 50 and 50 / 15 rounds to 3.
    EXPECT_EQ(px.liste, QRect(7, 0, 443, 230));
    EXPECT_EQ(px.abbrechen.topLeft(), QPoint(450 - 73 - 7, 280 - 25 - 3));
}
