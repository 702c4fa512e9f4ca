// An Assimp scene into a model document: geometry in the nodes' places, materials and their
// pictures, node names as groups, marker nodes as marker surfaces, node animations as motions.
#include "model/exchange/ExchangeScene.h"
#include "model/exchange/ModelExchange.h"

#include "model/ModelMarkerBases.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// Half the side of the small hidden triangle that stands for a marker point.
constexpr float kMarkerSize = 0.05f;

// One use of a mesh by a node. A mesh used by two nodes has two of these and puts its vertices
// into the model twice, since each node places them differently. firstVertex means nothing until
// geometry() sets it.
struct MeshInstance {
    const aiNode *node = nullptr;
    const aiMesh *mesh = nullptr;
    int firstVertex = 0;
};
// A marker node without meshes. Its three vertices start at firstVertex, in the order
// exchangeMarkerTriangle() yields the corners.
struct MarkerInstance {
    const aiNode *node = nullptr;
    int firstVertex = 0;
};

// Carries one import through run(): collect() lists what will be placed and checks the limits,
// materials() fills the tables from Assimp's material index to the model's numbers, geometry()
// builds vertices and surfaces at rest, and motions() then moves those same vertices from pose to
// pose. Each step reads what earlier ones stored, so the order is fixed and an object serves one
// run. Scene, options, model and result are held by reference and must outlive it.
class SceneImporter {
public:
    SceneImporter(const aiScene &scene, const QString &source, const ExchangeImportOptions &options, CMyModel &model,
                  ExchangeImport &result)
        : m_scene(scene), m_folder(QFileInfo(source).absolutePath()), m_options(options), m_model(model),
          m_result(result)
    {}

    bool run(QString &error);

private:
    bool collect(QString &error);
    bool materials(QString &error);
    bool picture(const aiMaterial &material, int &slot, QString &error);
    void numberPictures();
    bool geometry(QString &error);
    void motions();
    // Where a point of a node's local frame lands in the model, given the nodes' local
    // transforms (those not in `pose` keep their own).
    aiMatrix4x4 globalOf(const aiNode *node, const std::map<const aiNode *, aiMatrix4x4> &pose) const;
    CVec3 place(const aiMatrix4x4 &global, const aiVector3D &p) const;
    // Morph target weights of the meshes of a node: (target, weight).
    using Weights = std::map<const aiNode *, std::vector<std::pair<unsigned, double>>>;
    void pose(const std::map<const aiNode *, aiMatrix4x4> &locals, const Weights &weights = {});

    const aiScene &m_scene;
    // Folder of the source file, from which picture() has outside textures resolved.
    QString m_folder;
    const ExchangeImportOptions &m_options;
    CMyModel &m_model;
    ExchangeImport &m_result;
    // In the order collect() met them; geometry() and pose() both walk this list, and firstVertex
    // ties an entry to its vertices in the model.
    std::vector<MeshInstance> m_meshes;
    std::vector<MarkerInstance> m_markers;
    // Runs parallel to m_markers.
    std::vector<int> m_markerNumbers;
    // Marker surfaces that mark points in some motions only, with those motions.
    std::vector<std::pair<int, std::vector<int>>> m_partialMarkers;
    void limitMarkers();
    // By Assimp material index. Holds slots in m_result.pictures, or -1, until numberPictures()
    // turns them into texture numbers, with 0 for no picture.
    std::vector<int> m_materialPicture;
    // What identifies each stored picture, parallel to m_result.pictures: its path, or an asterisk
    // and the index for an embedded one.
    std::vector<QString> m_pictureKeys;
    // By Assimp material index: the material's number in the model, or -1 for none.
    std::vector<int> m_materialNumber;
};

