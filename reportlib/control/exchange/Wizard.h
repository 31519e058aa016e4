#pragma once

#include "reportlib/control/ControlRoles.h"

#include <cstdint>

namespace zarp::control::exchange {

class ExportExchange;
class ImportExchange;
class TestplanExchange;

/// The import and export wizard: its start page with the last choice
/// preselected, then the chosen branch (copy from another report, the
/// test-plan exchange, the import dialog, the export dialog). It is also
/// the Back step of the dialogs it leads to.
class Wizard {
public:
    /// Its branches: the test-plan exchange, the imports and the exports.
    Wizard(OpenReport& report, MaskRole& maskRole, platform::Prompter& prompter, TestplanExchange& testplan, ImportExchange& imports,
           ExportExchange& exports)
        : m_report(report), m_maskRole(maskRole), m_prompter(prompter), m_testplan(testplan), m_imports(imports), m_exports(exports)
    {
    }

    void run();

private:
    /// The branch chosen on the start page.
    void runChoice(int16_t wahl);

    OpenReport& m_report;
    MaskRole& m_maskRole;
    platform::Prompter& m_prompter;
    TestplanExchange& m_testplan;
    ImportExchange& m_imports;
    ExportExchange& m_exports;
    int16_t m_wahl = 0;  ///< the last choice
};

}  // namespace zarp::control::exchange
