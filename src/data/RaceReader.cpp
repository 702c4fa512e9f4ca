/*
 * Reads one race element: name and capsule through the attribute table, then buildings and pilots
 * into fixed arrays. Children beyond either capacity add to the file's one count of dropped
 * entries.
 */
#include "data/DefinitionFile.h"
#include "data/DefinitionReaders.h"

namespace {

using R = RaceDefinition;
const AttributeField<R> kRaceFields[] = {
    {"name", "name", &R::name},
    {"capsule", "0", &R::capsule},
};

// A child without an id yields 0, the number of a table's first definition, not the -1 that marks
// an unused place.
int unsignedId(const QDomElement &e)
{
    return int(parseUnsigned(e.attribute(QStringLiteral("id"), QStringLiteral("0"))));
}

} // namespace

AttributeList<RaceDefinition> raceAttributes()
{
    return kRaceFields;
}

std::unique_ptr<RaceDefinition> readRaceDefinition(const QDomElement &element, int id, DefinitionFile &file)
{
    auto race = std::make_unique<RaceDefinition>();
    race->id = id;
    readAttributes<RaceDefinition>(element, kRaceFields, *race);
    // The number of buildings taken is not stored; places that were not filled keep their initial
    // -1.
    readChildren(element, "building", RaceDefinition::BuildingCapacity, file,
                 [&](const QDomElement &e, int n) { race->buildings[size_t(n)] = unsignedId(e); });
    race->pilotCount = readChildren(element, "pilot", RaceDefinition::PilotCapacity, file,
                                    [&](const QDomElement &e, int n) { race->pilots[size_t(n)] = unsignedId(e); });
    return race;
}
