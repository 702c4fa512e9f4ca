/*
 * Reads one pilot element in two passes: the attribute table fills the single values, then
 * readIdList() gathers the unit and soldier children. Nothing here has a fixed capacity, so unlike
 * the readers of plugs, races and units this one needs no DefinitionFile to count dropped entries.
 */
#include "data/DefinitionReaders.h"

namespace {

using P = PilotDefinition;
// The default texts repeat the initialisers of PilotDefinition; change both together. The id and
// the two lists have no row, because they do not come from attributes of the pilot element.
const AttributeField<P> kPilotFields[] = {
    {"name", "name", &P::name},
    {"elite", "0", &P::elite},
    {"type", "0", &P::type},
    {"level", "0", &P::level},
    {"attackmultiplier", "1.0", &P::attackmultiplier},
    {"defencemultiplier", "1.0", &P::defencemultiplier},
    {"speedadder", "0.0", &P::speedadder},
    {"backspeedadder", "0.0", &P::backspeedadder},
    {"strafespeedadder", "0.0", &P::strafespeedadder},
    {"turnspeedadder", "0.0", &P::turnspeedadder},
    {"draftadder", "0.0", &P::draftadder},
    {"rolladder", "0.0", &P::rolladder},
    {"turboadder", "0.0", &P::turboadder},
    {"sightrangeadder", "0.0", &P::sightrangeadder},
    {"radaradder", "0.0", &P::radaradder},
    {"antiradaradder", "0.0", &P::antiradaradder},
    {"strengthadder", "0.0", &P::strengthadder},
    {"liftangleadder", "0.0", &P::liftangleadder},
    {"liftspeedadder", "0.0", &P::liftspeedadder},
    {"accelerationadder", "0.0", &P::accelerationadder},
    {"strafeaccelerationadder", "0.0", &P::strafeaccelerationadder},
    {"turnaccelerationadder", "0.0", &P::turnaccelerationadder},
    {"draftrestoreradder", "0.0", &P::draftrestoreradder},
    {"rollrestoreradder", "0.0", &P::rollrestoreradder},
    {"useskill", "0", &P::useskill},
    {"sshotanglemultiplier", "1.0", &P::sshotanglemultiplier},
    {"multitarget", "0", &P::multitarget},
    {"basicexp", "0.0", &P::basicexp},
    {"upgradeto", "-1", &P::upgradeto},
    {"upgradegeffect", "-1", &P::upgradegeffect},
    {"upgradeaeffect", "-1", &P::upgradeaeffect},
    {"ancestor", "-1", &P::ancestor},
    {"startunit", "0", &P::startunit},
    {"callpoint", "0.0", &P::callpoint},
};

} // namespace

AttributeList<PilotDefinition> pilotAttributes()
{
    return kPilotFields;
}

// Collects the id of each direct child with this tag, keeping file order and duplicates. Children
// with ids 3, none, -2 and 3 give {3, 3}, so an index in the result need not match the child's
// position in the file. No matching child gives an empty list.
std::vector<int> readIdList(const QDomElement &parent, const char *tag)
{
    std::vector<int> ids;
    const QString name = QLatin1String(tag);
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name)) {
        // The -1 default makes a child without an id fail the test below, just like one with a
        // negative id.
        const int id = parseInt(e.attribute(QStringLiteral("id"), QStringLiteral("-1")));
        if (id >= 0)
            ids.push_back(id);
    }
    return ids;
}

std::unique_ptr<PilotDefinition> readPilotDefinition(const QDomElement &element, int id)
{
    auto pilot = std::make_unique<PilotDefinition>();
    pilot->id = id;
    readAttributes<PilotDefinition>(element, kPilotFields, *pilot);
    // The ids are not checked against any table here, so a user of the lists must expect numbers
    // that no definition has.
    pilot->units = readIdList(element, "unit");
    pilot->soldiers = readIdList(element, "soldier");
    return pilot;
}
