// The six quad types of the effects, as corners with texture coordinates and colours.
#include "fx/EffectQuads.h"

#include "data/GraphicEffectDefinition.h"
#include "fx/EffectTable.h"
#include "math/Angles.h"

#include <algorithm>
#include <cmath>

namespace {

enum EffectType {
    Halo = 1,
    Trail = 2,
    Billboard = 3,
    Beam = 4,
    Disc = 5,
    Ribbon = 6
};

// The comparison is exact, so a vector of tiny but non-zero length still counts as having a
// direction.
bool isZero(const CVec3 &v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// v turned about the unit axis k by the angle of cosine c and sine s, as glRotate turns it.
CVec3 turnAbout(const CVec3 &v, const CVec3 &k, double c, double s)
{
    // This is Rodrigues' formula, v·c + (k × v)·s + k·(k·v)·(1 − c). With k = (0, 0, 1), v = (1,
    // 0, 0), c = 0 and s = 1, kv is (0, 1, 0) and along is 0, so v makes a quarter turn to (0, 1,
    // 0).
    const CVec3 kv = k.cross(v);
    const double along = double(k.dot(v)) * (1.0 - c);
    return {float(v.x * c + kv.x * s + k.x * along), float(v.y * c + kv.y * s + k.y * along),
            float(v.z * c + kv.z * s + k.z * along)};
}

void setCorner(EffectVertex &out, const CVec3 &p, float u, float v, const EffectLook &look,
               const GraphicEffectDefinition &d)
{
    // Corner (a, b) of animation frame k on a sheet of uframe × vframe cells; the texture
    // repeats, so frame `framecount` of a full sheet is its first cell again.
    const unsigned uframes = std::max(1u, d.uframe), vframes = std::max(1u, d.vframe);
    // A negative frame would wrap to a huge unsigned number, so it is held at 0.
    const unsigned k = unsigned(std::max(0, look.frame));
    out.x = p.x;
    out.y = p.y;
    out.z = p.z;
    // Frame 5 on a sheet of 4 × 2 cells is column 1, row 1, so corner (1, 1) gets u = 2/4 = 0.5
    // and v = 2/2 = 1.
    out.u = (u + float(k % uframes)) / float(uframes);
    out.v = (v + float(k / uframes)) / float(vframes);
    out.r = look.r;
    out.g = look.g;
    out.b = look.b;
    out.a = look.a;
}

// The colour of `other` with the size and animation frame of `own`.
EffectLook colouredAs(const EffectLook &own, const EffectLook &other)
{
    // The frame stays that of the own piece because all four corners of a quad must read the same
    // animation cell.
    EffectLook look = own;
    look.r = other.r;
    look.g = other.g;
    look.b = other.b;
    look.a = other.a;
    return look;
}

} // namespace

EffectLook effectLook(const EffectInstance &e)
{
    const GraphicEffectDefinition &d = *e.definition;
    // The share of life left is 1 at creation and falls to 0; a durability of 0 gives 0 instead of
    // a division by zero. It blends from the first colour and size to the second: with 50 of 200
    // left, size 1 and size2 3 give 0.75 · 3 + 0.25 · 1 = 2.5.
    const float f = d.durability > 0 ? float(e.life) / float(d.durability) : 0.0f;
    EffectLook look;
    if (d.twocolors) {
        look.r = (1 - f) * d.r2 + f * d.r;
        look.g = (1 - f) * d.g2 + f * d.g;
        look.b = (1 - f) * d.b2 + f * d.b;
        look.a = (1 - f) * d.a2 + f * d.a;
    } else {
        look.r = d.r;
        look.g = d.g;
        look.b = d.b;
        look.a = d.a * f;
    }
    look.size = d.twosizes ? (1 - f) * d.size2 + f * d.size : d.size;
    // With a framecount of 8, a share of 0.3 gives 2.4 and so frame 2; frame 8 itself shows only
    // at full life.
    look.frame = int(std::trunc(f * float(d.framecount)));
    return look;
}

EffectQuadBuilder::EffectQuadBuilder(const EffectTable &table_, const EffectFrameInput &input_)
    : table(table_), input(input_)
{
    // The order matters, as each vector is built from the one before. The given up need not be
    // square to the view, so it only serves to find right, and the true up is then rebuilt from
    // right and view.
    view = input.center.minus(input.eye).normalized();
    right = view.cross(input.up).normalized();
    up = right.cross(view).normalized();
}

void EffectQuadBuilder::append(const EffectInstance &e, std::vector<EffectQuad> &quads) const
{
    const GraphicEffectDefinition &d = *e.definition;
    const EffectLook look = effectLook(e);
    EffectQuad quad;
    quad.type = int(d.type);
    quad.texture = d.texture;
    bool shown = false;
    switch (d.type) {
    case Halo: {
        // A square of 31 samples a side takes 961 values and still fits the buffer of 1000, while
        // 32 would take 1024.
        const int samples = std::clamp(int(d.halosamplesize), 1, EffectTable::kMaxHaloSampleSize);
        const float visible = input.haloVisibility ? input.haloVisibility(e.start, samples) : 1.0f;
        if (visible <= 0.0f)
            return;
        // Visibility shrinks the halo by its square and leaves the colour alone: half the samples
        // seen gives a quarter of the half-size.
        const float h = d.radius * look.size * visible * visible;
        shown = rotated(e, look, view, right.scaled(h), up.scaled(h), quad);
        break;
    }
    case Trail: shown = trail(e, look, quad); break;
    case Billboard: {
        const float h = d.radius * look.size;
        shown = rotated(e, look, view, right.scaled(h), up.scaled(h), quad);
        break;
    }
    case Beam: shown = beam(e, look, quad); break;
    case Disc: {
        // Square across its direction; a direction along z has no across-vector.
        const CVec3 direction = e.end.minus(e.start);
        const float h = d.radius * look.size;
        // Both vectors are normalised before scaling, so the length of the direction does not
        // matter. For direction (1, 0, 0), r points along (0, −1, 0) and u along (0, 0, 1), which
        // stands the square upright. A half-size of 0 also leaves r zero and drops the quad.
        const CVec3 r = direction.cross(CVec3(0, 0, 1)).normalized().scaled(h);
        const CVec3 u = r.cross(direction).normalized().scaled(h);
        shown = !isZero(r) && rotated(e, look, direction.normalized(), r, u, quad);
        break;
    }
    case Ribbon: shown = ribbon(e, look, quad); break;
    default: return;
    }
    if (shown)
        quads.push_back(quad);
}

bool EffectQuadBuilder::rotated(const EffectInstance &e, const EffectLook &look, const CVec3 &axis, const CVec3 &r,
                                const CVec3 &u, EffectQuad &quad) const
{
    const GraphicEffectDefinition &d = *e.definition;
    // Life counts down, so the turn runs back towards the start angle and reaches it at life 0.
    // With rotatespeed 0.5, spin −1, life 200 and angle 90 the quad stands at −100 + 90 = −10
    // degrees.
    const double angle = degreesToRadians(d.rotatespeed * float(e.spin) * float(e.life) + e.angle);
    const double c = std::cos(angle), sine = std::sin(angle);
    const CVec3 rr = turnAbout(r, axis, c, sine), uu = turnAbout(u, axis, c, sine);
    const CVec3 &s = e.start;
    setCorner(quad.corners[0], s.plus(uu).minus(rr), 1, 1, look, d);
    setCorner(quad.corners[1], s.minus(uu).minus(rr), 1, 0, look, d);
    setCorner(quad.corners[2], s.minus(uu).plus(rr), 0, 0, look, d);
    setCorner(quad.corners[3], s.plus(uu).plus(rr), 0, 1, look, d);
    return true;
}

bool EffectQuadBuilder::trail(const EffectInstance &e, const EffectLook &look, EffectQuad &quad) const
{
    const GraphicEffectDefinition &d = *e.definition;
    const EffectInstance *next = table.instance(e.chain);
    const float half = d.radius * look.size;
    const CVec3 g = e.end;
    // The piece spans from its own end to the end of the next piece, or to its own start when it
    // is the last of the chain.
    const CVec3 f = next ? next->end : e.start;
    const CVec3 dG = g.minus(f).normalized();
    // The width is square to both the piece and the line from the eye, which turns the flat strip
    // towards the camera.
    const CVec3 wG = dG.cross(g.minus(input.eye)).normalized().scaled(half);
    CVec3 dF = dG;
    if (next) {
        // The next piece's own direction, from its near end: the end of the piece after it.
        const EffectInstance *after = table.instance(next->chain);
        // This repeats the direction the next piece computes for its own near end, so both pieces
        // lay their edge along the same line at the joint and the strip does not break at a bend.
        dF = next->end.minus(after ? after->end : next->start).normalized();
    }
    const CVec3 wF = dF.cross(f.minus(input.eye)).normalized().scaled(half);
    setCorner(quad.corners[0], g.minus(wG), 1, 1, look, d);
    setCorner(quad.corners[1], g.plus(wG), 1, 0, look, d);
    // The far side takes the next piece's colour, so adjacent pieces blend into each other.
    const EffectLook far = next ? colouredAs(look, effectLook(*next)) : look;
    setCorner(quad.corners[2], f.plus(wF), 0, 0, far, d);
    setCorner(quad.corners[3], f.minus(wF), 0, 1, far, d);
    return true;
}

bool EffectQuadBuilder::beam(const EffectInstance &e, const EffectLook &look, EffectQuad &quad) const
{
    const GraphicEffectDefinition &d = *e.definition;
    // The instance's end gives only the direction; the length comes from the definition, so d.h =
    // 50 at size 1 makes a beam of 100.
    const CVec3 l = e.end.minus(e.start).normalized().scaled(2.0f * d.h * look.size);
    const CVec3 g = e.start.plus(l);
    const CVec3 w0 = l.cross(e.start.minus(input.eye)).normalized().scaled(d.w * look.size);
    // The far end is seen from the eye at another angle than the start, so it needs its own width
    // vector.
    const CVec3 w1 = l.cross(g.minus(input.eye)).normalized().scaled(d.w * look.size);
    setCorner(quad.corners[0], e.start.plus(w0), 0, 0, look, d);
    setCorner(quad.corners[1], e.start.minus(w0), 0, 1, look, d);
    setCorner(quad.corners[2], g.minus(w1), 1, 1, look, d);
    setCorner(quad.corners[3], g.plus(w1), 1, 0, look, d);
    return true;
}

bool EffectQuadBuilder::ribbon(const EffectInstance &e, const EffectLook &look, EffectQuad &quad) const
{
    const EffectInstance *next = table.instance(e.chain);
    if (!next)
        return false;
    const GraphicEffectDefinition &d = *e.definition;
    // A piece's edge runs from its start towards its end, cut or stretched to the definition's
    // radius: a start at the origin, an end at (3, 4, 0) and a radius of 10 put the tip at (6, 8,
    // 0). A zero edge has no direction to lengthen, so its tip stays on the start.
    const auto tip = [](const EffectInstance &i) {
        CVec3 edge = i.end.minus(i.start);
        if (!isZero(edge))
            edge.setLength(i.definition->radius);
        return i.start.plus(edge);
    };
    setCorner(quad.corners[0], e.start, 1, 0, look, d);
    setCorner(quad.corners[1], tip(e), 1, 1, look, d);
    const EffectLook far = colouredAs(look, effectLook(*next));
    setCorner(quad.corners[2], tip(*next), 0, 1, far, d);
    setCorner(quad.corners[3], next->start, 0, 0, far, d);
    return true;
}
