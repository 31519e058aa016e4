// The mask library's header text block: the boxed layout, its date line
// labelled in the library's language.

#include "MaskTestEnv.h"

#include "maskctl/mask/HeaderTextBlock.h"
#include "platform/text/StringTable.h"

using namespace zarp;
using namespace zarp::foundation;

namespace {

// TEST_F takes the suite's name from the fixture, so this class adds a name and nothing else.
class HeaderTextBlock : public mask::testing::MaskTest {};

// Caption, entry and width are fixed, so two images can differ only through the blocks passed in.
QImage drawn(DisplayText& block)
{
    auto picture = std::make_shared<DisplayPicture>();
    picture->setWidth(600);
    block.SetPicBox(picture);
    block.caption = QStringLiteral("History");
    block.AddSpec(QStringLiteral("Part:4711"), 0);
    block.Display();
    return picture->image();
}

}  // namespace

TEST_F(HeaderTextBlock, DrawsTheBoxedLayoutWithTheDateLabelOfTheLanguage)
{
    const struct {
        int32_t language;
        const char* label;
    } cases[] = {{1033, "Date"}, {1031, "Datum"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the block is made and drawn, so it does not matter which of the two looks the
        // label up.
        platform::ownStringTable().LangNr = c.language;
        const auto block = mask::newHeaderTextBlock();
        ASSERT_EQ(block->layout(), DisplayText::Layout::Boxed);
        DisplayText expected(DisplayText::Layout::Boxed);
        expected.setDateLabel(QString::fromUtf8(c.label));
        const QImage image = drawn(*block);
        EXPECT_EQ(image, drawn(expected));
        DisplayText unlabelled(DisplayText::Layout::Boxed);
        // Without this, a label that is never drawn would pass, since both images above would lack
        // it alike.
        EXPECT_NE(image, drawn(unlabelled));
    }
}
