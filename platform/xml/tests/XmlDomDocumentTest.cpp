/*
 * Drives the XML document the way a host does, by class name and member name, and checks the tree,
 * the stored bytes and the refusals. One test follows a document from creation to the saved file,
 * with a control's direct changes to the tree in between. The other hands it what it must refuse
 * and then looks at what is left in the tree.
 */
#include "platform/com/ClassFactory.h"
#include "platform/xml/XmlDomDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zarp;
using com::MemberKind;
using vb::Variant;

namespace {

// Goes through invoke instead of the C++ methods, so the member tables and the passing of
// arguments are tested too.
Variant call(com::ComObject& o, QStringView name, MemberKind kind, com::Args args = {}) { return o.invoke(name, kind, args); }

TEST(XmlDomDocument, AHostMakesADocumentByNameFillsItAndStoresIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Lower case and without a version number, so the lookup must accept both.
    auto doc = com::createObject(QStringLiteral("msxml2.domdocument"));
    ASSERT_TRUE(doc);
    // An empty document answers with Nothing and not with an error.
    EXPECT_TRUE(call(*doc, u"documentElement", MemberKind::PropertyGet).toObject() == nullptr);
    const Variant root = call(*doc, u"createElement", MemberKind::Method, {Variant(QStringLiteral("HxZarp"))});
    // The root has to be placed before the control's part: without it documentElement() is a null
    // element, and KOPF would not reach the tree.
    call(*doc, u"appendChild", MemberKind::Method, {root});
    // The control adds its elements to the same tree the host holds.
    auto* dom = dynamic_cast<platform::XmlDomDocument*>(doc.get());
    ASSERT_TRUE(dom);
    QDomElement kopf = dom->dom().createElement(QStringLiteral("KOPF"));
    dom->dom().documentElement().appendChild(kopf);
    // kopf is a handle, so text added after it was placed still lands in the document.
    kopf.appendChild(dom->dom().createTextNode(QStringLiteral("Maße")));

    const QString file = dir.filePath(QStringLiteral("report.xml"));
    call(*doc, u"save", MemberKind::Method, {Variant(file)});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringLiteral("<HxZarp><KOPF>Maße</KOPF></HxZarp>").toUtf8());  // UTF-8, no declaration, no indentation
    const Variant element = call(*doc, u"documentElement", MemberKind::PropertyGet);
    auto* top = com::comObject(element);
    ASSERT_TRUE(top);
    EXPECT_EQ(call(*top, u"nodeName", MemberKind::PropertyGet).toString(), QStringLiteral("HxZarp"));
    EXPECT_EQ(call(*top, u"text", MemberKind::PropertyGet).toString(), QStringLiteral("Maße"));
}

TEST(XmlDomDocument, RefusesWhatTheTreeCannotTake)
{
    auto doc = com::createObject(QStringLiteral("MSXML2.DOMDocument"));
    auto other = com::createObject(QStringLiteral("MSXML2.DOMDocument"));
    // Both elements are of the same class and not yet placed; only their owner differs, so the
    // first refusal below can come from nothing else.
    const Variant root = call(*doc, u"createElement", MemberKind::Method, {Variant(QStringLiteral("a"))});
    const Variant foreign = call(*other, u"createElement", MemberKind::Method, {Variant(QStringLiteral("b"))});
    EXPECT_THROW(call(*doc, u"appendChild", MemberKind::Method, {foreign}), com::ComError);  // another document's
    call(*doc, u"appendChild", MemberKind::Method, {root});
    const Variant second = call(*doc, u"createElement", MemberKind::Method, {Variant(QStringLiteral("c"))});
    EXPECT_THROW(call(*doc, u"appendChild", MemberKind::Method, {second}), com::ComError);  // a second top element
    EXPECT_THROW(call(*doc, u"save", MemberKind::Method, {Variant(QStringLiteral("/nonexistent/dir/x.xml"))}), com::ComError);
    // After the three refusals the document still holds just its root, which is written in the
    // short form as it has no children.
    EXPECT_EQ(call(*doc, u"xml", MemberKind::PropertyGet).toString(), QStringLiteral("<a/>"));
}

}  // namespace
