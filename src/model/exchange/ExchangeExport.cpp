// A model document out to the formats of other tools, through an Assimp scene of our making.
#include "model/exchange/ExchangeGltfMotion.h"
#include "model/exchange/ExchangeScene.h"
#include "model/exchange/ModelExchange.h"

#include "model/ModelFile.h"
#include "model/ModelMarkerBases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

struct Format {
    const char *extension;
    // The name Assimp's exporter looks the format up by, which for gltf, glb and dae differs from
    // the extension.
    const char *assimpId;
    bool nodes;    // carries empty nodes and node names
    bool embedded; // pictures go inside the file
    bool morphs;   // carries vertex animation (morph targets and their weights over time)
};
// The order here is the order in which the extensions are listed to the user. A row may set morphs
// only if addGltfMorphTracks can work on the file it produces, because the motions are added to
// that file after Assimp has written it.
const Format kFormats[] = {
    {"obj", "obj", false, false, false},    {"gltf", "gltf2", true, false, true}, {"glb", "glb2", true, true, true},
    {"dae", "collada", true, false, false}, {"ply", "ply", false, false, false},  {"stl", "stl", false, false, false},
};

// Looks only at the last suffix and ignores its case, so "a.b.OBJ" finds the obj row. Returns null
// for an extension not in the table; otherwise the pointer is into the static table and stays good
// for the whole run.
const Format *formatOf(const QString &target)
{
    const QString extension = QFileInfo(target).suffix().toLower();
    for (const Format &f : kFormats)
        if (extension == QLatin1String(f.extension))
            return &f;
    return nullptr;
}

// Mesh positions, normals, morph poses and marker nodes all pass through here, so they stay in the
// same frame. A new kind of exported position or direction has to do so as well.
aiVector3D yUp(const CVec3 &p)
{
    const CVec3 q = exchangeToYUp(p);
    return aiVector3D(q.x, q.y, q.z);
}

aiColor4D colour(const CMyRgba &c)
{
    return aiColor4D(c.red, c.green, c.blue, c.alpha);
}

// Being hidden is not enough: the texture number must also lie in the marker range, both ends
// included. Other hidden surfaces are exported as ordinary geometry. The surface keys of a motion
// get the same test in build().
bool isMarker(const CMySurface &s)
{
    return !s.visible && s.textureNumber >= kMarkerTextureBase && s.textureNumber <= kExchangeLastPicture;
}

// Turns +z onto `normal` (both in the y-up frame).
aiQuaternion facing(const aiVector3D &normal)
{
    // The axis is the cross product and the angle the arc cosine of the dot product. For a normal
    // of (1, 0, 0) that is a quarter turn about (0, 1, 0). A zero normal gives no direction to
    // turn to, so it yields the identity.
    const aiVector3D z(0, 0, 1);
    const ai_real length = normal.Length();
    if (!(length > 0))
        return aiQuaternion();
    const aiVector3D n = normal / length;
    // Rounding can push the product of two unit vectors just past 1, where acos would return NaN.
    const ai_real dot = std::clamp<ai_real>(z * n, -1, 1);
    aiVector3D axis = z ^ n;
    // Parallel vectors leave no axis to normalise. Pointing the same way needs no turn, and
    // pointing the opposite way takes a half turn about x, which is perpendicular to z.
    if (axis.Length() < 1e-6f)
        return dot > 0 ? aiQuaternion() : aiQuaternion(aiVector3D(1, 0, 0), ai_real(M_PI));
    return aiQuaternion(axis.Normalize(), std::acos(dot));
}

// Collects meshes, materials and pictures from the model as it stands and hands them over as one
// Assimp scene. For a format with morphs the caller fills poses first, then calls build(), then
// reads pictures and tracks. build() is good for one call per builder: the lookup maps keep their
// numbers after the lists they point into have been emptied. The model and the format are held by
// reference and must outlive the builder.
class SceneBuilder {
public:
    SceneBuilder(const CMyModel &model, const Format &format, const QString &textureFolder, const QString &baseName)
        : m_model(model), m_format(format), m_textureFolder(textureFolder), m_baseName(baseName)
    {}
    std::unique_ptr<aiScene> build(QString &error);
    // Pictures to put beside the file: number -> source path.
    std::map<int, QString> pictures;
    // Every vertex position of every frame: poses[motion][frame][vertex].
    std::vector<std::vector<std::vector<CVec3>>> poses;
    // The motions for the written glTF file.
    std::vector<GltfMorphTrack> tracks;

private:
    unsigned material(int materialIndex, int textureNumber, QString &error);
    aiMesh *mesh(const std::vector<const CMySurface *> &surfaces, unsigned materialIndex, const QString &name);