bool finite(const CVec3 &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Brings a colour channel into 0 to 1: 1.7 becomes 1 and -0.2 becomes 0. The finite test is needed
// because std::clamp would pass NaN on.
float unit(float value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}

// Counts before anything is built, so a model over the limits is refused early. The counts match
// what geometry() adds: all vertices for each use of a mesh, only the triangles among its faces,
// and three vertices with one surface for a marker without meshes.
bool SceneImporter::collect(QString &error)
{
    if (!m_scene.mRootNode) {
        error = QStringLiteral("the file holds no scene");
        return false;
    }
    qint64 vertices = 0;
    qint64 surfaces = 0;
    std::vector<const aiNode *> stack{m_scene.mRootNode};
    while (!stack.empty()) {
        const aiNode *node = stack.back();
        stack.pop_back();
        // Pushed backwards so that they are popped in file order; vertices and groups come out in
        // that order too. This stands before the marker test, so the children of a marker node are
        // still visited.
        for (unsigned i = node->mNumChildren; i-- > 0;)
            if (node->mChildren[i])
                stack.push_back(node->mChildren[i]);
        int marker = -1;
        if (!exchangeMarkerNumber(QString::fromUtf8(node->mName.C_Str()), marker, error))
            return false;
        // A marker node that has meshes falls through, and its own triangles become the marker
        // surfaces in geometry().
        if (marker >= 0 && node->mNumMeshes == 0) {
            m_markers.push_back({node, 0});
            m_markerNumbers.push_back(marker);
            vertices += 3;
            surfaces += 1;
            continue;
        }
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            if (node->mMeshes[i] >= m_scene.mNumMeshes || !m_scene.mMeshes[node->mMeshes[i]])
                continue;
            const aiMesh *mesh = m_scene.mMeshes[node->mMeshes[i]];
            m_meshes.push_back({node, mesh, 0});
            vertices += mesh->mNumVertices;
            for (unsigned f = 0; f < mesh->mNumFaces; ++f)
                surfaces += mesh->mFaces[f].mNumIndices == 3;
        }
    }
    if (vertices > m_options.mostVertices) {
        error = QStringLiteral("the model has %1 vertices; a model holds at most %2")
                    .arg(vertices)
                    .arg(m_options.mostVertices);
        return false;
    }
    if (surfaces > m_options.mostSurfaces) {
        error = QStringLiteral("the model has %1 triangles; a model holds at most %2")
                    .arg(surfaces)
                    .arg(m_options.mostSurfaces);
        return false;
    }
    // Markers are counted as surfaces, so a file with nothing but marker nodes passes.
    if (surfaces == 0) {
        error = QStringLiteral("the file holds no triangles");
        return false;
    }
    return true;
}

// A picture whose file is named after a texture number ("4.png", as the game's texture folders
// and our own export name them) asks for that number.
int preferredNumber(const QString &name)
{
    // Model files may hold Windows paths, so backslashes are turned for QFileInfo to find the file
    // name on any platform.
    const QString file = QFileInfo(QString(name).replace(u'\\', u'/')).completeBaseName();
    bool ok = false;
    const int n = file.toInt(&ok);
    // Writing the number back and comparing refuses other spellings: "4.png" asks for 4, while
    // "004.png" and "+4.png" ask for nothing and give -1.
    return ok && n >= 0 && n <= kExchangeLastPicture && file == QString::number(n) ? n : -1;
}

