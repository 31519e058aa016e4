#pragma once

#include <QString>

#include <functional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::dialogs {

/// Start settings of the matrix entry: its font (height and bold) and the
/// start mode. Save writes "<PelmoraPath>\data\zarp.dat"; Accept and Cancel
/// write nothing.
class frmSetup {
public:
    /// prompter: what the form asks the user through.
    explicit frmSetup(platform::Prompter& prompter) : m_prompter(prompter) {}

    using Shower = std::function<void(frmSetup&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// The suite's installation folder, under which the settings file lies.
    void setPelmoraPath(const QString& path) { m_pelmoraPath = path; }
    /// True after Save (when the file was written) or Accept.
    bool ChangeOk() const { return m_changeOk; }
    /// Shows the window modally; without a dialog layer it ends as cancelled.
    void Show();

    // --- the controls as the window works them ---
    QString size = QStringLiteral("10");
    bool bold = true;
    /// Offered to the user, neither stored nor handed out.
    QString defBericht;
    bool buyer = false;

    /// The settings file's path in this file system.
    QString settingsFile() const;
    /// Save: writes the file whole (through a temporary file); a failure is
    /// shown and leaves ChangeOk false. True when written.
    bool save();
    void accept() { m_changeOk = true; }
    void cancel() { m_changeOk = false; }

private:
    platform::Prompter& m_prompter;
    QString m_pelmoraPath;
    bool m_changeOk = false;
};

}  // namespace zarp::dialogs
