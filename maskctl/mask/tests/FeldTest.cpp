/*
 * Drives a Feld, which ties a label, an input and a button together, against controls that record
 * what is set on them. Each test hands such controls to the field by address, calls its methods
 * and reads the recorded values back. What is set on the field beforehand, such as Label,
 * TabIndex, Pflicht or typ, steers what setpos does. Further tests cover writing and reading the
 * value, the limit on displays and the conditions for taking the focus.
 */
#include "maskctl/mask/Feld.h"

#include "maskctl/mask/EinPosi.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace zarp::mask;

namespace {

/// A control that remembers what was set. Labels have no text, buttons no
/// picture: such properties answer false, as a real control lacking them.
class FakeControl : public MaskControl {
public:
    // In the initialiser, type inside the parentheses is the parameter and type outside is the
    // member.
    explicit FakeControl(QString type, int32_t h = 285) : type(std::move(type)), heightValue(h) {}
    QString typeName() const override { return type; }
    // The comma expression stores the value and then yields true, as in the setters below. For a
    // label nothing is stored, so textValue stays empty.
    bool setText(const QString& s) override { return type == QLatin1String("Label") ? false : (textValue = s, true); }
    std::optional<QString> text() const override { return textValue; }
    bool setCaption(const QString& s) override { return (caption = s, true); }
    bool setMaxLength(int32_t n) override { return (maxLength = n, true); }
    bool setTag(const QString& s) override { return (tagValue = s, true); }
    std::optional<QString> tag() const override { return tagValue; }
    bool setPicture(const MaskPicture& p) override { return (picture = p, true); }
    bool setLeft(int32_t v) override { return (left = v, true); }
    bool setTop(int32_t v) override { return (topValue = v, true); }
    bool setWidth(int32_t v) override { return (width = v, true); }
    bool setHeight(int32_t v) override { return (heightValue = v, true); }
    std::optional<int32_t> top() const override { return topValue; }
    std::optional<int32_t> height() const override { return heightValue; }
    bool setTabIndex(int32_t v) override { return (tabIndex = v, true); }
    std::optional<MaskFont> font() const override { return fontValue; }
    bool setFont(const MaskFont& f) override { return (fontValue = f, true); }
    bool setForeColor(int32_t c) override { return (fore = c, true); }
    bool setBackColor(int32_t c) override { return (back = c, true); }
    std::optional<bool> enabled() const override { return isEnabled; }
    std::optional<bool> visible() const override { return isVisible; }
    bool setFocus() override { return (++focusCalls, true); }
    // Both focus calls raise the same counter, so a test learns that the focus was set but not by
    // which of the two.
    bool setFocus1() override { return (++focusCalls, true); }

    QString type;
    int32_t heightValue;
    QString textValue, caption, tagValue;
    int32_t maxLength = 0, left = 0, topValue = 0, width = 0, tabIndex = 0, fore = 0, back = 0;
    MaskPicture picture;
    MaskFont fontValue;
    bool isEnabled = true, isVisible = true;
    int focusCalls = 0;
};

// The field holds the addresses of its sibling members, so a copied Placed would still point at
// the controls of the old one; keep it as a local. The field is declared last and is therefore
// destroyed first, while the controls still exist.
struct Placed {
    FakeControl label{QStringLiteral("Label")};
    FakeControl input;
    FakeControl button{QStringLiteral("CommandButton")};
    Feld field;
    // The input is 300 high and the other controls 285, so an expected height shows which control
    // it was taken from.
    Placed(const char* inputType, int16_t mode, bool withButton = false) : input(QString::fromLatin1(inputType), 300)
    {
        field.EingabeKlasse = mode;
        field.setLblObj(&label);
        field.setInpObj(&input);
        if (withButton)
            field.setButt1(&button);
    }
};

}  // namespace

