#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class AttributeRepository;
class Battle;
class JsonWriter;

// What `ovtool battle` tells about a run: its inputs, the state hashes and each side at the
// end. New figures go into TeamReport (or the report) and into both printers below, under
// names that never change once released; README's table lists them.
struct BattleReport {
    struct HashMark {
        qint64 tick = 0;
        std::uint64_t hash = 0;
    };
    struct TeamReport {
        int team = 0;
        int race = 0;
        QString raceName;
        int alliance = -1; // −1 none, 1 or 2 as the menu and --side number them
        int commanders = 0;
        int level = 0;
        // Living units by type, in type order: the type's name and how many.
        std::vector<std::pair<QString, int>> units;
        double durability = 0.0;
        double resources = 0.0;
        int buildings = 0;
        // What its weapons did: bullets fired, hits on enemy units, S-shots among them, and
        // the durability those hits took.
        qint64 shots = 0;
        qint64 hits = 0;
        qint64 sshots = 0;
        double damage = 0.0;
        int skillsUsed = 0;
        // Its career: buildings built, units lost, pilots promoted, capsules escaped in,
        // flagships repaired at a base.
        int built = 0;
        int lost = 0;
        int promotions = 0;
        int capsules = 0;
        int repairs = 0;
    };

    QString map; // the map's name (its file name without ".ovm")
    bool story = false;
    std::uint32_t seed = 0;
    qint64 ticks = 0;
    double seconds = 0.0; // simulated
    int hashEvery = 0;
    std::vector<HashMark> hashes;
    std::uint64_t finalHash = 0;
    // The lowest team of the one side that still owns a base when the battle ended; −1 when
    // the time ran out first (or no side has a base left).
    int winner = -1;
    // "won" or "lost" when a story's map script ended the battle; empty otherwise.
    QString scriptResult;
    std::vector<TeamReport> teams; // the teams in the battle, in team order

    // The teams as the battle holds them now.
    void takeTeams(const Battle &battle, const AttributeRepository &repository);

    void writeJson(JsonWriter &json) const;
    QByteArray text() const;
};

// A hash as it is printed: 16 hexadecimal digits (JSON numbers lose the low bits).
QString hashText(std::uint64_t hash);
