#pragma once

#include "platform/gdi/RecentFonts.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>

#include <array>

namespace zarp::pdf {

/// The text layer of a written PDF file, mapped from the characters drawn:
/// the writer maps each embedded glyph to the lowest code point the font
/// draws with it, so a glyph shared by two characters (文 and the radical
/// U+2F42) reads as the other one. Given the file and what was drawn in
/// which font, it gives the character maps to replace.
class PdfTextMap {
public:
    PdfTextMap() = default;
    // A copy looks its last fonts up anew: the ones noted point into the
    // other's sets.
    PdfTextMap(const PdfTextMap& other) : m_drawn(other.m_drawn) {}
    PdfTextMap& operator=(const PdfTextMap& other)
    {
        m_drawn = other.m_drawn;
        m_recent.clear();
        return *this;
    }

    /// Characters drawn in a font (fallback faces are found as drawn).
    void drawn(const QFont& font, const QString& text);
    bool empty() const { return m_drawn.isEmpty(); }

    /// One object of the file to write again: its number and its whole
    /// "n 0 obj ... endobj" text.
    struct Object {
        int number = 0;
        QByteArray body;
    };
    /// The character maps of `pdf` that name a glyph by a character other
    /// than the one drawn with it, rewritten; nothing when all agree.
    QList<Object> corrected(const QByteArray& pdf) const;

private:
    /// The characters drawn in one font: the first 256 as bits, as nearly
    /// every text of a report is made of them, the others in the set.
    struct Drawn {
        std::array<quint64, 4> latin{};
        QSet<char32_t> others;
    };
    QHash<QFont, Drawn> m_drawn;
    // The characters of the fonts drawn last: a page draws many texts in
    // a few fonts.
    platform::RecentFonts<Drawn*> m_recent;
};

}  // namespace zarp::pdf
