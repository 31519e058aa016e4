// The report XML as a host writes it: it makes the document by name, hands
// it to the control (xmldom), lets the writer fill it in XML mode and
// stores it itself.
#include "platform/com/ClassFactory.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using zarp::com::ComObject;
using zarp::com::MemberKind;
using zarp::platform::Prompter;
using zarp::vb::Variant;

class ReportXmlHost : public zarp::control::testenv::HostedControl {
protected:
    void SetUp() override
    {
        HostedControl::SetUp();
        call(u"Clear", MemberKind::Method);
        ASSERT_TRUE(call(u"LoadMessWerte", MemberKind::Method, {Variant(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_erstmuster.bfr"))}).toBool());
    }
    /// A new document with its root element "HxZarp", as the host makes it.
    static std::shared_ptr<ComObject> newDocument()
    {
        auto doc = zarp::com::createObject(QStringLiteral("MSXML2.DOMDocument"));
        doc->invoke(u"appendChild", MemberKind::Method, {doc->invoke(u"createElement", MemberKind::Method, {Variant(QStringLiteral("HxZarp"))})});
        return doc;
    }
    void setDocument(const std::shared_ptr<ComObject>& doc)
    {
        call(u"xmldom", MemberKind::PropertySet, {Variant(std::shared_ptr<QObject>(doc))});
    }
    static QString xmlOf(ComObject& doc) { return doc.invoke(u"xml", MemberKind::PropertyGet).toString(); }
};

TEST_F(ReportXmlHost, TheWriterFillsTheHostsDocumentAndTheHostStoresIt)
{
    const QString file = path(QStringLiteral("report.xml"));
    const QString cover = call(u"ZarpSymValue", MemberKind::PropertyGet, {Variant(QStringLiteral("l_b_nr"))}).toString();
    ASSERT_FALSE(cover.isEmpty());
    call(u"xmlprop", MemberKind::PropertyLet, {Variant(true)});
    auto doc = newDocument();
    setDocument(doc);
    call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
    // The writer ends XML mode and leaves the path to the host's store.
    EXPECT_FALSE(call(u"xmlprop", MemberKind::PropertyGet).toBool());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(xmlOf(*doc).startsWith(QStringLiteral("<HxZarp><KOPF><TYP>"))) << xmlOf(*doc).left(200).toStdString();
    EXPECT_TRUE(xmlOf(*doc).contains(QStringLiteral("<l_b_nr>") + cover + QStringLiteral("</l_b_nr>")));
    doc->invoke(u"save", MemberKind::Method, {Variant(file)});
    call(u"xmldom", MemberKind::PropertySet, {Variant(Variant::ObjectRef())});

    // The stored file reads back into a cleared control.
    call(u"Clear", MemberKind::Method);
    ASSERT_TRUE(call(u"xmllesen", MemberKind::Method, {Variant(file)}).toBool());
    EXPECT_EQ(call(u"ZarpSymValue", MemberKind::PropertyGet, {Variant(QStringLiteral("l_b_nr"))}).toString(), cover);
}

TEST_F(ReportXmlHost, XmlsaveAddsToTheHostsDocument)
{
    auto doc = newDocument();
    setDocument(doc);
    call(u"xmlsave", MemberKind::Method, {Variant(QStringLiteral("TYP=vda"))});
    call(u"xmlsave", MemberKind::Method, {Variant(QStringLiteral("ID=7"))});
    EXPECT_EQ(xmlOf(*doc), QStringLiteral("<HxZarp><KOPF><TYP>vda</TYP><ID>7</ID></KOPF></HxZarp>"));
}

TEST_F(ReportXmlHost, WithoutADocumentNothingIsWrittenAndTheWriteFails)
{
    const QString file = path(QStringLiteral("report.xml"));
    call(u"xmlprop", MemberKind::PropertyLet, {Variant(true)});
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Prompter::Ok, QStringLiteral("Cannot write the file ") + file);
    call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