// Succeeds with slot at -1 when the material has no picture, but fails the import when a named
// picture cannot be had. A picture stored earlier gives its old slot, so materials share one
// entry.
bool SceneImporter::picture(const aiMaterial &material, int &slot, QString &error)
{
    slot = -1;
    aiString name;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &name) != AI_SUCCESS
        && material.GetTexture(aiTextureType_BASE_COLOR, 0, &name) != AI_SUCCESS)
        return true;
    const QString text = QString::fromUtf8(name.C_Str());
    const auto embedded = m_scene.GetEmbeddedTextureAndIndex(name.C_Str());
    QString key;
    QString path;
    int preferred = preferredNumber(text);
    if (embedded.first) {
        // Keyed by index, so a reference by name and one by number to the same embedded picture
        // meet in one entry.
        key = QStringLiteral("*%1").arg(embedded.second);
        if (preferred < 0)
            preferred = preferredNumber(QString::fromUtf8(embedded.first->mFilename.C_Str()));
    } else if (text.startsWith(u'*')) {
        error = QStringLiteral("picture \"%1\" is missing").arg(text);
        return false;
    } else {
        if (!resolveSourcePicture(m_folder, text, path, error))
            return false;
        key = path;
    }
    for (size_t i = 0; i < m_pictureKeys.size(); ++i)
        if (m_pictureKeys[i] == key) {
            slot = int(i);
            return true;
        }
    // Checked before adding: if the numbers ran from 1 to 9, the ninth picture would find eight
    // stored and pass, and the tenth would be refused. numberPictures() relies on this limit.
    if (int(m_pictureKeys.size()) > kExchangeLastPicture - kExchangeFirstPicture) {
        error = QStringLiteral("the model has more than %1 pictures; the game holds no more")
                    .arg(kExchangeLastPicture - kExchangeFirstPicture + 1);
        return false;
    }
    QImage image;
    if (embedded.first) {
        const aiTexture &texture = *embedded.first;
        // A height of zero is Assimp's sign for a compressed image file held in memory; mWidth is
        // then its size in bytes.
        if (texture.mHeight == 0) {
            image.loadFromData(reinterpret_cast<const uchar *>(texture.pcData), int(texture.mWidth));
        } else if (texture.mWidth <= 16384 && texture.mHeight <= 16384) {
            // Raw texels: b, g, r, a bytes, which is ARGB32 in the machine's order.
            image = QImage(reinterpret_cast<const uchar *>(texture.pcData), int(texture.mWidth), int(texture.mHeight),
                           QImage::Format_ARGB32)
                        .copy();
        }
    } else {
        image.load(path);
    }
    // Raw pictures over 16384 texels a side were left null above and end here as well.
    if (image.isNull()) {
        error = QStringLiteral("picture \"%1\" cannot be read").arg(text);
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        error = QStringLiteral("picture \"%1\" cannot be converted").arg(text);
        return false;
    }
    // Taken before both lists grow by one together; the failures above leave neither changed.
    slot = int(m_pictureKeys.size());
    m_pictureKeys.push_back(key);
    m_result.pictures.push_back({preferred, png});
    return true;
}

// Pictures that ask for a number get it when no earlier one has; the rest take the lowest
// free numbers from the first.
void SceneImporter::numberPictures()
{
    // Indexed by texture number up to and including kExchangeLastPicture, hence the extra place.
    std::vector<bool> taken(kExchangeLastPicture + 1, false);
    std::vector<bool> placed(m_result.pictures.size(), false);
    for (size_t i = 0; i < m_result.pictures.size(); ++i) {
        const int n = m_result.pictures[i].number;
        if (n >= 0 && !taken[n]) {
            taken[n] = true;
            placed[i] = true;
        }
    }
    int next = kExchangeFirstPicture;
    for (size_t i = 0; i < m_result.pictures.size(); ++i) {
        if (placed[i])
            continue;
        // Ends within the range, because picture() admits no more pictures than there are numbers
        // from first to last, and this one has none yet. Were the first number 1, wishes of 7,
        // none and 7 would give 7, 1 and 2.
        while (taken[next])
            ++next;
        taken[next] = true;
        m_result.pictures[i].number = next;
    }
    // From here on the entries are texture numbers; a second call would misread them as slots.
    for (int &slot : m_materialPicture)
        slot = slot >= 0 ? m_result.pictures[slot].number : 0;
}

