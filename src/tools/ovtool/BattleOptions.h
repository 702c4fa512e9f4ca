#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// One faction row of the single-play menu, as `--side RACE[:ALLY[:COMMANDERS[:LEVEL]]]`
// gives it.
struct BattleSide {
    static constexpr int kRandomRace = 0;
    static constexpr int kPlayableRaces = 3;
    static constexpr int kNoAlliance = -1;
    static constexpr int kMaxCommanders = 6;
    static constexpr int kMaxLevel = 3;

    int race = 1;           // 0 is the random choice among the playable races 1 … 3
    int ally = kNoAlliance; // −1 none, 1 or 2: the menu's two alliances
    int commanders = 1;     // 1 … 6
    int level = 0;          // the difficulty line, 0 … 3
};

// What `ovtool battle` was asked for, checked for form and range; the files are checked by
// `resolveBattleFiles`.
struct BattleOptions {
    // One runner tick is one full slice of the engine's frame dispatcher.
    static constexpr int kTickMilliseconds = 14;
    static constexpr std::uint32_t kDefaultSeed = 1;
    static constexpr double kDefaultSeconds = 60.0;
    static constexpr int kDefaultHashEvery = 500;
    static constexpr int kMaxSides = 4;

    QString mapFile;      // as given; absolute once resolved
    QString modDirectory; // as given (empty: the map's mod); absolute once resolved
    std::vector<BattleSide> sides;
    bool sidesGiven = false;
    std::uint32_t seed = kDefaultSeed;
    qint64 ticks = 0;
    int hashEvery = kDefaultHashEvery;
    int timelineEvery = 0; // ticks between two lines of the battle's course on standard error; 0 none
    bool json = false;
    bool noScript = false;
    // Run every tick asked for, even after the battle was decided (soak runs).
    bool fullTime = false;
    bool ticksGiven = false;
    // A game's recording to play instead of a battle of the options' own (`--replay FILE`).
    QString replayFile;
};

// The usage line of `ovtool battle`.
extern const char *const kBattleUsage;

// Reads the arguments after "battle". On failure `error` says what is wrong in one line
// and `usage` whether the usage line says it better (an unknown or incomplete option).
bool parseBattleOptions(const QStringList &args, BattleOptions &options, QString &error, bool &usage);

// Makes the map and mod paths absolute and checks them: the map file exists, is a terrain
// file the game can read, and lies in a mod's "map" folder unless the mod is named; the mod
// is a readable directory with the definitions a battle needs.
bool resolveBattleFiles(BattleOptions &options, QString &error);
