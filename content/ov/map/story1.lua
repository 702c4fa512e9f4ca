-- Chapter one: the wreck's secret. A look at the wreck while the battle holds still, then
-- destroy the two sentry guns beside it and beat off the raiders who come to defend it. Lose
-- the flagship and the mission is lost.
--
-- The game calls main() every tick (also while the script holds the battle paused). Units
-- reach the script as globals named after their group, rebuilt every turn; the objective panel
-- made below comes back as the global `mission` with one field per widget. Everything the
-- script does goes through `outbuffer`.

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

-- unit.xml: 5 is the Union attack craft, 8 its drone, 24 the Crimson fighter, 25 its gunship,
-- 30 the derelict station, 31 the sentry gun.
local PLAYER_SHIP, WING, RAIDER, RAIDER_LEADER, WRECK, SENTRY = 5, 8, 24, 25, 30, 31
local SENTRY_DURABILITY = 450 -- the guns are old: half their armour is gone
local PLAYER_TEAM, ENEMY_TEAM = 0, 2
local HOME_X, HOME_Y = 100, 300
local WRECK_X, WRECK_Y = 460, 300
local INTRO_TIME = 4000 -- milliseconds the camera looks at the wreck
local SENTRIES, RAIDERS = 2, 3
local NORTH_WAYPOINT = 3 -- (300, 150), north of the asteroids between the fleet and the wreck

-- Operation 14's controls.
local LOCK, UNLOCK, CONTROL_OFF, CONTROL_ON, WON, LOST, REVEAL, HIDE = 0, 1, 2, 3, 4, 5, 6, 7

local stage = "setup" -- setup, intro, sentries, raiders, over
local introStart = 0

-- A group's global is rebuilt every turn while the group has units; a stale table (from a
-- turn when it still had some) means all of them are gone.
local function alive(group)
    local g = _G[group]
    if type(g) ~= "table" or g.runtime ~= runtime then
        return 0
    end
    return g.size
end

local function control(c)
    push({ operation = 14, control = c })
end

local function goal(text)
    push({ operation = 6, panel = "mission", name = "goal", caption = text })
end

local function hint(text)
    push({ operation = 6, panel = "mission", name = "hint", caption = text })
end

local function progress(value, maximum)
    push({ operation = 6, panel = "mission", name = "progress", value = value, maxvalue = maximum })
end

local function objectivePanel()
    push({ operation = 7, name = "mission", caption = "第一章:残骸之谜 - 任务目标", x = -2.55, y = 2.8, z = 0.5,
           w = 3.8, h = 1.15, visible = true, enabled = true, color = 1 })
    push({ operation = 8, widget = 4, panel = "mission", name = "goal", x = 0.15, y = 0.3, z = 0, w = 3.5, h = 0.2,
           caption = "/6/侦察废弃空间站" })
    push({ operation = 8, widget = 4, panel = "mission", name = "hint", x = 0.15, y = 0.55, z = 0, w = 3.5, h = 0.2,
           caption = "/7/舰队正在接近目标区域……" })
    push({ operation = 8, widget = 6, panel = "mission", name = "progress", x = 0.15, y = 0.85, z = 0, w = 2.4,
           h = 0.15, showtext = true, maxvalue = SENTRIES, value = 0, color = 3 })
    push({ operation = 8, widget = 0, panel = "mission", name = "skip", x = 2.7, y = 0.8, z = 0, w = 0.95, h = 0.25,
           caption = "跳过" })
end

