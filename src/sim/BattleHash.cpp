/*
 * Boils the state of a battle down to one 64-bit number, so that two runs can be compared by
 * comparing numbers. The battle's scalars, active units, bullets, teams, commanders and skill
 * areas pass in a fixed order through feed functions, which break each value into bytes for a
 * single running digest. Order and width of what is fed are part of the result, so changing either
 * changes the hash of an unchanged battle. A simulation field that is not fed here can differ
 * without being noticed.
 */
#include "sim/BattleHash.h"

#include "sim/Battle.h"

#include <array>
#include <bit>
#include <cstddef>

namespace {

// FNV-1a, 64 bits.
class Digest {
public:
    // Mixing in the byte before multiplying is what makes this the 1a variant. The product wraps
    // modulo 2^64, which is well defined for unsigned numbers.
    void byte(std::uint8_t b)
    {
        m_hash ^= b;
        m_hash *= 0x100000001b3ull;
    }
    void u32(std::uint32_t v)
    {
        // Shifting instead of copying memory gives the low byte first on any machine: 0x01020304
        // is fed as 04, 03, 02, 01.
        for (int shift = 0; shift < 32; shift += 8)
            byte(std::uint8_t(v >> shift));
    }
    void u64(std::uint64_t v)
    {
        u32(std::uint32_t(v));
        u32(std::uint32_t(v >> 32));
    }
    // Negative values wrap in a defined way, so −1 is fed as 0xffffffff.
    void i32(int v) { u32(std::uint32_t(v)); }
    void flag(bool v) { byte(v ? 1 : 0); }
    // The bits, not the value: −0 and 0 differ, and so does every NaN, as they would in
    // the next tick's arithmetic.
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void text(const QString &s)
    {
        // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
        // "bc" would otherwise feed the same characters.
        i32(int(s.size()));
        for (QChar c : s)
            u32(c.unicode());
    }
    // Feeds no count, since the array's size is fixed by its type and cannot differ between two
    // runs.
    template <typename T, std::size_t N, typename F>
    void each(const std::array<T, N> &values, F &&feed)
    {
        for (const T &v : values)
            feed(v);
    }

