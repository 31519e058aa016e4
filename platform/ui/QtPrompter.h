/*
 * Declares the Prompter implementation that shows Qt dialogs. The class adds no state of its own,
 * and its methods block until the user has closed the dialog.
 */
#pragma once

#include "platform/ui/Prompter.h"

namespace zarp::platform {

/// The prompter on real Qt dialogs, owned by the active window.
class QtPrompter : public Prompter {
public:
    // defaultButton counts from 1 in the order of the button set's name.
    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon, int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QStringList openFiles(const QString& title, const QString& folder, const QString& filter, bool multiSelect) override;
    QString saveFile(const QString& title, const QString& folder, const QString& filter, const QString& suggestedName) override;
    QString folder(const QString& title, const QString& startFolder) override;
    std::optional<FileResult> fileDialog(const FileRequest& request) override;
    // Hands back the printer's name alone; other settings made in the dialog are dropped.
    std::optional<QString> choosePrinter(const QString& currentPrinter) override;
};

}  // namespace zarp::platform
