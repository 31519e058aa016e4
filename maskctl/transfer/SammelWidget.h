#pragma once

#include <QWidget>

namespace zarp::mask::transfer {

class Sammel;

/// The collective entry's surface: the embedded mask's widget, always
/// filling the control.
class SammelWidget : public QWidget {
    Q_OBJECT
public:
    SammelWidget(Sammel& control, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* m_mask = nullptr;
};

/// Lets every collective entry control of the library show this surface.
void installSammelWidget();

}  // namespace zarp::mask::transfer
