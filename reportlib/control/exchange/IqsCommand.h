#pragma once

#include "reportlib/control/ControlRoles.h"
#include "reportlib/formats/iqs/IIqsExchange.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace zarp::control::exchange {

class ImportExchange;

/// The mask's IQS command: the IQS dialog, then an import of an IQS file
/// (plain, or packed with its drawings and calibration files) into a new
/// report, or an export of the open report. It owns the IQS exchange the
/// control uses (the library's own unless a host or test puts in another).
class IqsCommand {
public:
    /// Unsaved changes are saved first through the imports.
    IqsCommand(OpenReport& report, ControlSteps& steps, MaskRole& maskRole, platform::Prompter& prompter, ImportExchange& imports);
    ~IqsCommand();

    /// The dialog and what the user chose in it.
    void run();
    /// The IQS import and export to use (not owned; null: not available).
    void setExchange(iqs::IIqsExchange* exchange) { m_iqs = exchange; }
    /// Where the attachments of IQS archive imports are kept.
    static QString attachmentFolder();

private:
    void importInto(int16_t nTeilBericht);
    void exportReport();
    iqs::IIqsExchange& exchange(const char* member) const;

    OpenReport& m_report;
    ControlSteps& m_steps;
    MaskRole& m_maskRole;
    platform::Prompter& m_prompter;
    ImportExchange& m_imports;
    std::unique_ptr<iqs::IIqsExchange> m_own;
    iqs::IIqsExchange* m_iqs = nullptr;
};

}  // namespace zarp::control::exchange
