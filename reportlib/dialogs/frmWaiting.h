#pragma once

#include <QString>

#include <functional>

class QEventLoop;

namespace zarp::dialogs {

/// The waiting window ("Laden....") with its progress bar
/// prgBarAllgemein: shown modally while the host works through data the
/// report control handed it, and hidden by the control when the host reports
/// its last step.
///
/// The window is headless: Show hands it to the dialog layer (the library's
/// Qt window, or a test's fake); without one it waits in a local event loop
/// until Hide, so the host's calls keep arriving either way.
class frmWaiting {
public:
    /// Shows the window modally and returns when it was hidden.
    using Shower = std::function<void(frmWaiting&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    frmWaiting() = default;
    ~frmWaiting();
    frmWaiting(const frmWaiting&) = delete;
    frmWaiting& operator=(const frmWaiting&) = delete;

    /// The fixed caption; it is not translated.
    static QString caption() { return QStringLiteral("Laden...."); }

    // prgBarAllgemein
    int min() const { return m_min; }
    int max() const { return m_max; }
    int value() const { return m_value; }
    bool barVisible() const { return m_barVisible; }
    void setMin(int v);
    void setMax(int v);
    void setValue(int v);
    void setBarVisible(bool v);

    /// Shows the window modally; returns at once when it was hidden before.
    void Show();
    /// Hides the window, which ends its modal display.
    void Hide();
    /// The window is on screen (between Show and Hide).
    bool shown() const { return m_shown; }
    /// Hide was called (before or during Show).
    bool hidden() const { return m_hidden; }

    /// The dialog layer follows the bar and the end through this.
    std::function<void()> changed;

private:
    void notify();

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_barVisible = false;
    bool m_shown = false;
    bool m_hidden = false;
    QEventLoop* m_loop = nullptr;
};

}  // namespace zarp::dialogs
