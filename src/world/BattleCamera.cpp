// The battle's camera: free, orbiting the player's unit, behind it, or on the player and the
// target together. The window draws from what this leaves at the end of the tick.
#include "world/GameWorld.h"

#include "data/AttributeRepository.h"
#include "world/GameWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2832f;
// Angles are in radians: about 45 degrees here, and about 88 for the free camera, which stops
// short of looking straight up or down.
constexpr float kOrbitPitchLimit = 0.7854f;
constexpr float kFreePitchLimit = 1.539384f;
// Applied once per tick, so a turn fades out: a rate of 1 goes on as 0.9, 0.81 and so on, turning
// about 10 in total.
constexpr float kRateDecay = 0.9f;
constexpr float kDegrees = 3.1416f / 180.0f;

} // namespace

void GameWorld::updateCamera(int)
{
    float zoom = 0, yawInput = 0, pitchInput = 0;
    window.takeCameraInput(&zoom, &yawInput, &pitchInput);
    camera.yaw += yawInput + camera.yawRate;
    camera.pitch += pitchInput + camera.pitchRate;
    camera.distance = std::max(1.0f, camera.distance - zoom);
    camera.yawRate *= kRateDecay;
    camera.pitchRate *= kRateDecay;

    const Unit *player = battle.unit(battle.playerUnit);
    const Unit *target = player ? battle.unit(player->target) : nullptr;
    // The fallbacks change only this copy. camera.mode keeps the player's choice, which returns
    // once there is a target or a unit again.
    int mode = camera.mode;
    if (mode == 3 && !target)
        mode = 2;
    if (!player)
        mode = 0;
    switch (mode) {
    case 0: camera.pitch = std::clamp(camera.pitch, -kFreePitchLimit, kFreePitchLimit); break;
    case 1:
        camera.x = player->x;
        camera.y = player->y;
        camera.z = player->z;
        camera.yaw = std::fmod(camera.yaw, kTwoPi);
        // fmod keeps the sign, so -1 is lifted to 5.2832 and yaw stays within one turn.
        if (camera.yaw < 0)
            camera.yaw += kTwoPi;
        camera.pitch = std::clamp(camera.pitch, -kOrbitPitchLimit, kOrbitPitchLimit);
        break;
    case 2:
        camera.x = player->x;
        camera.y = player->y;
        camera.z = player->z;
        // Replaces the mouse's yaw: a heading of 90 gives yaw 0.
        camera.yaw = (player->a - 90.0f) * kDegrees;
        camera.pitch = std::clamp(camera.pitch, -kOrbitPitchLimit, kOrbitPitchLimit);
        break;
    case 3: {
        camera.x = (player->x + target->x) / 2;
        camera.y = (player->y + target->y) / 2;
        camera.z = (player->z + target->z) / 2;
        const float d = std::hypot(std::hypot(player->x - target->x, player->y - target->y), player->z - target->z);
        // Distance follows the separation, 400 apart giving 300, so zoom input lasts only for its
        // own tick.
        camera.distance = std::max(1.0f, 0.75f * d - zoom);
        camera.pitch = std::clamp(camera.pitch, -kOrbitPitchLimit, kOrbitPitchLimit);
        break;
    }
    default: break;
    }
    window.placeCamera(camera.x, camera.y, camera.z, camera.yaw, camera.pitch, camera.distance);
}
