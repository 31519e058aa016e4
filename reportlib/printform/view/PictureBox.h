#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>

namespace zarp::printform {

/// The form view's picture box without a widget: a kept image (the page
/// stays drawn between paints) in twips at 96 dpi, with the properties the
/// sheet reaches by name ("twipsWidth", "twipsHeight", "BackColor", Cls()).
/// The report control's form view shows its image and resizes it.
class PictureBox : public QObject {
    Q_OBJECT
    Q_PROPERTY(double twipsWidth READ twipsWidth)
    Q_PROPERTY(double twipsHeight READ twipsHeight)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)

public:
    static constexpr double kDpi = 96;

    explicit PictureBox(QObject* parent = nullptr);

    /// Size in device pixels; the image is cleared to the back colour.
    void resize(int width, int height);
    double twipsWidth() const { return m_image.width() * 1440.0 / kDpi; }
    double twipsHeight() const { return m_image.height() * 1440.0 / kDpi; }
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& c) { m_backColor = c; }
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

    /// Font and colour the last paint left on the box.
    QFont font;
    QColor foreColor = Qt::black;

public slots:
    void Cls();

signals:
    /// The image was drawn on.
    void changed();

public:
    void notifyChanged() { emit changed(); }

private:
    QImage m_image;
    QColor m_backColor = QColor(240, 240, 240);
};

}  // namespace zarp::printform
