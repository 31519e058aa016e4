#pragma once

#include "reportlib/formats/protocol/ProtocolReaderObject.h"

#include <QStringList>

namespace zarp::protocol {

/// Reads measured values of a Q-DAS transfer file (DFQ): the key fields of
/// each characteristic (K2001 number, K2002 description, K2101 nominal,
/// K2110/K2111 lower/upper limit, K2142 unit), the subgroup size K8500 and
/// the value lines. Each characteristic with values becomes one line with
/// pos, merkbez, sollwert, ot, ut (deviations from the nominal), mass and
/// the samples of the first subgroup in ist1 (ist2 for the VDA types with
/// a "P" in buyer mode or with a K3301 text). A public class of the report
/// library, created by its ProgID "HxZarp.clsMessProtokollImpDFQ".
class clsMessProtokollImpDFQ : public ProtocolReaderObject {
public:
    /// Separator of the characteristics' slots in a value line.
    static constexpr char16_t kWertTrenner = 15;
    /// Separator of the fields (value, attribute, date ...) within a slot.
    static constexpr char16_t kFeldTrenner = 20;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    /// Reads the DFQ file and appends one line per characteristic with
    /// values. A key field with an index ("K2002/3") belongs to the
    /// characteristic of that index and slot 3 of the value lines, wherever
    /// it stands; one without belongs to the characteristic begun by the
    /// last K2001 line. A side without a limit takes its allowance (K2112,
    /// K2113); with neither it stays empty, an open side. Values written as
    /// key fields (K0001) are not read: such a file gives no line. Of a file
    /// with several parts one after the other only the first is read
    /// (furtherPartsLeftOut). False, adding no line, for a measured value
    /// or K8500 that is not a number, a missing report or part report, or
    /// a missing, unreadable or too large file.
    bool Import(const QString& sFile);
    /// Reads an STA file exactly as clsMessProtokollImpSTA does.
    bool ImportSTA(const QString& sFile) { return importSta(sFile); }

    /// True when the last Import read only the first of several parts of
    /// its file and left values of the others out.
    bool furtherPartsLeftOut() const { return m_furtherPartsLeftOut; }

private:
    bool leseDfq(const QString& sFile, qsizetype vorher);

    bool m_furtherPartsLeftOut = false;
};

}  // namespace zarp::protocol
