#pragma once

#include "platform/ui/Prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <variant>

namespace zarp::testing {

/// A prompter that answers from a queue. A prompt that was not expected, or
/// of another kind than the next queued answer, fails the running test; the
/// destructor fails it when answers are left over.
class TestPrompter : public platform::Prompter {
public:
    struct Seen {
        QString kind;   // "message", "input", "open", "save", "folder", "file", "printer"
        QString text;   // message text or dialog title
        QString title;
        QString start;  // a save dialog's proposed file (folder and name), an open dialog's folder, as the dialog starts with them
    };

    TestPrompter();
    ~TestPrompter() override;

    /// Queue answers, consumed in order. textContains, when given, must occur in the prompt.
    TestPrompter& answerMessage(Answer a, const QString& textContains = {});
    TestPrompter& answerInput(std::optional<QString> text);
    TestPrompter& answerOpen(QStringList files);
    TestPrompter& answerSave(QString file);
    TestPrompter& answerFolder(QString folder);
    /// Answers the next full file dialog (nothing = cancelled).
    TestPrompter& answerFileDialog(std::optional<FileResult> result);
    /// The last full file dialog request that was asked.
    const FileRequest& lastFileRequest() const { return m_lastFileRequest; }
    TestPrompter& answerPrinter(std::optional<QString> printer);

    const QList<Seen>& seen() const { return m_seen; }
    bool allAnswered() const { return m_queue.empty(); }

    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon, int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QStringList openFiles(const QString& title, const QString& folder, const QString& filter, bool multiSelect) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter, const QString& suggestedName) override;
    QString folder(const QString& title, const QString& startFolder) override;
    std::optional<FileResult> fileDialog(const FileRequest& request) override;
    std::optional<QString> choosePrinter(const QString& currentPrinter) override;

private:
    struct Queued {
        QString kind;
        QString contains;
        std::variant<Answer, std::optional<QString>, QStringList, QString, std::optional<FileResult>> value;
    };
    const Queued* take(const QString& kind, const QString& text, const QString& title);

    std::deque<Queued> m_queue;
    Queued m_current;
    QList<Seen> m_seen;
    FileRequest m_lastFileRequest;
    platform::Prompter* m_previous;
};

/// Installed by the test main under every test: any prompt fails the test.
class StrictPrompter : public platform::Prompter {
public:
    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon, int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QStringList openFiles(const QString& title, const QString& folder, const QString& filter, bool multiSelect) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter, const QString& suggestedName) override;
    QString folder(const QString& title, const QString& startFolder) override;
    std::optional<FileResult> fileDialog(const FileRequest& request) override;
    std::optional<QString> choosePrinter(const QString& currentPrinter) override;
};

}  // namespace zarp::testing
