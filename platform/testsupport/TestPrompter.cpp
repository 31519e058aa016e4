/*
 * Answers the program's dialogs from a test's script, so no window opens. A TestPrompter puts
 * itself in place of the installed prompter for its lifetime; the answer methods queue replies,
 * and each overridden prompt goes through take, which logs the prompt and matches it with the
 * front of the queue. A prompt without a fitting reply fails the test and returns what a cancelled
 * dialog would, so the code under test runs on. StrictPrompter has no queue: its prompts all fail
 * that way.
 */
#include "platform/testsupport/TestPrompter.h"

#include <gtest/gtest.h>

namespace zarp::testing {

// m_previous is the last member declared, so the queue and the log already exist when this object
// becomes reachable as the prompter.
TestPrompter::TestPrompter() : m_previous(platform::Prompter::install(this)) {}

TestPrompter::~TestPrompter()
{
    // Puts back the prompter found at construction, so nested prompters must be destroyed in
    // reverse order of creation.
    platform::Prompter::install(m_previous);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty queue.
    EXPECT_TRUE(m_queue.empty()) << m_queue.size() << " queued answer(s) were never asked for, first: " << m_queue.front().kind.toStdString();
}

TestPrompter& TestPrompter::answerMessage(Answer a, const QString& textContains)
{
    // The kind string decides which variant alternative the matching prompt reads with std::get,
    // so the two must agree: "save" and "folder" hold a plain QString, "input" and "printer" an
    // optional one.
    m_queue.push_back({QStringLiteral("message"), textContains, a});
    return *this;
}
TestPrompter& TestPrompter::answerInput(std::optional<QString> text)
{
    m_queue.push_back({QStringLiteral("input"), {}, std::move(text)});
    return *this;
}
TestPrompter& TestPrompter::answerOpen(QStringList files)
{
    m_queue.push_back({QStringLiteral("open"), {}, std::move(files)});
    return *this;
}
TestPrompter& TestPrompter::answerSave(QString file)
{
    m_queue.push_back({QStringLiteral("save"), {}, std::move(file)});
    return *this;
}
TestPrompter& TestPrompter::answerFolder(QString folder)
{
    m_queue.push_back({QStringLiteral("folder"), {}, std::move(folder)});
    return *this;
}
TestPrompter& TestPrompter::answerFileDialog(std::optional<FileResult> result)
{
    m_queue.push_back({QStringLiteral("file"), {}, std::move(result)});
    return *this;
}
TestPrompter& TestPrompter::answerPrinter(std::optional<QString> printer)
{
    m_queue.push_back({QStringLiteral("printer"), {}, std::move(printer)});
    return *this;
}

// The result points at m_current, so it holds only until the next prompt overwrites it. Null means
// that the test has already been marked as failed.
const TestPrompter::Queued* TestPrompter::take(const QString& kind, const QString& text, const QString& title)
{
    // Logged before any check, so seen() also lists prompts that had no fitting answer, and the
    // callers can fill in start on the last entry.
    m_seen.append({kind, text, title, {}});
    if (m_queue.empty()) {
        ADD_FAILURE() << "unexpected " << kind.toStdString() << " prompt: " << text.toStdString();
        return nullptr;
    }
    // The answer is used up even when its kind turns out wrong: with "input" then "save" queued, a
    // message prompt fails and consumes "input", leaving "save" for the next prompt.
    m_current = m_queue.front();
    m_queue.pop_front();
    if (m_current.kind != kind) {
        ADD_FAILURE() << "expected a " << m_current.kind.toStdString() << " prompt, got " << kind.toStdString() << ": " << text.toStdString();
        return nullptr;
    }
    // A wrong text fails the test but still gets the queued answer. An empty contains accepts any
    // text.
    if (!m_current.contains.isEmpty() && !text.contains(m_current.contains)) {
        ADD_FAILURE() << "prompt \"" << text.toStdString() << "\" does not contain \"" << m_current.contains.toStdString() << "\"";
    }
    return &m_current;
}

platform::Prompter::Answer TestPrompter::message(const QString& text, const QString& title, Buttons, Icon, int)
{
    const Queued* q = take(QStringLiteral("message"), text, title);
    return q ? std::get<Answer>(q->value) : Cancel;
}

std::optional<QString> TestPrompter::input(const QString& prompt, const QString& title, const QString&)
{
    const Queued* q = take(QStringLiteral("input"), prompt, title);
    return q ? std::get<std::optional<QString>>(q->value) : std::nullopt;
}

QStringList TestPrompter::openFiles(const QString& title, const QString& folder, const QString&, bool)
{
    const Queued* q = take(QStringLiteral("open"), title, title);
    if (!m_seen.isEmpty())
        m_seen.last().start = folder;
    return q ? std::get<QStringList>(q->value) : QStringList();
}

QString TestPrompter::saveFile(const QString& title, const QString& folder, const QString&, const QString& suggestedName)
{
    const Queued* q = take(QStringLiteral("save"), title, title);
    // A folder "/tmp" with the suggested name "a.txt" is logged as "/tmp/a.txt".
    if (!m_seen.isEmpty())
        m_seen.last().start = folder + u'/' + suggestedName;
    return q ? std::get<QString>(q->value) : QString();
}

QString TestPrompter::folder(const QString& title, const QString&)
{
    const Queued* q = take(QStringLiteral("folder"), title, title);
    return q ? std::get<QString>(q->value) : QString();
}

std::optional<platform::Prompter::FileResult> TestPrompter::fileDialog(const FileRequest& request)
{
    // Stored before the queue is consulted, so lastFileRequest() also shows a request that got no
    // answer.
    m_lastFileRequest = request;
    const Queued* q = take(QStringLiteral("file"), request.title, request.title);
    // A queued nullopt is a scripted cancel and passes; a null q returns the same value, but the
    // test has failed.
    return q ? std::get<std::optional<FileResult>>(q->value) : std::nullopt;
}

std::optional<QString> TestPrompter::choosePrinter(const QString& currentPrinter)
{
    // This prompt has no text of its own, so the current printer's name is logged as its text.
    const Queued* q = take(QStringLiteral("printer"), currentPrinter, {});
    return q ? std::get<std::optional<QString>>(q->value) : std::nullopt;
}

platform::Prompter::Answer StrictPrompter::message(const QString& text, const QString&, Buttons, Icon, int)
{
    ADD_FAILURE() << "unscripted message prompt: " << text.toStdString();
    // ADD_FAILURE does not leave the function, so a value is still needed, and Cancel lets the
    // caller carry on.
    return Cancel;
}
std::optional<QString> StrictPrompter::input(const QString& prompt, const QString&, const QString&)
{
    ADD_FAILURE() << "unscripted input prompt: " << prompt.toStdString();
    return std::nullopt;
}
QStringList StrictPrompter::openFiles(const QString& title, const QString&, const QString&, bool)
{
    ADD_FAILURE() << "unscripted open dialog: " << title.toStdString();
    return {};
}
QString StrictPrompter::saveFile(const QString& title, const QString&, const QString&, const QString&)
{
    ADD_FAILURE() << "unscripted save dialog: " << title.toStdString();
    return {};
}
QString StrictPrompter::folder(const QString& title, const QString&)
{
    ADD_FAILURE() << "unscripted folder dialog: " << title.toStdString();
    return {};
}
std::optional<platform::Prompter::FileResult> StrictPrompter::fileDialog(const FileRequest& request)
{
    ADD_FAILURE() << "unscripted file dialog: " << request.title.toStdString();
    return std::nullopt;
}
std::optional<QString> StrictPrompter::choosePrinter(const QString&)
{
    ADD_FAILURE() << "unscripted printer dialog";
    return std::nullopt;
}

}  // namespace zarp::testing
