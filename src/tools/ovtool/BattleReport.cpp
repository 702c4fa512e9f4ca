/*
 * Copies the state of a battle's teams into a report and prints the report as JSON or as plain
 * text. takeTeams fills only `teams`; the run's inputs, the hashes and the result have to be set
 * by the caller before either printer is called. The printers read nothing but the report, so the
 * battle is not needed once the teams are taken. Type names are made unique while the teams are
 * taken, because the JSON uses them as keys.
 */
#include "tools/ovtool/BattleReport.h"

#include "common/Json.h"
#include "data/AttributeRepository.h"
#include "sim/Battle.h"

#include <QHash>

#include <map>

namespace {

// A unit type as the report names it: its name, made unique with "#" and its number when
// the mod gives it none or gives it to more than one type.
std::vector<QString> typeNames(const AttributeRepository &repository)
{
    // The uses are counted in a pass of their own, since the first of two equal names needs its
    // number too: "Tank", "Tank" and an empty name become "Tank#0", "Tank#1" and "#2".
    QHash<QString, int> uses;
    for (int type = 0; type < repository.unitCount(); ++type)
        ++uses[repository.unit(type)->name];
    // A name's position is its type number; takeTeams looks names up by that index.
    std::vector<QString> names;
    for (int type = 0; type < repository.unitCount(); ++type) {
        const QString &name = repository.unit(type)->name;
        names.push_back(name.isEmpty() || uses.value(name) > 1 ? name + QStringLiteral("#%1").arg(type) : name);
    }
    return names;
}

QString allianceText(int alliance)
{
    return alliance < 0 ? QStringLiteral("none") : QString::number(alliance);
}

} // namespace

