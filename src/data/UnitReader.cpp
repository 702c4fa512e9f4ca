/*
 * Reads one unit element in steps: attributes through a table, conversion of the one angle kept in
 * radians, then the slot and skill children. Each slot is read through a second table of its own.
 * Both kinds of children go through readChildren(), which stops storing at the capacity and adds
 * the surplus to the count in the DefinitionFile, shared by all units of the file.
 */
#include "data/DefinitionFile.h"
#include "data/DefinitionReaders.h"
#include "math/Angles.h"

namespace {

using U = UnitDefinition;
// The texts are in the file's units and repeat the initialisers of UnitDefinition, except that
// sshotangle stands here in degrees and there in radians. The id, slots and skills have no row
// because the reader sets them separately.
const AttributeField<U> kUnitFields[] = {
    {"name", "name", &U::name},
    {"profile", "", &U::profile},
    {"detail", "/n//n//n/<暂无详细资料>", &U::detail},
    {"model", "-1", &U::model},
    {"type", "0", &U::type},
    {"maxspeed", "0.2", &U::maxspeed},
    {"maxbackspeed", "0.05", &U::maxbackspeed},
    {"maxstrafespeed", "0.075", &U::maxstrafespeed},
    {"maxturnspeed", "0.5", &U::maxturnspeed},
    {"acceleration", "0.002", &U::acceleration},
    {"strafeacceleration", "0.001", &U::strafeacceleration},
    {"turnacceleration", "0.01", &U::turnacceleration},
    {"maxturnangle", "30.0", &U::maxturnangle},
    {"maxstrafeangle", "15.0", &U::maxstrafeangle},
    {"maxdraft", "1.5", &U::maxdraft},
    {"draftrestorer", "0.01", &U::draftrestorer},
    {"maxroll", "0.12", &U::maxroll},
    {"rollrestorer", "0.0008", &U::rollrestorer},
    {"maxliftspeed", "0.02", &U::maxliftspeed},
    {"maxliftangle", "30.0", &U::maxliftangle},
    {"maxturbo", "0.2", &U::maxturbo},
    {"motionforward", "-1", &U::motionforward},
    {"motionback", "-1", &U::motionback},
    {"motionleft", "-1", &U::motionleft},
    {"motionright", "-1", &U::motionright},
    {"motionforwardleft", "-1", &U::motionforwardleft},
    {"motionforwardright", "-1", &U::motionforwardright},
    {"motionbackleft", "-1", &U::motionbackleft},
    {"motionbackright", "-1", &U::motionbackright},
    {"framestart", "0", &U::framestart},
    {"radius", "3.0", &U::radius},
    {"durability", "100.0", &U::durability},
    {"mass", "1.0", &U::mass},
    {"explodegeffect", "-1", &U::explodegeffect},
    {"explodeaeffect", "-1", &U::explodeaeffect},
    {"resistgeffect", "-1", &U::resistgeffect},
    {"aeffect", "-1", &U::aeffect},
    {"sightrange", "50", &U::sightrange},
    {"radar", "100", &U::radar},
    {"antiradar", "25", &U::antiradar},
    {"aitophint", "5", &U::aitophint},
    {"aibottomhint", "-5", &U::aibottomhint},
    {"strength", "1000", &U::strength},
    {"soliddefence", "1.0", &U::soliddefence},
    {"raydefence", "1.0", &U::raydefence},
    {"forcedefence", "1.0", &U::forcedefence},
    {"particledefence", "1.0", &U::particledefence},
    {"fake", "0", &U::fake},
    {"cylinderjudge", "0", &U::cylinderjudge},
    {"cylinderradius", "2.0", &U::cylinderradius},
    {"sshotangle", "80.0", &U::sshotangle},
    {"showaimguide", "1", &U::showaimguide},
    {"damagethreshold", "50.0", &U::damagethreshold},
    {"robot", "0", &U::robot},
    {"robotangle", "0.0", &U::robotangle},
    {"buildingtype", "0", &U::buildingtype},
    {"playerdelay", "0.0", &U::playerdelay},
    {"teamdelay", "0.0", &U::teamdelay},
    {"buildtime", "10000.0", &U::buildtime},
    {"builddelay", "10000.0", &U::builddelay},
    {"capsule", "-1", &U::capsule},
    {"expmultiplier", "1.0", &U::expmultiplier},
    {"pointmultiplier", "1.0", &U::pointmultiplier},
    {"race", "0", &U::race},
    {"resource", "100.0", &U::resource},
};

using S = SlotDefinition;
// These defaults repeat the initialisers of SlotDefinition; a change belongs in both places.
const AttributeField<S> kSlotFields[] = {
    {"name", "", &S::name},
    {"x", "0.0", &S::x},
    {"y", "0.0", &S::y},
    {"z", "0.0", &S::z},
    {"a", "0.0", &S::a},
    {"shielded", "0", &S::shielded},
    {"upangle", "90.0", &S::upangle},
    {"downangle", "90.0", &S::downangle},
    {"initplug", "-1", &S::initplug},
    {"angle", "180.0", &S::angle},
    {"adjust", "1", &S::adjust},
    {"show", "1", &S::show},
};

} // namespace

// Users of this list see the file's view of a unit: its default for sshotangle is 80 degrees,
// while a finished record holds radians.
AttributeList<UnitDefinition> unitAttributes()
{
    return kUnitFields;
}
AttributeList<SlotDefinition> slotAttributes()
{
    return kSlotFields;
}

std::unique_ptr<UnitDefinition> readUnitDefinition(const QDomElement &element, int id, DefinitionFile &file)
{
    auto unit = std::make_unique<UnitDefinition>();
    unit->id = id;
    readAttributes<UnitDefinition>(element, kUnitFields, *unit);
    // Has to run after readAttributes() and exactly once. It turns 80 into about 1.396; a second
    // pass would shrink that to about 0.024.
    unit->sshotangle = float(degreesToRadians(unit->sshotangle));

    // The callback gets indices 0, 1, 2 and so on without gaps, so the count returned is also the
    // end of the filled entries. A unit with 14 slots and 11 skills keeps 12 and 10 and adds 3 to
    // the dropped count.
    unit->slotCount =
        readChildren(element, "slot", UnitDefinition::SlotCapacity, file, [&](const QDomElement &e, int n) {
            // A fresh record for each child, so nothing carries over from the slot before.
            SlotDefinition slot;
            readAttributes<SlotDefinition>(e, kSlotFields, slot);
            // The wrap moves an angle by one full turn at most: 270 becomes -90, and 90 stays as
            // it is.
            slot.a = wrapAngle(slot.a); // once only: 600 stays 240
            unit->slotEntries[size_t(n)] = slot;
        });
    unit->skillCount =
        readChildren(element, "skill", UnitDefinition::SkillCapacity, file, [&](const QDomElement &e, int n) {
            // Unlike readIdList(), this keeps a child without an id, as -1, and it uses up a
            // place. Children with ids 5, none and 8 give 5, -1, 8 and a skillCount of 3, so each
            // skill keeps its position from the file.
            unit->skills[size_t(n)] = parseInt(e.attribute(QStringLiteral("id"), QStringLiteral("-1")));
        });
    return unit;
}
