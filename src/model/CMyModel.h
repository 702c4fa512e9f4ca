#pragma once

#include "model/ElementPool.h"
#include "model/ModelElements.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// The model editor's document: one model of triangles with its groups, materials and
// key-frame motions. It knows nothing of views or the screen; the views pass their
// selection mode to the operations that depend on it. Every operation given an index
// outside its list does nothing.
class CMyModel : public QObject {
    Q_OBJECT
    // Where vertices and surfaces live; declared before the lists, so that they outlive them.
    ElementPool<CMySurface> surfacePool;
    ElementPool<CMyVector> vertexPool;

public:
    explicit CMyModel(QObject *parent = nullptr);
    ~CMyModel() override;

    std::vector<ElementHandle<CMySurface>> surfaces;
    std::vector<ElementHandle<CMyVector>> vertices;
    std::vector<std::unique_ptr<CMyGroup>> groups;
    std::vector<std::unique_ptr<CMyMaterial>> materials;
    std::vector<std::unique_ptr<CMyMotion>> motions;
    // The edit-axis point: centre of rotation and scaling.
    CMyVector coordinate;
    // Moves on whenever the document's geometry, surface values or materials change, so that
    // views can keep what they derive from it (vertex buffers) until it does. Changes made
    // through the views' slots and tools move it; code that writes the fields directly calls
    // touch().
    quint64 revision = 0;
    void touch() { ++revision; }

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int surfaceCount() const { return static_cast<int>(surfaces.size()); }
    int groupCount() const { return static_cast<int>(groups.size()); }
    int materialCount() const { return static_cast<int>(materials.size()); }
    int motionCount() const { return static_cast<int>(motions.size()); }

    // Building (interactive tools and the file reader, which calls these hundreds of thousands
    // of times a model, hence inline).
    int addVertex(float x, float y, float z)
    {
        ElementHandle<CMyVector> v = vertexPool.make(x, y, z);
        v->index = vertexCount();
        vertices.push_back(std::move(v));
        return vertexCount() - 1;
    }
    // The vertex numbers must name existing vertices; -1 is returned otherwise.
    int addSurface(int a, int b, int c) { return addSurface(a, b, c, CMySurfaceValues()); }
    [[gnu::always_inline]] int addSurface(int a, int b, int c, const CMySurfaceValues &values)
    {
        const int n = vertexCount();
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
            return -1;
        ElementHandle<CMySurface> s =
            surfacePool.make(vertices[a].get(), vertices[b].get(), vertices[c].get(), surfaceCount(), values);
        s->computeFaceNormal();
        surfaces.push_back(std::move(s));
        return surfaceCount() - 1;
    }
    // Room for that many more vertices or surfaces, each kind side by side in memory.
    void reserveVertices(int count);
    void reserveSurfaces(int count);

    void emptyScene();

    void newGroup(const QString &name);
    void selectGroup(int index, GLSelection selection);
    void removeGroup(int index);
    QString getGroupName(int index) const;

    void newMaterial(const QString &name);
    void removeMaterial(int index);
    void setMaterial(int index, CMyRgba amb, CMyRgba dif, CMyRgba spe, CMyRgba emi, float shi);
    const CMyMaterial *getMaterial(int index) const;
    void bindMaterial(int i);

    void paintSurface(CMyRgba color, GLSelection selection);
    void turnSurface();
    void hideSurface();

    void moveAllSelection(CMyVector vector1, GLSelection selection);
    void rotateAllSelection(GLEditAxis ax, float angle, GLSelection selection);
    void zoomAllSelection(CMyVector vector1, GLSelection selection);
    void copyAllSelection(GLSelection selection);
    void removeAllSelection(GLSelection selection);

    CMyVector getCoordinate() const { return coordinate; }
    void centreCoordinate(GLSelection selection);
    void printList(GLSelection selection);

    void newMotion(const QString &name);
    const CMyMotion *getMotion(int index) const;
    void setMotionLength(int index, int length);
    void removeMotion(int index);
    void newFrame(int motionindex, int position);
    int seekFrame(int motionindex, int position, bool build, GLSelection selection);
    int seekFrame(int motionindex, int position, GLSelection selection)
    {
        return seekFrame(motionindex, position, true, selection);
    }
    void removeFrame(int motionindex);
    // The frame of a motion that is in effect at a position on its time line.
    int frameAt(int motionindex, int position) const;
    // Puts the document into frame `frame` of a motion (the base pose, then the frame's keys).
    void applyFrame(int motionindex, int frame);

    // Face normals of surfaces touching selected vertices, then the smoothing groups.
    void refreshNormals() { refreshNormalsAfterAppend(surfaceCount(), vertexCount()); }
    // The same, where the surfaces from `firstAppendedSurface` on and the vertices from
    // `firstAppendedVertex` on are as addSurface and addVertex made them (a file just read):
    // on no selected vertex, not smoothed, sums cleared. Those need no first pass.
    void refreshNormalsAfterAppend(int firstAppendedSurface, int firstAppendedVertex);

    // File operations of the editor (the format lives in ModelFile.h).
    bool saveModel(const QString &filename);
    bool loadModel(const QString &filename, bool reset = true);

signals:
    void termOut(const QString info);
    void statusOut(const QString info);

private:
    void reindexVertices();
    void reindexSurfaces();
    void applySelectionRule(GLSelection selection);
    std::unique_ptr<CMyFrame> recordFrame(const CMyMotion &motion, int position, bool full) const;
    CMyMotion *motionAt(int index) const;
};
