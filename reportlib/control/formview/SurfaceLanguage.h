#pragma once

#include "platform/com/MemberTable.h"
#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/SurfaceTexts.h"

#include <QString>

#include <cstdint>
#include <map>

namespace zarp::control {

class FormView;

/// The language and look of the report control's surface: its texts
/// (SetLanguage), the message texts kept ready for the other parts, the
/// modern look and the output-language list of the form view.
class SurfaceLanguage {
public:
    /// The form view is cleared and shows the language's page.
    SurfaceLanguage(OpenReport& report, MaskRole& maskRole, FormViewRole& view, platform::Prompter& prompter, FormView& formView);


    void SetLanguage(int32_t nLangNr);
    void setSetModernDesign(bool value);
    const SurfaceTexts& texts() const { return m_texts; }
    /// A message text kept ready by SetLanguage (by its number).
    QString keptText(int32_t number) const;
    const QString& jaWort() const { return m_sJa; }
    /// Click of the output-language list.
    void comLanguage_Click(int index);

private:
    void SetLanguageTexts();

    OpenReport& m_report;
    MaskRole& m_maskRole;
    FormViewRole& m_view;
    platform::Prompter& m_prompter;
    FormView& m_formView;
    SurfaceTexts m_texts;
    std::map<int32_t, QString> m_keptTexts;
    QString m_sJa;
};

}  // namespace zarp::control
