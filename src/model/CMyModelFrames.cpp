#include "model/CMyModel.h"

namespace {

CMyVertexKey vertexKeyOf(const CMyVector &v, int number)
{
    return CMyVertexKey{v.x, v.y, v.z, number};
}

CMySurfaceKey surfaceKeyOf(const CMySurface &s, int number)
{
    const float uv[6] = {s.corner[0].u, s.corner[0].v, s.corner[1].u, s.corner[1].v, s.corner[2].u, s.corner[2].v};
    return CMySurfaceKey(uv, s.textureNumber, s.material, number, s.visible);
}

bool differs(const CMyVector &v, const CMyVertexKey &base)
{
    return v.x != base.x || v.y != base.y || v.z != base.z;
}

// Normals are derived, so only what the user set counts as a change.
bool differs(const CMySurface &s, const CMySurfaceKey &base)
{
    for (int c = 0; c < 3; ++c)
        if (s.corner[c].u != base.uv[2 * c] || s.corner[c].v != base.uv[2 * c + 1])
            return true;
    return s.textureNumber != base.textureNumber || s.material != base.material || s.visible != base.visible;
}

} // namespace

std::unique_ptr<CMyFrame> CMyModel::recordFrame(const CMyMotion &motion, int position, bool full) const
{
    auto frame = std::make_unique<CMyFrame>();
    frame->position = position;
    const CMyFrame *base = full || motion.frames.empty() ? nullptr : motion.frames.front().get();
    // Elements made after the base pose have no base key; a difference frame records them
    // so that the pose keeps them where they are.
    for (int k = 0; k < vertexCount(); ++k) {
        const CMyVector &v = *vertices[k];
        if (!base || k >= static_cast<int>(base->vertexKeys.size()) || differs(v, base->vertexKeys[k]))
            frame->vertexKeys.push_back(vertexKeyOf(v, k));
    }
    for (int k = 0; k < surfaceCount(); ++k) {
        const CMySurface &s = *surfaces[k];
        if (!base || k >= static_cast<int>(base->surfaceKeys.size()) || differs(s, base->surfaceKeys[k]))
            frame->surfaceKeys.push_back(surfaceKeyOf(s, k));
    }
    return frame;
}

void CMyModel::newMotion(const QString &name)
{
    auto motion = std::make_unique<CMyMotion>();
    motion->name = name;
    motion->length = 1;
    motion->frames.push_back(recordFrame(*motion, 0, true));
    motions.push_back(std::move(motion));
}

const CMyMotion *CMyModel::getMotion(int index) const
{
    return motionAt(index);
}

void CMyModel::setMotionLength(int index, int length)
{
    if (CMyMotion *motion = motionAt(index))
        motion->length = length;
}

void CMyModel::removeMotion(int index)
{
    if (motionAt(index))
        motions.erase(motions.begin() + index);
}

int CMyModel::frameAt(int motionindex, int position) const
{
    const CMyMotion *motion = motionAt(motionindex);
    if (!motion)
        return 0;
    int found = 0;
    for (int i = 1; i < static_cast<int>(motion->frames.size()); ++i)
        if (motion->frames[i]->position <= position)
            found = i;
    return found;
}

void CMyModel::newFrame(int motionindex, int position)
{
    CMyMotion *motion = motionAt(motionindex);
    if (!motion)
        return;
    // A motion read without frames gets its base pose first.
    if (motion->frames.empty()) {
        motion->frames.push_back(recordFrame(*motion, 0, true));
        return;
    }
    if (position > motion->frames.back()->position) {
        motion->frames.push_back(recordFrame(*motion, position, false));
        return;
    }
    const int f = frameAt(motionindex, position);
    const int kept = motion->frames[f]->position;
    motion->frames[f] = recordFrame(*motion, kept, f == 0);
}

int CMyModel::seekFrame(int motionindex, int position, bool build, GLSelection selection)
{
    if (!motionAt(motionindex))
        return 0;
    const int f = frameAt(motionindex, position);
    if (build) {
        applyFrame(motionindex, f);
        centreCoordinate(selection);
    }
    return f;
}

void CMyModel::removeFrame(int motionindex)
{
    CMyMotion *motion = motionAt(motionindex);
    if (motion && motion->frames.size() >= 2)
        motion->frames.pop_back();
}

void CMyModel::applyFrame(int motionindex, int frame)
{
    const CMyMotion *motion = motionAt(motionindex);
    if (!motion || motion->frames.empty())
        return;
    const CMyFrame &base = *motion->frames.front();
    // Elements without a base key (made after the base pose) keep their state, and keys
    // naming elements that are gone are passed over.
    const size_t baseVertices = std::min(vertices.size(), base.vertexKeys.size());
    for (size_t k = 0; k < baseVertices; ++k) {
        const CMyVertexKey &key = base.vertexKeys[k];
        vertices[k]->setPosition({key.x, key.y, key.z});
    }
    auto applySurfaceKey = [](CMySurface &s, const CMySurfaceKey &key) {
        // The corners' normals are left to the normal refresh below.
        for (int c = 0; c < 3; ++c) {
            s.corner[c].u = key.uv[2 * c];
            s.corner[c].v = key.uv[2 * c + 1];
        }
        s.textureNumber = key.textureNumber;
        s.material = key.material;
        s.visible = key.visible;
    };
    const size_t baseSurfaces = std::min(surfaces.size(), base.surfaceKeys.size());
    for (size_t k = 0; k < baseSurfaces; ++k)
        applySurfaceKey(*surfaces[k], base.surfaceKeys[k]);

    if (frame >= 0 && frame < static_cast<int>(motion->frames.size())) {
        const CMyFrame &f = *motion->frames[frame];
        for (const CMyVertexKey &key : f.vertexKeys)
            if (key.vertexNumber >= 0 && key.vertexNumber < vertexCount())
                vertices[key.vertexNumber]->setPosition({key.x, key.y, key.z});
        for (const CMySurfaceKey &key : f.surfaceKeys)
            if (key.surfaceNumber >= 0 && key.surfaceNumber < surfaceCount())
                applySurfaceKey(*surfaces[key.surfaceNumber], key);
    }
    // Every vertex may have moved, not only the selected ones: each triangle's own normal
    // must follow its pose, or the lighting and the game's marker directions go stale.
    for (const auto &s : surfaces)
        s->computeFaceNormal();
    refreshNormals();
}
