/*
 * Edits and lists a model made of vertices, surfaces, groups, materials and motions. Most commands
 * work on the current selection: the selected flags on surfaces and vertices decide what is
 * grouped, painted, turned, hidden or given a material. Groups point at surfaces and surfaces at
 * vertices, while materials are named by their position in the list, so removing one means
 * renumbering its users. Printed lists and the format of a loaded file go out through the termOut
 * signal; reading and writing files is left to the model file functions.
 */
#include "model/CMyModel.h"

#include "model/ModelFile.h"

CMyModel::CMyModel(QObject *parent) : QObject(parent)
{}

CMyModel::~CMyModel() = default;

void CMyModel::reserveVertices(int count)
{
    // The count comes on top of the vertices already present. It must not be negative, as the cast
    // would turn it into a huge size.
    vertices.reserve(vertices.size() + size_t(count));
    vertexPool.reserve(size_t(count));
}

void CMyModel::reserveSurfaces(int count)
{
    surfaces.reserve(surfaces.size() + size_t(count));
    surfacePool.reserve(size_t(count));
}

void CMyModel::emptyScene()
{
    touch();
    // Groups and surfaces refer to vertices, so they go first.
    motions.clear();
    groups.clear();
    materials.clear();
    surfaces.clear();
    vertices.clear();
}

void CMyModel::newGroup(const QString &name)
{
    auto g = std::make_unique<CMyGroup>();
    g->name = name;
    // The group only points at the surfaces, which stay in the model's list; with nothing selected
    // an empty group is still added.
    for (const auto &s : surfaces)
        if (s->selected)
            g->members.push_back(s.get());
    groups.push_back(std::move(g));
    refreshNormals();
}

void CMyModel::selectGroup(int index, GLSelection selection)
{
    if (index < 0 || index >= groupCount())
        return;
    for (CMySurface *s : groups[index]->members) {
        // Surfaces toggle, so selecting the same group twice restores them. Vertices are only ever
        // switched on, because surfaces may share one and a toggle would flip it more than once.
        if (selection == SelectSurfaces) {
            s->selected = !s->selected;
        } else {
            for (CMyVector *v : s->vertex)
                v->selected = true;
        }
    }
    centreCoordinate(selection);
}

void CMyModel::removeGroup(int index)
{
    if (index < 0 || index >= groupCount())
        return;
    // Only the grouping goes; its surfaces remain in the model. Later groups move down by one
    // index.
    groups.erase(groups.begin() + index);
    refreshNormals();
}

QString CMyModel::getGroupName(int index) const
{
    if (index < 0 || index >= groupCount())
        return QString();
    return groups[index]->name;
}

void CMyModel::newMaterial(const QString &name)
{
    auto m = std::make_unique<CMyMaterial>();
    m->name = name;
    materials.push_back(std::move(m));
}

void CMyModel::removeMaterial(int index)
{
    if (index < 0 || index >= materialCount())
        return;
    // Keeps material numbers in step with the shortened list: when 2 is removed, 2 becomes -1
    // (none), 5 becomes 4 and 1 stays.
    auto renumber = [index](int &material) {
        if (material == index)
            material = -1;
        else if (material > index)
            --material;
    };
    for (const auto &s : surfaces)
        renumber(s->material);
    // Motion frames carry material numbers of their own; left alone, they would name the wrong
    // material after the removal.
    for (const auto &motion : motions)
        for (const auto &frame : motion->frames)
            for (CMySurfaceKey &key : frame->surfaceKeys)
                renumber(key.material);
    materials.erase(materials.begin() + index);
}

void CMyModel::setMaterial(int index, CMyRgba amb, CMyRgba dif, CMyRgba spe, CMyRgba emi, float shi)
{
    if (index < 0 || index >= materialCount())
        return;
    CMyMaterial &m = *materials[index];
    m.ambient = amb;
    m.diffuse = dif;
    m.specular = spe;
    m.emission = emi;
    m.shininess = shi;
}

const CMyMaterial *CMyModel::getMaterial(int index) const
{
    if (index < 0 || index >= materialCount())
        return nullptr;
    // The model keeps ownership; the pointer is good until that material is removed or the scene
    // is emptied.
    return materials[index].get();
}

void CMyModel::bindMaterial(int i)
{
    // A surface may only name a material that exists (or none), so other numbers change nothing.
    if (i < -1 || i >= materialCount())
        return;
    for (const auto &s : surfaces)
        if (s->selected)
            s->material = i;
}

void CMyModel::paintSurface(CMyRgba color, GLSelection selection)
{
    for (const auto &s : surfaces) {
        // When the selection is not by surfaces, the vertices decide, and a surface's own selected
        // flag is ignored.
        const bool hit = selection == SelectSurfaces ? s->selected : s->usesSelectedVertex();
        if (hit)
            s->colour = color;
    }
}

void CMyModel::turnSurface()
{
    for (const auto &s : surfaces) {
        if (!s->selected)
            continue;
        // Swapping two of the three corners reverses the winding. The texture coordinates move
        // with their vertices so the picture stays in place, and the face normal is negated to
        // match.
        std::swap(s->vertex[0], s->vertex[2]);
        std::swap(s->corner[0], s->corner[2]);
        s->faceNormal = s->faceNormal.negated();
    }
}

void CMyModel::hideSurface()
{
    // A toggle: selected surfaces that were already hidden become visible again.
    for (const auto &s : surfaces)
        if (s->selected)
            s->visible = !s->visible;
}

void CMyModel::printList(GLSelection selection)
{
    if (selection == SelectVertices) {
        // Prints the position beside the stored index; the two can differ until reindexVertices
        // makes them equal.
        for (int i = 0; i < vertexCount(); ++i)
            emit termOut(QString::asprintf("%d,%d", i, vertices[i]->index));
        return;
    }
    for (int i = 0; i < surfaceCount(); ++i) {
        // Each surface takes three lines: its numbers, the texture coordinates of its three
        // corners, and its colour.
        const CMySurface &s = *surfaces[i];
        emit termOut(QString::asprintf("%d,%d,%d,%d", i, s.index, s.textureNumber, s.material));
        emit termOut(QString::asprintf("%f %f %f %f %f %f", s.corner[0].u, s.corner[0].v, s.corner[1].u, s.corner[1].v,
                                       s.corner[2].u, s.corner[2].v));
        emit termOut(QString::asprintf("%f %f %f %f", s.colour.red, s.colour.green, s.colour.blue, s.colour.alpha));
    }
}

bool CMyModel::saveModel(const QString &filename)
{
    return saveModelFile(filename, *this);
}

bool CMyModel::loadModel(const QString &filename, bool reset)
{
    const ModelReadResult result = readModelFile(filename, *this, ModelReadMode::Editor, reset);
    // The label depends only on the file's magic, so a recognised format is announced even when
    // the result is not ok.
    if (const char *label = modelFormatLabel(result.magic))
        emit termOut(QStringLiteral("<font color=orange><b>%1文件格式</b></font>").arg(QLatin1String(label)));
    return result.ok;
}

void CMyModel::reindexVertices()
{
    // Overwrites the stored indices with list positions, so numbers noted before the call may no
    // longer match.
    for (int i = 0; i < vertexCount(); ++i)
        vertices[i]->index = i;
}

void CMyModel::reindexSurfaces()
{
    for (int i = 0; i < surfaceCount(); ++i)
        surfaces[i]->index = i;
}

CMyMotion *CMyModel::motionAt(int index) const
{
    // An index out of range gives null, which callers have to check for; the motion itself stays
    // owned by the model.
    if (index < 0 || index >= motionCount())
        return nullptr;
    return motions[index].get();
}
