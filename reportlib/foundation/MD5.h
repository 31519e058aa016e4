#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

namespace zarp::foundation {

/// The MD5 message digest (RFC 1321) of a file or a text, as 32 upper-case
/// hexadecimal digits. One object serves one digest at a time; failures
/// raise vb::VbError to the caller.
class MD5 {
public:
    /// State word A..D as a signed 32-bit decimal number (may be negative).
    QString RegisterA() const { return QString::number(int32_t(m_state[0])); }
    QString RegisterB() const { return QString::number(int32_t(m_state[1])); }
    QString RegisterC() const { return QString::number(int32_t(m_state[2])); }
    QString RegisterD() const { return QString::number(int32_t(m_state[3])); }

    /// The digest of all bytes of the file; error 53 when it does not exist,
    /// 75 when it cannot be read.
    QString DigestFileToHexStr(const QString& FileName);
    /// The digest of the text as ANSI bytes, one byte per character
    /// (characters the code page lacks count as "?"); overflow (error 6)
    /// when a character needs two bytes.
    QString DigestStrToHexStr(const QString& SourceString);
    /// The state words A, B, C, D, each as its four bytes from the least
    /// significant on, two upper-case hex digits per byte.
    QString GetValues() const;

    /// Byte count 0, state words to the initial values.
    void MD5Init();
    /// Padding and length; afterwards the state words are the digest.
    void MD5Final();
    /// Takes in the bytes 0 .. InputLen - 1 of InputBuffer; error 9 when
    /// InputLen exceeds the buffer.
    void MD5Update(int32_t InputLen, QByteArrayView InputBuffer);

    /// value rotated left by bits modulo 32; a negative count rotates
    /// nothing. Both arguments receive their new values (value the result,
    /// bits the count modulo 32).
    static int32_t LongLeftRotate(int32_t& value, int32_t& bits);

    /// The state words, for callers that need them as numbers.
    const std::array<uint32_t, 4>& words() const { return m_state; }

private:
    void transform(const unsigned char* block);

    std::array<uint32_t, 4> m_state{};
    // The count is 64-bit, so inputs of any size are digested.
    uint64_t m_count = 0;
    std::array<unsigned char, 64> m_buffer{};
};

}  // namespace zarp::foundation
