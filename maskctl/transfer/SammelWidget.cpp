/*
 * Wraps the embedded mask's own widget and keeps it as large as the control, at construction and
 * on each resize.
 */
#include "maskctl/transfer/SammelWidget.h"

#include "maskctl/transfer/Sammel.h"

#include <QResizeEvent>

namespace zarp::mask::transfer {

SammelWidget::SammelWidget(Sammel& control, QWidget* parent) : QWidget(parent)
{
    m_mask = control.maskObject().surfaceWidget(this);
    // An empty widget stands in when the mask has no surface, so resizeEvent can use m_mask
    // without a check.
    if (!m_mask)
        m_mask = new QWidget(this);
    m_mask->setObjectName(QStringLiteral("vmsDialog"));
    m_mask->setGeometry(rect());
}

void SammelWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_mask->setGeometry(0, 0, e->size().width(), e->size().height());
}

void installSammelWidget()
{
    Sammel::setWidgetFactory([](Sammel& control, QWidget* parent) -> QWidget* { return new SammelWidget(control, parent); });
}

}  // namespace zarp::mask::transfer
