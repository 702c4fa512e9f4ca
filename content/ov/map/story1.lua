-- Chapter one: destroy the two sentry guns at the wreck, then beat off the raiders who come
-- to defend it. The game calls main() every tick; units reach the script as globals named
-- after their group (see the helpers below), and everything the script does goes through
-- `outbuffer`.

outbuffer = { size = 0 }

local function push(record)
    outbuffer[outbuffer.size] = record
    outbuffer.size = outbuffer.size + 1
end

-- The helpers the map editor writes into scripts.
function newUnit(name, group, unitType, side, x, y, z, a)
    push({ operation = 0, name = name, group = group, unit = unitType, team = side,
           x = x, y = y, z = z, a = a, ai = true })
end

function aiGoto(name, group, x, y)
    push({ operation = 12, unit = name, group = group, x = x, y = y })
end

-- unit.xml: 4 is the Union fighter, 8 its drone, 24 the Crimson fighter, 25 its gunship,
-- 30 the derelict station, 31 the sentry gun.
local PLAYER_SHIP, WING, RAIDER, RAIDER_LEADER, WRECK, SENTRY = 4, 8, 24, 25, 30, 31
local PLAYER_TEAM, ENEMY_TEAM = 0, 2
local WRECK_X, WRECK_Y = 460, 300

local stage = 0 -- 0 set up, 1 sentries, 2 raiders, 3 over
local raidersCalled = false

-- A group's global is rebuilt every turn while the group has units; a stale table (from a
-- turn when it still had some) means all of them are gone.
local function alive(group)
    local g = _G[group]
    if type(g) ~= "table" or g.runtime ~= runtime then
        return 0
    end
    return g.size
end

local function say(text)
    push({ operation = 6, panel = "mission", name = "goal", caption = text })
end

local function setUp()
    push({ operation = 0, name = "hero", group = "hero", unit = PLAYER_SHIP, team = PLAYER_TEAM,
           x = 100, y = 300, z = 0, a = 270, player = true, ai = false, pilot = 0 })
    newUnit("", "wing", WING, PLAYER_TEAM, 95, 290, 0, 270)
    newUnit("", "wing", WING, PLAYER_TEAM, 95, 310, 0, 270)
    newUnit("wreck", "wreck", WRECK, 3, WRECK_X, WRECK_Y, 0, 0)
    newUnit("", "sentries", SENTRY, ENEMY_TEAM, WRECK_X - 40, WRECK_Y - 35, 0, 90)
    newUnit("", "sentries", SENTRY, ENEMY_TEAM, WRECK_X - 40, WRECK_Y + 35, 0, 90)

    push({ operation = 7, name = "mission", caption = "任务目标", x = 0, y = 3.2, z = 0.5, w = 4, h = 0.6,
           visible = true, enabled = true })
    push({ operation = 8, widget = 4, panel = "mission", name = "goal", x = 0.1, y = 0.25, z = 0, w = 3.8, h = 0.2,
           caption = "", visible = true, enabled = true })
    push({ operation = 9, camera = 0, fx = 100, fy = 300, fz = 0, a = 0.7854, b = 0.5, dist = 40 })
    push({ operation = 17, filename = "battle.wav", loop = true })
    push({ operation = 11, text = "<font color=white>第一章:残骸之谜</font>" })
end

function main()
    if stage == 0 then
        setUp()
        stage = 1
        return
    end
    if stage == 3 or runtime < 1000 then
        return
    end
    if alive("hero") == 0 then
        say("/4/座舰被击毁,任务失败")
        push({ operation = 14, control = 5 })
        stage = 3
        return
    end
    if stage == 1 then
        local left = alive("sentries")
        say(string.format("/6/摧毁废弃空间站旁的哨戒炮/0/ (剩余 %d)", left))
        if left == 0 then
            stage = 2
        end
    elseif stage == 2 then
        if not raidersCalled then
            raidersCalled = true
            newUnit("", "raiders", RAIDER_LEADER, ENEMY_TEAM, 580, 300, 0, 90)
            newUnit("", "raiders", RAIDER, ENEMY_TEAM, 580, 270, 0, 90)
            newUnit("", "raiders", RAIDER, ENEMY_TEAM, 580, 330, 0, 90)
            aiGoto("", "raiders", 300, 300)
            push({ operation = 11, text = "<font color=white>赤焰氏族援军到达!</font>" })
            return
        end
        local left = alive("raiders")
        say(string.format("/6/击退赤焰氏族援军/0/ (剩余 %d)", left))
        if left == 0 then
            say("/2/空间站已确保安全,任务完成!")
            push({ operation = 14, control = 4 })
            stage = 3
        end
    end
end
