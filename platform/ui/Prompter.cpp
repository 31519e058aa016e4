/*
 * Routes every prompt to whichever prompter is installed at that moment, held in one global
 * pointer. current() hands out that prompter, or a silent fallback while there is none;
 * installed() hands out a forwarder that calls current() anew for each question, so its holders
 * follow later installs. On top of the virtual prompts the base class builds question(), inform()
 * and a basic fileDialog().
 */
#include "platform/ui/Prompter.h"

#include "platform/text/FilePass.h"

#include <QtGlobal>

namespace zarp::platform {

namespace {

// Not owned: whoever installs a prompter keeps it alive until another, or null, replaces it.
Prompter* g_installed = nullptr;

// Used until a program installs its prompter: nothing can be shown, so every
// prompt is logged and answered as if the user cancelled.
class SilentPrompter : public Prompter {
public:
    Answer message(const QString& text, const QString& title, Buttons buttons, Icon, int) override
    {
        qWarning("No prompter installed; message \"%s\" (%s) not shown", qUtf8Printable(text), qUtf8Printable(title));
        // The answer must be one the button set offers, so a lone OK gives Ok and Yes/No gives No;
        // the default covers the three sets that have a Cancel button.
        switch (buttons) {
        case Buttons::OkOnly: return Ok;
        case Buttons::YesNo: return No;
        case Buttons::AbortRetryIgnore: return Abort;
        default: return Cancel;
        }
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QStringList openFiles(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString folder(const QString&, const QString&) override { return {}; }
    std::optional<FileResult> fileDialog(const FileRequest& r) override
    {
        qWarning("No prompter installed; file dialog \"%s\" not shown", qUtf8Printable(r.title));
        return std::nullopt;
    }
    std::optional<QString> choosePrinter(const QString&) override { return std::nullopt; }
};

// Keeps no pointer to its target. It must not be installed itself, as current() would then return
// it and each call would recurse without end.
class InstalledPrompter : public Prompter {
public:
    Answer message(const QString& text, const QString& title, Buttons buttons, Icon icon, int defaultButton) override
    {
        return current().message(text, title, buttons, icon, defaultButton);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        return current().input(prompt, title, defaultText);
    }
    QStringList openFiles(const QString& title, const QString& folder, const QString& filter, bool multiSelect) override
    {
        return current().openFiles(title, folder, filter, multiSelect);
    }
    QString saveFile(const QString& title, const QString& folder, const QString& filter, const QString& suggestedName) override
    {
        return current().saveFile(title, folder, filter, suggestedName);
    }
    QString folder(const QString& title, const QString& startFolder) override { return current().folder(title, startFolder); }
    // Forwarded whole, so that the target's own override runs; the inherited default would reduce
    // the request to openFiles() or saveFile().
    std::optional<FileResult> fileDialog(const FileRequest& request) override { return current().fileDialog(request); }
    std::optional<QString> choosePrinter(const QString& currentPrinter) override { return current().choosePrinter(currentPrinter); }
};

}  // namespace

std::optional<Prompter::FileResult> Prompter::fileDialog(const FileRequest& r)
{
    // Two entries become "Reports (*.bfr);;All files (*)".
    const QString filter = r.filters.join(QStringLiteral(";;"));
    QStringList files;
    if (r.save) {
        const QString f = saveFile(r.title, r.folder, filter, r.proposedName);
        if (!f.isEmpty())
            files << f;
    } else {
        files = openFiles(r.title, r.folder, filter, r.multiSelect);
    }
    if (files.isEmpty())
        return std::nullopt;
    // Neither call tells which filter the user chose, so the requested index goes back unchanged.
    return FileResult{files, r.filterIndex};
}

bool Prompter::question(const QString& text, const QString& title, Icon icon)
{
    return message(text, title, Buttons::YesNo, icon) == Yes;
}

void Prompter::inform(const QString& text, const QString& title, Icon icon) { message(text, title, Buttons::OkOnly, icon); }

Prompter& Prompter::current()
{
    // Files may change while the user answers.
    FilePass::forget();
    // Looked up on each call; a reference kept by the caller would miss later installs.
    if (g_installed)
        return *g_installed;
    static SilentPrompter silent;
    return silent;
}

Prompter& Prompter::installed()
{
    static InstalledPrompter forwarding;
    return forwarding;
}

// Returning the old pointer lets PrompterScope put it back, which works for nested scopes as long
// as they end in reverse order.
Prompter* Prompter::install(Prompter* p)
{
    Prompter* previous = g_installed;
    g_installed = p;
    return previous;
}

}  // namespace zarp::platform
