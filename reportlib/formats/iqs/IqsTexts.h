#pragma once

namespace zarp::iqs {

// Texts of the IQS export (string table of the report library).
inline constexpr int kTextExported = 2077;       // "Data exported successfully."
inline constexpr int kTextExportFailed = 2831;   // "The IQS export failed."
inline constexpr int kTextNoMapping = 2832;      // no mapping table supplied
inline constexpr int kTextNoRoot = 2833;         // first row not of level 1
inline constexpr int kTextSecondRoot = 2834;     // a further level-1 row (%1 row)
inline constexpr int kTextOpenNestGroup = 2835;  // nest group without a level-3 row after it (%1 row)
inline constexpr int kTextBadTag = 2836;         // no valid element name (%1 name, %2 row)
inline constexpr int kTextNoParent = 2837;       // a row without an element to hold it (%1 row)
inline constexpr int kTextNoAttachment = 2838;   // attachment missing (%1 path)
inline constexpr int kTextNotWritten = 2839;     // save failed (%1 path, %2 reason)
inline constexpr int kTextBadCharacter = 2840;   // a character XML cannot carry (%1 code)
inline constexpr int kTextEndless = 2841;        // the table makes the walk go round in circles
inline constexpr int kTextCoverLeftOut = 2849;   // written without the values of these cover-sheet rows (%1 rows)
inline constexpr int kTextValuesLeftOut = 2847;  // written without the values of these lines (%1 lines)
inline constexpr int kTextLimitsLeftOut = 2848;  // written without the nominals or tolerances of these lines (%1 lines)

}  // namespace zarp::iqs
