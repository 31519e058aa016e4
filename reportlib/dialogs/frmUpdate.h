#pragma once

#include <QString>

#include <functional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::dialogs {

/// The report-type update notice: a report type's version on the client and
/// on the report-form server, and the user's choice whether to transfer the
/// new version now.
///
/// The caller (the version check of the report control and of the settings
/// control) sets the three values, chooses the form with setUpdate, shows
/// it (Show) and reads m_bNeu. The warning form offers "Update Now" and
/// "Transfer later"; the information form only OK.
///
/// The notice is headless; Show hands it to the dialog layer (the Qt window
/// of the library, or a test's fake), which ends it with jetzt(), spaeter()
/// or ok(), or by closing it.
class frmUpdate {
public:
    /// prompter: what the form asks the user through.
    explicit frmUpdate(platform::Prompter& prompter) : m_prompter(prompter) {}

    /// Shows the notice modally and returns when it ended.
    using Shower = std::function<void(frmUpdate&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    /// The report type, the client's and the server's version (lblBericht,
    /// lblAlt, lblNeu).
    QString lblBericht;
    QString lblAlt;
    QString lblNeu;
    /// True: transfer the new version now.
    bool m_bNeu = false;

    /// True selects the warning form, false the information form.
    void setUpdate(bool value) { m_bUpdate = value; }
    bool warnForm() const { return m_bUpdate; }
    /// Shows the notice; without a dialog layer it ends as closed (m_bNeu
    /// keeps its value).
    void Show();

    // --- the notice as the dialog layer works it ---
    /// "Update Now": the notice ends.
    void jetzt();
    /// "Transfer later": asks whether to forgo the update; true (the notice
    /// ends) when the user answers Yes, false (it stays open) for No.
    bool spaeter();
    /// "&Ok" of the information form: the notice ends.
    void ok();

private:
    platform::Prompter& m_prompter;
    bool m_bUpdate = false;
};

}  // namespace zarp::dialogs
