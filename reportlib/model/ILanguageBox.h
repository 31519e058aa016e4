#pragma once

#include <QString>

#include <cstdint>

namespace zarp::model {

/// The report control's print-language list box, as the open report fills
/// and reads it.
class ILanguageBox {
public:
    virtual ~ILanguageBox() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString& sItem) = 0;
    virtual int16_t ListCount() const = 0;
    /// Selected entry (0-based), -1 when none is selected.
    virtual int16_t ListIndex() const = 0;
    /// The text shown in the box.
    virtual void setText(const QString& sText) = 0;
    virtual void setEnabled(bool bEnabled) = 0;
};

}  // namespace zarp::model
