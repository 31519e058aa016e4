#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace zarp::values {

/// A picture box with automatic redraw: what is drawn goes into a kept
/// image that the widget shows. Its scale is twips (15 per pixel at 96 dpi).
/// Charts draw into it through its device context handle.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    static constexpr int kTwipsPerPixel = 15;

    /// Clears the kept image to the background colour.
    void Cls();
    /// The kept image, at the box's size (also before the box is shown).
    QImage& image();
    /// Inner size in twips (ScaleWidth, ScaleHeight).
    int scaleWidth() const { return std::max(1, width()) * kTwipsPerPixel; }
    int scaleHeight() const { return std::max(1, height()) * kTwipsPerPixel; }
    /// The device context over the kept image.
    gdi::Hdc hdc();

signals:
    /// A mouse button went down: 1 left, 2 right, 4 middle.
    void mouseDown(int button);
    /// A click (button released over the box).
    void clicked();
    /// The box got a new size: its owner draws it again.
    void resized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    /// A new blank image when the box's size changed; true then.
    bool followSize();
    QImage m_image;
    std::unique_ptr<gdi::ScopedDeviceContext> m_dc;
};

}  // namespace zarp::values
