#pragma once

#include "maskctl/mask/dialogs/IMaskDialogs.h"

class QWidget;

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask {

/// The mask control's dialogs as Qt forms, modal over the owner (the mask
/// control's widget); file dialogs and questions go through the prompter.
class QtMaskDialogs : public IMaskDialogs {
public:
    QtMaskDialogs(QWidget* owner, platform::Prompter& prompter) : m_owner(owner), m_prompter(prompter) {}

    SonderzeichenResult showSonderzeichen(const SonderzeichenRequest& request) override;
    QString showLagetoleranz() override;
    PresetResult showPreset(const PresetRequest& request) override;
    SortResult showSort(const SortRequest& request) override;
    WinkelmassResult showWinkelmass(const QString& merkmalsNr) override;
    QString showKalender(const QString& datum, std::optional<QPoint> at) override;

private:
    QWidget* m_owner;
    platform::Prompter& m_prompter;
};

}  // namespace zarp::mask
