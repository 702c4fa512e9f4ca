// The player's turrets and skills: the aim plane under the mouse, aim assistance, firing with
// the mouse buttons and the skill keys.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "math/ScreenRay.h"
#include "sim/PlugAim.h"
#include "sim/PlugFire.h"
#include "sim/PlugTarget.h"
#include "sim/SkillUse.h"
#include "world/GameWindow.h"

#include <Qt>

#include <cmath>

namespace {

constexpr int kLeftButton = 0;
constexpr int kRightButton = 2;

// Where the ray from `nearEnd` to `farEnd` meets the plane through `point` with normal `n`;
// the point itself when the ray runs along the plane.
CVec3 meetPlane(const CVec3 &nearEnd, const CVec3 &farEnd, const CVec3 &point, const CVec3 &n)
{
    const CVec3 ray = farEnd.minus(nearEnd);
    const float along = n.dot(ray);
    if (std::fabs(along) < 1e-6f)
        return point;
    return nearEnd.plus(ray.scaled(n.dot(point.minus(nearEnd)) / along));
}

} // namespace

bool GameWorld::playerAimRay(CVec3 *nearEnd, CVec3 *farEnd, CVec3 *forward) const
{
    CameraMatrices m;
    if (!window.sceneMatrices(m))
        return false;
    CVec3 centreNear, centreFar;
    if (!screenPointToRay(m, m.viewport[2] / 2.0, m.viewport[3] / 2.0, &centreNear, &centreFar)
        || !screenPointToRay(m, mouse.x, double(m.viewport[3]) - mouse.y, nearEnd, farEnd))
        return false;
    *forward = centreFar.minus(centreNear).normalized();
    return true;
}

void GameWorld::playerAim(float dt)
{
    Unit *player = battle.unit(battle.playerUnit);
    const UnitDefinition *def = player ? repository.unit(player->type) : nullptr;
    if (!def)
        return;
    const int self = battle.playerUnit;
    const PilotDefinition *pilot = repository.pilot(player->pilot);
    const bool freeAim = keyboard.isDown(Qt::Key_Control);
    const bool panels = panelOpen();
    // The aim plane faces the camera through the target, or half the view range ahead.
    CVec3 nearEnd, farEnd, forward;
    const bool hasRay = playerAimRay(&nearEnd, &farEnd, &forward);
    const Unit *target = battle.unit(player->target);
    const CVec3 planePoint =
        target ? CVec3(target->x, target->y, target->z) : nearEnd.plus(forward.scaled(hearingRange() / 2.0f));
    const CVec3 facing = forward.negated();
    const CVec3 mousePoint = meetPlane(nearEnd, farEnd, planePoint, facing);
    for (int s = 0; s < Unit::kPlugSlots; ++s) {
        PlugInstance &p = player->plugs[size_t(s)];
        const PlugDefinition *plug = repository.plug(p.plug);
        const auto &slot = def->slotEntries[size_t(s)];
        if (!p.mounted() || !plug || !slot)
            continue;
        if (!player->ai)
            p.reload -= dt;
        if (!hasRay)
            continue;
        CVec3 aimPoint = mousePoint;
        if (target && slot->adjust && !freeAim) {
            // The plane moves to the lead point; the mouse point moves with it.
            const CVec3 lead = leadPoint(battle, self, s, player->target);
            const CVec3 mouseAtLead = meetPlane(nearEnd, farEnd, lead, facing);
            aimPoint = aimAssist == 2 ? lead : aimAssist == 1 ? lead.plus(mouseAtLead).scaled(0.5f) : mouseAtLead;
        }
        bool onAim = plugAim(battle, self, s, aimPoint, !freeAim, combatHooks);
        if (onAim)
            p.ownTarget = player->target;
        else if (pilot && pilot->multitarget)
            onAim = (p.ownTarget >= 0 && plugAimLead(battle, self, s, p.ownTarget, combatHooks))
                    || plugTarget(battle, self, s, combatHooks) >= 0;
        const int button = plug->secondary ? kRightButton : kLeftButton;
        if (onAim && !panels && mouse.isDown(button))
            plugFire(battle, self, s, combatHooks);
    }
    // Skills: the digit keys from 1 (the tenth is the colon key, code 58), cast at the point under
    // the mouse.
    for (int i = 0; i < Unit::kSkillSlots && hasRay; ++i)
        if (keyboard.justPressed(Qt::Key_1 + i))
            useSkill(battle, self, i, player->target, mousePoint);
}
