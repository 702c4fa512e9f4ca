#pragma once

#include <array>
#include <memory>

// A fixed-size numbered table of definitions: number n is the n-th definition of its file.
template <class Record, int Capacity>
class DefinitionTable {
public:
    static constexpr int capacity = Capacity;

    int count() const { return used; }
    // nullptr for a number outside the table, so a stale or hostile reference cannot reach
    // past what was read.
    const Record *at(int n) const { return n >= 0 && n < used ? records[size_t(n)].get() : nullptr; }

    bool append(std::unique_ptr<Record> record)
    {
        if (used >= Capacity)
            return false;
        records[size_t(used++)] = std::move(record);
        return true;
    }

    void clear()
    {
        for (auto &record : records)
            record.reset();
        used = 0;
    }

private:
    std::array<std::unique_ptr<Record>, Capacity> records;
    int used = 0;
};
