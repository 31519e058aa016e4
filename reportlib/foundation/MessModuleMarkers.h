#pragma once

#include "platform/vb/Variant.h"

#include <QString>

/// Special-character markers in report texts: "~<number>~" (the same in every
/// language) or "~<text of that number in the current language>~".
namespace zarp::foundation::MessModule {

/// The marker numbers: mathematical signs and Greek letters (2266 to 2278),
/// then the geometric tolerance symbols (2150 to 2163).
const QList<int>& SymbolNummern();

/// True when the text holds a marker of the table in either form; names
/// compare exactly in the current language.
bool HatSymbol(const QString& sText);

/// The marker number of what stands between the tildes of a marker: its
/// digits, or that number's text in the current language or in the open
/// report's (a report keeps its signs in a session of another language);
/// 0 for anything else. Of two numbers with the same text the first of the
/// testing order (2275 before 2274) wins, and digits win over a text.
int SymbolNummer(const QString& sInner);

/// Turns every numbered marker into its translated form in the current
/// language, stores the result back and returns it. Translated markers and
/// numbers outside the table stay.
QString SymboleUebersetzen(QString& vText);
/// The same for a text held in a value of any kind (it becomes a text).
QString SymboleUebersetzen(vb::Variant& vText);

/// Every character that a marker of the table stands for becomes its
/// numbered marker ("\u2264" gives "~2266~"), so that a file in a code page
/// without it keeps it; every other character stays.
QString ZeichenAlsMarker(const QString& sText);
/// True when the character has a marker of the table.
bool HatMarker(char32_t c);

}  // namespace zarp::foundation::MessModule
