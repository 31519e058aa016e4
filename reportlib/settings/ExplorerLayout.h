#pragma once

#include <QString>

#include <cstdint>
#include <map>

namespace zarp::settings {

/// The places of the explorer's parts in twips, worked out without any
/// widget: the splitter between tree and list, the busy bar and the count
/// label below them, and the drag bar while the splitter moves.
class ExplorerLayout {
public:
    struct Rect {
        int32_t left = 0, top = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };

    ExplorerLayout();

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    const Rect& part(const QString& name) const { return m_parts.at(name); }
    bool dragBarVisible() const { return m_dragBar; }
    bool moving() const { return m_moving; }

    /// The control's size; narrower than 3000 becomes 3000. Lays the parts
    /// out for the splitter where it stands.
    void resize(int32_t width, int32_t height);
    /// Lays the parts out for splitter position x; x receives the clamped position.
    void sizeControls(float& x);
    void splitterDown();
    void splitterMove(float x);
    /// Ends the drag; returns the drag bar's left edge, where the splitter now stands.
    int32_t splitterUp();

private:
    Rect& at(const char* name) { return m_parts[QString::fromLatin1(name)]; }

    int32_t m_width = 9285;
    int32_t m_height = 7200;
    std::map<QString, Rect> m_parts;
    bool m_dragBar = false;
    bool m_moving = false;
};

}  // namespace zarp::settings