    const CMyModel &m_model;
    const Format &m_format;
    QString m_textureFolder;
    QString m_baseName;
    // A material's place in this list is its number in the scene, and meshes refer to it by that
    // number, so entries must not be reordered.
    std::vector<aiMaterial *> m_materials;
    std::map<std::pair<int, int>, unsigned> m_materialIndex;
    std::vector<aiTexture *> m_textures;
    // Picture number to place in m_textures, so a picture used by several materials is embedded
    // once.
    std::map<int, int> m_embedded;
    std::set<QString> m_materialNames;
    // Decided for the whole model before the first mesh is made, so the meshes either all carry
    // colours or all go without.
    bool m_colours = false;
    // The vertices of ours each mesh's vertices stand for.
    std::vector<std::vector<const CMyVector *>> m_meshVertices;
    void morphs(const std::vector<aiMesh *> &meshes, const std::map<aiNode *, std::vector<unsigned>> &nodes,
                size_t groupMeshes);
};

// Returns the scene's number for a pair of material and picture, making the material on first use.
// A material index without a source goes out with the default values under the name
// kExchangeNoMaterial. ~0u means failure, with error filled in.
unsigned SceneBuilder::material(int materialIndex, int textureNumber, QString &error)
{
    const auto key = std::make_pair(materialIndex, textureNumber);
    if (const auto it = m_materialIndex.find(key); it != m_materialIndex.end())
        return it->second;
    const CMyMaterial *source = m_model.getMaterial(materialIndex);
    const CMyMaterial defaults;
    const CMyMaterial &m = source ? *source : defaults;
    auto *out = new aiMaterial;
    QString materialName = source ? m.name : QString::fromLatin1(kExchangeNoMaterial);
    // Formats such as OBJ know a material by its name: a material of ours on surfaces with
    // different pictures goes out once per picture, told apart by the picture's number.
    if (!m_materialNames.insert(materialName).second)
        materialName += QStringLiteral("#%1").arg(textureNumber);
    aiString name(materialName.toStdString());
    out->AddProperty(&name, AI_MATKEY_NAME);
    const aiColor4D ambient = colour(m.ambient), diffuse = colour(m.diffuse), specular = colour(m.specular),
                    emission = colour(m.emission);
    out->AddProperty(&ambient, 1, AI_MATKEY_COLOR_AMBIENT);
    out->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    // glTF describes a surface by a base colour where the older formats have a diffuse one, so the
    // same colour is given under both keys.
    out->AddProperty(&diffuse, 1, AI_MATKEY_BASE_COLOR);
    out->AddProperty(&specular, 1, AI_MATKEY_COLOR_SPECULAR);
    out->AddProperty(&emission, 1, AI_MATKEY_COLOR_EMISSIVE);
    const float opacity = m.diffuse.alpha;
    out->AddProperty(&opacity, 1, AI_MATKEY_OPACITY);
    const float shininess = m.shininess;
    out->AddProperty(&shininess, 1, AI_MATKEY_SHININESS);
    const QString picture =
        m_textureFolder.isEmpty()
            ? QString()
            : QDir(m_textureFolder).filePath(QString::number(textureNumber) + QStringLiteral(".png"));
    // No texture folder, or no file for this number, is not an error: the material simply goes out
    // without a picture.
    if (!picture.isEmpty() && QFileInfo(picture).isFile()) {
        QString path;
        if (m_format.embedded) {
            if (!m_embedded.count(textureNumber)) {
                QFile file(picture);
                if (!file.open(QIODevice::ReadOnly)) {
                    error = QStringLiteral("picture %1 cannot be read").arg(picture);
                    delete out;
                    return ~0u;
                }
                const QByteArray png = file.readAll();
                auto *texture = new aiTexture;
                // Assimp reads a height of 0 as a compressed picture whose width is its size in
                // bytes, with the format hint telling the type.
                texture->mWidth = unsigned(png.size());
                texture->mHeight = 0;
                std::strcpy(texture->achFormatHint, "png");
                // A texel holds four bytes, so the size is rounded up: 10 bytes of PNG need 3
                // texels.
                texture->pcData = new aiTexel[(png.size() + 3) / 4];
                std::memcpy(texture->pcData, png.constData(), size_t(png.size()));
                texture->mFilename = aiString(QString::number(textureNumber).toStdString() + ".png");
                m_embedded[textureNumber] = int(m_textures.size());
                m_textures.push_back(texture);
            }
            // An asterisk and a number is Assimp's way to name an embedded texture by its place in
            // the scene's list.
            path = QStringLiteral("*%1").arg(m_embedded[textureNumber]);
        } else {
            // This path is relative to the exported file and must match the folder exportModel()
            // fills. The picture is only noted here; it is copied once the scene is complete.
            path = m_baseName + QStringLiteral("-texture/") + QString::number(textureNumber) + QStringLiteral(".png");
            pictures[textureNumber] = picture;
        }
        aiString texturePath(path.toStdString());
        out->AddProperty(&texturePath, AI_MATKEY_TEXTURE_DIFFUSE(0));
    }
    m_materials.push_back(out);
    return m_materialIndex[key] = unsigned(m_materials.size() - 1);
}

