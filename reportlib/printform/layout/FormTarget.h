#pragma once

#include <QFont>
#include <QImage>
#include <QString>

namespace zarp::printform {

/// Where the sheet draws texts and pictures: the view's picture box or the
/// printer. Positions are the target's own units (picture-box twips on
/// screen, printer twips on paper); texts are drawn with their top left at
/// the current position, which drawing does not move. The view and the
/// printer output adapt their surfaces to it; tests record on it.
class FormTextTarget {
public:
    virtual ~FormTextTarget() = default;

    double CurrentX = 0;
    double CurrentY = 0;
    /// The target's font; underlining is its underline attribute.
    QFont Font;

    /// Width of a text in the current font, in the target's units.
    virtual double TextWidth(const QString& text) const = 0;
    /// Draws the text at the current position.
    virtual void Print(const QString& text) = 0;
    /// Draws a picture into the rectangle.
    virtual void PaintPicture(const QImage& picture, double x, double y, double width, double height) = 0;
};

/// The current PDF page as the sheet writes on it: PDF points, y up.
class FormPdfPage {
public:
    virtual ~FormPdfPage() = default;

    /// Selects a font. encoding "builtin" or "winansi" names the writer's
    /// font encodings; an empty encoding is the Unicode text object's font.
    virtual void SetFont(const QString& name, const QString& encoding, double size) = 0;
    /// Text with its baseline starting at (x, y).
    virtual void ShowXY(const QString& text, double x, double y) = 0;
    virtual double StringWidth(const QString& text, double size) const = 0;
    /// The writer's "underline" parameter.
    virtual void SetUnderline(bool on) = 0;
    /// A picture with its lower left corner at (x, y), width and height in points.
    virtual void FitImage(const QImage& picture, double x, double y, double width, double height) = 0;
};

}  // namespace zarp::printform
