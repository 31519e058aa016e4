/*
 * Runs xml::withAttribute over a table of start tags and compares the whole returned tag, so
 * damage to a neighbouring attribute or the tag's ending fails as well.
 */
#include "platform/office/XmlScan.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zarp::platform::office;

namespace {

struct AttributeCase {
    const char* name;
    const char* tag;
    const char* attribute;
    // std::nullopt asks for the attribute to be removed, which plain text could not express.
    std::optional<const char*> value;
    const char* expected;
};

}  // namespace

// A start tag with one attribute set, replaced or removed; every other byte
// of the tag stays.
TEST(XmlScan, SetsReplacesAndRemovesOneAttributeOfAStartTag)
{
    // Names must match whole: setting Id leaves xfId="0" alone and turns Id="3" into Id="4". A
    // replaced attribute is also normalised, so two blanks and x = 'old' become one blank and
    // x="new".
    const AttributeCase cases[] = {
        {"replaced in place", "<xf numFmtId=\"0\" fontId=\"1\"/>", "numFmtId", "164", "<xf numFmtId=\"164\" fontId=\"1\"/>"},
        {"added to an empty element", "<xf fontId=\"1\"/>", "applyNumberFormat", "1", "<xf fontId=\"1\" applyNumberFormat=\"1\"/>"},
        {"added to an open tag", "<calcPr calcId=\"1\">", "fullCalcOnLoad", "1", "<calcPr calcId=\"1\" fullCalcOnLoad=\"1\">"},
        {"single quotes and spaces", "<a  x = 'old' y=\"2\">", "x", "new", "<a x=\"new\" y=\"2\">"},
        {"a name ending another's", "<xf xfId=\"0\" Id=\"3\"/>", "Id", "4", "<xf xfId=\"0\" Id=\"4\"/>"},
        {"a name starting another's", "<a countX=\"1\" count=\"2\">", "count", "3", "<a countX=\"1\" count=\"3\">"},
        {"prefixed", "<control r:id=\"rId1\" name=\"x\"/>", "r:id", "rId5", "<control r:id=\"rId5\" name=\"x\"/>"},
        {"removed", "<sheetView tabSelected=\"1\" workbookViewId=\"0\">", "tabSelected", std::nullopt, "<sheetView workbookViewId=\"0\">"},
        {"removed by an empty value", "<a b=\"1\"/>", "b", "", "<a/>"},
        {"value escaped", "<a/>", "t", "a\"b&", "<a t=\"a&quot;b&amp;\"/>"},
    };
    for (const AttributeCase& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace tells which row failed.
        SCOPED_TRACE(c.name);
        // Tested before it is dereferenced, since reading an empty optional is undefined.
        const std::optional<QString> value = c.value ? std::optional<QString>(QString::fromUtf8(*c.value)) : std::nullopt;
        EXPECT_EQ(xml::withAttribute(QString::fromUtf8(c.tag), QString::fromUtf8(c.attribute), value), QString::fromUtf8(c.expected));
    }
}