// The caller passes the material's present colour as fallback, so a property the source lacks
// leaves it as it was.
CMyRgba rgba(const aiMaterial &material, const char *key, unsigned type, unsigned index, CMyRgba fallback)
{
    aiColor4D c;
    if (material.Get(key, type, index, c) != AI_SUCCESS)
        return fallback;
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

// Adds exactly one entry to both tables for each Assimp material, even a null one or one that gets
// no counterpart in the model, so that a mesh's mMaterialIndex fits them directly.
bool SceneImporter::materials(QString &error)
{
    for (unsigned i = 0; i < m_scene.mNumMaterials; ++i) {
        const aiMaterial *source = m_scene.mMaterials[i];
        aiString name;
        if (source)
            source->Get(AI_MATKEY_NAME, name);
        const QString materialName = QString::fromUtf8(name.C_Str());
        // Takes the colours when the name stands for no material. The picture is still read, since
        // a surface can have a texture without a material.
        CMyMaterial unused;
        CMyMaterial *target = &unused;
        if (materialName == QLatin1String(kExchangeNoMaterial)
            || materialName.startsWith(QLatin1String(kExchangeNoMaterial) + u'#')) {
            m_materialNumber.push_back(-1);
        } else {
            m_model.newMaterial(materialName);
            target = m_model.materials.back().get();
            m_materialNumber.push_back(m_model.materialCount() - 1);
        }
        CMyMaterial &material = *target;
        int slot = -1;
        if (source) {
            material.ambient = rgba(*source, AI_MATKEY_COLOR_AMBIENT, material.ambient);
            material.diffuse = rgba(*source, AI_MATKEY_COLOR_DIFFUSE, material.diffuse);
            material.specular = rgba(*source, AI_MATKEY_COLOR_SPECULAR, material.specular);
            material.emission = rgba(*source, AI_MATKEY_COLOR_EMISSIVE, material.emission);
            float opacity = 1.0f;
            // Has to follow the diffuse colour, whose alpha it replaces.
            if (source->Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS)
                material.diffuse.alpha = unit(opacity);
            float shininess = 0.0f;
            if (source->Get(AI_MATKEY_SHININESS, shininess) == AI_SUCCESS && std::isfinite(shininess))
                material.shininess = std::clamp(shininess, 0.0f, 128.0f);
            if (!picture(*source, slot, error))
                return false;
        }
        m_materialPicture.push_back(slot);
    }
    numberPictures();
    // The export's names for one material on surfaces with different pictures: "hull#3" beside
    // "hull".
    std::set<QString> names;
    // Gathered before any name is cut, so the outcome does not hang on the order of the materials.
    for (const auto &m : m_model.materials)
        names.insert(m->name);
    for (const auto &m : m_model.materials) {
        const qsizetype hash = m->name.lastIndexOf(u'#');
        bool digits = false;
        if (hash > 0)
            m->name.mid(hash + 1).toInt(&digits);
        // Cuts only a number after the last "#", and only when the bare name exists: "hull#3"
        // beside "hull" becomes a second "hull", while "hull#3" alone or "hull#b" stays. Surfaces
        // refer to materials by number, so equal names do not mix them up.
        if (digits && names.count(m->name.left(hash)))
            m->name.truncate(hash);
    }
    return true;
}

// Climbs from the node to the root, putting each parent's matrix on the left: for C under B under
// the root R the result is R * B * C.
aiMatrix4x4 SceneImporter::globalOf(const aiNode *node, const std::map<const aiNode *, aiMatrix4x4> &pose) const
{
    aiMatrix4x4 global;
    for (; node; node = node->mParent) {
        const auto it = pose.find(node);
        global = (it != pose.end() ? it->second : node->mTransformation) * global;
    }
    return global;
}

// The scale comes last and so stretches the distances between nodes along with the meshes
// themselves.
CVec3 SceneImporter::place(const aiMatrix4x4 &global, const aiVector3D &p) const
{
    const aiVector3D q = global * p;
    return exchangeFromSource(CVec3(q.x, q.y, q.z), m_options.yUp).scaled(m_options.scale);
}

bool SceneImporter::geometry(QString &error)
{
    // Left empty, so globalOf() uses the nodes' own transforms.
    const std::map<const aiNode *, aiMatrix4x4> still;
    // Keyed by node and not by name: the meshes of one node share a group, while two nodes of the
    // same name get one each.
    std::map<const aiNode *, CMyGroup *> groups;
    for (MeshInstance &instance : m_meshes) {
        const aiMesh &mesh = *instance.mesh;
        const aiMatrix4x4 global = globalOf(instance.node, still);
        instance.firstVertex = m_model.vertexCount();
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            // Every vertex goes in, used by a triangle or not, so that vertex v of the mesh lies
            // at firstVertex + v. The surfaces below and pose() both count on that.
            const CVec3 p = place(global, mesh.mVertices[v]);
            if (!finite(p)) {
                error = QStringLiteral("the model has a vertex at no finite position");
                return false;
            }
            m_model.addVertex(p.x, p.y, p.z);
        }
        // collect() has already put this name to the same test and stopped on failure, so only the
        // number matters here.
        int marker = -1;
        exchangeMarkerNumber(QString::fromUtf8(instance.node->mName.C_Str()), marker, error);
        CMyGroup *group = nullptr;
        const QString name = QString::fromUtf8(instance.node->mName.C_Str());
        if (marker < 0 && !name.isEmpty() && name != QLatin1String(kExchangeUngrouped)) {
            CMyGroup *&known = groups[instance.node];
            if (!known) {
                m_model.groups.push_back(std::make_unique<CMyGroup>());
                known = m_model.groups.back().get();
                known->name = name;
            }
            group = known;
        }
        const bool hasMaterial = mesh.mMaterialIndex < m_scene.mNumMaterials;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace &face = mesh.mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            CMySurfaceValues values;
            CMyRgba sum{0, 0, 0, 0};
            for (int c = 0; c < 3; ++c) {
                const unsigned k = face.mIndices[c];
                // Indices count within the mesh; with firstVertex added, one that is too large
                // could land on another mesh's vertices.
                if (k >= mesh.mNumVertices) {
                    error = QStringLiteral("a triangle names a vertex the mesh does not have");
                    return false;
                }
                if (mesh.mTextureCoords[0]) {
                    values.uv[2 * c] = mesh.mTextureCoords[0][k].x;
                    values.uv[2 * c + 1] = mesh.mTextureCoords[0][k].y;
                }
                if (mesh.mColors[0]) {
                    const aiColor4D &col = mesh.mColors[0][k];
                    sum = {sum.red + unit(col.r), sum.green + unit(col.g), sum.blue + unit(col.b),
                           sum.alpha + unit(col.a)};
                }
            }
            // A surface holds one colour, so its corners are averaged: reds of 1, 0.5 and 0 give
            // 0.5. Without vertex colours the default value stands.
            if (mesh.mColors[0])
                values.colour = {sum.red / 3.0f, sum.green / 3.0f, sum.blue / 3.0f, sum.alpha / 3.0f};
            if (marker >= 0) {
                // The marker's number is carried in the texture number, so the mesh's own material
                // and picture are not used.
                values.textureNumber = kMarkerTextureBase + marker;
                values.visible = false;
            } else if (hasMaterial) {
                values.material = m_materialNumber[mesh.mMaterialIndex];
                values.textureNumber = m_materialPicture[mesh.mMaterialIndex];
            }
            const int s = m_model.addSurface(instance.firstVertex + int(face.mIndices[0]),
                                             instance.firstVertex + int(face.mIndices[1]),
                                             instance.firstVertex + int(face.mIndices[2]), values);
            if (marker >= 0 && s >= 0 && !exchangeMarkerMotions(name).empty())
                m_partialMarkers.emplace_back(s, exchangeMarkerMotions(name));
            if (group)
                group->members.push_back(m_model.surfaces[s].get());
        }
    }
    for (size_t i = 0; i < m_markers.size(); ++i) {
        MarkerInstance &marker = m_markers[i];
        const aiMatrix4x4 global = globalOf(marker.node, still);
        marker.firstVertex = m_model.vertexCount();
        // The corners are points in the node's local frame, so the triangle takes on the node's
        // rotation and scale as well as its place.
        for (const aiVector3D &corner : exchangeMarkerTriangle(kMarkerSize)) {
            const CVec3 p = place(global, corner);
            if (!finite(p)) {
                error = QStringLiteral("a marker lies at no finite position");
                return false;
            }
            m_model.addVertex(p.x, p.y, p.z);
        }
        CMySurfaceValues values;
        values.textureNumber = kMarkerTextureBase + m_markerNumbers[i];
        values.visible = false;
        const int s = m_model.addSurface(marker.firstVertex, marker.firstVertex + 1, marker.firstVertex + 2, values);
        const std::vector<int> motions = exchangeMarkerMotions(QString::fromUtf8(marker.node->mName.C_Str()));
        if (s >= 0 && !motions.empty())
            m_partialMarkers.emplace_back(s, motions);
    }
    return true;
}

