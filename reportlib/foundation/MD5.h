#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

namespace zarp::foundation {

/// The MD5 message digest (RFC 1321) of a file or a text, as 32 upper-case
/// hexadecimal digits. One object serves one digest at a time; failures
/// raise vb::VbError to the caller.
///
/// The message length is counted in a signed 32-bit number of bytes and
/// enters the digest as a signed 32-bit number of bits, so inputs of
/// kMaxBytes + 1 bytes (256 MiB) or more are refused with an overflow
/// (error 6) rather than digested.
class MD5 {
public:
    /// The longest input digested, in bytes.
    static constexpr int32_t kMaxBytes = (1 << 28) - 1;

    /// State word A..D as a signed 32-bit decimal number (may be negative).
    QString RegisterA() const { return QString::number(int32_t(m_state[0])); }
    QString RegisterB() const { return QString::number(int32_t(m_state[1])); }
    QString RegisterC() const { return QString::number(int32_t(m_state[2])); }
    QString RegisterD() const { return QString::number(int32_t(m_state[3])); }

    /// The digest of all bytes of the file; error 53 when it does not exist,
    /// 75 when it cannot be read, 6 when it is longer than kMaxBytes.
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
    /// Overflow (error 6) when more than kMaxBytes were taken in.
    void MD5Final();
    /// Takes in the bytes 0 .. InputLen - 1 of InputBuffer; error 9 when
    /// InputLen exceeds the buffer, overflow (error 6) when the byte count
    /// would pass the largest signed 32-bit number.
    void MD5Update(int32_t InputLen, QByteArrayView InputBuffer);

    /// value rotated left by bits modulo 32; a negative count rotates
    /// nothing. Both arguments receive their new values (value the result,
    /// bits the count modulo 32).
    static int32_t LongLeftRotate(int32_t& value, int32_t& bits);

    /// The state words, for callers that need them as numbers.
    const std::array<uint32_t, 4>& words() const { return m_state; }

private:
    void transform(const unsigned char* block);
    /// Overflow when the bit count of the bytes taken in passes 32 bits.
    void checkLength() const;

    std::array<uint32_t, 4> m_state{};
    int32_t m_count = 0;
    std::array<unsigned char, 64> m_buffer{};
};

}  // namespace zarp::foundation
