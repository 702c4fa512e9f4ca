// The battle's units into the window's render queue, on the last slice of a frame.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "world/GameWindow.h"

void GameWorld::queueUnits()
{
    battle.forEachUnit([this](int, const Unit &u) {
        const UnitDefinition *def = repository.unit(u.type);
        if (!def)
            return;
        const int motion = u.motion < 0 ? 0 : u.motion;
        window.queueModel(def->model, motion, int(u.motionFrame), u.x, u.y, u.z, u.a, u.b, u.c, 1.0f);
        if (!u.finished())
            return;
        // Plugs ride on their slots, turned by their own heading and elevation.
        for (int s = 0; s < Unit::kPlugSlots; ++s) {
            const PlugInstance &p = u.plugs[size_t(s)];
            const auto &slot = def->slotEntries[size_t(s)];
            const PlugDefinition *plug = repository.plug(p.plug);
            if (!p.mounted() || !slot || !slot->show || !plug)
                continue;
            window.queueMountedModel(
                int(plug->model), 0, 0, u.x, u.y, u.z,
                {u.a, u.b, u.c, slot->x, slot->y, slot->z, p.azimuth, p.elevation, 1.0f, 0.0f, 0.0f, 0.0f});
        }
    });
}
