#pragma once

#include "platform/vb/Variant.h"
#include "common/csvSep.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

/// Free helpers shared by the controls and dialogs of the mask library.
namespace zarp::mask::Module1 {

/// The start log "<install>\tmp\hxmenue.log" (native form).
QString startLogPath();
/// Appends "HxMenue: " + the text of v to the start log (UTF-16 LE). A v
/// whose text reads as -1 first starts a new log with the line
/// "Startprotokoll HXMENUE am mm-dd-yyyy hh:mm:ss". Failures are ignored.
void WriteStartLog(const vb::Variant& v);

/// Transport encoding of the text's ANSI bytes: each group of three bytes
/// (zero-padded) gives four characters of 6 bits + 64; nPad receives the
/// number of padding bytes. The empty text gives "" and leaves nPad alone.
QString Encode6Bit(const QString& sText, int16_t& nPad);
/// The same encoding of bytes taken as they are (a file's content that must
/// arrive unchanged, whatever the code page).
QString Encode6BitBytes(QByteArray bytes, int16_t& nPad);

/// 0 "nein", 1 "ja", anything else "".
QString JaNeinText(int32_t n);

/// Key filter of numeric fields: true = drop the key. "," becomes "." and
/// passes; digits, "-", ".", "+", "/" and "#" pass; keys below 32 are dropped.
bool FilterNumericKey(int16_t& KeyAscii);

/// True for "" or a valid date "DD.MM.YY" (29 February in years divisible by 4).
bool CheckDatum(const QString& sText);

/// Largest / smallest number of the items 0..Count-1 (empty items skipped),
/// formatted "0.0000"; "" when no item is filled.
QString MaxWert(const common::csvSep& list);
QString MinWert(const common::csvSep& list);

/// A name that may become part of a file name: letters, digits, "_", "-"
/// and ".", not beginning with "."; the empty name counts too.
bool IsPlainName(const QString& name);

/// The previous-entry file "<folder>\tmp\<reportType>f2data" in native
/// form, resolved inside that tmp folder; nothing when the folder is empty
/// or the report-type key is not a plain name.
std::optional<QString> PreviousEntryFile(const QString& folder, const QString& reportType);

}  // namespace zarp::mask::Module1
