// The map script in the headless world on the built default mod: a small story map of the
// test's own (the story map's terrain with a description and a script written here), its
// turns with real Lua, its commands and the sandbox it runs in.
#include "HeadlessGame.h"

#include "script/ScriptHost.h"

extern "C" {
#include <lua.h>
}

namespace {

constexpr int kFighter = 4; // unit.xml: durability 140; slot 1 a missile nest of 24
constexpr int kSentry = 31; // a building (buildingtype 4)
const QString kFailed = QStringLiteral("<font color=red>执行地图脚本时失败!</font>");

// The head every test script shares: the command buffer and a helper to append to it.
const QByteArray kHead = "outbuffer = { size = 0 }\n"
                         "function push(r) outbuffer[outbuffer.size] = r; outbuffer.size = outbuffer.size + 1 end\n"
                         "turn = 0\n";

// A game with one small map of its own. The constructor only writes files; the script is first
// read when start() begins a battle, and main() runs once per turn. A test therefore queues
// commands in one turn and usually reads their effect through globals in a later one.
struct StoryGame : Game {
    // A map "test" with the story map's terrain; `useScript` is its description's switch.
    explicit StoryGame(const QByteArray &script, bool useScript = true)
    {
        // The terrain is linked and not copied, because these tests only read it.
        QFile::link(qEnvironmentVariable("OV_BUILD_DIR") + "/ov/map/story1.ovm", dir.filePath("ov/map/test.ovm"));
        writeFile(dir.filePath("ov/map/test.xml"),
                  QByteArray("<map fullname=\"test\" usescript=\"") + (useScript ? "1" : "0") + "\"/>");
        writeFile(dir.filePath("ov/map/test.lua"), kHead + script);
        // The folder must exist before the picture is saved, since QImage::save does not create
        // it.
        QDir(dir.path()).mkpath("ov/map/test-texture");
        QImage picture(4, 4, QImage::Format_RGBA8888);
        // One plain colour lets a test recognise the picture in a panel's background by a single
        // pixel.
        picture.fill(Qt::red);
        picture.save(dir.filePath("ov/map/test-texture/red.png"));
    }
    bool start(int kind = GameWorld::Story) { return world->newGame(kind, "./ov/map/test.ovm"); }
    // The map owns the host; this pointer is borrowed and is null when the battle has no script.
    ScriptHost *host() const { return world->map->scriptHost.get(); }
    void turns(int n = 1)
    {
        // A step of 14 reaches the script as an elapsedtime of 2, and adds 14 to the host's
        // runtime.
        for (int i = 0; i < n; ++i)
            world->tick(14, true);
    }
    // A global of the script as text ("nil" when absent).
    QString global(const char *name)
    {
        // Without this check a battle that has no script, or a host without a Lua state, would be
        // dereferenced as null.
        if (!host() || !host()->hasState())
            return QStringLiteral("(no script)");
        lua_State *L = host()->state->state();
        lua_getglobal(L, name);
        // The text is copied before the pop, because Lua may free the string once it has left the
        // stack. Numbers come back as text, so a counter of 1 reads "1"; a table or a boolean
        // gives an empty string, as lua_tostring returns null for them.
        const QString out = lua_isnil(L, -1) ? QStringLiteral("nil") : QString::fromUtf8(lua_tostring(L, -1));
        // Balances the push of lua_getglobal, so that repeated reads do not grow the stack of the
        // running script.
        lua_pop(L, 1);
        return out;
    }
    Battle &battle() { return world->battle; }
    int unitNamed(const QString &name)
    {
        int found = -1;
        // Once an index is found it is kept, so with matches at 3 and 7 the result is 3. No match
        // leaves -1, which callers must rule out before they use it as an index.
        battle().forEachUnit([&](int i, const Unit &u) { found = found < 0 && u.scriptName == name ? i : found; });
        return found;
    }
};

} // namespace

