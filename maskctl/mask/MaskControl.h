#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace zarp::mask {

/// Font of a mask control.
struct MaskFont {
    QString name = QStringLiteral("Arial");
    float size = 8;
    bool bold = false;
    bool italic = false;
    bool operator==(const MaskFont&) const = default;
};

/// The Qt font a mask font stands for (a size of 0 or less is 8 points).
inline QFont qtFont(const MaskFont& f)
{
    QFont q(f.name);
    q.setPointSizeF(f.size > 0 ? f.size : 8);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    return q;
}

using MaskPicture = std::shared_ptr<const QImage>;

/// One control on the mask's surface as the mask logic sees it: text boxes,
/// memo boxes, yes-no picture boxes, labels and buttons of the widget layer,
/// or fakes in tests. The logic addresses controls by property, so that one
/// call fits every kind of control; a control that lacks a property answers
/// false (or nothing) and the caller leaves that step undone.
class MaskControl {
public:
    virtual ~MaskControl() = default;

    /// "CtrlTextbox" for the Unicode text boxes, "PictureBox", "Label", "CommandButton", ...
    virtual QString typeName() const = 0;

    virtual bool setText(const QString&) { return false; }
    virtual std::optional<QString> text() const { return std::nullopt; }
    virtual bool setCaption(const QString&) { return false; }
    virtual bool setMaxLength(int32_t) { return false; }
    virtual bool setTag(const QString&) { return false; }
    virtual std::optional<QString> tag() const { return std::nullopt; }
    virtual bool setPicture(const MaskPicture&) { return false; }
    /// The text box's lines, wrapping and kept edit box (memos).
    virtual bool setMultiLine(bool) { return false; }
    virtual bool setWordWrap(bool) { return false; }
    virtual bool setKeepAlive(bool) { return false; }

    virtual bool setLeft(int32_t) { return false; }
    virtual bool setTop(int32_t) { return false; }
    virtual bool setWidth(int32_t) { return false; }
    virtual bool setHeight(int32_t) { return false; }
    virtual std::optional<int32_t> top() const { return std::nullopt; }
    virtual std::optional<int32_t> height() const { return std::nullopt; }
    virtual bool setTabIndex(int32_t) { return false; }

    virtual std::optional<MaskFont> font() const { return std::nullopt; }
    virtual bool setFont(const MaskFont&) { return false; }
    virtual bool setForeColor(int32_t) { return false; }
    virtual bool setBackColor(int32_t) { return false; }

    virtual std::optional<bool> enabled() const { return std::nullopt; }
    virtual std::optional<bool> visible() const { return std::nullopt; }
    virtual bool setEnabled(bool) { return false; }
    virtual bool setVisible(bool) { return false; }
    /// Moves the control into page frame frmSeite(page) (0..200).
    virtual bool setContainer(int16_t) { return false; }
    /// The caret of a text box (its selection start), and text typed in at it.
    virtual std::optional<int32_t> caretPosition() const { return std::nullopt; }
    virtual bool setCaretPosition(int32_t) { return false; }
    virtual bool insertAtCaret(const QString&) { return false; }
    /// The control's own focus call.
    virtual bool setFocus() { return false; }
    /// The Unicode text box's focus through its container.
    virtual bool setFocus1() { return false; }
};

}  // namespace zarp::mask
