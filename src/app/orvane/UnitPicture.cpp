/*
 * Draws a battle unit as a small model for a button, and a damaged one a second time as coloured
 * lines. Both passes go through the same helper with the same scale, so the lines match the filled
 * shape. Only the second pass changes OpenGL state here, and it restores it afterwards.
 */
#include "app/orvane/UnitPicture.h"

#include "data/AttributeRepository.h"
#include "render/COvModel.h"
#include "render/ModelTable.h"
#include "ui/Widget.h"
#include "world/GameWorld.h"

#include <GL/glew.h>

namespace {

constexpr float kOutlineWidth = 3.0f;

void drawWithPlugs(const GameWorld &world, ModelTable &models, const Unit &u, const UnitDefinition &def, float scale)
{
    if (COvModel *m = models.model(def.model))
        m->draw(u.motion < 0 ? 0 : u.motion, int(u.motionFrame), 0, 0, 0, 0, 0, 0, scale, true, true);
    // Plugs appear only once the unit is finished; until then the body is drawn alone.
    if (!u.finished())
        return;
    for (int s = 0; s < Unit::kPlugSlots; ++s) {
        const PlugInstance &p = u.plugs[size_t(s)];
        const auto &slot = def.slotEntries[size_t(s)];
        const PlugDefinition *plug = world.repository.plug(p.plug);
        // A plug needs all four: mounted, a slot entry in the definition, that entry marked as
        // shown, and a known plug definition.
        if (!p.mounted() || !slot || !slot->show || !plug)
            continue;
        if (COvModel *m = models.model(int(plug->model)))
            m->drawMounted(0, 0, 0, 0, 0, 0, 0, 0, slot->x, slot->y, slot->z, p.azimuth, p.elevation, scale, true,
                           true);
    }
}

} // namespace

void drawUnitPicture(const GameWorld &world, ModelTable &models, const Widget &button, float size)
{
    const Unit *u = world.battle.unit(button.drawunit);
    const UnitDefinition *def = u ? world.repository.unit(u->type) : nullptr;
    COvModel *model = def ? models.model(def->model) : nullptr;
    if (!u || !def || !model)
        return;
    // A size of 50 and a hint of 200 give 0.25; a model without a positive hint is drawn at its
    // own size.
    const float scale = model->sizeHint > 0 ? size / model->sizeHint : 1.0f;
    drawWithPlugs(world, models, *u, *def, scale);
    // Also keeps the division below from a zero maximum.
    if (def->durability <= 0 || u->durability >= def->durability)
        return;
    // Green above three quarters, yellow down to half, red below.
    const float share = u->durability / def->durability;
    // Covers what is changed below: enable flags, polygon mode and culled side, line width and
    // colour.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(kOutlineWidth);
    // With culling enabled, only back faces are drawn as lines, so they show mainly around the rim
    // of the model.
    glCullFace(GL_FRONT);
    if (share > 0.75f)
        glColor4f(0, 1, 0, 1);
    else if (share >= 0.5f)
        glColor4f(1, 1, 0, 1);
    else
        glColor4f(1, 0, 0, 1);
    drawWithPlugs(world, models, *u, *def, scale);
    glPopAttrib();
}
