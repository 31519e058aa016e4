#pragma once

#include "platform/ui/Prompter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace zarp::mask::transfer {

/// The converter run of the transfer-file control: writes the transfer
/// lines to the XML path named in a converter command line, runs that
/// command, waits for its end while the user interface keeps working, and
/// streams the converter's result back to the host.
///
/// Programs are started from a program and an argument list split off the
/// command line, never through a shell: pipes, redirections and variables
/// in the line are handed to the program as plain text. While one program
/// runs, a second ShellWait or converter run of the same control is refused:
/// the first call's paths and lines must stay its own.
class RivoKonverter {
public:
    /// What the run reports to the control.
    struct Hooks {
        std::function<void(const QString&)> sendData;
        std::function<void(int16_t)> varKommand;
        /// The progress bar while the XML file is written: value and maximum.
        std::function<void(int, int)> progress;
        /// The file is written and the program is about to run.
        std::function<void()> waiting;
    };

    enum class Start {
        Ended,       ///< the program ran and has ended
        NotStarted,  ///< the program could not be started (said to the user)
        Refused,     ///< another program of this control still runs (said)
        Gone,        ///< the control was destroyed while the program ran
    };

    RivoKonverter();
    ~RivoKonverter();
    RivoKonverter(const RivoKonverter&) = delete;
    RivoKonverter& operator=(const RivoKonverter&) = delete;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    /// Starts the program of cmdline and returns when it has ended; window
    /// messages keep being processed meanwhile. A program that cannot be
    /// started returns at once with a message.
    Start shellWait(const QString& cmdline, platform::Prompter& prompter);

    /// The converter run over sStr ("<program> RL2 <path>.xml [args]").
    /// The transfer lines are emptied once the XML file is written; a
    /// failure before keeps them.
    void fileSave(const QString& sStr, QStringList& transferLines, platform::Prompter& prompter);

    /// True while a program started here runs.
    bool running() const { return m_running; }

    /// Where the converter leaves its result: the XML file's name in the
    /// sub-folder "XMLDST" of its folder.
    QString resultPath() const;

private:
    class RunGuard;
    Start runProgram(const QString& cmdline, platform::Prompter& prompter);
    /// Sends the result file line by line between VarKommand 2 and 3 and deletes it.
    void ReadConverterResult();
    bool refuseWhileRunning(platform::Prompter& prompter) const;

    Hooks m_hooks;
    bool m_running = false;
    /// Cleared when this object dies, so that a wait that outlives the
    /// control touches nothing of it afterwards.
    std::shared_ptr<bool> m_alive;
    QString m_sXmlPfad, m_sXmlOrdner, m_sXmlName;
};

}  // namespace zarp::mask::transfer