// Overwrites the positions of existing vertices and adds none. Each call starts again from the
// scene's own positions, so poses do not pile up. A vertex whose result is not finite keeps the
// position it had.
void SceneImporter::pose(const std::map<const aiNode *, aiMatrix4x4> &locals, const Weights &weights)
{
    for (const MeshInstance &instance : m_meshes) {
        const aiMatrix4x4 global = globalOf(instance.node, locals);
        const aiMesh &mesh = *instance.mesh;
        const auto morph = weights.find(instance.node);
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            aiVector3D local = mesh.mVertices[v];
            if (morph != weights.end())
                for (const auto &[target, weight] : morph->second) {
                    // Targets hold whole positions; the weight blends towards them.
                    const aiAnimMesh *shape = target < mesh.mNumAnimMeshes ? mesh.mAnimMeshes[target] : nullptr;
                    // A target with another vertex count cannot be matched vertex by vertex and is
                    // left out. The offsets of several targets add up, each measured from the base
                    // mesh: base x 2, target x 6 and weight 0.25 give 3.
                    if (shape && shape->mVertices && shape->mNumVertices == mesh.mNumVertices)
                        local += (shape->mVertices[v] - mesh.mVertices[v]) * ai_real(weight);
                }
            const CVec3 p = place(global, local);
            if (finite(p))
                m_model.vertices[instance.firstVertex + int(v)]->setPosition(p);
        }
    }
    for (const MarkerInstance &marker : m_markers) {
        const aiMatrix4x4 global = globalOf(marker.node, locals);
        int k = marker.firstVertex;
        for (const aiVector3D &corner : exchangeMarkerTriangle(kMarkerSize)) {
            const CVec3 p = place(global, corner);
            if (finite(p))
                m_model.vertices[k]->setPosition(p);
            // Counted on even when a corner was left alone, so that the next corner meets its own
            // vertex.
            ++k;
        }
    }
}

