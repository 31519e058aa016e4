#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace zarp::model {

/// One column of a measuring-protocol file mapped to a part-report symbol.
struct clsMessProtokolData {
    QString m_strSourceCol;       ///< column name in the protocol file
    QString m_strDestinationCol;  ///< symbol of the part report
};

/// One measuring-protocol type of the definition file "messprotokol.txt":
/// how the protocol import finds and maps the files of one machine.
class clsMessProtokollTyp {
public:
    QString m_sName;                                        ///< NAME=: shown in the import dialog
    QString m_sTyp;                                         ///< TYP=: file name pattern, "*.clp"
    QString m_sWriteMode = QStringLiteral("2");             ///< MODE=: "1" to "6"
    QString m_sSearchCols = QStringLiteral("pos,merkbez");  ///< SEARCH=: match symbols joined by ","

    /// Fills the spare slot at the end of the column map with a new empty
    /// entry and adds a new spare slot; the caller fills the entry it gets.
    /// More than 32,767 entries throw vb::VbError 6 (the count is 16 bits).
    clsMessProtokolData& AddMessProtData();
    /// Entry i (from 0) of the column map; null for i outside 0 to
    /// UboundMessProtData() - 1.
    std::shared_ptr<clsMessProtokolData> GetMessProtData(int16_t i) const;
    /// Number of entries: the map's upper bound, its last slot being the
    /// spare empty one.
    int16_t UboundMessProtData() const { return int16_t(m_colMap.size() - 1); }

private:
    // Growing record lists keep one spare empty entry at their end.
    QList<std::shared_ptr<clsMessProtokolData>> m_colMap{std::make_shared<clsMessProtokolData>()};
};

}  // namespace zarp::model