// Two things are needed for a host: the description's switch and the Story kind. Each part of the
// test takes one of them away.
TEST(MapScript, OnlyAStoryOfAMapThatAsksForItGetsAHost)
{
    {
        StoryGame g("function main() end\n", false);
        ASSERT_TRUE(g.start());
        EXPECT_EQ(g.host(), nullptr);
        g.turns(2); // the tick's script steps do nothing
        EXPECT_EQ(g.count("<font color=white>地图脚本装载成功!</font>"), 0);
    }
    StoryGame g("function main() end\n");
    g.setRows({true, true});
    ASSERT_TRUE(g.start(GameWorld::Skirmish));
    EXPECT_EQ(g.host(), nullptr) << "a skirmish on the map plays without its script";
    // The same game then starts the same map as a story, so only the kind of battle differs
    // between the two results.
    ASSERT_TRUE(g.world->endGame());
    ASSERT_TRUE(g.start());
    ASSERT_NE(g.host(), nullptr);
    // The log covers both battles, so a count of one also shows that the skirmish loaded no
    // script.
    EXPECT_EQ(g.count("<font color=white>地图脚本装载成功!</font>"), 1);
}

TEST(MapScript, GlobalsOfTheFirstTurnAndGroupsRebuiltEveryTurn)
{
    // Turn 1 records the starting globals and queues three units. They exist for the script from
    // turn 2, which also marks the group's table and clears `map`; turn 3 then shows which of
    // these two changes the game has overwritten.
    StoryGame g(R"(
        function main()
            turn = turn + 1
            if turn == 1 then
                first = string.format('%d %d %d %d', map.width, map.waypoint.size, elapsedtime, runtime)
                window = interface.width .. 'x' .. interface.height
                push({ operation = 0, unit = 4, team = 0, x = 100, y = 100, group = 'pair', name = 'a' })
                push({ operation = 0, unit = 4, team = 0, x = 120, y = 100, group = 'pair', name = 'b' })
                push({ operation = 0, unit = 4, team = 1, x = 140, y = 100, name = 'solo', durability = 1e9 })
            elseif turn == 2 then
                seen = string.format('%d %s %s %d %s', pair.size, pair[0].name, pair[1].name, pair.operation,
                                     tostring(pair.runtime == runtime))
                pair.extra = 'kept?'
                solo_seen = string.format('%d %d %s', solo.team, solo.durability, solo.group)
                map = nil
            elseif turn == 3 then
                again = string.format('%d %s %s', pair.size, tostring(pair.extra), tostring(map))
            end
        end
    )");
    ASSERT_TRUE(g.start());
    g.turns(3);
    // The size and the way-point count are taken from the loaded map, so the test does not depend
    // on the terrain's actual numbers.
    const QString first = QStringLiteral("%1 %2 2 0").arg(g.world->map->columns).arg(g.world->map->wayPoints.size());
    EXPECT_EQ(g.global("first"), first) << "map, elapsed steps, runtime 0";
    EXPECT_EQ(g.global("window"), "0x0") << "the recording window has no size";
    // In order: two units in the group, their names in order of creation, the table's operation
    // number and a runtime equal to the global one. That number, 2, is also the one that commands
    // a whole group.
    EXPECT_EQ(g.global("seen"), "2 a b 2 true");
    // The script asked for 1e9 and the fighter's definition allows 140. The text ends in a space
    // because the unit has no group.
    EXPECT_EQ(g.global("solo_seen"), "1 140 ") << "durability stored at the type's maximum";
    EXPECT_EQ(g.global("again"), "2 nil nil") << "a fresh table each turn; `map` only while the runtime is 0";
    // The first turn sees runtime 0 and the time is added per turn, so three turns leave 42.
    EXPECT_EQ(g.host()->runtime, 3 * 14.0);
}