// Builds one triangle mesh by giving each distinct corner key a number and letting the faces refer
// to those numbers. Two triangles sharing an edge come to 4 vertices when their values there
// agree, and to 6 when they are flat and lie at an angle. It also appends to m_meshVertices, so it
// must be called in the order in which the meshes enter the scene.
aiMesh *SceneBuilder::mesh(const std::vector<const CMySurface *> &surfaces, unsigned materialIndex, const QString &name)
{
    // One vertex of the mesh per vertex of ours and corner value, since other tools keep
    // texture coordinates and colours on the vertices.
    // Normals as the game lights the surface: the smoothing group's on smoothed surfaces, the
    // face's on the others; giving them spares the exporters making their own.
    using Key = std::tuple<const CMyVector *, float, float, float, float, float, float, float, float, float>;
    std::map<Key, unsigned> index;
    // Keeps the keys in order of first appearance. The map sorts by vertex address, so numbering
    // from it would change the vertex order from run to run.
    std::vector<Key> order;
    std::vector<unsigned> corners;
    for (const CMySurface *s : surfaces)
        for (int c = 0; c < 3; ++c) {
            const CVec3 n = s->smoothed ? s->corner[c].normal : s->faceNormal;
            const Key key{s->vertex[c],
                          s->corner[c].u,
                          s->corner[c].v,
                          s->colour.red,
                          s->colour.green,
                          s->colour.blue,
                          s->colour.alpha,
                          n.x,
                          n.y,
                          n.z};
            const auto [it, fresh] = index.emplace(key, unsigned(order.size()));
            if (fresh)
                order.push_back(key);
            corners.push_back(it->second);
        }
    auto *out = new aiMesh;
    out->mName = aiString(name.toStdString());
    out->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    out->mMaterialIndex = materialIndex;
    out->mNumVertices = unsigned(order.size());
    // The arrays are allocated with new[] because the aiMesh destructor releases them with
    // delete[].
    out->mVertices = new aiVector3D[order.size()];
    out->mNormals = new aiVector3D[order.size()];
    out->mTextureCoords[0] = new aiVector3D[order.size()];
    out->mNumUVComponents[0] = 2;
    if (m_colours)
        out->mColors[0] = new aiColor4D[order.size()];
    for (size_t i = 0; i < order.size(); ++i) {
        const auto &[v, u, tv, r, g, b, a, nx, ny, nz] = order[i];
        out->mVertices[i] = yUp(v->position());
        out->mNormals[i] = yUp(CVec3(nx, ny, nz));
        out->mTextureCoords[0][i] = aiVector3D(u, tv, 0);
        if (m_colours)
            out->mColors[0][i] = aiColor4D(r, g, b, a);
    }
    std::vector<const CMyVector *> ours;
    for (const Key &key : order)
        ours.push_back(std::get<0>(key));
    // Entry k belongs to mesh k of the scene; morphs() uses it to find where each mesh vertex
    // stands in another frame.
    m_meshVertices.push_back(std::move(ours));
    out->mNumFaces = unsigned(surfaces.size());
    out->mFaces = new aiFace[surfaces.size()];
    for (size_t f = 0; f < surfaces.size(); ++f) {
        aiFace &face = out->mFaces[f];
        face.mNumIndices = 3;
        // corners holds three numbers per surface in the surface's own corner order, so face 2
        // takes entries 6, 7 and 8.
        face.mIndices = new unsigned[3]{corners[3 * f], corners[3 * f + 1], corners[3 * f + 2]};
    }
    return out;
}

