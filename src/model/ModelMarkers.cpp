#include "model/ModelMarkerBases.h"

#include <optional>

namespace {

// The state of one frame without changing the document: a frame's own keys, else the base
// pose key at the element's list position, else (an element made after the base pose) the
// element as read. Stamps mark which elements the current frame names.
class FramePose {
public:
    explicit FramePose(const CMyModel &model)
        : m_model(model), m_vertexStamp(model.vertices.size(), 0), m_surfaceStamp(model.surfaces.size(), 0),
          m_vertexKey(model.vertices.size(), nullptr), m_surfaceKey(model.surfaces.size(), nullptr)
    {}

    // The base pose itself, when its keys are as recorded (key k naming element k).
    void enterBase(const CMyFrame &base)
    {
        m_base = &base;
        ++m_stamp;
    }

    // False, with the pose left unusable, when a key names an element outside the lists (never
    // in a frame that was read or edited here).
    bool enter(const CMyFrame &base, const CMyFrame &frame)
    {
        m_base = &base;
        ++m_stamp;
        const size_t vertices = m_vertexStamp.size();
        for (const CMyVertexKey &k : frame.vertexKeys) {
            if (k.vertexNumber < 0 || size_t(k.vertexNumber) >= vertices)
                return false;
            m_vertexStamp[k.vertexNumber] = m_stamp;
            m_vertexKey[k.vertexNumber] = &k;
        }
        const size_t surfaces = m_surfaceStamp.size();
        for (const CMySurfaceKey &k : frame.surfaceKeys) {
            if (k.surfaceNumber < 0 || size_t(k.surfaceNumber) >= surfaces)
                return false;
            m_surfaceStamp[k.surfaceNumber] = m_stamp;
            m_surfaceKey[k.surfaceNumber] = &k;
        }
        return true;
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

std::vector<ModelMarkerBase> scanMarkerBases(const CMyModel &model)
{
    std::vector<ModelMarkerBase> bases(model.motions.size());
    for (size_t m = 0; m < model.motions.size(); ++m) {
        const CMyMotion &motion = *model.motions[m];
        if (motion.frames.empty())
            continue;
        const CMyFrame &base = *motion.frames.front();
        for (size_t k = 0; k < base.surfaceKeys.size(); ++k)
            bases[m].addSurfaceKey(base.surfaceKeys[k], k, model.surfaceCount());
        // Whether the vertex keys are as recorded matters only to a motion with markers.
        for (size_t k = 0; !bases[m].surfaces.empty() && k < base.vertexKeys.size(); ++k)
            bases[m].addVertexKey(base.vertexKeys[k], k);
    }
    return bases;
}

ModelMarkerTable markerPointsFrom(const CMyModel &model, const std::vector<ModelMarkerBase> &bases)
{
    ModelMarkerTable table(model.motions.size());
    std::optional<FramePose> pose; // made when a motion first has markers
    for (size_t m = 0; m < model.motions.size() && m < bases.size(); ++m) {
        const CMyMotion &motion = *model.motions[m];
        if (motion.frames.empty())
            continue;
        table[m].resize(motion.frames.size());
        const std::vector<int> &markers = bases[m].surfaces;
        if (markers.empty())
            continue;
        // Which surfaces mark points is decided once per motion, by its base pose. When that
        // pose is as recorded, its own pose is the base lookup, and its keys need not be
        // entered one by one.
        const CMyFrame &base = *motion.frames.front();
        const bool recorded = bases[m].recorded && base.surfaceKeys.size() <= model.surfaces.size()
                              && base.vertexKeys.size() <= model.vertices.size();
        if (!pose)
            pose.emplace(model);
        for (size_t f = 0; f < motion.frames.size(); ++f) {
            const CMyFrame &frame = *motion.frames[f];
            // The pose is looked up by key numbers; a frame whose keys do not fit the lists
            // yields no points.
            if (f == 0 && recorded)
                pose->enterBase(base);
            else if (!pose->enter(base, frame))
                continue;
            for (int s : markers) {
                // A frame may give the surface a texture below the marker range; it marks no
                // point there (a negative point number would name no attachment slot).
                const int texture = pose->texture(s);
                if (texture >= kMarkerTextureBase)
                    table[m][f].push_back(markerPoint(*pose, *model.surfaces[s], texture));
            }
        }
    }
    return table;
}

ModelMarkerTable deriveMarkerPoints(const CMyModel &model)
{
    return markerPointsFrom(model, scanMarkerBases(model));
}
