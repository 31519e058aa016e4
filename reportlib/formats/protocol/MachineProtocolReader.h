#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::protocol {

/// The protocol kinds the measuring-machine import tells apart, by the
/// extension of the file's own name.
enum class MachineFormat { Keins, Zei, Vid, Wrt, Wer, Dz3, Prn, Myc, Erg, Clp, Dfq, Sta };

/// The kind of a protocol file by the extension of its name (any case); a
/// folder name with a dot never decides.
MachineFormat FormatVonPfad(const QString& sPfad);

/// True for the formats whose lines are merged into the part report's
/// lines; the others append theirs.
bool IstMischFormat(MachineFormat f);

/// One characteristic read from a protocol: its values by symbol ("pos",
/// "merkbez", "sollwert", "ot", "ut", "ist1", "mass", "spezifikation",
/// "format"), in the order the format fills them.
struct ProtocolRecord {
    QList<QPair<QString, QString>> values;
    /// ".wrt": the actual values of the line, one per nest, not yet joined
    /// (the nest header depends on the part report the line meets).
    QStringList nestWerte;

    void set(const QString& sym, const QString& value) { values.append({sym, value}); }
    QString value(const QString& sym) const;
};

/// What the import hands the readers besides the file's text.
struct ProtocolOptions {
    bool formatVorgabe = false;  ///< lines carry the default value-block format
    QString berichtstyp;         ///< the open report's type, any case
};

struct ProtocolReadResult {
    bool formatFehler = false;  ///< ".myc" without two dash lines: nothing read
    QList<ProtocolRecord> records;
};

/// The value-block format that lines carry when the host asked for it.
QString DefaultWerteFormat();

/// The characteristics of a protocol of one of the eight machine formats
/// read here (".zei", ".vid", ".wrt", ".wer", ".3dz", ".prn", ".myc",
/// ".erg"), from the file's decoded text. Every other kind gives nothing.
ProtocolReadResult ReadMachineProtocol(MachineFormat f, const QString& text, const ProtocolOptions& options);

/// Angle text with degree "ø", minute "'" and second '"' marks as decimal
/// degrees rounded to 3 places, with "." as decimal sign; "-1" when the
/// text has no mark or a part is no number.
QString WinkelDezimal(const QString& sWinkel);

}  // namespace zarp::protocol
