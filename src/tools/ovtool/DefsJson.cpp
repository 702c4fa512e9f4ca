/*
 * Writes the loaded definition tables as a single JSON object with one array per table. Every
 * table goes through writeTable, which walks it with the repository's count and accessor, writes
 * the id and the fields named by the attribute list, and then calls a lambda for the child lists
 * that only some record kinds have. All helpers append to the same writer in call order, so each
 * key, begin and end must stay paired.
 */
#include "tools/ovtool/DefsJson.h"

#include "common/Json.h"
#include "data/AttributeRepository.h"
#include "data/DefinitionReaders.h"

namespace {

// Each field holds a variant of pointers to members. std::visit hands the lambda the pointer with
// its real type, so record.*member picks the json.member overload for that type. A type added to
// the variant therefore needs a member() call that accepts it, or this no longer compiles.
template <class Record>
void writeAttributes(JsonWriter &json, AttributeList<Record> fields, const Record &record)
{
    for (const AttributeField<Record> &field : fields)
        std::visit([&](auto member) { json.member(field.name, record.*member); }, field.member);
}

// The count comes separately because a container may have more room than used entries: with
// skillCount 2 only skills[0] and skills[1] are written. It must not exceed the container's size;
// 0 gives an empty array.
template <class Container>
void writeNumbers(JsonWriter &json, const char *name, const Container &numbers, int count)
{
    json.key(name).beginArray();
    for (int i = 0; i < count; ++i)
        json.value(numbers[size_t(i)]);
    json.endArray();
}

template <class Child>
void writeChildren(JsonWriter &json, const char *name, AttributeList<Child> fields,
                   const std::optional<Child> *children, int count)
{
    json.key(name).beginArray();
    for (int i = 0; i < count; ++i) {
        json.beginObject();
        // The first count entries must hold a value, because the optional is dereferenced
        // directly.
        writeAttributes(json, fields, *children[i]);
        json.endObject();
    }
    json.endArray();
}

// Walks one table; extra(record) adds the child lists of that kind.
template <class Record, class Extra>
void writeTable(JsonWriter &json, const char *name, int count, const Record *(AttributeRepository::*at)(int) const,
                const AttributeRepository &repository, AttributeList<Record> fields, Extra extra)
{
    json.key(name).beginArray();
    for (int n = 0; n < count; ++n) {
        // The accessor is a member function pointer returning a pointer, so the count passed in
        // must belong to the same table as the accessor.
        const Record &record = *(repository.*at)(n);
        json.beginObject();
        json.member("id", record.id);
        writeAttributes(json, fields, record);
        extra(record);
        json.endObject();
    }
    json.endArray();
}

} // namespace

void writeDefinitionsJson(JsonWriter &json, const AttributeRepository &repo)
{
    json.beginObject();
    writeTable(json, "units", repo.unitCount(), &AttributeRepository::unit, repo, unitAttributes(),
               [&](const UnitDefinition &u) {
                   writeChildren(json, "slots", slotAttributes(), u.slotEntries.data(), u.slotCount);
                   writeNumbers(json, "skills", u.skills, u.skillCount);
               });
    writeTable(json, "plugs", repo.plugCount(), &AttributeRepository::plug, repo, plugAttributes(),
               [&](const PlugDefinition &p) {
                   writeChildren(json, "muzzles", muzzleAttributes(), p.muzzles.data(), p.muzzleCount);
                   writeNumbers(json, "bullets", p.bullets, int(p.bullets.size()));
                   writeNumbers(json, "changeplugs", p.changeplugs, int(p.changeplugs.size()));
               });
    writeTable(json, "bullets", repo.bulletCount(), &AttributeRepository::bullet, repo, bulletAttributes(),
               [](const BulletDefinition &) {});
    writeTable(json, "skills", repo.skillCount(), &AttributeRepository::skill, repo, skillAttributes(),
               [](const SkillDefinition &) {});
    writeTable(json, "pilots", repo.pilotCount(), &AttributeRepository::pilot, repo, pilotAttributes(),
               [&](const PilotDefinition &p) {
                   writeNumbers(json, "units", p.units, int(p.units.size()));
                   writeNumbers(json, "soldiers", p.soldiers, int(p.soldiers.size()));
               });
    writeTable(json, "races", repo.raceCount(), &AttributeRepository::race, repo, raceAttributes(),
               [&](const RaceDefinition &r) {
                   // Buildings are written up to the full capacity, so a slot's place in the array
                   // is its index in the record; pilots stop at the number in use.
                   writeNumbers(json, "buildings", r.buildings, RaceDefinition::BuildingCapacity);
                   writeNumbers(json, "pilots", r.pilots, r.pilotCount);
               });
    writeTable(json, "geffects", repo.graphicEffectCount(), &AttributeRepository::graphicEffect, repo,
               graphicEffectAttributes(), [](const GraphicEffectDefinition &) {});
    json.endObject();
}