aiNode *childOf(aiNode *parent, const QString &name)
{
    auto *node = new aiNode(name.toStdString());
    node->mParent = parent;
    return node;
}

// Sorts the surfaces into buckets and markers, makes a node per group with a mesh per bucket, then
// a node per marker, and last moves the lists into the arrays the scene owns. Returns null with
// error set when a material cannot be made.
std::unique_ptr<aiScene> SceneBuilder::build(QString &error)
{
    for (const auto &s : m_model.surfaces)
        if (!isMarker(*s) && !(s->colour == CMyRgba()))
            m_colours = true;
    // A surface goes with the first group it belongs to; other tools know one owner per mesh.
    std::map<const CMySurface *, int> owner;
    // Going from the last group to the first lets the lowest number overwrite the others: a
    // surface in groups 1 and 3 is first given 3 and then 1.
    for (int g = int(m_model.groups.size()); g-- > 0;)
        for (const CMySurface *s : m_model.groups[g]->members)
            owner[s] = g;
    // The key is group, material and texture number, since an Assimp mesh has a single material.
    // Group -1 collects the surfaces outside any group and, being the smallest key, comes first.
    std::map<std::tuple<int, int, int>, std::vector<const CMySurface *>> buckets;
    // Where a surface marks a point: in the base poses of the motions that hide it with a
    // marker's texture number (the game's rule), or as it stands when there are no motions.
    std::map<const CMySurface *, std::vector<int>> markerMotions;
    for (int m = 0; m < m_model.motionCount(); ++m) {
        const CMyMotion &motion = *m_model.motions[m];
        if (motion.frames.empty())
            continue;
        // Only the first frame of a motion counts. The surface number is checked because it is
        // used as an index; a key that points outside the model is passed over.
        for (const CMySurfaceKey &key : motion.frames[0]->surfaceKeys)
            if (!key.visible && key.textureNumber >= kMarkerTextureBase && key.textureNumber <= kExchangeLastPicture
                && key.surfaceNumber >= 0 && key.surfaceNumber < m_model.surfaceCount())
                markerMotions[m_model.surfaces[key.surfaceNumber].get()].push_back(m);
    }
    std::vector<const CMySurface *> markers;
    for (const auto &s : m_model.surfaces) {
        if (isMarker(*s) || markerMotions.count(s.get())) {
            markers.push_back(s.get());
            continue;
        }
        const auto it = owner.find(s.get());
        // Material numbers outside the list all become -1, so such surfaces share buckets instead
        // of being split by numbers that mean nothing.
        const int material = s->material >= 0 && s->material < m_model.materialCount() ? s->material : -1;
        buckets[{it == owner.end() ? -1 : it->second, material, s->textureNumber}].push_back(s.get());
    }

    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode(m_baseName.toStdString());
    std::vector<aiMesh *> meshes;
    std::vector<aiNode *> children;
    std::map<int, aiNode *> groupNodes;
    std::map<aiNode *, std::vector<unsigned>> nodeMeshes;
    for (const auto &[key, surfaces] : buckets) {
        const auto [group, materialIndex, texture] = key;
        const unsigned m = material(materialIndex, texture, error);
        if (m == ~0u)
            return nullptr;
        const QString name = group >= 0 ? m_model.groups[group]->name : QString::fromLatin1(kExchangeUngrouped);
        // The reference is to the map's own entry, which starts as null. Later buckets of the same
        // group find the node there and add their mesh to it.
        aiNode *&node = groupNodes[group];
        if (!node) {
            node = childOf(scene->mRootNode, name);
            children.push_back(node);
        }
        nodeMeshes[node].push_back(unsigned(meshes.size()));
        meshes.push_back(mesh(surfaces, m, name));
    }
    // Meshes numbered from here on are marker triangles, which morphs() leaves alone.
    const size_t groupMeshes = meshes.size();
    for (const CMySurface *s : markers) {
        std::vector<int> motions = markerMotions[s];
        int texture = s->textureNumber;
        // The surface does not carry the marker number as it stands, so it is read from the base
        // pose of the first motion that marks it. The motion list cannot be empty here, since such
        // a surface became a marker only through markerMotions.
        if (!isMarker(*s))
            for (const CMySurfaceKey &key : m_model.motions[motions.front()]->frames[0]->surfaceKeys)
                if (key.surfaceNumber == s->index)
                    texture = key.textureNumber;
        // A marker set in all motions goes out without a motion list. With two motions {0, 1}
        // becomes empty, while {1} is kept.
        if (int(motions.size()) == m_model.motionCount())
            motions.clear();
        const QString name = exchangeMarkerName(texture - kMarkerTextureBase, motions);
        aiNode *node = childOf(scene->mRootNode, name);
        children.push_back(node);
        if (m_format.nodes) {
            const CVec3 c = s->centroid();
            // The node sits at the triangle's centre with its +z along the face normal, so
            // position and direction survive without any geometry.
            node->mTransformation = aiMatrix4x4(aiVector3D(1, 1, 1), facing(yUp(s->faceNormal)), yUp(c));
        } else {
            // Without nodes the marker goes as its own triangle, named so that it comes back.
            const unsigned m = material(-1, 0, error);
            if (m == ~0u)
                return nullptr;
            nodeMeshes[node].push_back(unsigned(meshes.size()));
            meshes.push_back(mesh({s}, m, name));
        }
    }
    // No material exists yet only when every surface marks a point and the format has nodes; the
    // scene is then given the default one.
    if (m_materials.empty() && material(-1, 0, error) == ~0u)
        return nullptr;
    // Done only now because a node's mesh count has to be final before its array is allocated.
    for (auto &[node, list] : nodeMeshes) {
        node->mNumMeshes = unsigned(list.size());
        node->mMeshes = new unsigned[list.size()];
        std::copy(list.begin(), list.end(), node->mMeshes);
    }
    scene->mRootNode->mNumChildren = unsigned(children.size());
    scene->mRootNode->mChildren = new aiNode *[children.size()];
    std::copy(children.begin(), children.end(), scene->mRootNode->mChildren);
    scene->mNumMeshes = unsigned(meshes.size());
    scene->mMeshes = new aiMesh *[meshes.size()];
    std::copy(meshes.begin(), meshes.end(), scene->mMeshes);
    scene->mNumMaterials = unsigned(m_materials.size());
    scene->mMaterials = new aiMaterial *[m_materials.size()];
    std::copy(m_materials.begin(), m_materials.end(), scene->mMaterials);
    if (!m_textures.empty()) {
        scene->mNumTextures = unsigned(m_textures.size());
        scene->mTextures = new aiTexture *[m_textures.size()];
        std::copy(m_textures.begin(), m_textures.end(), scene->mTextures);
    }
    // The scene owns the materials and textures from here on, so the builder drops its pointers.
    m_materials.clear();
    m_textures.clear();
    // The meshes already belong to the scene; morphs() adds to them through the same pointers.
    if (m_format.morphs)
        morphs(meshes, nodeMeshes, groupMeshes);
    return scene;
}

