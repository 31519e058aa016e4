/*
 * Allocates and clears the kept image; resize() replaces it silently, while Cls() keeps its size
 * and emits changed().
 */
#include "reportlib/printform/view/PictureBox.h"

namespace zarp::printform {

PictureBox::PictureBox(QObject* parent) : QObject(parent) {}

void PictureBox::resize(int width, int height)
{
    // At least 1 by 1 pixel, because a QImage of zero width or height is null and cannot be
    // painted on.
    m_image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    m_image.fill(m_backColor);
}

void PictureBox::Cls()
{
    m_image.fill(m_backColor);
    emit changed();
}

}  // namespace zarp::printform
