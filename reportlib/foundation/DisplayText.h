#pragma once

#include "reportlib/foundation/IDisplayText.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace zarp::foundation {

class PrintSurface;

/// The picture box a header text block draws on: an image at 96 dpi
/// (15 twips a pixel). Its owner sets the width; the block's Display
/// clears it to the back colour, draws and sets the height. Nothing drawn
/// is kept apart from the image, so the owner asks the block to draw again
/// whenever the width changes.
class DisplayPicture {
public:
    static constexpr double kDpi = 96;
    static constexpr int kTwipsPerPixel = 15;

    /// Width in pixels (0 and up).
    void setWidth(int pixels);
    int width() const { return m_width; }
    int32_t widthTwips() const { return m_width * kTwipsPerPixel; }
    /// The height the last Display gave the picture, in twips and pixels.
    int32_t heightTwips() const { return m_heightTwips; }
    int height() const { return m_image.height(); }
    const QImage& image() const { return m_image; }

    /// The colour a clearing paints.
    QColor BackColor = Qt::white;

    /// Called after each drawing (the owner's widget repaints).
    std::function<void()> changed;

    /// A cleared image of the picture's width and the given height in
    /// pixels (at least 1x1, so that a painter can always open on it).
    QImage blankImage(int heightPixels) const;
    /// Takes a finished drawing and its height.
    void setDrawing(QImage image, int32_t heightTwips);

private:
    int m_width = 0;
    int32_t m_heightTwips = 0;
    QImage m_image;
};

/// The header text block: "label:value" entries drawn on a picture
/// in one of two layouts. Each library picks its layout when it creates the
/// block: the mask library the boxed layout (company band, title, date
/// line, two columns of boxed cells in alternately shaded rows), the report
/// library the columns layout (a small label above a bold value, flowing
/// over evenly spaced tab stops, separated by etched lines). At most 50
/// entries are held; the drawing stops at the first empty one.
class DisplayText : public IDisplayText {
public:
    enum class Layout { Boxed, Columns };

    static constexpr int kMaxEntries = 50;

    explicit DisplayText(Layout layout);
    ~DisplayText() override;

    Layout layout() const { return m_layout; }

    /// Title line of the boxed layout.
    QString caption;
    /// Company band of the boxed layout.
    void setFirma(const QString& sFirma) { m_firma = sFirma; }
    /// Label of the boxed layout's date line; without one the line shows
    /// the date alone.
    void setDateLabel(const QString& label) { m_dateLabel = label; }
    /// Size level of the columns layout: 0 small, 1 (the start) medium,
    /// 2 large; other values keep the sizes of the previous drawing.
    void setFontSize(int16_t level)
    {
        m_fontSize = level;
        m_drawnWidth = -1;
    }
    int16_t FontSize() const { return m_fontSize; }
    /// Value lines a row of the columns layout reserves (1 at the start);
    /// from 2 on, a value's tab characters break it into lines.
    void setRows(int16_t rows)
    {
        m_rows = rows;
        m_drawnWidth = -1;
    }
    int16_t Rows() const { return m_rows; }

    /// The picture to draw on (none: Display draws nothing).
    void SetPicBox(std::shared_ptr<DisplayPicture> picture) { m_picture = std::move(picture); }
    const std::shared_ptr<DisplayPicture>& picBox() const { return m_picture; }

    /// Appends an entry; ignored when 50 are held. The colour is a number of
    /// the 16-colour console palette (0 black ... 15 white); another number
    /// draws black. The formula number is kept, no layout reads it.
    void AddSpec(const QString& sStra, int32_t nColour, int16_t nFormel);
    void AddSpec(const QString& sStra, int32_t nColour) override { AddSpec(sStra, nColour, 0); }
    /// Forgets the entries (colours and formula numbers stay in their slots).
    void Clear() override;
    /// Draws the block in its layout on the picture and sets its height.
    void Display() override;
    void holdDrawing() override { ++m_held; }
    void releaseDrawing() override;
    /// True while the picture shows the entries, size level and rows as
    /// they are, at its present width: drawing again would change nothing.
    bool upToDate() const { return m_picture && m_drawnWidth == m_picture->width(); }

    /// The entries held, in the order added.
    QStringList entries() const;

private:
    class Measures;
    struct Inputs;
    /// Everything a drawing depends on besides the fonts, as it is now.
    Inputs inputs() const;
    /// The label and value sizes the columns layout draws at.
    std::pair<double, double> columnSizes() const;
    /// Draws on surface and returns the picture height the layout ends at;
    /// the first run only measures (see Measures).
    int32_t drawBoxed(PrintSurface& s, Measures& measure);
    int32_t drawColumns(PrintSurface& s, Measures& measure);

    Layout m_layout;
    QString m_firma;
    QString m_dateLabel;
    int16_t m_fontSize = 1;
    int16_t m_rows = 1;
    int m_count = 0;
    int m_drawnWidth = -1;  ///< the picture's width at the last Display; -1 after a change
    std::array<QString, kMaxEntries + 1> m_texts;
    std::array<int32_t, kMaxEntries + 1> m_colours{};
    std::array<int16_t, kMaxEntries + 1> m_formeln{};
    // The columns layout keeps its sizes while FontSize names no level.
    double m_labelSize = 0;
    double m_valueSize = 0;
    std::shared_ptr<DisplayPicture> m_picture;
    // A report load fills and draws the block several times over, mostly
    // with the entries it already shows: the inputs of the last drawing
    // and the image it gave, so that such a Display draws nothing anew.
    std::unique_ptr<Inputs> m_drawn;
    qint64 m_drawnImage = 0;
    int m_held = 0;               ///< holds of the drawing not yet released
    bool m_displayOwed = false;   ///< a Display asked for while held
};

}  // namespace zarp::foundation
