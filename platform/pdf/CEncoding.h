#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace zarp::pdf {

/// One single-byte code page read from a code-page file (".cpg": lines of
/// "0xUUUU 0xCC", "%" starts a comment). Answers the byte that stands for a
/// Unicode character, and the character a byte stands for. The PDF writer
/// reads the same files as its 8-bit encodings, so a byte chosen here maps
/// back to the same character when it is drawn.
class CEncoding {
public:
    /// Reads the file (full path). A file that cannot be read gives an empty
    /// code page; nothing is reported.
    void Init(const QString& sFile);
    /// The same from the file's bytes.
    void InitFromBytes(const QByteArray& bytes);

    /// The byte code (1 to 255) of the UTF-16 code unit nUnicode; 0 when the
    /// code page has none.
    int16_t CodeChar(uint16_t nUnicode) const;
    /// The UTF-16 code unit byte code c stands for; 0 when it is undefined.
    uint16_t unicodeOf(uint8_t c) const { return m_aUnicode[c]; }
    /// The lowest byte code that does not stand for itself (0: all do).
    uint8_t identityLimit() const { return m_nIdentityLimit; }

private:
    void readLine(const QByteArray& line);

    std::array<uint16_t, 256> m_aUnicode{};
    uint8_t m_nIdentityLimit = 1;
};

}  // namespace zarp::pdf
