#pragma once

#include "data/BulletDefinition.h"
#include "data/DefinitionTable.h"
#include "data/GraphicEffectDefinition.h"
#include "data/PilotDefinition.h"
#include "data/PlugDefinition.h"
#include "data/RaceDefinition.h"
#include "data/SkillDefinition.h"
#include "data/UnitDefinition.h"

#include <QString>

#include <functional>

class LogSink;

// Every definition of the mod's seven XML files, in numbered tables that the rest of the
// game reads by number and never changes. Races are read at construction; the other
// tables when the first game of the run asks for them.
class AttributeRepository {
public:
    static constexpr int UnitCapacity = 64;
    static constexpr int PlugCapacity = 64;
    static constexpr int PilotCapacity = 32;
    static constexpr int RaceCapacity = 8;
    static constexpr int GraphicEffectCapacity = 512;
    static constexpr int BulletCapacity = 128;
    static constexpr int SkillCapacity = 256;

    AttributeRepository(LogSink &log, const QString &modDirectory);

    // Each returns true when its file was read; on failure the table is empty.
    bool readUnits();
    bool readPlugs();
    bool readPilots();
    bool readBullets();
    bool readSkills();
    bool readGraphicEffects();
    bool readRaces();
    void release();

    // Definition by number: nullptr when the number is not below the count.
    int unitCount() const { return units.count(); }
    const UnitDefinition *unit(int n) const { return units.at(n); }
    int plugCount() const { return plugs.count(); }
    const PlugDefinition *plug(int n) const { return plugs.at(n); }
    int pilotCount() const { return pilots.count(); }
    const PilotDefinition *pilot(int n) const { return pilots.at(n); }
    int raceCount() const { return races.count(); }
    const RaceDefinition *race(int n) const { return races.at(n); }
    int graphicEffectCount() const { return graphicEffects.count(); }
    const GraphicEffectDefinition *graphicEffect(int n) const { return graphicEffects.at(n); }
    int bulletCount() const { return bullets.count(); }
    const BulletDefinition *bullet(int n) const { return bullets.at(n); }
    int skillCount() const { return skills.count(); }
    const SkillDefinition *skill(int n) const { return skills.at(n); }

    // The effect actually shown for a request of effect n at the given effect level: effects
    // above the level hand over to their `replace`. -1 when nothing is shown, also for a
    // chain that loops or names an effect that does not exist.
    int shownGraphicEffect(int n, unsigned level) const;

    // Set by the rendering layer: turns a picture path into a texture name (0 on failure).
    // Bullet and skill icons are loaded through it while their files are read; without it
    // every icon stays 0.
    std::function<unsigned(const QString &path)> iconLoader;

    QString modDirectory;

private:
    unsigned loadIcon(const QString &iconFile) const;

    LogSink &log;
    DefinitionTable<UnitDefinition, UnitCapacity> units;
    DefinitionTable<PlugDefinition, PlugCapacity> plugs;
    DefinitionTable<PilotDefinition, PilotCapacity> pilots;
    DefinitionTable<RaceDefinition, RaceCapacity> races;
    DefinitionTable<GraphicEffectDefinition, GraphicEffectCapacity> graphicEffects;
    DefinitionTable<BulletDefinition, BulletCapacity> bullets;
    DefinitionTable<SkillDefinition, SkillCapacity> skills;
};
