#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>

namespace zarp::foundation {

/// A text as a call-log line writes it: in double quotes, inner quotes not doubled.
inline QString quotedArg(const QString& s) { return u'"' + s + u'"'; }

/// The call log of the report library: every call a host makes on the report
/// control as one line of script in which the control is the object of a
/// with-block. Switched on per user by the registry value "LogFile" of
/// "Software\Tarvenwerk\Quellwerk\HXZARP"; the file is opened and closed
/// around every line, so other programs can read or delete it in between.
class ClsLogging {
public:
    /// One argument as the log writes it: a text in double quotes (inner
    /// quotes are not doubled), a number as digits, true as -1, false as 0.
    class Arg {
    public:
        Arg(const QString& s) : m_text(quotedArg(s)) {}
        Arg(const char16_t* s) : m_text(quotedArg(QString::fromUtf16(s))) {}
        /// UTF-8 literals are texts too (not true, as a pointer would be).
        Arg(const char* s) : m_text(quotedArg(QString::fromUtf8(s))) {}
        Arg(int32_t n) : m_text(QString::number(n)) {}
        Arg(int16_t n) : m_text(QString::number(n)) {}
        Arg(bool b) : m_text(b ? QStringLiteral("-1") : QStringLiteral("0")) {}
        /// Numbers travel with "." whatever the locale.
        Arg(double d) : m_text(QString::number(d, 'g', 15)) {}
        const QString& text() const { return m_text; }

    private:
        QString m_text;
    };
    using Args = std::initializer_list<Arg>;

    /// How the arguments of a call are bracketed.
    enum class Paren {
        None,    ///< ".Name a, b"
        Tight,   ///< "x = .Name(a, b)"
        Spaced,  ///< "x = .Name (a, b)"
    };

    /// Longest piece of a split string literal.
    static constexpr int kStueckLaenge = 250;

    /// True while lines are written.
    bool IsLogging() const { return m_bOn; }
    /// Reads "LogFile" and "SaveLogFile", deletes or makes up the file and
    /// writes the first line with version, date and time. Ends quietly at
    /// any failure.
    void StartLogging();
    /// Stops writing; the file name stays.
    void StopLogging() { m_bOn = false; }
    /// Appends sText and CR LF. The first failure switches the log off and
    /// forgets the file.
    void AddLog(const QString& sText);
    /// Appends sText as a string literal continued over lines of at most 250
    /// characters; bKlammer wraps it in parentheses as the argument of the
    /// call on the line before.
    void AddSplitString(const QString& sText, bool bKlammer);

    // One call per logged member of the report control.

    /// A procedure: ".Name", ".Name a, b" or, with Paren::Spaced, ".Name (a, b)".
    void Sub(QStringView sName, Args args = {}, Paren paren = Paren::None);
    /// A property assignment: ".Name = value".
    void Let(QStringView sName, const Arg& value);
    /// A function: "x = .Name", "x = .Name(a, b)" or "x = .Name (a, b)".
    void Func(QStringView sName, Args args = {}, Paren paren = Paren::Tight);
    /// A call whose argument can be long: sHead followed by " _" (for
    /// example "x = .TransData _" or ".SetMerkSym = _"), then sText split.
    void LongArg(const QString& sHead, const QString& sText, bool bKlammer);
    /// A comment line: "'" followed by sText.
    void Comment(const QString& sText);

    /// The path written to, empty while off after a failure.
    QString logFile() const { return m_sLogFile; }

    /// The line texts, for callers that build their own lines.
    static QString subLine(QStringView sName, Args args, Paren paren = Paren::None);
    static QString funcLine(QStringView sName, Args args, Paren paren = Paren::Tight);

private:
    QString m_sLogFile;
    bool m_bOn = false;
};

/// The library's call log (CallLog::Logger).
ClsLogging& callLog();

}  // namespace zarp::foundation
