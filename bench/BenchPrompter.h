#pragma once

#include "platform/ui/Prompter.h"

namespace zarp::bench {

/// Answers every message box with one answer (OK for a plain message, Yes
/// to go on with a question) and every dialog as cancelled, showing nothing.
class AnsweringPrompter : public platform::Prompter {
public:
    explicit AnsweringPrompter(Answer answer = Ok) : m_answer(answer) {}
    Answer message(const QString&, const QString&, Buttons, Icon, int) override { return m_answer; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QStringList openFiles(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString folder(const QString&, const QString&) override { return {}; }
    std::optional<FileResult> fileDialog(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> choosePrinter(const QString&) override { return std::nullopt; }

private:
    Answer m_answer;
};

}  // namespace zarp::bench
