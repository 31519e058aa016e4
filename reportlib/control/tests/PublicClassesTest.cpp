// The small public classes of the report and mask libraries, created by
// their names as a host creates them.
#include "reportlib/control/tests/HostedLibrary.h"

#include "platform/com/ComError.h"

#include <gtest/gtest.h>

namespace {

using zarp::com::ClassFactory;
using zarp::com::ComObject;
using zarp::com::MemberKind;
using zarp::vb::Variant;

class PublicClasses : public zarp::control::testenv::HxZarpLibrary {};

// The members are reached by name through invoke, with the property or method kind given on each
// call. A text that was set reads back unchanged, one that was never set reads as empty.
// UboundPrintLanguages gives 0 on a new object and 2 after two additions, so it is the number of
// entries and not the highest index, which is then 1.
TEST_F(PublicClasses, AFormTypeKeepsItsTextsAndHandsOutItsLanguagesByIndex)
{
    auto form = ClassFactory::instance().create(QStringLiteral("HxZarp.clsFormular"));
    ASSERT_TRUE(form);
    form->invoke(u"m_strName", MemberKind::PropertyLet, {Variant(QStringLiteral("VDA 2"))});
    form->invoke(u"m_strNr", MemberKind::PropertyLet, {Variant(QStringLiteral("7"))});
    EXPECT_EQ(form->invoke(u"m_strName", MemberKind::PropertyGet).toString(), QStringLiteral("VDA 2"));
    EXPECT_EQ(form->invoke(u"m_strDescription", MemberKind::PropertyGet).toString(), QString());
    EXPECT_EQ(form->invoke(u"UboundPrintLanguages", MemberKind::Method).toInteger(), 0);
    // Index 0 of an empty list gives a null object and no error, as does index 2 once two
    // languages are held. A negative index is the case that throws ComError.
    EXPECT_TRUE(form->invoke(u"getPrintLanguages", MemberKind::Method, {Variant(int16_t(0))}).toObject() == nullptr);

    form->invoke(u"AddPrintLanguages", MemberKind::Method, {Variant(QStringLiteral("Deutsch")), Variant(QStringLiteral("1031"))});
    form->invoke(u"AddPrintLanguages", MemberKind::Method, {Variant(QStringLiteral("English")), Variant(QStringLiteral("1033"))});
    EXPECT_EQ(form->invoke(u"UboundPrintLanguages", MemberKind::Method).toInteger(), 2);
    // The result arrives as a general object and has to be cast to ComObject before its own
    // members can be invoked. Index 1 is the language added second, so the indices start at 0.
    auto second = std::dynamic_pointer_cast<ComObject>(form->invoke(u"getPrintLanguages", MemberKind::Method, {Variant(int16_t(1))}).toObject());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->invoke(u"m_strLanguage", MemberKind::PropertyGet).toString(), QStringLiteral("English"));
    EXPECT_EQ(second->invoke(u"m_strLanguageCode", MemberKind::PropertyGet).toString(), QStringLiteral("1033"));
    EXPECT_TRUE(form->invoke(u"getPrintLanguages", MemberKind::Method, {Variant(int16_t(2))}).toObject() == nullptr);
    EXPECT_THROW(form->invoke(u"getPrintLanguages", MemberKind::Method, {Variant(int16_t(-1))}), zarp::com::ComError);
}

TEST_F(PublicClasses, ALanguageAndTheHelperClassesOfBothLibrariesAreCreatedByName)
{
    auto language = ClassFactory::instance().create(QStringLiteral("HxZarp.clsLanguage"));
    ASSERT_TRUE(language);
    language->invoke(u"m_strLanguage", MemberKind::PropertyLet, {Variant(QStringLiteral("Français"))});
    EXPECT_EQ(language->invoke(u"m_strLanguage", MemberKind::PropertyGet).toString(), QStringLiteral("Français"));
    for (const char* progId : {"HxZarp.CObjHelp", "HxMenue.CObjHelp"}) {
        SCOPED_TRACE(progId);
        auto help = ClassFactory::instance().create(QString::fromLatin1(progId));
        ASSERT_TRUE(help);
        EXPECT_EQ(help->classInfo().versionIndependentProgId, QString::fromLatin1(progId));
        // The call is repeated on the same object because its empty result must not depend on an
        // earlier call.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(help->invoke(u"ShowSnapShot", MemberKind::Method).isEmpty());
    }
}

}  // namespace