// Finds the last key not after time and sets weight to how far time lies towards the next one.
// With keys at 0, 10 and 20, time 12.5 gives the key at 10 and 0.25. Before the first key or past
// the last it gives that key with weight 0, so a caller may read k[1] only when weight is above 0.
// Keys must be in ascending order.
template <typename Key>
const Key *keyBefore(const Key *keys, unsigned count, double time, double &weight)
{
    weight = 0.0;
    if (count == 0 || !keys)
        return nullptr;
    if (time <= keys[0].mTime || count == 1)
        return keys;
    for (unsigned i = 0; i + 1 < count; ++i)
        if (time < keys[i + 1].mTime) {
            const double span = keys[i + 1].mTime - keys[i].mTime;
            weight = span > 0.0 ? (time - keys[i].mTime) / span : 0.0;
            return keys + i;
        }
    return keys + count - 1;
}

// The fallback serves a channel that has no keys of this kind.
aiVector3D lerp(const aiVectorKey *keys, unsigned count, double time, const aiVector3D &fallback)
{
    double w = 0.0;
    const aiVectorKey *k = keyBefore(keys, count, time, w);
    if (!k)
        return fallback;
    if (w == 0.0)
        return k->mValue;
    return k->mValue + (k[1].mValue - k->mValue) * ai_real(w);
}

aiQuaternion slerp(const aiQuatKey *keys, unsigned count, double time, const aiQuaternion &fallback)
{
    double w = 0.0;
    const aiQuatKey *k = keyBefore(keys, count, time, w);
    if (!k)
        return fallback;
    if (w == 0.0)
        return k->mValue;
    aiQuaternion out;
    // Turns along the arc between the two rotations; a plain blend of the components, as in
    // lerp(), would not keep unit length.
    aiQuaternion::Interpolate(out, k->mValue, k[1].mValue, ai_real(w));
    return out.Normalize();
}

// Neighbouring keys may name different targets, so the shares are summed by target. A quarter of
// the way from target 0 at weight 1 to target 1 at weight 1, the result is 0.75 and 0.25.
std::vector<std::pair<unsigned, double>> morphWeights(const aiMeshMorphKey *keys, unsigned count, double time)
{
    double w = 0.0;
    const aiMeshMorphKey *k = keyBefore(keys, count, time, w);
    std::map<unsigned, double> blend;
    if (!k)
        return {};
    for (unsigned i = 0; i < k->mNumValuesAndWeights; ++i)
        blend[k->mValues[i]] += (1.0 - w) * k->mWeights[i];
    if (w > 0.0)
        for (unsigned i = 0; i < k[1].mNumValuesAndWeights; ++i)
            blend[k[1].mValues[i]] += w * k[1].mWeights[i];
    return {blend.begin(), blend.end()};
}