    std::uint64_t value() const { return m_hash; }

private:
    // The standard 64-bit FNV start value; each digest has to begin from it for results to be
    // comparable.
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

void feedPlug(Digest &d, const PlugInstance &p)
{
    d.i32(p.plug);
    d.f32(p.azimuth);
    d.f32(p.elevation);
    d.f32(p.reload);
    d.i32(p.bulletType);
    d.i32(p.bullets);
    d.i32(p.muzzle);
    d.i32(p.ownTarget);
    d.f32(p.durability);
    // The attached effects are the renderer's references: drawing, not simulation.
}

void feedUnit(Digest &d, int index, const Unit &u)
{
    // The slot is part of the state, because other units and bullets refer to this one by index.
    d.i32(index);
    d.i32(u.type);
    d.i32(u.team);
    d.i32(u.pilot);
    for (float v :
         {u.x,  u.y,     u.z,           u.a,         u.b,     u.c,    u.lean,  u.sx,        u.sy,    u.sz,    u.sa,
          u.sb, u.speed, u.strafespeed, u.turnspeed, u.draft, u.roll, u.turbo, u.weariness, u.homeX, u.homeY, u.homeZ})
        d.f32(v);
    for (bool v : {u.lt, u.rt, u.up, u.dn, u.fd, u.bk, u.sl, u.sr, u.damping, u.ai})
        d.flag(v);
    // The motion chosen is the battle's; the frame within it follows the model's frame count,
    // which only a window knows.
    d.i32(u.motion);
    for (float v : {u.durability, u.damage, u.exp, u.points, u.buildTimeLeft, u.sshotTimer})
        d.f32(v);
    d.i32(u.sshotCount);
    // Goes in as four bytes, where flag would feed one, so swapping the call would change the hash
    // of a battle with units.
    d.i32(u.alwaysshow ? 1 : 0);
    d.i32(u.dockedIn);
    d.flag(u.retired);
    d.i32(u.captain);
    d.i32(u.order);
    d.i32(u.target);
    d.each(u.sight, [&](int v) { d.i32(v); });
    // The length is fed first and only that many way-points follow, so leftovers beyond the end of
    // the route do not count.
    d.i32(u.routeLength);
    for (int i = 0; i < u.routeLength; ++i)
        d.i32(u.route[size_t(i)]);
    d.i32(u.mode);
    d.i32(int(u.planFlags));
    d.f32(u.planTimer);
    d.flag(u.retaliate);
    d.i32(u.aimedPlug);
    d.each(u.plugs, [&](const PlugInstance &p) { feedPlug(d, p); });
    d.each(u.skillUses, [&](int v) { d.i32(v); });
    d.each(u.skillReloads, [&](float v) { d.f32(v); });
    d.text(u.scriptName);
    d.text(u.scriptGroup);
}

void feedBullet(Digest &d, int index, const Bullet &b)
{
    d.i32(index);
    d.i32(b.definition);
    d.i32(b.source);
    d.i32(b.target);
    d.i32(b.team);
    for (float v : {b.x, b.y, b.z, b.yaw, b.pitch, b.carried.x, b.carried.y, b.carried.z, b.speed, b.life, b.strength,
                    b.travelled})
        d.f32(v);
    d.flag(b.homing);
    // The sound that follows it is the window's handle: hearing, not simulation.
}

void feedTeam(Digest &d, const Team &t)
{
    d.flag(t.exists);
    d.i32(t.number);
    d.i32(t.race);
    d.i32(t.alliance);
    d.f32(t.resources);
    d.f32(t.buildCooldown);
    d.i32(t.builderSlot);
    d.i32(t.buildIndex);
    d.flag(t.builderMoves);
    d.f32(t.strategicX);
    d.f32(t.strategicY);
    d.i32(t.strategicUnit);
    d.i32(t.difficulty);
    d.each(t.allowed, [&](bool v) { d.flag(v); });
    d.i32(t.startPoint);
    d.f32(t.startX);
    d.f32(t.startY);
    d.i32(t.shots);
    d.i32(t.hits);
    d.i32(t.sshots);
    // Fed by its bits, as f32 does for floats; bit_cast compiles only while the field is 64 bits
    // wide.
    d.u64(std::bit_cast<std::uint64_t>(t.damageDealt));
    d.i32(t.skillsUsed);
    for (int v : {t.built, t.lost, t.promotions, t.capsules})
        d.i32(v);
    // The building lists are rebuilt from the units at every tick.
}

void feedCommander(Digest &d, const CommanderSlot &c)
{
    // Unused slots are fed as well, so anything left in one counts towards the hash.
    d.flag(c.used);
    d.text(c.name);
    d.i32(c.team);
    d.i32(c.unit);
    d.f32(c.timer);
    d.i32(c.base);
    d.flag(c.rearming);
}

void feedSkillArea(Digest &d, const SkillArea &a)
{
    d.i32(a.skill);
    d.i32(a.source);
    d.i32(a.target);
    d.i32(a.team);
    for (float v :
         {a.sourcePoint.x, a.sourcePoint.y, a.sourcePoint.z, a.targetPoint.x, a.targetPoint.y, a.targetPoint.z, a.time})
        d.f32(v);
    // This list varies in length, so its size comes first to separate it from the values after it.
    d.i32(int(a.created.size()));
    for (int index : a.created)
        d.i32(index);
    d.each(a.data, [&](float v) { d.f32(v); });
}

} // namespace

std::uint64_t battleHash(const Battle &battle)
{
    Digest d;
    // The generator's state shows up a differing number of draws even while the tables still look
    // the same.
    d.u64(battle.random.state());
    d.i32(battle.timeDivisor);
    d.flag(battle.slowMotion);
    d.i32(battle.playerUnit);
    // Free slots hold nothing that the battle reads again; only the active list counts.
    d.i32(battle.unitCount());
    // The walk follows slot order, so the order in which the units were created does not matter,
    // only where they sit.
    battle.forEachUnit([&](int index, const Unit &u) { feedUnit(d, index, u); });
    d.i32(battle.bullets.count());
    battle.bullets.forEach([&](int index, const Bullet &b) { feedBullet(d, index, b); });
    d.each(battle.teams, [&](const Team &t) { feedTeam(d, t); });
    d.each(battle.commanders, [&](const CommanderSlot &c) { feedCommander(d, c); });
    // Areas are fed in list order without an index, so the same areas in another order give
    // another hash.
    d.i32(battle.skillAreas.count());
    for (const SkillArea &a : battle.skillAreas.list)
        feedSkillArea(d, a);
    return d.value();
}
