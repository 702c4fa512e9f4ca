/*
 * Builds a bullet definition from one XML element. The field table drives readAttributes, which
 * converts each attribute's text to the type of its member; the number and the icon texture are
 * set separately, as neither is read directly from an attribute.
 */
#include "data/DefinitionReaders.h"

namespace {

using B = BulletDefinition;
// Each entry has a default text, so an absent attribute still overwrites the member. Changing only
// the initial value in BulletDefinition therefore has no effect on bullets read here; change the
// text as well.
const AttributeField<B> kBulletFields[] = {
    {"name", "name", &B::name},
    {"model", "0", &B::model},
    {"type", "0", &B::type},
    {"maxspeed", "1.0", &B::maxspeed},
    {"initspeed", "1.0", &B::initspeed},
    {"accerlation", "0.0", &B::accerlation},
    {"guide", "0.0", &B::guide},
    {"guidedistance", "5.0", &B::guidedistance},
    {"durability", "100.0", &B::durability},
    {"firegeffect", "-1", &B::firegeffect},
    {"fireaeffect", "-1", &B::fireaeffect},
    {"bingogeffect", "-1", &B::bingogeffect},
    {"bingoaeffect", "-1", &B::bingoaeffect},
    {"guidegeffect", "-1", &B::guidegeffect},
    {"maxturnspeed", "0.5", &B::maxturnspeed},
    {"ejectmodeleffect", "1", &B::ejectmodeleffect},
    {"guidemodeleffect", "1", &B::guidemodeleffect},
    {"inertia", "0", &B::inertia},
    {"attack", "1.0", &B::attack},
    {"blast", "0.0", &B::blast},
    {"combodelay", "0.0", &B::combodelay},
    // Integers whose default text has a decimal point: they read as 0, as the game expects.
    {"jittera", "0.0", &B::jittera},
    {"jitterb", "0.0", &B::jitterb},
    {"fakebingo", "1", &B::fakebingo},
    {"destroyable", "0", &B::destroyable},
    {"radius", "1.0", &B::radius},
    {"strength", "10.0", &B::strength},
    {"skill", "-1", &B::skill},
    {"point", "1.0", &B::point},
    {"infiniterange", "0", &B::infiniterange},
    {"recoil", "0.0", &B::recoil},
    {"chaos", "0.0", &B::chaos},
    {"slowturn", "1", &B::slowturn},
    {"icon", "", &B::iconFile},
    {"ignoreasteroid", "0", &B::ignoreasteroid},
};

} // namespace

// The span points at the static table, so it stays valid after the call.
AttributeList<BulletDefinition> bulletAttributes()
{
    return kBulletFields;
}

std::unique_ptr<BulletDefinition> readBulletDefinition(const QDomElement &element, int id, const IconLookup &icon)
{
    auto bullet = std::make_unique<BulletDefinition>();
    bullet->id = id;
    readAttributes<BulletDefinition>(element, kBulletFields, *bullet);
    // Must follow readAttributes, which fills iconFile.
    bullet->icon = icon(bullet->iconFile);
    return bullet;
}
