#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

/// Number texts of print values: always "." as the decimal sign, fitted to
/// the decimals of the line being printed (lib<ValueFormat>().WertNachkomma).
namespace zarp::model::PrintNumbers {

/// The line's decimals; -1 when none are set.
int32_t decimals();

/// Pattern for FormatWert with d decimals ("0", "0.0", "0.00", ...).
QString decimalsPattern(int32_t d);

/// True when the text, with "." read as the user's decimal sign, is a number
/// in the user's locale, or is a decimal with a comma for its point ("12,65"
/// in every locale: a value typed with the decimal comma).
bool isNumber(const QString& text);
/// The value of such a text (0 when it is none).
double numberValue(const QString& text);
/// The value of such a text; nothing when it is none.
std::optional<double> numberOf(const QString& text);
/// The value a limit or measured value is judged by: the number the text is
/// (as printed), else its leading number (MessModule.ZahlWert).
double valueOf(const QString& text);
/// The plain decimal a text that is no number begins with, where a remark
/// or unit follows it ("10.05 mm", "10.05°x"); nothing when the text does
/// not begin with one, or when a "." or "," cuts it ("12,5,5", "1.2.3").
std::optional<double> leadingNumber(const QString& text);
/// True when the text reads as the same number in every locale (empty, a
/// plain decimal, or a decimal with a comma for its point).
bool readsAlike(const QString& text);
/// A number text with "." as its decimal sign: a decimal comma, or else the
/// user's decimal sign, turned into ".".
QString withPointSign(const QString& text);
/// True when the user's decimal sign is "." or ",": a plain decimal then
/// reads as itself and holds no sign that withPointSign turns.
bool plainReadsAsWritten();
/// A text as a print value shows it: a number fitted to the decimals with
/// "." as its decimal sign (withPointSign(fitToDecimals)), any other text as
/// it is.
QString printed(const QString& text);
/// True when printed(text) is text itself because it is a plain decimal,
/// nearly every limit: without fixed decimals, where it reads as itself.
bool printsAsWritten(QStringView text);

/// v rounded half away from zero to d decimals and written with exactly d
/// decimals and ".".
QString withDecimals(double v, int32_t d);
/// Appends withDecimals(v, d) to out.
void appendWithDecimals(QString& out, double v, int32_t d);

/// True when the text is a number that withDecimals writes unchanged with d
/// decimals: an optional "-" (not before zero), the integer digits without
/// leading zeros, and "." with exactly d decimals, 15 digits at most. Such a
/// text is a number in every locale (isNumber).
bool isWrittenWithDecimals(QStringView text, int32_t d);

/// True for digits with at most one "." and an optional sign in front, 20
/// characters at most: a number in every locale once "." is read as its
/// decimal sign (isNumber).
bool isPlainDecimal(QStringView text);

/// withDecimals(v, d) for the text whose value v is: the text itself where it
/// is written so already (a plain decimal with d decimals), without formatting.
QString withDecimals(const QString& text, double v, int32_t d);

/// The rule for every number text of a print value: unchanged while no
/// decimals are set; a number becomes its value rounded half away from zero
/// and written with the line's decimals; any other text stays.
QString fitToDecimals(const QString& text);

}  // namespace zarp::model::PrintNumbers
