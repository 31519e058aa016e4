/*
 * Keeps an image as large as the widget, which callers clear or draw into and the paint event
 * copies to the screen. Drawing and painting first bring the image to the current size; a changed
 * size yields a new white image, so earlier content is lost and must be drawn again.
 */
#include "reportlib/values/ui/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace zarp::values {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    m_image = QImage(1, 1, QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

PictureBox::~PictureBox() = default;

bool PictureBox::followSize()
{
    // A box of width or height 0 still gets one pixel there.
    const QSize s = size().expandedTo(QSize(1, 1));
    if (s == m_image.size())
        return false;
    m_image = QImage(s, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    // A handle already given out stays in use: its context is updated for the new image.
    if (m_dc) {
        gdi::DeviceContext dc;
        dc.device = &m_image;
        gdi::updateDeviceContext(m_dc->hdc(), dc);
    }
    return true;
}

QImage& PictureBox::image()
{
    followSize();
    return m_image;
}

void PictureBox::Cls()
{
    followSize();
    m_image.fill(Qt::white);
    update();
}

gdi::Hdc PictureBox::hdc()
{
    followSize();
    gdi::DeviceContext dc;
    dc.device = &m_image;
    if (!m_dc)
        m_dc = std::make_unique<gdi::ScopedDeviceContext>(dc);
    else
        gdi::updateDeviceContext(m_dc->hdc(), dc);
    return m_dc->hdc();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    followSize();
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    if (followSize())
        emit resized();
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    int button = 0;
    if (e->button() == Qt::LeftButton)
        button = 1;
    else if (e->button() == Qt::RightButton)
        button = 2;
    else if (e->button() == Qt::MiddleButton)
        button = 4;
    emit mouseDown(button);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    // Releasing outside the box after a press inside it gives no click.
    if (rect().contains(e->position().toPoint()))
        emit clicked();
}

}  // namespace zarp::values
