/*
 * Reads one skill element through an attribute table, then completes it with two values that the
 * table cannot supply: a script function name derived from the skill's number and a texture name
 * found by the caller's icon lookup.
 */
#include "data/DefinitionReaders.h"

namespace {

using S = SkillDefinition;
const AttributeField<S> kSkillFields[] = {
    {"name", "name", &S::name},
    {"selfcenter", "0", &S::selfcenter},
    {"cylinderjudge", "0", &S::cylinderjudge},
    {"friendjudge", "1", &S::friendjudge},
    {"enemyjudge", "1", &S::enemyjudge},
    {"durability", "100.0", &S::durability},
    {"singletarget", "0", &S::singletarget},
    {"radius", "100.0", &S::radius},
    {"range", "500.0", &S::range},
    {"reloadtime", "1000.0", &S::reloadtime},
    {"globalreloadtime", "250.0", &S::globalreloadtime},
    {"point", "1.0", &S::point},
    {"icon", "", &S::iconFile},
    {"fname", nullptr, &S::fname}, // defaults to the skill's number
};

} // namespace

AttributeList<SkillDefinition> skillAttributes()
{
    return kSkillFields;
}

std::unique_ptr<SkillDefinition> readSkillDefinition(const QDomElement &element, int id, const IconLookup &icon)
{
    auto skill = std::make_unique<SkillDefinition>();
    skill->id = id;
    // Must come before readAttributes(), because the fname row has no default text to fall back
    // on. Skill 7 without an fname attribute keeps "7".
    skill->fname = QString::number(id);
    readAttributes<SkillDefinition>(element, kSkillFields, *skill);
    // Must follow readAttributes(), which fills iconFile.
    skill->icon = icon(skill->iconFile);
    return skill;
}
