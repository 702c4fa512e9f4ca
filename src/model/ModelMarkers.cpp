#include "model/ModelFile.h"

namespace {

constexpr int kMarkerTextureBase = 200;

// The state of one frame without changing the document: a frame's own keys, else the base
// pose key at the element's list position, else (an element made after the base pose) the
// element as read. Stamps mark which elements the current frame names.
class FramePose {
public:
    explicit FramePose(const CMyModel &model)
        : m_model(model), m_vertexStamp(model.vertices.size(), 0), m_surfaceStamp(model.surfaces.size(), 0),
          m_vertexKey(model.vertices.size(), nullptr), m_surfaceKey(model.surfaces.size(), nullptr)
    {}

    void enter(const CMyFrame &base, const CMyFrame &frame)
    {
        m_base = &base;
        ++m_stamp;
        for (const CMyVertexKey &k : frame.vertexKeys) {
            m_vertexStamp[k.vertexNumber] = m_stamp;
            m_vertexKey[k.vertexNumber] = &k;
        }
        for (const CMySurfaceKey &k : frame.surfaceKeys) {
            m_surfaceStamp[k.surfaceNumber] = m_stamp;
            m_surfaceKey[k.surfaceNumber] = &k;
        }
    }

    CVec3 vertex(int n) const
    {
        const CMyVertexKey *k = nullptr;
        if (m_vertexStamp[n] == m_stamp)
            k = m_vertexKey[n];
        else if (n < static_cast<int>(m_base->vertexKeys.size()))
            k = &m_base->vertexKeys[n];
        return k ? CVec3(k->x, k->y, k->z) : m_model.vertices[n]->position();
    }

    int texture(int n) const
    {
        if (m_surfaceStamp[n] == m_stamp)
            return m_surfaceKey[n]->textureNumber;
        if (n < static_cast<int>(m_base->surfaceKeys.size()))
            return m_base->surfaceKeys[n].textureNumber;
        return m_model.surfaces[n]->textureNumber;
    }

private:
    const CMyModel &m_model;
    const CMyFrame *m_base = nullptr;
    unsigned m_stamp = 0;
    std::vector<unsigned> m_vertexStamp, m_surfaceStamp;
    std::vector<const CMyVertexKey *> m_vertexKey;
    std::vector<const CMySurfaceKey *> m_surfaceKey;
};

bool keysInRange(const CMyModel &model, const CMyFrame &frame)
{
    for (const CMyVertexKey &k : frame.vertexKeys)
        if (k.vertexNumber < 0 || k.vertexNumber >= model.vertexCount())
            return false;
    for (const CMySurfaceKey &k : frame.surfaceKeys)
        if (k.surfaceNumber < 0 || k.surfaceNumber >= model.surfaceCount())
            return false;
    return true;
}

ModelMarkerPoint markerPoint(const FramePose &pose, const CMySurface &s, int texture)
{
    CMyVector corners[3];
    CMySurface triangle;
    for (int c = 0; c < 3; ++c) {
        corners[c].setPosition(pose.vertex(s.vertex[c]->index));
        triangle.vertex[c] = &corners[c];
    }
    triangle.computeFaceNormal();
    ModelMarkerPoint point;
    point.number = texture - kMarkerTextureBase;
    point.position = triangle.centroid();
    point.second = point.position.plus(triangle.faceNormal);
    return point;
}

} // namespace

ModelMarkerTable deriveMarkerPoints(const CMyModel &model)
{
    ModelMarkerTable table(model.motions.size());
    FramePose pose(model);
    for (size_t m = 0; m < model.motions.size(); ++m) {
        const CMyMotion &motion = *model.motions[m];
        if (motion.frames.empty())
            continue;
        const CMyFrame &base = *motion.frames.front();
        // Which surfaces mark points is decided once per motion, by its base pose.
        std::vector<int> markers;
        for (const CMySurfaceKey &k : base.surfaceKeys)
            if (k.textureNumber >= kMarkerTextureBase && !k.visible && k.surfaceNumber >= 0
                && k.surfaceNumber < model.surfaceCount())
                markers.push_back(k.surfaceNumber);
        table[m].resize(motion.frames.size());
        for (size_t f = 0; f < motion.frames.size(); ++f) {
            const CMyFrame &frame = *motion.frames[f];
            // The pose is looked up by key numbers; a frame whose keys do not fit the lists
            // (never one that was read or edited here) yields no points.
            if (markers.empty() || !keysInRange(model, frame))
                continue;
            pose.enter(base, frame);
            for (int s : markers) {
                // A frame may give the surface a texture below the marker range; it marks no
                // point there (a negative point number would name no attachment slot).
                const int texture = pose.texture(s);
                if (texture >= kMarkerTextureBase)
                    table[m][f].push_back(markerPoint(pose, *model.surfaces[s], texture));
            }
        }
    }
    return table;
}