// If the script's own string survived, indexing it would give nil and the result would read
// "string nil".
TEST(MapScript, ANamedUnitReplacesTheGlobalOfItsName)
{
    StoryGame g(R"(
        target = "the script's own"
        function main()
            turn = turn + 1
            if turn == 1 then
                push({ operation = 0, unit = 4, team = 0, x = 100, y = 100, name = 'target' })
            else
                kind = type(target) .. ' ' .. tostring(target.name)
            end
        end
    )");
    ASSERT_TRUE(g.start());
    g.turns(2);
    EXPECT_EQ(g.global("kind"), "table target");
}

// The commands are queued before the error is raised, so they must not be lost with the turn. Four
// turns run, but the counter stays at 1 because a failed host is left alone.
TEST(MapScript, AFailingTurnStillCarriesOutItsCommandsAndTheHostIsNeverCalledAgain)
{
    StoryGame g(R"(
        calls = 0
        function main()
            calls = calls + 1
            push({ operation = 11, text = 'first' })
            push({ operation = 11, text = 'second' })
            error('boom')
        end
    )");
    ASSERT_TRUE(g.start());
    g.turns(4);
    EXPECT_EQ(g.global("calls"), "1");
    EXPECT_EQ(g.count(kFailed), 1);
    const qsizetype failed = g.log.lines.indexOf(kFailed);
    // Without this check a missing failure line would give -1, and the lines below would be
    // compared with the start of the log.
    ASSERT_GE(failed, 0);
    EXPECT_TRUE(g.log.lines.value(failed + 1).contains("test.lua:10: boom")) << "the script's file and line";
    // The order in the log is the failure, Lua's message and then the commands, which shows that
    // they are carried out after the error is reported.
    EXPECT_EQ(g.log.lines.value(failed + 2), "first");
    EXPECT_EQ(g.log.lines.value(failed + 3), "second");
    EXPECT_TRUE(g.host()->failed);
    // A failed script ends only itself; the battle neither pauses nor stops.
    EXPECT_EQ(g.world->state, GameWorld::Running);
}

// Turn 1 creates the units and turn 2 sends them values that are too large, of the wrong type or
// meant for nobody. Bad input must be capped or ignored field by field, without dropping the rest
// of the command.
TEST(MapScript, UnitCommandsKeepToWhatAUnitCanHold)
{
    StoryGame g(R"(
        function main()
            turn = turn + 1
            if turn == 1 then
                push({ operation = 0, unit = 4, team = 0, x = 100, y = 300, a = 90, name = 'hero', group = '',
                       player = true })
                push({ operation = 0, unit = 4, team = 1, x = 200, y = 300, name = 'banned' })
                push({ operation = 0, unit = 4, team = 0, x = 150, y = 300, group = 'g' })
                push({ operation = 0, unit = 4, team = 0, x = 160, y = 300, group = 'g' })
                push({ operation = 0, unit = 4, team = 0, x = 170, y = 300, group = 'g' })
            elseif turn == 2 then
                push({ operation = 1, name = 'nobody', durability = 1 })
                push({ operation = 1, name = 'hero', durability = 5000, bulletcount = { [1] = 999 }, x = 'wrong' })
                push({ operation = 2, group = 'g', [0] = { durability = 10 }, [1] = { durability = 20 } })
            end
        end
    )");
    ASSERT_TRUE(g.start());
    // This has to stand between start() and the first turn, since the units are created during
    // that turn.
    g.battle().teams[1].allowed[size_t(kFighter)] = false; // team 1 may not field fighters
    g.turns(3);
    const int hero = g.unitNamed("hero");
    ASSERT_GE(hero, 0);
    EXPECT_EQ(g.unitNamed("banned"), -1) << "a type the team may not field makes nothing";
    EXPECT_EQ(g.battle().playerUnit, hero);
    const Unit &u = g.battle().units[size_t(hero)];
    // The command asked for 5000.
    EXPECT_EQ(u.durability, 140.0f) << "capped at the definition's";
    // The command asked for 999 in slot 1, and the nest holds 24.
    EXPECT_EQ(u.plugs[1].bullets, 24) << "capped at the magazine";
    // The position has a tolerance because the unit may move a little during the turns; its home
    // is a stored value and is compared exactly.
    EXPECT_NEAR(u.x, 100.0f, 2.0f) << "a field of the wrong type keeps the value";
    EXPECT_EQ(u.homeX, 100.0f);
    // Collected in the order of the units, which matches the entries [0] and [1] of the group
    // command.
    std::vector<float> group;
    g.battle().forEachUnit([&](int, const Unit &v) {
        if (v.scriptGroup == "g")
            group.push_back(v.durability);
    });
    EXPECT_EQ(group, std::vector<float>({10, 20, 140})) << "the third unit had no entry";
    // Five units were asked for and the banned one was refused, which leaves four.
    EXPECT_EQ(g.battle().unitCount(), 4) << "the unknown name changed nothing and made nothing";
}