TEST(Feld, PlacesLabelInputAndButton)
{
    // A memo takes the given height from 101 on; at 100 the input keeps its own 300. A catalog
    // button follows the input's height, but beside a catalog memo it stays 285 high and not 600.
    // A buttonHeight of 0 means that the height is not checked.
    const struct {
        const char* name;
        int16_t mode;
        int16_t height;
        int32_t inputWidth, inputHeight, buttonHeight;
    } cases[] = {
        {"text field with catalog button", EinModes::Katalog, 0, 1500, 300, 300},
        {"memo kept at 100", EinModes::Memo, 100, 1500, 300, 0},
        {"memo taking 101", EinModes::Memo, 101, 1500, 101, 0},
        {"catalog memo with square button", EinModes::MemoKatalog, 600, 1500, 600, 285},
        {"yes-no box is 200 x 200", EinModes::JaNein, 0, 200, 200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since placing changes the heights that the controls remember.
        Placed p("CtrlTextbox", c.mode, true);
        p.field.Label = QStringLiteral("Teil");
        p.field.TabIndex = 4;
        p.field.setpos(100, 1000, 1500, c.height);
        EXPECT_EQ(p.label.caption, QStringLiteral("Teil"));
        EXPECT_EQ(p.label.topValue, 1000);
        EXPECT_EQ(p.input.topValue, 1225);  // label height 285 - 60
        EXPECT_EQ(p.input.width, c.inputWidth);
        EXPECT_EQ(p.input.heightValue, c.inputHeight);
        EXPECT_EQ(p.label.tabIndex, 4);
        // Label and input take two tab indexes in a row, so the next field has to start two
        // further on.
        EXPECT_EQ(p.input.tabIndex, 5);
        // The field keeps the full width even when the yes-no box shrinks to 200, and the button
        // stands at 100 + 1500 for every case.
        EXPECT_EQ(p.field.breite, 1500);
        EXPECT_EQ(p.button.left, 1600);
        EXPECT_EQ(p.button.topValue, 1225);
        EXPECT_EQ(p.button.width, 285);
        if (c.buttonHeight) {
            EXPECT_EQ(p.button.heightValue, c.buttonHeight);
        }
    }
}

TEST(Feld, MandatoryFieldsGetBoldLabels)
{
    // Both values are run, so a label that is bold regardless of Pflicht fails as well.
    for (bool mandatory : {true, false}) {
        Placed p("CtrlTextbox", EinModes::Einzeilig);
        p.field.Pflicht = mandatory;
        p.field.setpos(0, 0, 100, 0);
        EXPECT_EQ(p.label.fontValue.bold, mandatory);
    }
}

TEST(Feld, WritesValuesIntoInputAndDisplays)
{
    Placed text("CtrlTextbox", EinModes::Einzeilig);
    FakeControl d1(QStringLiteral("CtrlTextbox")), d2(QStringLiteral("CtrlTextbox"));
    text.field.AddDisplay(&d1);
    text.field.AddDisplay(&d2);
    text.field.setDlen(12);
    text.field.setInhalt(QStringLiteral("4711"));
    // Checked after both calls, so it stays open which of them passes the length on.
    EXPECT_EQ(text.input.maxLength, 12);
    EXPECT_EQ(text.input.textValue, QStringLiteral("4711"));
    EXPECT_EQ(d1.textValue, QStringLiteral("4711"));
    EXPECT_EQ(d2.textValue, QStringLiteral("4711"));
    FakeControl extra(QStringLiteral("CtrlTextbox"));
    for (int i = 0; i < 20; ++i)
        text.field.AddDisplay(&extra);
    // Two displays were there already, so the loop makes 22 calls; those beyond the twentieth are
    // dropped without an error.
    EXPECT_EQ(text.field.displayCount(), 20);

    Placed box("PictureBox", EinModes::JaNein);
    box.field.m_picObj = std::make_shared<QImage>(1, 1, QImage::Format_RGB32);
    box.field.setInhalt(QStringLiteral("ja"));
    EXPECT_EQ(box.input.tagValue, QStringLiteral("ja"));
    // Compares pointers: the box must hold the field's own picture and not a copy.
    EXPECT_EQ(box.input.picture, box.field.m_picObj);
    box.field.setInhalt(QString());
    EXPECT_EQ(box.input.picture, nullptr);
    box.input.tagValue = QStringLiteral("changed");
    // The field answers with its own value, not with the changed tag. This call has to come before
    // the next check, because it is what restores the tag.
    EXPECT_EQ(box.field.inhalt(), QString());
    EXPECT_EQ(box.input.tagValue, QString());  // reading writes the value back
}

TEST(Feld, FocusesOnlyUsableTextBoxes)
{
    Placed p("CtrlTextbox", EinModes::Einzeilig);
    // Disabled and invisible are tried one at a time, so that each alone must keep the focus away.
    p.input.isEnabled = false;
    p.field.SetFocus();
    p.input.isEnabled = true;
    p.input.isVisible = false;
    p.field.SetFocus();
    EXPECT_EQ(p.input.focusCalls, 0);
    p.input.isVisible = true;
    p.field.SetFocus();
    EXPECT_EQ(p.input.focusCalls, 1);
    p.field.Clear();
    // After Clear the field has no input any more, and SetFocus must cope with that. The control
    // itself lives on in p, so its counter can still be read.
    p.field.SetFocus();
    EXPECT_EQ(p.input.focusCalls, 1);
    EXPECT_EQ(p.field.InpObj(), nullptr);
}

TEST(Feld, StandAloneDisplayShowsItsLabelOnly)
{
    Placed p("CtrlTextbox", EinModes::Einzeilig);
    p.field.typ = HxModes::DisplayAllein;
    p.input.isVisible = false;
    // The label was given no font of its own, so Courier New can reach it from the input alone.
    p.input.fontValue = MaskFont{QStringLiteral("Courier New"), 10, false, false};
    p.field.Label = QStringLiteral("Stand");
    p.field.setpos(50, 400, 900, 0);
    // The top of 400 plus 285. The input's top and the field's breite stay 0, so the usual placing
    // does not take place.
    EXPECT_EQ(p.label.topValue, 685);
    EXPECT_EQ(p.label.fontValue.name, QStringLiteral("Courier New"));
    EXPECT_EQ(p.label.caption, QStringLiteral("Stand"));
    EXPECT_EQ(p.input.topValue, 0);
    EXPECT_EQ(p.field.breite, 0);
}