// Every frame but the first motion's base pose (which the meshes are) becomes a morph target of
// every mesh, and every motion an animation that weighs in one target at a time, at its frames'
// positions; a motion of its base pose alone still goes out, since a model's motions are
// numbered.
void SceneBuilder::morphs(const std::vector<aiMesh *> &meshes, const std::map<aiNode *, std::vector<unsigned>> &nodes,
                          size_t groupMeshes)
{
    // Motions of 3 and 2 frames give the targets (0, 1), (0, 2), (1, 0) and (1, 1). A target's
    // place in this list is its number in the meshes and in the weights, so both must follow the
    // same order.
    std::vector<std::pair<size_t, size_t>> targets; // (motion, frame)
    for (size_t m = 0; m < poses.size(); ++m)
        for (size_t f = m == 0 ? 1 : 0; f < poses[m].size(); ++f)
            targets.emplace_back(m, f);
    // A model of one still motion: a target equal to the meshes, so that the motion has an
    // animation to go in.
    if (targets.empty() && !poses.empty() && !poses[0].empty())
        targets.emplace_back(0, 0);
    if (targets.empty())
        return;
    for (size_t m = 0; m < groupMeshes; ++m) {
        aiMesh &mesh = *meshes[m];
        mesh.mNumAnimMeshes = unsigned(targets.size());
        mesh.mAnimMeshes = new aiAnimMesh *[targets.size()];
        mesh.mMethod = aiMorphingMethod_MORPH_RELATIVE;
        for (size_t t = 0; t < targets.size(); ++t) {
            // The pose was recorded in the order of the model's vertex list, so each vertex's
            // index has to be its place in that list. The shape holds the whole positions, not the
            // differences from the mesh.
            const std::vector<CVec3> &pose = poses[targets[t].first][targets[t].second];
            auto *shape = new aiAnimMesh;
            shape->mNumVertices = mesh.mNumVertices;
            shape->mVertices = new aiVector3D[mesh.mNumVertices];
            for (unsigned v = 0; v < mesh.mNumVertices; ++v)
                shape->mVertices[v] = yUp(pose[size_t(m_meshVertices[m][v]->index)]);
            // The number is that of the target across all motions, not the frame's number within
            // its motion.
            shape->mName = aiString("frame " + std::to_string(t));
            mesh.mAnimMeshes[t] = shape;
        }
    }
    for (size_t m = 0; m < poses.size(); ++m) {
        const CMyMotion &source = *m_model.motions[m];
        GltfMorphTrack track;
        track.motion = source.name;
        track.targets = int(targets.size());
        for (const auto &[node, list] : nodes)
            if (!list.empty() && list.front() < groupMeshes)
                track.nodes.push_back(QString::fromUtf8(node->mName.C_Str()));
        // Each frame adds one time and a full row of weights, so 3 frames with 4 targets make 12
        // weights. The first motion's base pose normally matches no target: its row is all zeros
        // and shows the mesh itself.
        for (size_t f = 0; f < poses[m].size(); ++f) {
            track.times.push_back(float(source.frames[f]->position / kExchangeFramesPerSecond));
            for (const auto &target : targets)
                track.weights.push_back(target == std::make_pair(m, f) ? 1.0f : 0.0f);
        }
        if (!track.times.empty())
            tracks.push_back(std::move(track));
    }
}

