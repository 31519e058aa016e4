#pragma once

// A part report for the protocol readers' fuzz targets: the symbols the
// readers write, in an order of their own, so that every value has to go
// through the symbol positions.

#include "fuzz/FuzzEnv.h"
#include "platform/com/ComObject.h"
#include "reportlib/formats/protocol/BerichtRef.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QString>

#include <memory>

namespace zarp::protocol::fuzzing {

inline const QString kProtocolSymbols = QStringLiteral("ist1^mass^pos^ut^ot^sollwert^merkbez^ist2^dteil^");

/// Imports the file twice through the reader's late-bound members, as the
/// protocol import calls them, and checks that a failed Import adds no line,
/// that the lines only grow, and that each line ends with the separator
/// after its last filled position and holds no more positions than the
/// part report has symbols (when `caretsCounted`: texts of STA files may
/// hold the separator themselves).
inline void importTwice(com::ComObject& reader, const QString& file, bool caretsCounted)
{
    model::Bericht bericht(nullptr);
    bericht.zrpZarp()->AddTeilbericht(1, QStringLiteral("Masse"));
    bericht.zrpZarp()->teilBericht(1)->setSymbols(kProtocolSymbols);
    reader.invoke(u"m_iTeilberichtsNr", com::MemberKind::PropertyLet, {vb::Variant(int16_t(1))});
    reader.invoke(u"Bericht", com::MemberKind::PropertySet,
                  {vb::Variant(vb::Variant::ObjectRef(std::make_shared<protocol::BerichtRef>(&bericht)))});
    const auto count = [&] { return int(reader.invoke(u"UboundMerkmalArray", com::MemberKind::PropertyGet).toInteger()); };
    int before = 0;
    int added = -1;
    for (int round = 0; round < 2; ++round) {
        const bool ok = reader.invoke(u"Import", com::MemberKind::Method, {vb::Variant(file)}).toBool();
        const int after = count();
        if (!ok && after != before)
            fuzz::fail("failed import kept lines", QString::number(after - before));
        if (added >= 0 && after - before != added)
            fuzz::fail("second import differs", QString::number(after - before));
        added = after - before;
        before = after;
    }
    const int symbols = int(kProtocolSymbols.count(u'^'));
    for (int i = 0; i < before; ++i) {
        const QString line = reader.invoke(u"GetMerkmal", com::MemberKind::PropertyGet, {vb::Variant(int16_t(i))}).toString();
        if (!line.isEmpty() && !line.endsWith(u'^'))
            fuzz::fail("line without closing separator", line);
        if (caretsCounted && line.count(u'^') > symbols)
            fuzz::fail("line with too many positions", line);
    }
    if (!reader.invoke(u"GetMerkmal", com::MemberKind::PropertyGet, {vb::Variant(int16_t(before))}).toString().isEmpty())
        fuzz::fail("line beyond the count");
}

}  // namespace zarp::protocol::fuzzing