// Operation 14 without a control sets the lock, and control 1 lifts it. Only the script can do so,
// so its turns have to go on during the pause; otherwise the battle would stay locked for good.
TEST(MapScript, TheScriptLockPausesUntilItIsLifted)
{
    StoryGame g(R"(
        function main()
            turn = turn + 1
            if turn == 1 then push({ operation = 14 }) end
            if turn == 4 then push({ operation = 14, control = 1 }) end
        end
    )");
    ASSERT_TRUE(g.start());
    g.turns(1);
    EXPECT_EQ(g.world->state, GameWorld::Paused);
    EXPECT_TRUE(g.world->scriptLock);
    EXPECT_FALSE(g.world->resume()) << "the player cannot resume under the lock";
    g.turns(2); // the script runs while paused
    // Turns 2 and 3 ran while paused, and the lock is lifted only in turn 4.
    EXPECT_EQ(g.global("turn"), "3");
    EXPECT_EQ(g.world->state, GameWorld::Paused);
    g.turns(1);
    EXPECT_EQ(g.world->state, GameWorld::Running);
    EXPECT_FALSE(g.world->scriptLock);
}

TEST(MapScript, ControlsWinLoseRevealAndPlayerControl)
{
    // The control number doubles as the stored result: 4 shows the caption for a victory and 5 the
    // one for a defeat.
    const struct {
        int control;
        const char *caption;
    } results[] = {{4, "战斗胜利"}, {5, "战斗失败"}};
    for (const auto &r : results) {
        // Declared once: a battle that is over stays over without the script repeating it.
        StoryGame g("function main() turn = turn + 1 if turn > 1 then return end\n"
                    "push({ operation = 14, control = 2 }) push({ operation = 14, control = 6 })"
                    " push({ operation = 14, control = "
                    + QByteArray::number(r.control) + " }) end\n");
        ASSERT_TRUE(g.start());
        g.turns(1);
        EXPECT_EQ(g.world->state, GameWorld::Paused);
        EXPECT_EQ(g.world->scriptResult, r.control);
        EXPECT_EQ(g.refs().pausemenu.panel->caption, QString::fromUtf8(r.caption));
        EXPECT_TRUE(g.refs().pausemenu.panel->visible);
        EXPECT_FALSE(g.refs().pausemenu.resume->enabled);
        // Controls 2 and 6, pushed ahead of the result, account for this value and the next one.
        EXPECT_FALSE(g.world->playerControl);
        EXPECT_TRUE(g.world->revealAll);
        // The key is held through a whole tick, so the world has had its chance to react to it.
        g.keyboard.press(Qt::Key_Return); // the key that resumes a paused battle
        g.turns(1);
        g.keyboard.release(Qt::Key_Return);
        EXPECT_EQ(g.world->state, GameWorld::Paused) << "the battle stays over";
        ASSERT_TRUE(g.world->endGame());
        ASSERT_TRUE(g.start());
        // No turn has run since this start, so the script cannot have set anything yet and the
        // values are those of a new battle.
        EXPECT_EQ(g.world->scriptResult, 0) << "the next battle starts undecided";
        EXPECT_TRUE(g.world->playerControl);
    }
}

