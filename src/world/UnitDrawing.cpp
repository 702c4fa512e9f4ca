// The battle's units into the window's render queue, on the last slice of a frame.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "sim/Alliance.h"
#include "world/GameWindow.h"

namespace {

// Marker colours: the player's own side, allies, enemies.
constexpr int kOwnColour = 0;
constexpr int kAllyColour = 1;
constexpr int kEnemyColour = 2;
// Marker kinds: a highlight (an arrow when off screen), a ring, a construction ghost.
constexpr int kHighlightKind = 0;
constexpr int kRingKind = 3;
constexpr int kGhostKind = 5;

} // namespace

void GameWorld::queueUnits(bool bySight)
{
    const Unit *player = battle.unit(battle.playerUnit);
    const int ownTeam = player ? player->team : 0;
    const auto colourOf = [&](const Unit &u) {
        if (u.team == ownTeam)
            return kOwnColour;
        return friendlyTeams(battle, ownTeam, u.team) ? kAllyColour : kEnemyColour;
    };
    battle.forEachUnit([&](int index, const Unit &u) {
        const UnitDefinition *def = repository.unit(u.type);
        if (!def || u.dockedIn >= 0)
            return;
        // The player's own unit is not drawn from inside its cockpit.
        if (cockpit && index == battle.playerUnit)
            return;
        if (bySight && !revealAll && u.team != ownTeam && !u.alwaysshow) {
            const int seen = u.sight[size_t(ownTeam)];
            Unit &unit = battle.units[size_t(index)];
            if (seen < 3) {
                unit.effects.fill(-1);
                for (PlugInstance &p : unit.plugs)
                    p.effects.fill(-1);
            }
            if (seen == 0)
                return;
            if (seen < 3) {
                window.queueMarker(u.x, u.y, u.z, def->radius, colourOf(u) == kAllyColour ? kAllyColour : kEnemyColour,
                                   kRingKind, false, -1);
                return;
            }
        }
        // The player's target stands out, and an arrow points to it while it is off screen;
        // the marker overlay (Shift) rings every unit in view and highlights the followers.
        if (player && index == player->target)
            window.queueMarker(u.x, u.y, u.z, def->radius, colourOf(u), kHighlightKind, false, index);
        else if (player && markerOverlay && u.captain == battle.playerUnit)
            window.queueMarker(u.x, u.y, u.z, def->radius, kOwnColour, kHighlightKind, false, index);
        if (markerOverlay && index != battle.playerUnit)
            window.queueMarker(u.x, u.y, u.z, def->radius, colourOf(u), kRingKind, false, index);
        // A building going up shows a ghost of itself that fades as it nears completion.
        if (!u.finished() && colourOf(u) != kEnemyColour)
            window.queueMarker(u.x, u.y, u.z, def->radius, u.team == ownTeam ? kAllyColour : kEnemyColour, kGhostKind,
                               false, index);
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
    // Bullets after the units: when the frame's queue runs full, the shots are what is left out.
    const float range = hearingRange();
    battle.bullets.forEach([&](int, const Bullet &b) {
        const BulletDefinition *def = repository.bullet(b.definition);
        const float dx = b.x - camera.x, dy = b.y - camera.y;
        if (def && dx * dx + dy * dy < range * range)
            window.queueModel(int(def->model), 0, 0, b.x, b.y, b.z, b.yaw, b.pitch, 0.0f, 1.0f);
    });
}
