/*
 * Turns calls on the report control into lines of script text and appends them to a log file
 * chosen through the registry. StartLogging sets the path and the on flag, which the other methods
 * test first, so a call while the log is off writes nothing. The line builders and the splitter
 * all end in AddLog, the one place that touches the file for writing. An error there clears both
 * flag and path, and later lines are dropped until StartLogging succeeds again.
 */
#include "reportlib/foundation/ClsLogging.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/CallLog.h"
#include "common/Registry.h"
#include "common/SystemClock.h"
#include "common/modTextFile.h"

namespace zarp::foundation {

namespace {

const QString kLogKey = QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\HXZARP");

QString joined(ClsLogging::Args args)
{
    QString out;
    for (const auto& a : args) {
        // An empty result marks the first argument. This holds because an Arg's text is never
        // empty: even an empty string arrives as two quote characters.
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        out += a.text();
    }
    return out;
}

QString bracketed(ClsLogging::Args args, ClsLogging::Paren paren)
{
    switch (paren) {
    case ClsLogging::Paren::None: return u' ' + joined(args);
    case ClsLogging::Paren::Tight: return u'(' + joined(args) + u')';
    case ClsLogging::Paren::Spaced: return QStringLiteral(" (") + joined(args) + u')';
    }
    return {};
}

}  // namespace

ClsLogging& callLog() { return lib<CallLog>().Logger; }

void ClsLogging::StartLogging()
{
    try {
        QString sPfad = common::Registry::RegLesen(common::Registry::Root::CurrentUser, kLogKey, QStringLiteral("LogFile")).toString();
        const int32_t nSpeichern = common::Registry::RegLesen(common::Registry::Root::CurrentUser, kLogKey, QStringLiteral("SaveLogFile")).toLong();
        if (sPfad.isEmpty())
            return;
        // Nonzero keeps earlier logs by moving to a unique name; with 0 the configured path itself
        // is deleted below and begun afresh.
        if (nSpeichern != 0) {
            QString sOrdner, sName, sExt;
            common::modTextFile::SplitPath(sPfad, sOrdner, sName, sExt);
            sPfad = common::modTextFile::MakeUniqueFileName(sOrdner, sName, sExt, platform::FileAccess::Private);
        }
        common::modTextFile::DeleteFile(sPfad);
        m_sLogFile = sPfad;
        // Must be set before the header line, since AddLog returns at once while the flag is
        // false.
        m_bOn = true;
        const QDateTime now = common::SystemClock::now();
        AddLog(QStringLiteral("HxZarp %1.%2.%3 - %4 %5")
                   .arg(ZARP_VERSION_MAJOR)
                   .arg(ZARP_VERSION_MINOR)
                   .arg(ZARP_VERSION_PATCH)
                   .arg(common::SystemClock::shortDate(now.date()), common::SystemClock::longTime(now.time())));
    } catch (const vb::VbError&) {
        // A value that is no number, for example: the log stays off.
    }
}

void ClsLogging::AddLog(const QString& sText)
{
    if (!m_bOn)
        return;
    try {
        // The call log holds the report's values: the user's eyes only.
        auto stream = common::modTextFile::OpenTextFileForAppend(m_sLogFile, platform::FileAccess::Private);
        stream->WriteLine(sText);
        stream->Close();
    } catch (const vb::VbError&) {
        m_bOn = false;
        m_sLogFile.clear();
    }
}

void ClsLogging::AddSplitString(const QString& sText, bool bKlammer)
{
    if (!m_bOn)
        return;
    const QString first = bKlammer ? QStringLiteral("  (\"") : QStringLiteral("  \"");
    const QString close = bKlammer ? QStringLiteral("\")") : QStringLiteral("\"");
    // The loop below would not run for an empty text, leaving the " _" continuation of LongArg's
    // head line without its literal.
    if (sText.isEmpty()) {
        AddLog(first + close);
        return;
    }
    for (qsizetype pos = 0; pos < sText.size(); pos += kStueckLaenge) {
        // With 600 characters the pieces start at 0, 250 and 500, and only the third is closed;
        // exactly 250 characters give one closed line with no continuation.
        const bool last = pos + kStueckLaenge >= sText.size();
        QString line = pos == 0 ? first : QStringLiteral("& \"");
        line += QStringView(sText).mid(pos, kStueckLaenge);
        line += last ? close : QStringLiteral("\" _");
        AddLog(line);
    }
}

QString ClsLogging::subLine(QStringView sName, Args args, Paren paren)
{
    QString line = u'.' + sName.toString();
    if (args.size() != 0)
        line += bracketed(args, paren);
    return line;
}

QString ClsLogging::funcLine(QStringView sName, Args args, Paren paren)
{
    QString line = QStringLiteral("x = .") + sName.toString();
    // The result is assigned to x, so arguments need parentheses: None is treated as Tight here,
    // while subLine keeps it as a plain space.
    if (args.size() != 0)
        line += bracketed(args, paren == Paren::None ? Paren::Tight : paren);
    return line;
}

void ClsLogging::Sub(QStringView sName, Args args, Paren paren)
{
    if (m_bOn)
        AddLog(subLine(sName, args, paren));
}

void ClsLogging::Let(QStringView sName, const Arg& value)
{
    if (m_bOn)
        AddLog(u'.' + sName.toString() + QStringLiteral(" = ") + value.text());
}

void ClsLogging::Func(QStringView sName, Args args, Paren paren)
{
    if (m_bOn)
        AddLog(funcLine(sName, args, paren));
}

void ClsLogging::LongArg(const QString& sHead, const QString& sText, bool bKlammer)
{
    if (!m_bOn)
        return;
    // If this write fails the log is off, and AddSplitString then returns without writing pieces
    // that lack their head.
    AddLog(sHead + QStringLiteral(" _"));
    AddSplitString(sText, bKlammer);
}

void ClsLogging::Comment(const QString& sText)
{
    if (m_bOn)
        AddLog(u'\'' + sText);
}

}  // namespace zarp::foundation
