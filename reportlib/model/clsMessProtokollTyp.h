#pragma once

#include <QList>
#include <QString>

namespace zarp::model {

/// One column of a measuring-protocol file mapped to a part-report symbol.
struct clsMessProtokolData {
    QString m_strSourceCol;       ///< column name in the protocol file
    QString m_strDestinationCol;  ///< symbol of the part report
};

/// One measuring-protocol type of the definition file "messprotokol.txt":
/// how the protocol import finds and maps the files of one machine.
struct clsMessProtokollTyp {
    QString m_sName;                                   ///< NAME=: shown in the import dialog
    QString m_sTyp;                                    ///< TYP=: file name pattern, "*.clp"
    QString m_sSearchCols = QStringLiteral("pos,merkbez");  ///< SEARCH=: match symbols
    QString m_sWriteMode = QStringLiteral("2");        ///< MODE=
    QList<clsMessProtokolData> m_colMap;               ///< MAP= pairs in file order
};

}  // namespace zarp::model
