/*
 * Reads the model list into two parallel arrays indexed by slot, which the getters then query;
 * slots outside the arrays, including negative ones, get the substitute's values.
 */
#include "world/map/ModelFacts.h"

#include "common/TextValues.h"

#include <QDomDocument>
#include <QFile>

bool ModelFacts::read(const QString &path)
{
    durabilities.clear();
    sizeHints.clear();
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return false;
    // The same defaults and conversions as the model table's.
    for (QDomElement e = doc.documentElement().firstChildElement();
         !e.isNull() && int(durabilities.size()) < kModelSlots; e = e.nextSiblingElement()) {
        // Document order alone decides the slot, whatever the element's tag. A listed model
        // without this attribute gets 100000, not the 99999 of an unfilled slot.
        durabilities.push_back(parseFloat(e.attribute(QStringLiteral("durability"), QStringLiteral("100000"))));
        sizeHints.push_back(parseFloat(e.attribute(QStringLiteral("sizehint"), QStringLiteral("10.0"))));
    }
    return true;
}

float ModelFacts::durability(int slot) const
{
    return slot >= 0 && size_t(slot) < durabilities.size() ? durabilities[size_t(slot)] : kSubstituteDurability;
}

float ModelFacts::sizeHint(int slot) const
{
    return slot >= 0 && size_t(slot) < sizeHints.size() ? sizeHints[size_t(slot)] : kSubstituteSizeHint;
}
