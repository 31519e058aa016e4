#include "reportlib/model/TeilBericht.h"

#include "platform/vb/VbError.h"
#include "reportlib/model/ModelErrors.h"

#include <QStringList>

namespace zarp::model {

namespace {

// Lines grow in steps of 500 up to kMaxLines.
constexpr int16_t kCapacityStep = 500;

}  // namespace

TeilBericht::LineSlots::Block::~Block()
{
    for (size_t k = 0; k < kBlockSlots; ++k)
        if (used[k])
            line(k)->~ZarpPosi();
}

TeilBericht::LineSlots::~LineSlots() { releaseBlocks(); }

void TeilBericht::LineSlots::releaseTexts()
{
    // Most lines were made one after the other and share their memory. Each
    // line goes with its text, in the one walk over the slots.
    platform::CompactText::Release release;
    for (Block* block : m_blocks) {
        if (!block)
            continue;
        for (size_t k = 0; k < kBlockSlots; ++k) {
            if (block->used[k]) {
                ZarpPosi* line = block->line(k);
                line->releaseText(release);
                line->~ZarpPosi();
            }
        }
        block->used.reset();
    }
}

void TeilBericht::LineSlots::grow(size_t n)
{
    if (n <= m_size)
        return;
    m_size = n;
    m_blocks.resize((n + kBlockSlots - 1) / kBlockSlots);
}

void TeilBericht::LineSlots::releaseBlocks()
{
    releaseTexts();
    m_blocks.clear();
    m_room.clear();
}

void TeilBericht::LineSlots::reset(size_t n)
{
    releaseBlocks();
    m_size = 0;
    grow(n);
}

TeilBericht::LineSlots::Block& TeilBericht::LineSlots::blockOf(size_t i)
{
    const size_t b = i / kBlockSlots;
    if (Block* block = m_blocks[b])
        return *block;
    // A part report filled line after line past its first blocks is a long
    // one: the blocks after it come eight at a time, with one allocation.
    // Slots are made one by one: no zeroing of a block first.
    constexpr size_t kFirstBlocks = 2;
    constexpr size_t kBlocksAtOnce = 8;
    size_t count = 1;
    if (b >= kFirstBlocks && m_blocks[b - 1])
        while (count < kBlocksAtOnce && b + count < m_blocks.size() && !m_blocks[b + count])
            ++count;
    std::unique_ptr<Block[]> room(new Block[count]);
    Block* const first = room.get();
    m_room.push_back(std::move(room));
    for (size_t k = 0; k < count; ++k)
        m_blocks[b + k] = first + k;
    return *m_blocks[b];
}

ZarpPosi& TeilBericht::LineSlots::make(size_t i)
{
    Block* block = &blockOf(i);
    const size_t k = i % kBlockSlots;
    if (!block->used[k]) {
        new (block->line(k)) ZarpPosi();
        block->used[k] = true;
    }
    return *block->line(k);
}

void TeilBericht::LineSlots::put(size_t i, platform::CompactText text)
{
    Block* block = &blockOf(i);
    const size_t k = i % kBlockSlots;
    if (block->used[k]) {
        block->line(k)->setDatenStr(std::move(text));
        return;
    }
    // Made with its text: a line read takes one revision, not a second for
    // the empty line it would be first.
    new (block->line(k)) ZarpPosi(std::move(text));
    block->used[k] = true;
}

TeilBericht::TeilBericht() { m_lines.grow(size_t(m_capacity) + 1); }

TeilBericht::~TeilBericht() = default;

ZarpPosi& TeilBericht::lineAt(int16_t n) const
{
    if (n < 0 || size_t(n) >= m_lines.size())
        throw vb::VbError::subscript();
    ZarpPosi* line = m_lines.at(size_t(n));
    if (!line)
        throw objectNotSet();
    return *line;
}

void TeilBericht::SetMerkStr(int16_t n, const QString& text)
{
    lineAt(n).setDatenStr(text);
}

int16_t TeilBericht::SymPosi(const QString& sym) const
{
    return static_cast<int16_t>(m_symbolIndex.find(m_symbols, sym));
}

void TeilBericht::setSymbols(const QString& symbols)
{
    m_symbols.setQuellstring(symbols);
    m_symbolsText = m_symbols.quellstring();
}

bool TeilBericht::NoMerk() const { return m_symbols.items().size() == 1 && m_anzMerk == 0; }

void TeilBericht::Clear()
{
    m_lines.reset(size_t(m_capacity) + 1);
    m_anzMerk = 0;
}

void TeilBericht::deleteLine(int16_t n)
{
    if (n < 1 || n > m_anzMerk)
        return;
    QStringList rest;
    for (int16_t i = 1; i <= m_anzMerk; ++i)
        if (i != n)
            rest << MerkStr(i);
    Clear();
    for (qsizetype i = 0; i < rest.size(); ++i)
        AddMerkStr(int16_t(i + 1), rest.at(i));
}

ZarpPosi* TeilBericht::Posi(int n) const
{
    if (n < 0)
        return nullptr;
    if (size_t(n) >= m_lines.size())
        throw vb::VbError::subscript();
    return m_lines.at(size_t(n));
}

void TeilBericht::AddMerkStr(int16_t n, const QString& text) { AddMerkStr(n, platform::CompactText(text)); }

void TeilBericht::AddMerkStr(int16_t n, platform::CompactText text)
{
    if (n < 0)
        return;
    // Imports add lines in ascending order, one growth step at a time; a
    // number further ahead grows as far as needed instead of being counted
    // without a line behind it.
    if (n > m_capacity) {
        if (n > kMaxLines)
            return;
        while (m_capacity < n)
            m_capacity = static_cast<int16_t>(m_capacity + kCapacityStep);
        m_lines.grow(size_t(m_capacity) + 1);
    }
    m_lines.put(size_t(n), std::move(text));
    if (n > m_anzMerk)
        m_anzMerk = n;
}

QString TeilBericht::GetSymString(int16_t n, const QString& sym) const
{
    if (n > m_anzMerk)
        return QString();
    const int16_t i = SymPosi(sym);
    if (i < 0)
        return QString();
    return lineAt(n).DatenItem(i);
}

bool TeilBericht::SetSymString(int16_t n, const QString& sym, const QString& text)
{
    if (n > m_anzMerk)
        return false;
    const int16_t i = SymPosi(sym);
    if (i < 0)
        return false;
    ZarpPosi& line = lineAt(n);
    common::csvSep items;
    items.setQuellstring(line.DatenStr());
    items.setVaris(i, text);
    line.setDatenStr(items.quellstring());
    return true;
}

QString TeilBericht::GetNrString(int16_t n, int k) const
{
    if (n > m_anzMerk)
        return QString();
    return lineAt(n).DatenItem(k);
}

QString TeilBericht::MerkStr(int16_t n) const
{
    const ZarpPosi* line = Posi(n);
    if (n < 0)
        throw vb::VbError::subscript();
    return line ? line->DatenStr() : QString();
}

}  // namespace zarp::model
