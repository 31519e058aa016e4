#pragma once

#include <cstdint>

namespace zarp::control {
class ZarpMess;
}

namespace zarp::control::exchange {

/// The import and export wizard: its start page with the last choice
/// preselected, then the chosen branch (copy from another report, the
/// test-plan exchange, the import dialog, the export dialog). It is also
/// the Back step of the dialogs it leads to.
class Wizard {
public:
    explicit Wizard(ZarpMess& control) : m_c(control) {}

    void run();

private:
    /// The branch chosen on the start page.
    void runChoice(int16_t wahl);

    ZarpMess& m_c;
    int16_t m_wahl = 0;  ///< the last choice
};

}  // namespace zarp::control::exchange