// Turn 1 builds the panel and its widgets, turn 2 reads them back as globals and changes them. The
// picture is pushed first because the panel names it by its index, 0, in the same turn; the panel
// in turn comes before the widgets placed on it.
TEST(MapScript, PanelsAndWidgetsMadeByTheScriptAreExportedUpdatedAndRemovedAtTheEnd)
{
    StoryGame g(R"(
        function main()
            turn = turn + 1
            if turn == 1 then
                push({ operation = 15, texname = 'red.png' })
                push({ operation = 7, name = 'goals', caption = '目标', x = 1, y = 2, w = 3, h = 1, color = 3,
                       texture = 0 })
                push({ operation = 8, widget = 4, panel = 'goals', name = 'text', w = 2, h = 0.2, caption = '甲' })
                push({ operation = 8, widget = 7, panel = 'goals', name = 'list', w = 2, h = 0.6,
                       line = { [0] = 'x', [1] = 'y', size = 2 }, currentline = 5 })
                push({ operation = 8, widget = 9, panel = 'goals', name = 'odd' })
                push({ operation = 8, widget = 0, panel = 'hud', name = 'extra', caption = 'on a panel of the game' })
                push({ operation = 4, name = 'pausemenu', use = true })
            elseif turn == 2 then
                seen = string.format('%s %s %s %d %d %s', goals.caption, goals.text.caption, goals.text.panel,
                                     goals.list.linecount, goals.list.currentline, goals.list.line[1])
                paused = type(pausemenu) .. ' ' .. pausemenu.caption
                push({ operation = 6, panel = 'goals', name = 'text', caption = '乙', visible = false, color = 5 })
                push({ operation = 5, name = 'goals', caption = '新目标', enabled = false, w = 'wide' })
            end
        end
    )");
    ASSERT_TRUE(g.start());
    g.turns(2);
    EXPECT_EQ(g.global("seen"), "目标 甲 goals 2 1 y") << "texts cross as UTF-8; lists keep to their lines";
    EXPECT_EQ(g.global("paused"), "table 游戏暂停");
    // The pointer is good only while the battle lasts: ending it removes the panel, so later
    // checks search by name again.
    Panel *goals = g.ui->findPanel("goals");
    ASSERT_NE(goals, nullptr);
    EXPECT_TRUE(goals->scriptMade && goals->scriptExport);
    EXPECT_EQ(goals->caption, "新目标");
    EXPECT_FALSE(goals->interactive);
    // The update sent the text 'wide' as its width, so the width of 3 from turn 1 stays.
    EXPECT_EQ(goals->width, 3.0f);
    EXPECT_EQ(goals->background.image.pixelColor(0, 0), QColor(Qt::red));
    // The expected colours are built the same way as a panel of colour 3: the dark palette with a
    // preset laid over it.
    Palette orange = darkPalette();
    applyPreset(orange, PalettePreset::Orange);
    EXPECT_EQ(goals->palette, orange);
    Widget *text = goals->findWidget("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->caption, "乙");
    EXPECT_FALSE(text->visible);
    EXPECT_EQ(text->palette[0], Rgba{}) << "style 5 is invisible";
    EXPECT_EQ(goals->findWidget("odd"), nullptr) << "no widget of an unknown kind";
    ASSERT_NE(g.ui->findWidget("hud", "extra"), nullptr);

    // Counted before the battle ends. Only "goals" was made as a panel; "extra" was a widget on
    // the game's own "hud", so the end removes one panel and leaves "hud" in place without the
    // widget.
    const size_t panels = g.ui->panels.size();
    ASSERT_TRUE(g.world->endGame());
    EXPECT_EQ(g.ui->findPanel("goals"), nullptr);
    EXPECT_EQ(g.ui->findWidget("hud", "extra"), nullptr);
    EXPECT_EQ(g.ui->panels.size(), panels - 1);
    EXPECT_NE(g.ui->findPanel("hud"), nullptr);
}

// Turn 1 creates the units, moves an asteroid and fires; turn 2 sets the camera and the route;
// turn 3 reads the route back, since the exported record shows it only after the command was
// carried out.
TEST(MapScript, CameraAsteroidsBulletsAndRoutes)
{
    StoryGame g(R"(
        function main()
            turn = turn + 1
            if turn == 1 then
                push(camera) -- the exported record names x, y, z and d: the camera stays
                push({ operation = 0, unit = 4, team = 0, x = 100, y = 300, group = 'wing' })
                push({ operation = 0, unit = 31, team = 0, x = 150, y = 300, group = 'wing' })
                push({ operation = 10, model = 0, x = 7, y = 8, z = 9 })
                push({ operation = 16, bullet = 0, source = -1, target = -1, x = 50, y = 60, a = 90 })
            elseif turn == 2 then
                push({ operation = 9, camera = 0, fx = 460, fy = 300, dist = 80, b = 'steep' })
                push({ operation = 13, group = 'wing', x = 500, y = 310, waypoint = { [0] = 1, [1] = 2, [2] = 99,
                                                                                      size = 3 } })
            elseif turn == 3 then
                route = string.format('%d %d %d %d', wing[0].waypoint.size, wing[0].waypoint[0],
                                      wing[0].waypoint[1], wing[0].waypoint[2])
            end
        end
    )");
    ASSERT_TRUE(g.start());
    // A copy and not a reference, as it must keep the old values while the camera changes.
    const GameWorld::BattleCamera before = g.world->camera;
    g.turns(1);
    EXPECT_EQ(g.world->camera.x, before.x);
    EXPECT_EQ(g.world->camera.distance, before.distance);
    EXPECT_EQ(g.battle().bullets.count(), 1) << "operation 16 fired a bullet";
    ASSERT_FALSE(g.world->map->asteroids.empty());
    const Asteroid &moved = g.world->map->asteroids[0];
    EXPECT_EQ(moved.x, 7.0f);
    EXPECT_EQ(moved.z, 9.0f);
    // An asteroid without density has a second entry in the list of fixed ones, found through its
    // index. Both must move together, and the check applies only if the map's first asteroid is of
    // that kind.
    if (moved.density == 0.0f) {
        EXPECT_EQ(g.world->map->fixedAsteroids[size_t(moved.fixedIndex)].x, 7.0f) << "its copy moves with it";
    }
    g.turns(2);
    EXPECT_EQ(g.world->camera.mode, 0);
    EXPECT_EQ(g.world->camera.x, 460.0f);
    EXPECT_EQ(g.world->camera.distance, 80.0f);
    // The command gave the text 'steep' for this angle; a value of the wrong type leaves the old
    // one, while the other fields of the same command take effect.
    EXPECT_EQ(g.world->camera.pitch, before.pitch);
    // The script sent 1, 2 and 99. The map has no point 99, so that entry turns into -1 while the
    // length stays 3.
    EXPECT_EQ(g.global("route"), "3 1 2 -1") << "way-points the map has, then home";
    g.battle().forEachUnit([&](int, const Unit &u) {
        // The command went to the whole group, so the building receives it too and has to be left
        // out by its type.
        if (u.type == kSentry) {
            EXPECT_EQ(u.routeLength, 0) << "buildings take no route";
        } else {
            // The fighter's home moves from 100 to the x of the route command.
            EXPECT_EQ(u.homeX, 500.0f);
        }
    });
}

// A script may use up its time or memory, or name a file elsewhere, and the battle must still be
// running afterwards. The allocation case appends the counter to each long string, so that Lua
// cannot share equal strings and memory really fills up.
TEST(MapScript, HostileScriptsStayInTheirSandbox)
{
    const struct {
        const char *what;
        QByteArray main;
        const char *error; // in the log line after the failure; empty when the turn succeeds
    } cases[] = {
        {"endless loop", "while true do end", "instruction budget exhausted"},
        {"endless allocation", "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 65536) .. i end",
         "not enough memory"},
        {"a picture outside its folder", "push({ operation = 15, texname = '../../etc/passwd' })", ""},
    };
    for (const auto &c : cases) {
        StoryGame g("function main() " + c.main + " end\n");
        ASSERT_TRUE(g.start()) << c.what;
        g.turns(1);
        // The second turn would log the failure again if the host were still called, so the count
        // of one below depends on it.
        g.turns(1);
        // An empty text marks the case where the script itself succeeds and only its command is
        // refused.
        if (*c.error) {
            EXPECT_EQ(g.count(kFailed), 1) << c.what;
            const qsizetype at = g.log.lines.indexOf(kFailed);
            EXPECT_TRUE(g.log.lines.value(at + 1).contains(c.error))
                << c.what << ": " << g.log.lines.value(at + 1).toStdString();
        } else {
            EXPECT_EQ(g.count(kFailed), 0) << c.what;
        }
        EXPECT_EQ(g.world->state, GameWorld::Running) << c.what;
    }
    // Reading os.execute works only if `os` is still a table; had it been nil, the turn would have
    // failed and `found` would not exist. So the library is present without this function.
    StoryGame g("function main() push({ operation = 15, texname = '../../etc/passwd' }) "
                "found = tostring(io) .. tostring(os.execute) .. tostring(require) .. tostring(dofile) .. "
                "tostring(loadstring) end\n");
    ASSERT_TRUE(g.start());
    g.turns(1);
    EXPECT_EQ(g.global("found"), "nilnilnilnilnil");
    // The refused picture still takes an entry in the list, but one with neither an image nor a
    // source.
    ASSERT_EQ(g.host()->textures.size(), 1u);
    EXPECT_TRUE(g.host()->textures[0].picture.isNull());
    EXPECT_TRUE(g.host()->textures[0].source.isEmpty());
    EXPECT_EQ(g.count("<font color=red>无法载入贴图:../../etc/passwd</font>"), 1);
}

TEST(MapScript, AScriptThatFillsItsMemoryCannotTakeTheGameDownWithTheTablesItIsGiven)
{
    // Turn 1 makes panels full of widgets, whose records the game writes every turn; turn 2
    // keeps its whole memory. The game's tables of turn 3 no longer fit: the script fails,
    // the game goes on.
    StoryGame g(R"(
        function main()
            turn = turn + 1
            if turn == 1 then
                local lines = { size = 32 }
                for i = 0, 31 do lines[i] = 'a' end
                for p = 1, 80 do
                    push({ operation = 7, name = 'p' .. p })
                    for w = 1, 127 do
                        push({ operation = 8, widget = 7, panel = 'p' .. p, name = 'w' .. w, line = lines })
                    end
                end
            elseif turn == 2 then
                hoard = {}
                pcall(function() while true do hoard[#hoard + 1] = string.rep('y', 65536) .. #hoard end end)
            end
        end
    )");
    ASSERT_TRUE(g.start());
    // Turn 3 is where the export fails; the fourth shows that the failure is not repeated.
    g.turns(4);
    // main() counts its calls first thing, so a 2 proves that turn 3 failed before the script's
    // own code was entered.
    EXPECT_EQ(g.global("turn"), "2");
    EXPECT_EQ(g.count(kFailed), 1);
    const qsizetype at = g.log.lines.indexOf(kFailed);
    EXPECT_TRUE(g.log.lines.value(at + 1).contains("not enough memory")) << g.log.lines.value(at + 1).toStdString();
    EXPECT_EQ(g.world->state, GameWorld::Running);
}
