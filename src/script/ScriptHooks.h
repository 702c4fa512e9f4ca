#pragma once

#include "math/CVec3.h"

#include <functional>

// What script commands ask of parts the script host does not own: graphic effects and
// bullets. Each hook may stay empty, and then the command does nothing.
struct ScriptHooks {
    // Operation 3: graphic effect `effect` at a point, facing a direction.
    std::function<void(int effect, const CVec3 &position, const CVec3 &direction)> spawnEffect;
    // Operation 16: a bullet of type `bullet` fired by `source` at `target` from a point with
    // yaw and pitch (degrees) and a carried velocity; `direction` is kept with the bullet but
    // does not steer it. The bullet's index, or −1 when none was made.
    std::function<int(int bullet, int source, int target, const CVec3 &position, float yaw, float pitch,
                      const CVec3 &carried, const CVec3 &direction)>
        spawnBullet;
};
