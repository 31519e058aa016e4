#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::mask::defects {

/// The header text block of the defect history as the control drives it:
/// a title, a company line and up to 50 "label:value" specs. The drawing
/// block takes this place once it is shared by both libraries; until then
/// the control keeps the entries and its surface shows them as plain text.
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

/// The block that keeps its entries without drawing them.
class StoredKopfBlock : public KopfBlock {
public:
    void setCaption(const QString& caption) override { m_caption = caption; }
    void setFirma(const QString& firma) override { m_firma = firma; }
    void AddSpec(const QString& text, int32_t, int16_t) override
    {
        if (m_specs.size() < kMaxSpecs)
            m_specs << text;
    }
    void Clear() override { m_specs.clear(); }
    void Display() override;
    int32_t height() const override { return m_height; }

    QString caption() const { return m_caption; }
    QString firma() const { return m_firma; }
    const QStringList& specs() const { return m_specs; }
    /// Title, company and specs as lines of text.
    QString plainText() const;

private:
    QString m_caption, m_firma;
    QStringList m_specs;
    int32_t m_height = 1800;
};

}  // namespace zarp::mask::defects
