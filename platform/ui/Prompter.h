#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zarp::platform {

/// Everything that asks the user something. Engines talk to this interface
/// only, so that tests answer from a script and nothing ever blocks.
class Prompter {
public:
    /// A file dialog with everything the report library's dialog object can ask for.
    struct FileRequest {
        bool save = false;
        QString title;
        QString folder;
        /// Name filters in Qt's form, one entry each ("Reports (*.bfr)").
        QStringList filters;
        /// 1-based entry of filters to preselect; out of range = the first.
        int filterIndex = 1;
        /// The name proposed in the name field (save dialogs).
        QString proposedName;
        /// Added to a typed name that has no extension.
        QString defaultSuffix;
        bool multiSelect = false;       ///< open: several files may be picked
        bool mustExist = false;         ///< open: only existing files are accepted
        bool overwritePrompt = false;   ///< save: ask before replacing a file
        /// Show the filters' descriptions only, without their pattern lists
        /// (for filters whose patterns are already named in the description).
        bool hidePatterns = false;
        /// The window the dialog belongs to, by its window handle; 0 (or a
        /// handle of no window of this program) is the active window.
        quintptr owner = 0;
    };
    struct FileResult {
        QStringList files;
        /// 1-based entry of the filters that was chosen last.
        int filterIndex = 1;
    };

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
    /// A file dialog from a full request; nothing when cancelled. The default
    /// asks through openFiles/saveFile and reports the preselected filter.
    virtual std::optional<FileResult> fileDialog(const FileRequest& request);
    /// The chosen printer's name, or nothing when cancelled.
    virtual std::optional<QString> choosePrinter(const QString& currentPrinter) = 0;

    /// Yes/No question; true for Yes.
    bool question(const QString& text, const QString& title, Icon icon = Icon::Question);
    /// A plain message with OK.
    void inform(const QString& text, const QString& title, Icon icon = Icon::Information);

    /// The prompter in use: the one installed last. Programs install a
    /// QtPrompter at start; without one, prompts are logged and cancelled.
    static Prompter& current();
    /// What a composition root (a program's window, a control created by
    /// its ProgID) hands to the engines it owns: it asks through current()
    /// at each question, so a prompter installed later (a test's script)
    /// still answers. Nothing below a root reaches current() itself.
    static Prompter& installed();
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
