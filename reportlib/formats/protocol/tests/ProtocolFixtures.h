#pragma once

#include "platform/com/ComObject.h"
#include "platform/vb/Variant.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/formats/protocol/BerichtRef.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zarp::protocol::testenv {

/// Writes text as an ANSI file (the protocols' usual form) and gives its path.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toLatin1());
    return path;
}

/// An open report with one part report (number 1) of the given symbols,
/// and a reader of one of the public protocol classes set up for it as the
/// protocol import sets it up: created through its class, called by name.
class PublicReader : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    model::Bericht bericht{nullptr};
    std::shared_ptr<com::ComObject> reader;

    void SetUp() override { foundation::resetLibraryState(); }
    void TearDown() override { foundation::resetLibraryState(); }

    void create(const com::ClassInfo& info, const QString& symbols)
    {
        bericht.zrpZarp()->AddTeilbericht(1, QStringLiteral("Masse"));
        bericht.zrpZarp()->teilBericht(1)->setSymbols(symbols);
        reader = info.create();
        ASSERT_TRUE(reader);
        reader->invoke(u"m_iTeilberichtsNr", com::MemberKind::PropertyLet, {vb::Variant(int16_t(1))});
        reader->invoke(u"Bericht", com::MemberKind::PropertySet,
                       {vb::Variant(vb::Variant::ObjectRef(std::make_shared<BerichtRef>(&bericht)))});
    }
    /// Import (or another import member) of a file holding text.
    bool import(const QString& text, const char16_t* member = u"Import")
    {
        const QString path = writeFile(tmp, QStringLiteral("protocol.txt"), text);
        return importPath(path, member);
    }
    bool importPath(const QString& path, const char16_t* member = u"Import")
    {
        return reader->invoke(member, com::MemberKind::Method, {vb::Variant(path)}).toBool();
    }
    /// All lines produced so far, fetched as the import fetches them.
    QStringList lines()
    {
        QStringList out;
        const int n = reader->invoke(u"UboundMerkmalArray", com::MemberKind::PropertyGet).toInteger();
        for (int i = 0; i < n; ++i)
            out << reader->invoke(u"GetMerkmal", com::MemberKind::PropertyGet, {vb::Variant(int16_t(i))}).toString();
        return out;
    }
};

}  // namespace zarp::protocol::testenv