// Samples each animation: at the times where some channel has a key, the whole model is posed and
// the pose becomes a frame. Bones are not evaluated; only node transforms and morph weights move
// vertices.
void SceneImporter::motions()
{
    for (unsigned a = 0; a < m_scene.mNumAnimations; ++a) {
        const aiAnimation *animation = m_scene.mAnimations[a];
        if (!animation || (animation->mNumChannels == 0 && animation->mNumMorphMeshChannels == 0))
            continue;
        // Assimp leaves the rate at 0 when the file states none; 25 ticks a second is then
        // assumed.
        const double ticks = animation->mTicksPerSecond > 0.0 ? animation->mTicksPerSecond : 25.0;
        // Merges the key times of all channels, sorted and without repeats. A channel with no key
        // at one of them is interpolated there.
        std::set<double> times;
        std::vector<std::pair<const aiNode *, const aiNodeAnim *>> channels;
        for (unsigned c = 0; c < animation->mNumChannels; ++c) {
            const aiNodeAnim *channel = animation->mChannels[c];
            if (!channel)
                continue;
            const aiNode *node = m_scene.mRootNode->FindNode(channel->mNodeName);
            if (!node)
                continue;
            channels.emplace_back(node, channel);
            for (unsigned k = 0; k < channel->mNumPositionKeys; ++k)
                times.insert(channel->mPositionKeys[k].mTime);
            for (unsigned k = 0; k < channel->mNumRotationKeys; ++k)
                times.insert(channel->mRotationKeys[k].mTime);
            for (unsigned k = 0; k < channel->mNumScalingKeys; ++k)
                times.insert(channel->mScalingKeys[k].mTime);
        }
        std::vector<std::pair<const aiNode *, const aiMeshMorphAnim *>> morphs;
        for (unsigned c = 0; c < animation->mNumMorphMeshChannels; ++c) {
            const aiMeshMorphAnim *channel = animation->mMorphMeshChannels[c];
            if (!channel || !channel->mKeys)
                continue;
            // Some readers name the channel "node*mesh".
            std::string nodeName = channel->mName.C_Str();
            if (const size_t star = nodeName.find('*'); star != std::string::npos)
                nodeName.resize(star);
            const aiNode *node = m_scene.mRootNode->FindNode(nodeName.c_str());
            if (!node)
                continue;
            morphs.emplace_back(node, channel);
            for (unsigned k = 0; k < channel->mNumKeys; ++k)
                times.insert(channel->mKeys[k].mTime);
        }
        if ((channels.empty() && morphs.empty()) || times.empty())
            continue;
        const QString name = QString::fromUtf8(animation->mName.C_Str());
        // An unnamed animation is called by the number it is about to get: with two motions
        // present it becomes "motion 2".
        m_model.newMotion(name.isEmpty() ? QStringLiteral("motion %1").arg(m_model.motionCount()) : name);
        const int motion = m_model.motionCount() - 1;
        int last = -1;
        for (const double time : times) {
            // From ticks to seconds to frames: tick 12 at 24 ticks a second is 0.5 seconds, which
            // is then multiplied by the frame rate. Times below zero land on frame 0.
            const int position = int(std::lround(std::max(0.0, time) / ticks * kExchangeFramesPerSecond));
            // Rounding can put close keys on the same frame; the earliest is kept, so positions
            // rise strictly within a motion.
            if (position <= last || position > 1000000)
                continue;
            std::map<const aiNode *, aiMatrix4x4> locals;
            for (const auto &[node, channel] : channels) {
                aiVector3D scaling, translation;
                aiQuaternion rotation;
                // The node's own parts fill in where the channel has no keys: one that only
                // rotates keeps the node's translation and scale.
                node->mTransformation.Decompose(scaling, rotation, translation);
                locals[node] = aiMatrix4x4(lerp(channel->mScalingKeys, channel->mNumScalingKeys, time, scaling),
                                           slerp(channel->mRotationKeys, channel->mNumRotationKeys, time, rotation),
                                           lerp(channel->mPositionKeys, channel->mNumPositionKeys, time, translation));
            }
            Weights weights;
            for (const auto &[node, channel] : morphs)
                weights[node] = morphWeights(channel->mKeys, channel->mNumKeys, time);
            // Must come before newFrame(), which is told only the motion and the position, so the
            // geometry has to stand in the model already.
            pose(locals, weights);
            m_model.newFrame(motion, position);
            last = position;
        }
        // Positions count from 0, so a last frame at 30 makes a length of 31.
        m_model.setMotionLength(motion, last + 1);
        // Back to rest, so that the next motion is begun from the rest geometry and the finished
        // model is left in it.
        pose({});
        // Animations of bones (skinned meshes) or of nodes without geometry move nothing here.
        const CMyMotion &made = *m_model.getMotion(motion);
        bool moves = false;
        // Starts at 1, so keys in the first frame alone do not count as movement.
        for (size_t f = 1; f < made.frames.size(); ++f)
            moves = moves || !made.frames[f]->vertexKeys.empty();
        // A morph animation is kept as it is: it may be a pose of its own (and motions are numbered).
        if (!moves && morphs.empty())
            m_model.removeMotion(motion);
    }
}

