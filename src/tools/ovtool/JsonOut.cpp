/*
 * Renders a model document and its marker points as JSON by walking the structures in stored
 * order. Links between parts, which are pointers in memory, come out as the index numbers carried
 * by the vertices and surfaces they point to. Small helpers each append one complete value, so
 * where that value belongs to an object the caller must write its key first. Nothing is filtered
 * or checked on the way.
 */
#include "tools/ovtool/JsonOut.h"

namespace {

void writeRgba(JsonWriter &json, const CMyRgba &c)
{
    json.beginArray().value(c.red).value(c.green).value(c.blue).value(c.alpha).endArray();
}

void writeVec(JsonWriter &json, const CVec3 &v)
{
    json.beginArray().value(v.x).value(v.y).value(v.z).endArray();
}

// The three corners become one flat array, u0 v0 u1 v1 u2 v2, so a surface and a surface key both
// give six numbers under "uv".
void writeUv(JsonWriter &json, const CMyCorner (&corner)[3])
{
    json.beginArray();
    for (const CMyCorner &c : corner)
        json.value(c.u).value(c.v);
    json.endArray();
}

// The key already stores its six numbers flat, and they are written in that order.
void writeUv(JsonWriter &json, const float (&uv)[6])
{
    json.beginArray();
    for (const float f : uv)
        json.value(f);
    json.endArray();
}

void writeSurface(JsonWriter &json, const CMySurface &s)
{
    json.beginObject();
    json.key("vertices").beginArray();
    // A pointer means nothing outside the process, so the vertex's own index is written. It leads
    // a consumer to the right entry of the top-level "vertices" array only while the model keeps
    // index in step with the position there.
    for (const CMyVector *v : s.vertex)
        json.value(v->index);
    json.endArray();
    json.member("texture", s.textureNumber).member("material", s.material);
    json.key("uv");
    writeUv(json, s.corner);
    json.key("colour");
    writeRgba(json, s.colour);
    json.member("visible", s.visible);
    json.endObject();
}

void writeMaterial(JsonWriter &json, const CMyMaterial &m)
{
    json.beginObject().member("name", m.name);
    json.key("ambient");
    writeRgba(json, m.ambient);
    json.key("diffuse");
    writeRgba(json, m.diffuse);
    json.key("specular");
    writeRgba(json, m.specular);
    json.key("emission");
    writeRgba(json, m.emission);
    json.member("shininess", m.shininess).endObject();
}

// Keys name their vertex or surface by number, written as stored and not looked up in the model,
// so a number without a counterpart still appears in the output.
void writeFrame(JsonWriter &json, const CMyFrame &f)
{
    json.beginObject().member("position", f.position);
    json.key("vertexKeys").beginArray();
    for (const CMyVertexKey &k : f.vertexKeys)
        json.beginObject()
            .member("vertex", k.vertexNumber)
            .member("x", k.x)
            .member("y", k.y)
            .member("z", k.z)
            .endObject();
    json.endArray();
    json.key("surfaceKeys").beginArray();
    for (const CMySurfaceKey &k : f.surfaceKeys) {
        json.beginObject().member("surface", k.surfaceNumber);
        json.key("uv");
        writeUv(json, k.uv);
        json.member("texture", k.textureNumber).member("material", k.material).member("visible", k.visible);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

} // namespace

// The magic number is passed in beside the model and is what appears as "version".
void writeModelJson(JsonWriter &json, const CMyModel &model, qint32 magic)
{
    json.beginObject().member("version", magic);
    json.key("vertices").beginArray();
    for (const auto &v : model.vertices)
        json.beginArray().value(v->x).value(v->y).value(v->z).endArray();
    json.endArray();
    json.key("surfaces").beginArray();
    for (const auto &s : model.surfaces)
        writeSurface(json, *s);
    json.endArray();
    json.key("groups").beginArray();
    for (const auto &g : model.groups) {
        json.beginObject().member("name", g->name);
        json.key("members").beginArray();
        // Members are surfaces owned elsewhere in the model; as with vertices, only their index is
        // written, so one surface can be listed by several groups without being repeated in full.
        for (const CMySurface *s : g->members)
            json.value(s->index);
        json.endArray().endObject();
    }
    json.endArray();
    json.key("materials").beginArray();
    for (const auto &m : model.materials)
        writeMaterial(json, *m);
    json.endArray();
    json.key("motions").beginArray();
    for (const auto &motion : model.motions) {
        json.beginObject().member("name", motion->name).member("length", motion->length);
        json.key("frames").beginArray();
        for (const auto &f : motion->frames)
            writeFrame(json, *f);
        json.endArray().endObject();
    }
    json.endArray();
    json.endObject();
}

// The table is indexed by motion, then frame, and is flattened into one list whose entries carry
// both numbers. Motions of 2 and 3 frames give five entries, the last being motion 1, frame 2. A
// frame without points still gets an entry, with an empty "points" array.
void writeMarkersJson(JsonWriter &json, const ModelMarkerTable &markers)
{
    json.beginArray();
    for (size_t m = 0; m < markers.size(); ++m) {
        for (size_t f = 0; f < markers[m].size(); ++f) {
            json.beginObject().member("motion", static_cast<int>(m)).member("frame", static_cast<int>(f));
            json.key("points").beginArray();
            for (const ModelMarkerPoint &p : markers[m][f]) {
                json.beginObject().member("number", p.number);
                json.key("position");
                writeVec(json, p.position);
                json.key("direction");
                // The point's second vector is what the output calls "direction".
                writeVec(json, p.second);
                json.endObject();
            }
            json.endArray().endObject();
        }
    }
    json.endArray();
}
