#pragma once

#include <QString>

#include <array>

namespace zarp::pdf {

/// The 26 code-page files in search order: the file name and the code page
/// of iconv it is made from (empty: written from its published table here).
struct CodePageFile {
    const char* file;
    const char* iconvName;
};

/// Default.cpg is ISO 8859-1: every byte stands for the character of the
/// same number, as the text output expects of code page 1.
inline constexpr std::array<CodePageFile, 26> kCodePageFiles{{
    {"Default.cpg", "ISO-8859-1"},   {"PC8.cpg", "IBM437"},           {"ISO4.cpg", "ISO646-GB"},
    {"ISO15.cpg", "ISO646-IT"},      {"ISO17.cpg", "ISO646-ES"},      {"ISO21.cpg", "ISO646-DE"},
    {"ISO69.cpg", "ISO646-FR"},      {"iso8859-10.cpg", "ISO-8859-10"}, {"iso8859-15.cpg", "ISO-8859-15"},
    {"iso8859-2.cpg", "ISO-8859-2"}, {"iso8859-3.cpg", "ISO-8859-3"}, {"iso8859-4.cpg", "ISO-8859-4"},
    {"iso8859-5.cpg", "ISO-8859-5"}, {"iso8859-6.cpg", "ISO-8859-6"}, {"iso8859-7.cpg", "ISO-8859-7"},
    {"iso8859-8.cpg", "ISO-8859-8"}, {"iso8859-9.cpg", "ISO-8859-9"}, {"cp1250.cpg", "CP1250"},
    {"cp1251.cpg", "CP1251"},        {"cp1252.cpg", "CP1252"},        {"cp1253.cpg", "CP1253"},
    {"cp1254.cpg", "CP1254"},        {"cp1255.cpg", "CP1255"},        {"cp1256.cpg", "CP1256"},
    {"cp1257.cpg", "CP1257"},        {"cp1258.cpg", "CP1258"},
}};

/// The folder of the code-page files made by the build.
QString bundledCodePageFolder();

}  // namespace zarp::pdf
