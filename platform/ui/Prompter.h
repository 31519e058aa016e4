#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zarp::platform {

/// Everything that asks the user something. Engines talk to this interface
/// only, so that tests answer from a script and nothing ever blocks.
class Prompter {
public:
    /// The runtime's answer codes.
    enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
    /// The runtime's button sets.
    enum class Buttons { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
    enum class Icon { None, Critical, Question, Warning, Information };

    virtual ~Prompter() = default;

    /// A message box; defaultButton is the 1-based button that Enter picks.
    virtual Answer message(const QString& text, const QString& title, Buttons buttons = Buttons::OkOnly, Icon icon = Icon::None,
                           int defaultButton = 1) = 0;
    /// An input box: the text entered, or nothing when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText = {}) = 0;
    /// File dialogs; filter in Qt's form ("Reports (*.bfr);;All files (*)").
    /// Empty when cancelled.
    virtual QStringList openFiles(const QString& title, const QString& folder, const QString& filter, bool multiSelect) = 0;
    virtual QString saveFile(const QString& title, const QString& folder, const QString& filter, const QString& suggestedName) = 0;
    virtual QString folder(const QString& title, const QString& startFolder) = 0;
    /// The chosen printer's name, or nothing when cancelled.
    virtual std::optional<QString> choosePrinter(const QString& currentPrinter) = 0;

    /// Yes/No question; true for Yes.
    bool question(const QString& text, const QString& title, Icon icon = Icon::Question);
    /// A plain message with OK.
    void inform(const QString& text, const QString& title, Icon icon = Icon::Information);

    /// The prompter in use: the one installed last. Programs install a
    /// QtPrompter at start; without one, prompts are logged and cancelled.
    static Prompter& current();
    /// Installs p (not owned) and returns the previous one (may be null).
    static Prompter* install(Prompter* p);
};

/// Installs a prompter for the lifetime of the scope.
class PrompterScope {
public:
    explicit PrompterScope(Prompter& p) : m_previous(Prompter::install(&p)) {}
    ~PrompterScope() { Prompter::install(m_previous); }
    PrompterScope(const PrompterScope&) = delete;
    PrompterScope& operator=(const PrompterScope&) = delete;

private:
    Prompter* m_previous;
};

}  // namespace zarp::platform
