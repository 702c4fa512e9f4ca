#pragma once

#include <QString>

#include <vector>

// What the simulation needs of the listed models — their durability and size hint — read
// from the mod's model list without loading a model. The game window reads the same list for
// drawing; with the battle taking these values from here, a battle without a window (the
// headless runner) runs exactly as one in the game.
class ModelFacts {
public:
    static constexpr int kModelSlots = 2048;
    // The substitute model's values, for slots the list does not fill.
    static constexpr float kSubstituteDurability = 99999.0f;
    static constexpr float kSubstituteSizeHint = 10.0f;

    // False (and no facts) when the list cannot be read.
    bool read(const QString &modelListPath);
    float durability(int slot) const;
    float sizeHint(int slot) const;

private:
    std::vector<float> durabilities;
    std::vector<float> sizeHints;
};
