/*
 * Checks the small containers of the report model: the history list, the attachment list and the
 * print languages of a form. History and attachments count positions from 1, languages from 0, and
 * a read just past the end gives an empty text or null instead of an error. Adding and clearing
 * attachments also depend on mode flags in the shared library state, so a flag has to be set
 * before the call it is meant to affect.
 */
#include "ModelTestEnv.h"

#include "platform/vb/VbError.h"
#include "reportlib/model/History.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/clsFormular.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {
// ModelTest resets the library state before and after each test; tests that set mode flags rely on
// this and do not restore them.
class Containers : public ModelTest {};
}  // namespace

TEST_F(Containers, HistoryAppendsAndCancels)
{
    History hist;
    EXPECT_EQ(hist.Count(), 0);
    const QString entry = QStringLiteral("2^24.03.09^14:05:33^qa1^^");
    hist.AddHist(entry);
    EXPECT_EQ(hist.Count(), 1);
    EXPECT_EQ(hist.HistItem(1), entry);  // "^" inside an entry stays
    EXPECT_EQ(hist.HistItem(0), QString());
    EXPECT_EQ(hist.HistItem(2), QString());
    // Cancel leaves the count at -1, not 0. The next AddHist still starts at position 1, so two
    // more entries give a count of 2.
    hist.Cancel();
    EXPECT_EQ(hist.Count(), -1);
    EXPECT_EQ(hist.HistItem(1), QString());
    hist.AddHist(QStringLiteral("1^"));
    hist.AddHist(QStringLiteral("3^"));
    EXPECT_EQ(hist.Count(), 2);
    EXPECT_EQ(hist.HistItem(2), QStringLiteral("3^"));
}

// Names that differ only in case are two files on this file system: both
// are attached, the same path only once.
TEST_F(Containers, AttachmentsAddOncePerFile)
{
    OLEClass ole;
    ole.AddOLE(QStringLiteral("/daten/a.pdf"), QString());
    ole.AddOLE(QStringLiteral("/daten/a.pdf"), QString());
    EXPECT_EQ(ole.Count(), 1);
    EXPECT_EQ(ole.OLEItemAlias(1), QStringLiteral("/daten/a.pdf"));
    ole.AddOLE(QStringLiteral("/daten/A.PDF"), QString());
    EXPECT_EQ(ole.Count(), 2);
    EXPECT_EQ(ole.OLEItem(2), QStringLiteral("/daten/A.PDF"));
    ole.AddOLE(QStringLiteral("/daten/b.dwg"), QStringLiteral("Drawing"));
    EXPECT_EQ(ole.OLEItemAlias(3), QStringLiteral("Drawing"));
    // With three entries, position 4 is still readable as an empty text; position 5 and position 0
    // raise a VbError.
    EXPECT_EQ(ole.OLEItem(4), QString());  // the empty tail
    EXPECT_THROW(ole.OLEItem(5), vb::VbError);
    EXPECT_THROW(ole.OLEItemAlias(0), vb::VbError);
    // Once removed, a path can be attached again; its twin in other case stays.
    ole.DelOLE(QStringLiteral("/daten/a.pdf"));
    ole.AddOLE(QStringLiteral("/daten/A.PDF"), QString());
    EXPECT_EQ(ole.Count(), 2);
    ole.AddOLE(QStringLiteral("/daten/a.pdf"), QString());
    EXPECT_EQ(ole.Count(), 3);

    // In DMS mode a path already in the list is appended again, so the count rises from 3 to 4.
    foundation::lib<foundation::HostModes>().DMSModus = true;
    ole.AddOLE(QStringLiteral("/daten/a.pdf"), QString());
    EXPECT_EQ(ole.Count(), 4);
}

