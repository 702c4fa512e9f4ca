#pragma once

#include "common/LargeBlock.h"

#include <QtGlobal>

#include <array>
#include <vector>

constexpr int kTerrainChannels = 3; // asteroid, gap, resource

// The value of each stored channel byte: byte / 255 in double precision, then rounded to a
// float, as the terrain files have always been read.
inline constexpr std::array<float, 256> kChannelValues = [] {
    std::array<float, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[size_t(b)] = float(b / 255.0);
    return table;
}();

// The three channels of one terrain cell.
struct TerrainCell {
    float channel[kTerrainChannels] = {0.0f, 0.0f, 0.0f};

    float operator[](int c) const { return channel[c]; }
};

// The terrain grid: cells in column-major order (column 0 rows 0 … R−1, then column 1, …),
// three channels each. The terrain files of today and the pictures give every channel as a
// byte / 255, so a cell is three bytes and kChannelValues turns them back into exactly those
// values. The oldest terrain files store floats, and a value can also be set directly; the
// first value that is no byte's value moves the grid to three floats per cell, so that every
// value reads back as it was given.
class TerrainGrid {
public:
    TerrainGrid() = default;
    TerrainGrid(const TerrainGrid &other);
    TerrainGrid &operator=(const TerrainGrid &other);
    TerrainGrid(TerrainGrid &&other) noexcept;
    TerrainGrid &operator=(TerrainGrid &&other) noexcept;
    ~TerrainGrid() = default;

    // columns × rows cells, every channel 0, held as bytes.
    void reset(unsigned columns, unsigned rows);
    // columns × rows cells held as bytes whose values are left as the memory had them, for a
    // reader that writes every byte itself: zeroing the cells where they are filled saves a
    // pass over the whole grid.
    void resetUnfilled(unsigned columns, unsigned rows);
    void clear();

    unsigned columns() const { return m_columns; }
    unsigned rows() const { return m_rows; }
    size_t cellCount() const { return m_cells; }
    bool empty() const { return m_cells == 0; }
    size_t storageBytes() const;

    float value(size_t cell, int channel) const
    {
        const size_t i = cell * kTerrainChannels + size_t(channel);
        return m_floats ? m_floats[i] : kChannelValues[m_bytes[i]];
    }
    TerrainCell cell(size_t index) const { return TerrainCell{{value(index, 0), value(index, 1), value(index, 2)}}; }
    void set(size_t cell, int channel, float value);
    // Every channel `channel` of the grid to 0.
    void zeroChannel(int channel);

    // True while every value is held as its byte.
    bool holdsBytes() const { return !m_floats; }
    // The bytes, three per cell, for code that writes whole cells; only while holdsBytes().
    quint8 *bytes() { return m_bytes; }
    const quint8 *bytes() const { return m_bytes; }

    // All values in cell order, three per cell (tools and tests).
    std::vector<float> values() const;
    static TerrainGrid fromValues(unsigned columns, unsigned rows, const std::vector<float> &values);

    bool operator==(const TerrainGrid &other) const;

private:
    void holdFloats();
    void allocateBytes(unsigned columns, unsigned rows, bool zeroed);

    unsigned m_columns = 0;
    unsigned m_rows = 0;
    size_t m_cells = 0;
    LargeBlock m_byteBlock;
    LargeBlock m_floatBlock; // taken once a value is not a byte's value
    quint8 *m_bytes = nullptr;
    float *m_floats = nullptr;
};

// The byte whose value is exactly `value`, or −1 when no byte has that value.
int exactChannelByte(float value);
