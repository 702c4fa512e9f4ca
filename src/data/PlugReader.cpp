/*
 * Reads one plug element: its attributes through a table, its muzzles into a fixed array and its
 * bullets into two parallel lists. Muzzles beyond the capacity are counted in the DefinitionFile,
 * which reports them after the whole file is read; bullets have no such limit.
 */
#include "data/DefinitionFile.h"
#include "data/DefinitionReaders.h"

namespace {

using P = PlugDefinition;
const AttributeField<P> kPlugFields[] = {
    {"name", "name", &P::name},
    {"model", "0", &P::model},
    {"radius", "2.0", &P::radius},
    {"reloadtime", "10.0", &P::reloadtime},
    {"totalreloadtime", "10.0", &P::totalreloadtime},
    {"initbullet", "0", &P::initbullet},
    {"turnrate", "0.1", &P::turnrate},
    {"durability", "10.0", &P::durability},
    {"secondary", "0", &P::secondary},
    {"maxbulletcount", "0", &P::maxbulletcount},
    {"cyclemuzzle", "0", &P::cyclemuzzle},
};

using M = MuzzleDefinition;
const AttributeField<M> kMuzzleFields[] = {
    {"x", "0.0", &M::x}, {"y", "0.0", &M::y},   {"z", "0.0", &M::z},   {"a", "0.0", &M::a},
    {"b", "0.0", &M::b}, {"sx", "0.0", &M::sx}, {"sy", "0.0", &M::sy}, {"sz", "0.0", &M::sz},
};

} // namespace

AttributeList<PlugDefinition> plugAttributes()
{
    return kPlugFields;
}
AttributeList<MuzzleDefinition> muzzleAttributes()
{
    return kMuzzleFields;
}

std::unique_ptr<PlugDefinition> readPlugDefinition(const QDomElement &element, int id, DefinitionFile &file)
{
    auto plug = std::make_unique<PlugDefinition>();
    plug->id = id;
    readAttributes<PlugDefinition>(element, kPlugFields, *plug);

    // Muzzles fill the array from index 0 without gaps, so exactly the first muzzleCount entries
    // hold a value. With 14 muzzle elements, 12 are stored and 2 are counted as dropped.
    plug->muzzleCount =
        readChildren(element, "muzzle", PlugDefinition::MuzzleCapacity, file, [&](const QDomElement &e, int n) {
            MuzzleDefinition muzzle;
            readAttributes<MuzzleDefinition>(e, kMuzzleFields, muzzle);
            plug->muzzles[size_t(n)] = muzzle;
        });
    const QString bulletTag = QStringLiteral("bullet");
    for (QDomElement e = element.firstChildElement(bulletTag); !e.isNull(); e = e.nextSiblingElement(bulletTag)) {
        const int bullet = parseInt(e.attribute(QStringLiteral("id"), QStringLiteral("-1")));
        // Skipping before either push keeps the lists the same length. Bullets with id 4 and
        // changeplug 7, then no id, then id 2 without changeplug give bullets {4, 2} and
        // changeplugs {7, -1}.
        if (bullet < 0)
            continue;
        plug->bullets.push_back(bullet);
        plug->changeplugs.push_back(parseInt(e.attribute(QStringLiteral("changeplug"), QStringLiteral("-1"))));
    }
    return plug;
}