// Moves everything the export made from the temporary folder into the target's, each file in
// one step and the pictures before the files that name them. A picture folder already there
// (another export's, or a model's own) takes the new pictures beside what it holds: nothing a
// person put there is deleted.
bool moveInto(const QDir &from, const QDir &to, QString &error)
{
    // Listing folders first is what moves the pictures before the files that refer to them.
    for (const QFileInfo &entry :
         from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name)) {
        const QString target = to.filePath(entry.fileName());
        if (entry.isDir()) {
            // mkpath also succeeds when the folder is already there, which lets the recursion
            // merge into an existing picture folder.
            if (!QDir().mkpath(target) || !moveInto(QDir(entry.filePath()), QDir(target), error))
                return false;
        } else if (std::rename(QFile::encodeName(entry.filePath()).constData(), QFile::encodeName(target).constData())
                   != 0) {
            error = QStringLiteral("cannot write %1").arg(target);
            return false;
        }
    }
    return true;
}

} // namespace

QStringList exchangeExportExtensions()
{
    QStringList list;
    for (const Format &f : kFormats)
        list << QString::fromLatin1(f.extension);
    return list;
}

// Writes everything into a temporary folder and moves it to the target only after each step has
// succeeded. A model with motions is left in the first frame of its first motion, whatever pose
// the caller had it in.
bool exportModel(CMyModel &model, const QString &textureFolder, const QString &target, QString &error)
{
    const Format *format = formatOf(target);
    if (!format) {
        error = QStringLiteral("%1: cannot export to this format (%2)")
                    .arg(target, exchangeExportExtensions().join(QStringLiteral(", ")));
        return false;
    }
    if (model.surfaceCount() == 0) {
        error = QStringLiteral("%1: the model has no surfaces to export").arg(target);
        return false;
    }
    if (model.motionCount() > 0)
        model.applyFrame(0, 0);
    const QFileInfo info(target);
    const QString baseName = info.completeBaseName();
    SceneBuilder builder(model, *format, textureFolder, baseName);
    // poses stays empty for the other formats, so build() makes no tracks for them.
    if (format->morphs)
        for (int m = 0; m < model.motionCount(); ++m) {
            builder.poses.emplace_back();
            for (size_t f = 0; f < model.motions[m]->frames.size(); ++f) {
                model.applyFrame(m, int(f));
                std::vector<CVec3> pose;
                pose.reserve(model.vertices.size());
                for (const auto &v : model.vertices)
                    pose.push_back(v->position());
                builder.poses.back().push_back(std::move(pose));
            }
        }
    // Recording the poses leaves the model in the last frame applied. build() reads positions,
    // visibility and texture numbers as they stand, so the base pose has to be back first.
    if (model.motionCount() > 0)
        model.applyFrame(0, 0);
    const std::unique_ptr<aiScene> scene = builder.build(error);
    if (!scene) {
        error = QStringLiteral("%1: %2").arg(target, error);
        return false;
    }
    // The folder is made beside the target so that the final renames stay within one file system.
    // It is removed with whatever is left in it on every way out of this function.
    QTemporaryDir work(info.absolutePath() + QStringLiteral("/.") + baseName + QStringLiteral("-export-XXXXXX"));
    if (!work.isValid()) {
        error = QStringLiteral("%1: cannot write beside it").arg(target);
        return false;
    }
    // Exported beside the model file under its own name, the pictures are already in place.
    const QString pictureFolder = info.absolutePath() + QStringLiteral("/") + baseName + QStringLiteral("-texture");
    const QString sourceFolder = QFileInfo(textureFolder).canonicalFilePath();
    // The canonical path of a folder that does not exist is empty, so without the first test two
    // missing folders would pass for the same one.
    if (!sourceFolder.isEmpty() && QFileInfo(pictureFolder).canonicalFilePath() == sourceFolder)
        builder.pictures.clear();
    if (!builder.pictures.empty()) {
        const QString pictures = baseName + QStringLiteral("-texture");
        QDir(work.path()).mkdir(pictures);
        for (const auto &[number, source] : builder.pictures)
            if (!QFile::copy(source, work.filePath(pictures + u'/' + QString::number(number) + ".png"))) {
                error = QStringLiteral("%1: cannot copy picture %2").arg(target, source);
                return false;
            }
    }
    Assimp::Exporter exporter;
    // The file already has its final name here, because companion files such as a .bin or .mtl are
    // named after it and referred to by that name.
    const QByteArray out = QFile::encodeName(work.filePath(info.fileName()));
    if (exporter.Export(scene.get(), format->assimpId, out.constData()) != AI_SUCCESS) {
        error = QStringLiteral("%1: %2").arg(target, QString::fromUtf8(exporter.GetErrorString()).simplified());
        return false;
    }
    // This works on the file Assimp has just written, so it must come after the export and before
    // the move.
    if (!addGltfMorphTracks(QString::fromUtf8(out), format->embedded, builder.tracks, error)) {
        error = QStringLiteral("%1: %2").arg(target, error);
        return false;
    }
    if (!moveInto(QDir(work.path()), QDir(info.absolutePath()), error)) {
        error = QStringLiteral("%1: %2").arg(target, error);
        return false;
    }
    return true;
}

// Reads the model into a document of its own, so the poses applied during the export touch nothing
// the caller holds. The reader's message is passed on when it gives one, and a general one
// otherwise.
bool exportModelFile(const QString &mdrPath, const QString &target, QString &error)
{
    CMyModel model;
    QString readError;
    if (!loadModelFile(mdrPath, model, ModelReadMode::Editor, &readError)) {
        error = readError.isEmpty() ? QStringLiteral("%1: cannot read the model").arg(mdrPath) : readError;
        return false;
    }
    return exportModel(model, textureFolderOf(mdrPath), target, error);
}
