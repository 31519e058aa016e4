#include "platform/text/CompactText.h"

#include <QStringEncoder>
#include <QStringView>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace zarp::platform {

// The header of a text's buffer; its bytes follow it. A reference count
// below 0 marks the one shared empty text, which is never freed.
struct CompactText::Block {
    std::atomic<int32_t> ref;
    uint32_t size;

    char* bytes() { return reinterpret_cast<char*>(this + 1); }
    const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
    bool wide() const { return size > 0 && uchar(bytes()[0]) == 0xFF; }
    /// The code units of a wide text.
    QStringView units() const { return QStringView(reinterpret_cast<const char16_t*>(bytes() + 1), qsizetype(size - 1) / 2); }
};

namespace {

// The length of the text in UTF-8, or -1 when it holds a lone surrogate,
// which has no UTF-8 form: such a text keeps its code units.
qsizetype utf8Length(const QString& text)
{
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype bytes = n;
    for (qsizetype i = 0; i < n; ++i) {
        // Four ASCII characters at a time: report lines are mostly ASCII.
        while (i + 4 <= n) {
            uint64_t four;
            std::memcpy(&four, p + i, sizeof four);
            if (four & 0xFF80FF80FF80FF80ull)
                break;
            i += 4;
        }
        if (i == n)
            break;
        const char16_t c = p[i];
        if (c < 0x80)
            continue;
        if (c < 0x800) {
            bytes += 1;
        } else if (!QChar::isSurrogate(c)) {
            bytes += 2;
        } else {
            if (!QChar::isHighSurrogate(c) || i + 1 == n || !QChar::isLowSurrogate(p[i + 1]))
                return -1;
            bytes += 2;  // four bytes for the two units
            ++i;
        }
    }
    return bytes;
}

}  // namespace

namespace {

// The text last compacted or read back on this thread, and its buffer.
struct LastText {
    QString text;
    CompactText compact;
};
thread_local LastText t_last;

}  // namespace

CompactText::CompactText(const QString& text)
{
    if (text.isNull())
        return;
    if (text.isEmpty()) {
        static Block empty{{-1}, 0};
        m_d = &empty;
        return;
    }
    if (t_last.text.size() == text.size() && t_last.compact.m_d && t_last.text == text) {
        *this = t_last.compact;
        return;
    }
    const qsizetype utf8 = utf8Length(text);
    const qsizetype n = utf8 >= 0 ? utf8 : 1 + text.size() * 2;
    if (n > qsizetype(std::numeric_limits<uint32_t>::max()))
        throw std::length_error("text too long to keep");
    void* p = std::malloc(sizeof(Block) + size_t(n));
    if (!p)
        throw std::bad_alloc();
    m_d = new (p) Block{{1}, uint32_t(n)};
    if (utf8 >= 0) {
        // Written straight into the buffer, whose length is exact.
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        encoder.appendToBuffer(m_d->bytes(), text);
    } else {
        m_d->bytes()[0] = char(0xFF);
        std::memcpy(m_d->bytes() + 1, text.utf16(), size_t(text.size()) * 2);
    }
    t_last.text = text;
    t_last.compact = *this;
}

CompactText::CompactText(const CompactText& other) noexcept : m_d(other.m_d)
{
    if (m_d && m_d->ref.load(std::memory_order_relaxed) >= 0)
        m_d->ref.fetch_add(1, std::memory_order_relaxed);
}

CompactText& CompactText::operator=(const CompactText& other) noexcept
{
    CompactText copy(other);
    std::swap(m_d, copy.m_d);
    return *this;
}

CompactText& CompactText::operator=(CompactText&& other) noexcept
{
    std::swap(m_d, other.m_d);
    return *this;
}

CompactText::~CompactText()
{
    if (m_d && m_d->ref.load(std::memory_order_relaxed) >= 0 && m_d->ref.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        m_d->~Block();
        std::free(m_d);
    }
}

bool CompactText::isEmpty() const { return !m_d || m_d->size == 0; }

bool CompactText::operator==(const CompactText& other) const
{
    if (m_d == other.m_d)
        return true;
    if (!m_d || !other.m_d || m_d->size != other.m_d->size)
        return false;
    return std::memcmp(m_d->bytes(), other.m_d->bytes(), m_d->size) == 0;
}

QString CompactText::toString() const
{
    if (!m_d)
        return QString();
    if (m_d->size == 0)
        return QStringLiteral("");
    QString text = m_d->wide() ? m_d->units().toString() : QString::fromUtf8(m_d->bytes(), qsizetype(m_d->size));
    // Read back to be stored again (a line copied within the report, sent
    // to the grid once more): it shares this buffer.
    t_last.text = text;
    t_last.compact = *this;
    return text;
}

bool CompactText::contains(char16_t c) const
{
    if (isEmpty())
        return false;
    if (m_d->wide())
        return m_d->units().contains(QChar(c));
    if (c < 0x80)
        return std::memchr(m_d->bytes(), char(c), m_d->size) != nullptr;
    return toString().contains(QChar(c));
}

QString CompactText::section(char16_t separator, qsizetype k) const
{
    if (k < 0 || !m_d)
        return QString();
    if (m_d->size == 0)
        return k == 0 ? QStringLiteral("") : QString();
    if (m_d->wide() || separator >= 0x80) {
        const QString decoded = m_d->wide() ? QString() : toString();
        const QStringView all = m_d->wide() ? m_d->units() : QStringView(decoded);
        qsizetype from = 0;
        for (qsizetype i = 0; i < k; ++i) {
            from = all.indexOf(QChar(separator), from);
            if (from < 0)
                return QString();
            ++from;
        }
        const qsizetype to = all.indexOf(QChar(separator), from);
        return all.mid(from, to < 0 ? -1 : to - from).toString();
    }
    // The bytes of an ASCII separator never occur inside a multi-byte sequence.
    const char sep = char(separator);
    const char* p = m_d->bytes();
    const char* end = p + m_d->size;
    for (qsizetype i = 0; i < k; ++i) {
        const void* hit = std::memchr(p, sep, size_t(end - p));
        if (!hit)
            return QString();
        p = static_cast<const char*>(hit) + 1;
    }
    const void* hit = std::memchr(p, sep, size_t(end - p));
    const char* stop = hit ? static_cast<const char*>(hit) : end;
    return QString::fromUtf8(p, stop - p);
}

}  // namespace zarp::platform
