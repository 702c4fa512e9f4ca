/*
 * Turns one element of the effect file into a record by way of a table that ties each attribute
 * name to its default text and its member. The same table is handed out through
 * graphicEffectAttributes(), so the reader and other users of the list work from one set of names
 * and defaults.
 */
#include "data/DefinitionReaders.h"

namespace {

using G = GraphicEffectDefinition;
// A new attribute needs a row here and a member in the struct. Defaults stand in both places, here
// as text, and have to be changed together to stay equal.
const AttributeField<G> kEffectFields[] = {
    {"type", "0", &G::type},
    {"texture", "0", &G::texture},
    {"radius", "0", &G::radius},
    {"w", "0", &G::w},
    {"h", "0", &G::h},
    {"durability", "0", &G::durability},
    {"keep", "0", &G::keep},
    {"direction", "0", &G::direction},
    {"twocolors", "0", &G::twocolors},
    {"r", "1.0", &G::r},
    {"g", "1.0", &G::g},
    {"b", "1.0", &G::b},
    {"a", "1.0", &G::a},
    {"r2", "1.0", &G::r2},
    {"g2", "1.0", &G::g2},
    {"b2", "1.0", &G::b2},
    {"a2", "0.0", &G::a2},
    {"level", "0", &G::level},
    {"replace", "-1", &G::replace},
    {"speed", "0.0", &G::speed},
    {"rotatespeed", "0.0", &G::rotatespeed},
    {"particle", "-1", &G::particle},
    {"particledist", "0.0", &G::particledist},
    {"particlecount", "1", &G::particlecount},
    {"particledelay", "0.0", &G::particledelay},
    {"firstparticledelay", "0.0", &G::firstparticledelay},
    {"particlefollow", "0", &G::particlefollow},
    {"particlespraycount", "65536", &G::particlespraycount},
    {"chaos", "0.0", &G::chaos},
    {"uframe", "1", &G::uframe},
    {"vframe", "1", &G::vframe},
    {"framecount", "1", &G::framecount},
    {"twosizes", "0", &G::twosizes},
    {"size", "1.0", &G::size},
    {"size2", "1.0", &G::size2},
    {"halosamplesize", "8", &G::halosamplesize},
    {"randomrotate", "0", &G::randomrotate},
    {"beginwith", "-1", &G::beginwith},
    {"endwith", "-1", &G::endwith},
};

} // namespace

AttributeList<GraphicEffectDefinition> graphicEffectAttributes()
{
    return kEffectFields;
}

std::unique_ptr<GraphicEffectDefinition> readGraphicEffectDefinition(const QDomElement &element, int id)
{
    auto effect = std::make_unique<GraphicEffectDefinition>();
    // The number comes from the caller, since the table has no row for it; it is the element's
    // position among those read, starting at 0.
    effect->id = id;
    readAttributes<GraphicEffectDefinition>(element, kEffectFields, *effect);
    return effect;
}
