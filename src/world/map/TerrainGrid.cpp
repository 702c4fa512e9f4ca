/*
 * Keeps the channel values in one of two blocks, bytes or floats, and moves from the first to the
 * second when a value demands it. A reset starts the grid as bytes; set stays there while
 * exactChannelByte finds a match and otherwise calls holdFloats. From then on m_floats is
 * non-null, and that pointer alone decides how values are read and written. The raw pointers point
 * into the blocks, so block and pointer have to change together.
 */
#include "world/map/TerrainGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

// Rounds to the nearest byte and then asks the table whether that byte gives back the same float.
// For 0.5 the product 127.5 rounds to 128, whose value is about 0.50196, so the result is −1.
int exactChannelByte(float value)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; lround
    // must never yield an index outside the table.
    if (!(value >= 0.0f && value <= 1.0f))
        return -1;
    const int b = int(std::lround(double(value) * 255.0));
    // Bit for bit, so that −0.0 stays a float of its own.
    if (std::bit_cast<quint32>(kChannelValues[size_t(b)]) != std::bit_cast<quint32>(value))
        return -1;
    return b;
}

TerrainGrid::TerrainGrid(const TerrainGrid &other)
{
    *this = other;
}

TerrainGrid &TerrainGrid::operator=(const TerrainGrid &other)
{
    if (this == &other)
        return *this;
    reset(other.m_columns, other.m_rows);
    const size_t n = m_cells * kTerrainChannels;
    // reset has just made a byte block. A float source needs a float block in its place, left
    // unzeroed because the copy fills all of it.
    if (other.m_floats) {
        m_byteBlock = LargeBlock();
        m_bytes = nullptr;
        m_floatBlock = LargeBlock(n * sizeof(float), false);
        m_floats = static_cast<float *>(m_floatBlock.data());
        std::memcpy(m_floats, other.m_floats, n * sizeof(float));
    } else if (n > 0) {
        std::memcpy(m_bytes, other.m_bytes, n);
    }
    return *this;
}

TerrainGrid::TerrainGrid(TerrainGrid &&other) noexcept
{
    *this = std::move(other);
}

TerrainGrid &TerrainGrid::operator=(TerrainGrid &&other) noexcept
{
    // The source is left with zero counts and null pointers, an empty grid. The raw pointers are
    // taken over unchanged, which relies on a moved block keeping its address.
    m_columns = std::exchange(other.m_columns, 0u);
    m_rows = std::exchange(other.m_rows, 0u);
    m_cells = std::exchange(other.m_cells, size_t(0));
    m_byteBlock = std::move(other.m_byteBlock);
    m_floatBlock = std::move(other.m_floatBlock);
    m_bytes = std::exchange(other.m_bytes, nullptr);
    m_floats = std::exchange(other.m_floats, nullptr);
    return *this;
}

void TerrainGrid::reset(unsigned columns, unsigned rows)
{
    allocateBytes(columns, rows, true);
}

void TerrainGrid::resetUnfilled(unsigned columns, unsigned rows)
{
    allocateBytes(columns, rows, false);
}

void TerrainGrid::allocateBytes(unsigned columns, unsigned rows, bool zeroed)
{
    // Clearing first also drops m_floats; were it left set, the new grid would still be read as
    // floats.
    clear();
    m_columns = columns;
    m_rows = rows;
    m_cells = size_t(columns) * rows;
    m_byteBlock = LargeBlock(m_cells * kTerrainChannels, zeroed);
    m_bytes = static_cast<quint8 *>(m_byteBlock.data());
}

void TerrainGrid::clear()
{
    m_byteBlock = LargeBlock();
    m_floatBlock = LargeBlock();
    m_bytes = nullptr;
    m_floats = nullptr;
    m_columns = m_rows = 0;
    m_cells = 0;
}

size_t TerrainGrid::storageBytes() const
{
    return m_cells * kTerrainChannels * (m_floats ? sizeof(float) : 1);
}

void TerrainGrid::set(size_t cell, int channel, float v)
{
    const size_t i = cell * kTerrainChannels + size_t(channel);
    if (!m_floats) {
        const int b = exactChannelByte(v);
        if (b >= 0) {
            m_bytes[i] = quint8(b);
            return;
        }
        // Converts the whole grid before the value is stored, and it happens at most once until
        // the next reset, since m_floats is set afterwards.
        holdFloats();
    }
    m_floats[i] = v;
}

void TerrainGrid::holdFloats()
{
    const size_t n = m_cells * kTerrainChannels;
    m_floatBlock = LargeBlock(n * sizeof(float), false);
    m_floats = static_cast<float *>(m_floatBlock.data());
    for (size_t i = 0; i < n; ++i)
        m_floats[i] = kChannelValues[m_bytes[i]];
    // The bytes are the source of the loop above, so their block goes only after it.
    m_byteBlock = LargeBlock();
    m_bytes = nullptr;
}

void TerrainGrid::zeroChannel(int channel)
{
    // Starts at the channel and steps over whole cells: channel 1 touches values 1, 4, 7 and so
    // on.
    for (size_t i = size_t(channel); i < m_cells * kTerrainChannels; i += kTerrainChannels) {
        if (m_floats)
            m_floats[i] = 0.0f;
        else
            m_bytes[i] = 0;
    }
}

std::vector<float> TerrainGrid::values() const
{
    std::vector<float> out(m_cells * kTerrainChannels);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = m_floats ? m_floats[i] : kChannelValues[m_bytes[i]];
    return out;
}

TerrainGrid TerrainGrid::fromValues(unsigned columns, unsigned rows, const std::vector<float> &values)
{
    TerrainGrid grid;
    grid.reset(columns, rows);
    // Surplus values are ignored, and cells without a value keep the 0 from reset.
    const size_t n = std::min(values.size(), grid.m_cells * kTerrainChannels);
    for (size_t i = 0; i < n; ++i)
        grid.set(i / kTerrainChannels, int(i % kTerrainChannels), values[i]);
    return grid;
}

// Compares values, not storage, so a byte grid equals a float grid with the same numbers. Float
// comparison applies: −0.0 equals 0.0, and a NaN makes a grid differ even from itself.
bool TerrainGrid::operator==(const TerrainGrid &other) const
{
    return m_columns == other.m_columns && m_rows == other.m_rows && values() == other.values();
}
