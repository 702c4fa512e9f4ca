-- Skills of the default mod. The game calls the function named by a skill's `fname`
-- (skill.xml) once per tick while the skill's area lasts, with these globals set:
--   sourceunit, targetunit   unit records, or -1
--   bingounit                the units inside the area (0 .. size-1)
--   createdunit              units this area made that still exist
--   x, y, z / x2, y2, z2     where the skill was cast from / at (read back after the call)
--   durability               steps left; data[0..9] the area's own numbers (start at 0)
--   elapsedtime              steps of this tick
-- A skill acts only through `outbuffer`: 0 creates a unit, 1 updates one by id, 3 spawns a
-- graphic effect, 11 writes to the console, 16 fires a bullet.

outbuffer = { size = 0 }

local function push(record)
    outbuffer[outbuffer.size] = record
    outbuffer.size = outbuffer.size + 1
end

-- Graphic effects (geffect.xml) and bullets (bullet.xml) used here.
local EFFECT_EMP = 27
local EFFECT_REPAIR = 28
local EFFECT_GRAVITY = 29
local EFFECT_SUMMON = 31
local EFFECT_SHOCK = 15
local BULLET_BARRAGE = 9

-- unit.xml holds one block of ten units per playable race (race 1 from 0, race 2 from 10,
-- race 3 from 20); the ninth of a block is the race's drone.
local function droneFor(unitType)
    if unitType < 0 or unitType >= 30 then
        return 8
    end
    return math.floor(unitType / 10) * 10 + 8
end

-- Runs `body` only on the area's first tick: data[0] remembers that it has run.
local function once(body)
    if data[0] == 0 then
        data[0] = 1
        body()
    end
end

-- The area's own effect where the skill landed, shown once.
local function markTarget(effect)
    once(function()
        push({ operation = 3, effect = effect, x = x2, y = y2, z = z2 })
    end)
end

local function each(list, body)
    for i = 0, (list.size or 0) - 1 do
        body(list[i])
    end
end

-- Electromagnetic pulse: enemies in the area lose durability steadily and drift to a halt.
function empburst()
    markTarget(EFFECT_EMP)
    each(bingounit, function(u)
        push({ operation = 1, id = u.id, durability = u.durability - 0.4 * elapsedtime,
               speed = u.speed * 0.9, turnspeed = u.turnspeed * 0.9 })
    end)
end

-- Repair field round the caster: friendly units regain durability.
function repairfield()
    data[1] = data[1] + elapsedtime
    if data[0] == 0 or data[1] >= 60 then
        data[0] = 1
        data[1] = 0
        push({ operation = 3, effect = EFFECT_REPAIR, x = x, y = y, z = z + 2, dz = 1 })
    end
    each(bingounit, function(u)
        push({ operation = 1, id = u.id, durability = u.durability + 0.25 * elapsedtime })
    end)
end

-- Calls two drones of the caster's race beside it; they vanish when the area ends.
function calldrones()
    if sourceunit == -1 then
        return
    end
    once(function()
        local drone = droneFor(sourceunit.unit)
        for side = -1, 1, 2 do
            local a = math.rad(sourceunit.a)
            local px = sourceunit.x + math.cos(a) * 6 * side
            local py = sourceunit.y + math.sin(a) * 6 * side
            push({ operation = 3, effect = EFFECT_SUMMON, x = px, y = py, z = sourceunit.z })
            push({ operation = 0, unit = drone, team = sourceunit.team, x = px, y = py, z = sourceunit.z,
                   a = sourceunit.a, ai = true, captain = sourceunit.id, target = sourceunit.target })
        end
    end)
end

-- A salvo of rockets from above the caster at the target point, a few each tick.
function missilestorm()
    if sourceunit == -1 then
        return
    end
    data[1] = data[1] + elapsedtime
    while data[1] >= 12 and data[2] < 10 do
        data[1] = data[1] - 12
        data[2] = data[2] + 1
        local sx, sy, sz = sourceunit.x, sourceunit.y, sourceunit.z + 3
        local jx, jy = math.random(-8, 8), math.random(-8, 8)
        local dx, dy, dz = x2 + jx - sx, y2 + jy - sy, z2 - sz
        local flat = math.sqrt(dx * dx + dy * dy)
        -- Yaw 0 faces +y; the game's heading is atan(-dx / dy).
        local yaw = math.deg(math.atan2(-dx, dy))
        local pitch = math.deg(math.atan2(dz, flat))
        local target = -1
        if targetunit ~= -1 then
            target = targetunit.id
        end
        push({ operation = 16, bullet = BULLET_BARRAGE, source = sourceunit.id, target = target,
               x = sx, y = sy, z = sz, a = yaw, b = pitch })
    end
end

-- Where a shock shell bursts: enemies close by are thrown outwards.
function shockwave()
    once(function()
        push({ operation = 3, effect = EFFECT_SHOCK, x = x2, y = y2, z = z2, dx = 1 })
        each(bingounit, function(u)
            local dx, dy = u.x - x2, u.y - y2
            local d = math.max(1, math.sqrt(dx * dx + dy * dy))
            local push_ = 0.6 / u.mass
            push({ operation = 1, id = u.id, sx = u.sx + dx / d * push_, sy = u.sy + dy / d * push_,
                   durability = u.durability - 15 })
        end)
    end)
end

-- A gravity well at the target point pulls enemies to its centre.
function gravitywell()
    markTarget(EFFECT_GRAVITY)
    each(bingounit, function(u)
        local dx, dy, dz = x2 - u.x, y2 - u.y, z2 - u.z
        local d = math.max(1, math.sqrt(dx * dx + dy * dy + dz * dz))
        local pull = 0.004 * elapsedtime / u.mass
        push({ operation = 1, id = u.id, sx = u.sx + dx / d * pull, sy = u.sy + dy / d * pull,
               sz = u.sz + dz / d * pull })
    end)
end