// In the motions a marker is not listed for, its surface is shown in the base pose, as the
// editor's user makes a point belong to some motions only.
void SceneImporter::limitMarkers()
{
    for (const auto &[surface, motions] : m_partialMarkers)
        for (int m = 0; m < m_model.motionCount(); ++m) {
            // The listed numbers are compared with the model's motion numbers, so this must run
            // after motions() has added and removed its last one.
            if (std::find(motions.begin(), motions.end(), m) != motions.end())
                continue;
            CMyFrame &base = *m_model.motions[m]->frames[0];
            for (CMySurfaceKey &key : base.surfaceKeys)
                if (key.surfaceNumber == surface)
                    key.visible = true;
        }
}

// Stops at the first step that fails and leaves the model half built; importScene() clears it.
bool SceneImporter::run(QString &error)
{
    m_model.emptyScene();
    if (!collect(error) || !materials(error) || !geometry(error))
        return false;
    motions();
    // The game takes marker points from motions only.
    bool markers = false;
    // Finds markers of both kinds, since geometry() gives marker meshes and marker nodes the same
    // hidden surfaces.
    for (const auto &s : m_model.surfaces)
        markers = markers || (!s->visible && s->textureNumber >= kMarkerTextureBase);
    // Comes before limitMarkers(), which then sees this motion as number 0.
    if (markers && m_model.motionCount() == 0)
        m_model.newMotion(QStringLiteral("base"));
    limitMarkers();
    m_model.refreshNormals();
    m_model.touch();
    return true;
}

// Folds line breaks and runs of blanks into single spaces, so the reason fits behind the file name
// in one message.
QString oneLine(const char *text)
{
    QString line = QString::fromUtf8(text).simplified();
    return line.isEmpty() ? QStringLiteral("unknown reason") : line;
}

} // namespace

// geometry() keeps only triangles, so larger polygons are split here. Joining merges equal
// vertices, which would otherwise each count towards the vertex limit, and sorting parts meshes by
// kind of primitive.
unsigned exchangeImportSteps()
{
    return aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_SortByPType
           | aiProcess_ValidateDataStructure;
}

// Whatever model and result held before is lost, even on failure; a return of false leaves both
// empty and sets error.
bool importScene(const QString &source, const ExchangeImportOptions &options, CMyModel &model, ExchangeImport &result,
                 QString &error)
{
    result = ExchangeImport();
    model.emptyScene();
    if (!QFileInfo(source).isFile()) {
        error = QStringLiteral("%1: cannot open the file").arg(source);
        return false;
    }
    // Written as a negated comparison so that NaN is refused too.
    if (!(options.scale > 0.0f) || !std::isfinite(options.scale)) {
        error = QStringLiteral("the scale must be a positive number");
        return false;
    }
    Assimp::Importer importer;
    // Works together with aiProcess_SortByPType, which then drops the points and lines it has
    // sorted out.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // The importer owns the scene and frees it when destroyed, so it has to live until
    // SceneImporter is done.
    const aiScene *scene = importer.ReadFile(QFile::encodeName(source).constData(), exchangeImportSteps());
    if (!scene) {
        error = QStringLiteral("%1: %2").arg(source, oneLine(importer.GetErrorString()));
        return false;
    }
    if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) {
        error = QStringLiteral("%1: the file holds no complete model").arg(source);
        return false;
    }
    SceneImporter run(*scene, source, options, model, result);
    if (!run.run(error)) {
        // Both texts go in with a single arg() call, so a "%2" within the path is not taken for a
        // placeholder.
        error = QStringLiteral("%1: %2").arg(source, error);
        model.emptyScene();
        result = ExchangeImport();
        return false;
    }
    return true;
}
