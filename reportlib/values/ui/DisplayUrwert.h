#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zarp::values {

class PictureBox;

/// The raw value just entered, drawn into a picture box: a caption, the
/// value in green (inside the tolerance) or red, and for a characteristic
/// with nominal value and both tolerances a scale from the lower tolerance
/// over the nominal value to the upper one, with a bar that shows the
/// deviation as a share of the tolerance on its side.
class DisplayUrwert {
public:
    DisplayUrwert() = default;
    ~DisplayUrwert() { m_picBox = nullptr; }

    /// The target picture box (not owned).
    PictureBox* m_picBox = nullptr;

    double soll() const { return m_soll; }
    void setSoll(double v) { m_soll = v, m_isvari = true; }
    /// Upper and lower tolerance: signed deviations from the nominal value.
    double ot() const { return m_ot; }
    void setOt(double v) { m_ot = v, m_isot = true; }
    double ut() const { return m_ut; }
    void setUt(double v) { m_ut = v, m_isut = true; }
    bool isvari() const { return m_isvari; }
    void setIsvari(bool b) { m_isvari = b; }
    bool isot() const { return m_isot; }
    void setIsot(bool b) { m_isot = b; }
    bool isut() const { return m_isut; }
    void setIsut(bool b) { m_isut = b; }
    /// True: value green, bar light green; otherwise both light red.
    void setIO(bool inside);
    void setUrwert(const QString& s) { m_urwert = s; }
    const QString& Urwert() const { return m_urwert; }
    void setLabel(const QString& s) { m_label = s; }
    int16_t FontSize() const { return m_fontSize; }
    void setFontSize(int16_t n) { m_fontSize = n; }

    /// Draws the box anew.
    void Display();
    /// Flags off and the value empty; draws nothing.
    void Clear();

    /// The colours in use (black until IO was first put).
    QColor valueColour() const { return m_valueColour; }
    /// The bar of the last drawing in twips (left edge to right edge), or
    /// nothing when no bar was drawn.
    const std::optional<QRect>& lastBar() const { return m_lastBar; }
    /// The scale line of the last drawing (x0 .. x0 + L, in twips).
    const std::optional<QRect>& lastScale() const { return m_lastScale; }
    /// The captions of the last scale: lower end, middle, upper end (empty
    /// when no scale was drawn).
    const QStringList& lastScaleCaptions() const { return m_lastScaleCaptions; }

private:
    QString m_urwert, m_label;
    double m_soll = 0, m_ot = 0, m_ut = 0;
    bool m_isvari = false, m_isot = false, m_isut = false;
    int16_t m_fontSize = 1;
    int m_captionPt = 8, m_valuePt = 12;  // the pair of size 1 until another is chosen
    QColor m_valueColour = Qt::black, m_barColour = Qt::black;
    std::optional<QRect> m_lastBar, m_lastScale;
    QStringList m_lastScaleCaptions;
};

}  // namespace zarp::values