QString hashText(std::uint64_t hash)
{
    // Width 16, base 16, filled with zeros: 255 prints as 00000000000000ff, so hashes line up and
    // compare as text.
    return QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

// Replaces the earlier list, so it can be called again on a later state. `repository` should be
// the one the battle's type and race numbers refer to, as names and building types are looked up
// in it.
void BattleReport::takeTeams(const Battle &battle, const AttributeRepository &repository)
{
    const std::vector<QString> names = typeNames(repository);
    teams.clear();
    for (int t = 0; t < Battle::kTeams; ++t) {
        const Team &team = battle.teams[size_t(t)];
        // Absent teams leave no entry, so an index into `teams` is not a team number; `team` in
        // the entry is.
        if (!team.exists)
            continue;
        TeamReport r;
        r.team = t;
        r.race = team.race;
        const RaceDefinition *race = repository.race(team.race);
        r.raceName = race ? race->name : QString();
        // The battle counts alliances from 0 and the report from 1: 0 becomes 1, 1 becomes 2, and
        // a negative value becomes -1.
        r.alliance = team.alliance < 0 ? -1 : team.alliance + 1;
        r.level = team.difficulty;
        r.resources = team.resources;
        r.shots = team.shots;
        r.hits = team.hits;
        r.sshots = team.sshots;
        r.damage = team.damageDealt;
        r.skillsUsed = team.skillsUsed;
        r.built = team.built;
        r.lost = team.lost;
        r.promotions = team.promotions;
        r.capsules = team.capsules;
        r.repairs = team.repairs;
        // Used slots are counted whether or not the commander has a unit at the moment.
        for (const CommanderSlot &c : battle.commanders)
            r.commanders += c.used && c.team == t ? 1 : 0;
        // The ordered map gives the type order that `units` promises: units of types 7, 3, 7 come
        // out as one of type 3, then two of type 7.
        std::map<int, int> byType;
        battle.forEachUnit([&](int, const Unit &u) {
            if (u.team != t)
                return;
            ++byType[u.type];
            // The sum runs over all of the team's units, buildings included.
            r.durability += u.durability;
            const UnitDefinition *def = repository.unit(u.type);
            // A unit whose type has no definition is not counted as a building, but it still
            // counts in `units` and in the durability.
            if (def && def->buildingtype >= 1 && def->buildingtype <= unsigned(Team::kBuildingTypes))
                ++r.buildings;
        });
        // A type number outside the name table is printed as its bare number, such as "#99", so
        // its units are not lost from the report. The test for a negative number has to come
        // before the cast to size_t.
        for (const auto &[type, count] : byType)
            r.units.emplace_back(type >= 0 && size_t(type) < names.size() ? names[size_t(type)]
                                                                          : QStringLiteral("#%1").arg(type),
                                 count);
        teams.push_back(std::move(r));
    }
}

// Writes one complete object, so the writer must stand where a value may begin. Keys are read by
// other programs: a new figure gets a new key, and an existing key keeps its name and meaning.
void BattleReport::writeJson(JsonWriter &json) const
{
    json.beginObject();
    json.member("map", map);
    json.member("kind", story ? "story" : "skirmish");
    json.member("seed", seed);
    json.member("ticks", ticks);
    json.member("seconds", seconds);
    json.member("hashEvery", hashEvery);
    json.key("hashes").beginArray();
    for (const HashMark &h : hashes)
        json.beginObject().member("tick", h.tick).member("hash", hashText(h.hash)).endObject();
    json.endArray();
    json.member("finalHash", hashText(finalHash));
    // `winner` is written even when it is -1, for an undecided battle. The object stays open for
    // the script's result, whose key is left out when no script ended the battle, so readers must
    // allow for its absence.
    json.key("result").beginObject().member("winner", winner).member("seconds", seconds);
    if (!scriptResult.isEmpty())
        json.member("script", scriptResult);
    json.endObject();
    json.key("teams").beginArray();
    for (const TeamReport &t : teams) {
        json.beginObject();
        json.member("team", t.team);
        json.member("race", t.race);
        json.member("raceName", t.raceName);
        json.member("alliance", t.alliance);
        json.member("commanders", t.commanders);
        json.member("level", t.level);
        // The type names are the keys of this object; two types with the same name would give the
        // same key twice, which typeNames prevents.
        json.key("units").beginObject();
        for (const auto &[name, count] : t.units)
            json.member(name.toStdString(), count);
        json.endObject();
        json.member("durability", t.durability);
        json.member("resources", t.resources);
        json.member("buildings", t.buildings);
        json.member("shots", t.shots);
        json.member("hits", t.hits);
        json.member("sshots", t.sshots);
        json.member("damage", t.damage);
        json.member("skillsUsed", t.skillsUsed);
        json.member("built", t.built);
        json.member("lost", t.lost);
        json.member("promotions", t.promotions);
        json.member("capsules", t.capsules);
        json.member("repairs", t.repairs);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// Prints the same report for people, so a figure added to the JSON belongs here too. Unlike the
// JSON, it shows a missing alliance as "none".
QByteArray BattleReport::text() const
{
    QString out;
    // Both texts go into one arg call, which fills the markers in a single pass, so a "%2" in the
    // map's name is left as it is.
    out += QStringLiteral("map       %1 (%2)\n").arg(map, story ? QStringLiteral("story") : QStringLiteral("skirmish"));
    out += QStringLiteral("seed      %1\n").arg(seed);
    out += QStringLiteral("ticks     %1 (%2 s simulated)\n").arg(ticks).arg(seconds);
    out += QStringLiteral("hashes    every %1 ticks\n").arg(hashEvery);
    for (const HashMark &h : hashes)
        out += QStringLiteral("  %1  %2\n").arg(h.tick, 10).arg(hashText(h.hash));
    out += QStringLiteral("final     %1\n").arg(hashText(finalHash));
    // A script's "lost" is tested before `winner`, so the line names team 0 as the loser whatever
    // `winner` holds. "won" has no branch of its own: it adds the script note when there is a
    // winner, and without one the result reads as undecided.
    if (scriptResult == QLatin1String("lost"))
        out += QStringLiteral("result    team 0 loses after %1 s (map script)\n").arg(seconds);
    else if (winner >= 0)
        out += QStringLiteral("result    team %1 wins after %2 s%3\n")
                   .arg(winner)
                   .arg(seconds)
                   .arg(scriptResult.isEmpty() ? QString() : QStringLiteral(" (map script)"));
    else
        out += QStringLiteral("result    undecided after %1 s\n").arg(seconds);
    for (const TeamReport &t : teams) {
        out += QStringLiteral("team %1    %2 (race %3), alliance %4, %5 commander(s), level %6\n")
                   .arg(t.team)
                   .arg(t.raceName)
                   .arg(t.race)
                   .arg(allianceText(t.alliance))
                   .arg(t.commanders)
                   .arg(t.level);
        out += QStringLiteral("          resources %1, buildings %2, durability %3, skills used %4\n")
                   .arg(t.resources)
                   .arg(t.buildings)
                   .arg(t.durability)
                   .arg(t.skillsUsed);
        out += QStringLiteral("          shots %1, hits %2, S-shots %3, damage dealt %4\n")
                   .arg(t.shots)
                   .arg(t.hits)
                   .arg(t.sshots)
                   .arg(t.damage);
        out += QStringLiteral("          built %1, lost %2, promotions %3, capsules %4, repairs %5\n")
                   .arg(t.built)
                   .arg(t.lost)
                   .arg(t.promotions)
                   .arg(t.capsules)
                   .arg(t.repairs);
        // Entries are collected first so that a team with no units prints "none" instead of an
        // empty list.
        QStringList units;
        for (const auto &[name, count] : t.units)
            units << QStringLiteral("%1 %2").arg(name).arg(count);
        out += QStringLiteral("          units: %1\n").arg(units.isEmpty() ? QStringLiteral("none") : units.join(", "));
    }
    return out.toUtf8();
}