local function setUp()
    push({ operation = 0, name = "hero", group = "hero", unit = PLAYER_SHIP, team = PLAYER_TEAM,
           x = HOME_X, y = HOME_Y, z = 0, a = 270, player = true, ai = false, pilot = 0 })
    for i = -2, 2 do
        if i ~= 0 then
            newUnit("", "wing", WING, PLAYER_TEAM, HOME_X - 6 * math.abs(i), HOME_Y + 8 * i, 0, 270)
        end
    end
    newUnit("wreck", "", WRECK, 3, WRECK_X, WRECK_Y, 0, 0)
    for _, dy in ipairs({ -35, 35 }) do
        push({ operation = 0, group = "sentries", unit = SENTRY, team = ENEMY_TEAM, x = WRECK_X - 40,
               y = WRECK_Y + dy, a = 90, ai = true, durability = SENTRY_DURABILITY })
    end
    objectivePanel()
    push({ operation = 17, filename = "battle.wav", loop = true })
    push({ operation = 11, text = "<font color=white>第一章:残骸之谜</font>" })
    -- The camera moment: the battle holds still, the player's controls are off and every unit
    -- is shown while the camera circles the wreck.
    control(LOCK)
    control(CONTROL_OFF)
    control(REVEAL)
    push({ operation = 9, camera = 0, fx = WRECK_X, fy = WRECK_Y, fz = 0, a = 0.7854, b = 0.55, dist = 120 })
end

local function endIntro()
    push({ operation = 9, camera = 1, a = 0.7854, b = 0.5, dist = 40 })
    push({ operation = 6, panel = "mission", name = "skip", visible = false, enabled = false })
    control(HIDE)
    control(CONTROL_ON)
    control(UNLOCK)
    hint("/7/僚机会跟随你一同进攻")
    -- The escort (and, in a battle nobody flies, the flagship too) heads for the guns round
    -- the north of the asteroid field in the middle (way-point 3).
    push({ operation = 13, unit = "hero", group = "wing", x = WRECK_X - 80, y = WRECK_Y - 30,
           waypoint = { [0] = NORTH_WAYPOINT, size = 1 } })
    stage = "sentries"
end

local function callRaiders()
    newUnit("", "raiders", RAIDER_LEADER, ENEMY_TEAM, 580, 300, 0, 90)
    newUnit("", "raiders", RAIDER, ENEMY_TEAM, 580, 270, 0, 90)
    newUnit("", "raiders", RAIDER, ENEMY_TEAM, 580, 330, 0, 90)
    aiGoto("", "raiders", WRECK_X - 60, WRECK_Y)
    push({ operation = 11, text = "<font color=white>赤焰氏族援军到达!</font>" })
    hint("/5/警告:赤焰氏族援军正从东方逼近!")
    progress(0, RAIDERS)
    stage = "raiders"
end

local function finish(won)
    if won then
        goal("/8/空间站已确保安全,任务完成!")
        hint("/7/残骸中的数据已回收。")
        control(WON)
    else
        goal("/4/座舰被击毁,任务失败")
        hint("/7/按 Esc 返回菜单")
        control(LOST)
    end
    stage = "over"
end

function main()
    if stage == "setup" then
        setUp()
        introStart = runtime
        stage = "intro"
        return
    end
    if stage == "over" then
        return
    end
    if stage == "intro" then
        local t = runtime - introStart
        local skipped = type(mission) == "table" and type(mission.skip) == "table" and mission.skip.clicked
        if t >= INTRO_TIME or skipped then
            endIntro()
        else
            -- Circle the wreck.
            push({ operation = 9, camera = 0, fx = WRECK_X, fy = WRECK_Y, a = 0.7854 + t / 2500, dist = 120 - t / 80 })
        end
        return
    end
    if alive("hero") == 0 then
        finish(false)
        return
    end
    if stage == "sentries" then
        local left = alive("sentries")
        goal(string.format("/6/摧毁废弃空间站旁的哨戒炮/0/ (剩余 %d)", left))
        progress(SENTRIES - left, SENTRIES)
        if left == 0 then
            callRaiders()
        end
    elseif stage == "raiders" then
        local left = alive("raiders")
        goal(string.format("/6/击退赤焰氏族援军/0/ (剩余 %d)", left))
        progress(RAIDERS - left, RAIDERS)
        if left == 0 then
            finish(true)
        end
    end
end
