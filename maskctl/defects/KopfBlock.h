#pragma once

#include "reportlib/foundation/DisplayText.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace zarp::mask::defects {

/// The header text block of the defect history as the control drives it:
/// a title, a company line and up to 50 "label:value" specs.
class KopfBlock {
public:
    static constexpr int kMaxSpecs = 50;

    virtual ~KopfBlock() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setFirma(const QString& firma) = 0;
    /// Appends one spec; ignored when 50 are held.
    virtual void AddSpec(const QString& text, int32_t color, int16_t formel) = 0;
    virtual void Clear() = 0;
    /// Draws the block; the height it needs afterwards, in twips.
    virtual void Display() = 0;
    virtual int32_t height() const = 0;
};

/// The block drawn in the mask library's boxed layout on a picture as
/// wide as the header.
class BoxedKopfBlock : public KopfBlock {
public:
    BoxedKopfBlock();
    void setCaption(const QString& caption) override { m_text->caption = caption; }
    void setFirma(const QString& firma) override { m_text->setFirma(firma); }
    void AddSpec(const QString& text, int32_t color, int16_t formel) override { m_text->AddSpec(text, color, formel); }
    void Clear() override { m_text->Clear(); }
    void Display() override { m_text->Display(); }
    int32_t height() const override { return m_picture->heightTwips(); }

    /// The header's width in twips; the next Display draws at it.
    void setWidth(int32_t twips);
    int32_t width() const { return m_picture->widthTwips(); }
    const QImage& image() const { return m_picture->image(); }
    QStringList specs() const { return m_text->entries(); }

private:
    std::shared_ptr<foundation::DisplayText> m_text;
    std::shared_ptr<foundation::DisplayPicture> m_picture;
};

}  // namespace zarp::mask::defects
