#pragma once

#include "reportlib/formats/iqs/IqsMappingRow.h"
#include "reportlib/model/clsMerkmalData.h"

#include <QDate>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarp::model {
class Zarp;
class TeilBericht;
}  // namespace zarp::model

namespace zarp::iqs {

/// What the export reads: the mapping rows and the open report.
struct IqsExportInput {
    /// An attached file as the file rows see it; nothing when it is missing.
    struct FileFacts {
        QString name;       ///< name and extension, without the folder
        QDateTime created;  ///< birth time, or the last change where the file system keeps none
    };

    QList<IqsMappingRow> rows;
    const model::Zarp* zarp = nullptr;
    QString id;          ///< report id, may be empty
    QString reportType;  ///< report-type key
    QStringList attachments;  ///< attachment paths as stored, attachment 1 first
    /// The characteristic records with the drawing coordinates (null entries allowed).
    QList<std::shared_ptr<model::clsMerkmalData>> records;
    QDate today;
    std::function<std::optional<FileFacts>(const QString& path)> fileFacts;
};

/// A failed export: the text number and what goes into its "%1", "%2"...
struct IqsExportError {
    int textNumber = 0;
    QStringList args;
    QString detail;  ///< a platform description (overflow ...), shown as it is
};

/// A characteristic line, or a cover-sheet row, of which the file lacks something.
struct IqsLeftOut {
    enum class What {
        Values,  ///< the measured values: the line is marked neither variable nor attributive
        Limits,  ///< the nominal or a tolerance, or the limits: the value begins with no number
        Cover,   ///< the value of a numeric cover-sheet row: it is no number
    };
    int16_t part = 0;  ///< part report number
    int16_t line = 0;  ///< line within it, from 1
    What what = What::Values;
    int row = -1;      ///< the mapping row (Cover), from 0
};

/// The export as one walk over the mapping rows: each row writes at most one
/// element (the test-equipment list of a characteristic aside) into the
/// element last written one level up; group rows write containers that
/// their counter rows fill, repeat or take away again, and the walk jumps
/// back to a group row while its group has items left.
///
/// run() throws IqsExportError; nothing of a failed walk is kept.
class IqsExportWalk {
public:
    explicit IqsExportWalk(const IqsExportInput& input);
    QDomDocument run();
    /// The lines and cover-sheet rows of which run() could not write
    /// everything, in walk order.
    const QList<IqsLeftOut>& leftOut() const { return m_leftOut; }

private:
    static constexpr int kNone = -1;

    int handle(int i);
    int level2(int i);
    int level3(int i);
    int level4(int i);
    int level5(int i);
    void coverRow(int i);
    void choiceList(int i);
    void nestAndFileRow(int i);
    void fileRow(int i);
    void characteristicStart(int i);
    void characteristicRow(int i);
    void generalRule(int i);
    void equipmentList();
    void actualValueRow(int i);

    QDomElement addElement(int level, int row, const QString& text, bool hasText = true);
    QDomElement addChild(QDomElement& parent, const QString& tag, const QString& text);
    void removeFromParent(const QDomElement& e);
    int jumpTo(int row, int fallback) const { return row == kNone ? fallback : row; }

    QString cover(const QString& symbol) const;
    QString reportId() const { return m_in.id.isEmpty() ? QStringLiteral("1") : m_in.id; }
    const model::TeilBericht* part(int16_t n) const;
    int16_t linesOf(int16_t n) const;
    QString cell(const QString& column) const;
    const model::clsMerkmalData* drawingRecord() const;
    bool drawingRecordsInUse() const;
    std::optional<QString> firstEntry(const QString& valueList, const QString& value) const;
    QString nestItem(int16_t nest, bool* exists) const;
    int16_t nestCountOfLine() const;
    void noteLeftOut(IqsLeftOut::What what);

    const IqsExportInput& m_in;
    QList<IqsLeftOut> m_leftOut;

    QDomDocument m_doc;
    std::array<QDomElement, 6> m_level;  ///< the element written last on levels 1..5
    std::vector<char> m_tagChecked;      ///< per row: 0 not yet, 1 a valid name, 2 not

    // report header, nest list and files
    bool m_groupActive = false;
    bool m_groupPassed = false;
    int m_returnRow = kNone;
    int16_t m_nestListNr = 0;
    int16_t m_fileNr = 0;
    bool m_fileIncluded = false;

    // characteristics
    int16_t m_partNr = 1;
    int16_t m_lineNr = 0;
    int16_t m_charNr = 0;
    QString m_actual;           ///< column "ist1" of the current line
    bool m_attributive = false;
    bool m_range = false;
    QString m_nominal;          ///< the numeric nominal value of the line, once read
    int16_t m_equipmentMark = 0;
    int16_t m_equipmentNr = 0;
    int m_nestReturnRow = kNone;
    bool m_nestPassed = false;

    // nests and actual values
    int16_t m_nestCount = 0;
    bool m_nestCountKnown = false;
    int16_t m_nestNr = 0;
    int16_t m_nestId = 0;
    int16_t m_highestNest = 0;
    bool m_nestStarted = false;
    QStringList m_samples;
    QString m_samplesOf;        ///< the actual-value string m_samples was split from
    int16_t m_sampleCount = 0;
    bool m_samplesSplit = false;
    int16_t m_sampleNr = 0;
    int16_t m_actualId = 0;
    bool m_sampleStarted = false;
    int m_actualReturnRow = kNone;
    bool m_actualPassed = false;
};

/// Runs the walk and writes the document as the file's bytes: windows-1250
/// with its declaration, characters the code page lacks as numeric
/// character references. Throws IqsExportError. leftOut (when given) gets
/// the lines of which the file lacks the measured values or a nominal value
/// or tolerance, and the numeric cover-sheet rows whose value is no number.
QByteArray exportIqsXml(const IqsExportInput& input, QList<IqsLeftOut>* leftOut = nullptr);

}  // namespace zarp::iqs