TEST_F(Containers, DelOLERemovesTheFirstExactPath)
{
    OLEClass ole;
    ole.AddOLE(QStringLiteral("C:\\A.PDF"), QStringLiteral("A"));
    ole.AddOLE(QStringLiteral("c:\\b.pdf"), QStringLiteral("B"));
    ole.AddOLE(QStringLiteral("c:\\c.pdf"), QStringLiteral("C"));
    // Neither call finds an entry: the first path differs in case from the stored one, the second
    // was never added. A miss raises no error and leaves the list unchanged.
    ole.DelOLE(QStringLiteral("c:\\a.pdf"));
    ole.DelOLE(QStringLiteral("c:\\fehlt.pdf"));
    EXPECT_EQ(ole.Count(), 3);
    ole.DelOLE(QStringLiteral("c:\\b.pdf"));
    ASSERT_EQ(ole.Count(), 2);
    EXPECT_EQ(ole.OLEItem(1), QStringLiteral("C:\\A.PDF"));
    EXPECT_EQ(ole.OLEItemAlias(1), QStringLiteral("A"));
    // Path and alias move up together: C takes position 2 from B, and position 3 becomes the empty
    // tail.
    EXPECT_EQ(ole.OLEItem(2), QStringLiteral("c:\\c.pdf"));
    EXPECT_EQ(ole.OLEItemAlias(2), QStringLiteral("C"));
    EXPECT_EQ(ole.OLEItem(3), QString());
}

TEST_F(Containers, ClearKeepsLinksOnlyDuringTheDialogsOk)
{
    auto& mm = foundation::lib<foundation::HostModes>();
    auto fill = [](OLEClass& ole) {
        ole.AddOLE(QStringLiteral("(DMS) doc://1"), QStringLiteral("(DMS) doc://1"));
        ole.AddOLE(QStringLiteral("a;b;plan.pdf;d;e"), QStringLiteral("(HTTP) plan.pdf"));
        ole.AddOLE(QStringLiteral("x;y;bare.pdf;d;e"), QStringLiteral("(HTTP)"));
        ole.AddOLE(QStringLiteral("c:\\file.pdf"), QString());
    };
    OLEClass ole;
    mm.DMSModus = true;
    fill(ole);
    ole.Clear();
    EXPECT_EQ(ole.Count(), 0);

    mm.DMSModus = false;
    mm.UploadModus = true;
    foundation::lib<foundation::DialogMemory>().AnlagenDialogOK = true;
    fill(ole);
    // Two of the four entries stay, in their order: the (DMS) link and the (HTTP) alias followed
    // by a file name. The bare (HTTP) alias and the plain file path go.
    ole.Clear();
    ASSERT_EQ(ole.Count(), 2);
    EXPECT_EQ(ole.OLEItemAlias(1), QStringLiteral("(DMS) doc://1"));
    EXPECT_EQ(ole.OLEItem(2), QStringLiteral("a;b;plan.pdf;d;e"));
    EXPECT_EQ(ole.OLEItemAlias(2), QStringLiteral("(HTTP) plan.pdf"));
}

TEST_F(Containers, FormTypeLanguages)
{
    clsFormular form;
    EXPECT_EQ(form.UboundPrintLanguages(), 0);
    EXPECT_EQ(form.getPrintLanguages(0), nullptr);
    form.AddPrintLanguages(QStringLiteral("Deutsch"), QStringLiteral("7"));
    form.AddPrintLanguages(QStringLiteral("English"), QStringLiteral("9"));
    EXPECT_EQ(form.UboundPrintLanguages(), 2);
    EXPECT_EQ(form.getPrintLanguages(0)->m_strLanguage, QStringLiteral("Deutsch"));
    EXPECT_EQ(form.getPrintLanguages(1)->m_strLanguageCode, QStringLiteral("9"));
    // The bound equals the number of languages, so position 2 is one past the last and gives null,
    // while a negative position throws.
    EXPECT_EQ(form.getPrintLanguages(2), nullptr);
    EXPECT_THROW(form.getPrintLanguages(-1), vb::VbError);
}
