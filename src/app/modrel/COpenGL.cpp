/*
 * Holds a view's switches, camera and tool state, passes the editor's commands on to the shared
 * document, and decides when a new frame is due. Commands that edit call the document and then
 * documentChanged, which touches it and asks for a repaint. Changes made elsewhere are found by a
 * timer that compares a digest of everything the frame shows with the digest of the frame on
 * screen. The document may be unset, so commands check for it and queries fall back to an empty
 * value.
 */
#include "app/modrel/COpenGL.h"

#include "app/modrel/FrameDigest.h"
#include "model/edit/MapperFrame.h"

#include <QFocusEvent>
#include <QSurfaceFormat>

namespace {

// Fixed-function drawing needs a compatibility context, whatever the application's default.
QSurfaceFormat viewFormat()
{
    // Starting from the application's default format keeps its other settings, such as
    // multisampling.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    return format;
}

} // namespace

COpenGL::COpenGL(QWidget *parent) : QOpenGLWidget(parent)
{
    // The format must be set before the widget is first shown, because the context is created from
    // it then.
    setFormat(viewFormat());
    // Partial update keeps the framebuffer between paints. Without it, tick could not leave an
    // unchanged frame on screen.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setFocusPolicy(Qt::StrongFocus);
    // With tracking on, move events arrive with no button held, which the hover report in edit
    // control needs.
    setMouseTracking(true);
    setMinimumSize(64, 48);
    camera.reset(view);
    connect(&timer, &QTimer::timeout, this, &COpenGL::tick);
    timer.start(1);
}

COpenGL::~COpenGL()
{
    // A view that never got its GL context has nothing to free, and the GL functions are unusable
    // there. Otherwise the context must be current for the deletes; texture slots still 0 are
    // ignored by glDeleteTextures.
    if (glReady) {
        makeCurrent();
        arrays.release(*this);
        glDeleteTextures(256, textures);
        doneCurrent();
    }
}

void COpenGL::tick()
{
    // A subclass with its own meta-object, such as the mapper, takes this branch on every tick, as
    // does a view whose first frame is not kept yet.
    if (!drawsOwnFrame() || !frameKept) {
        update();
        return;
    }
    // Reading every surface of a large document costs about a millisecond, and four views
    // tick a thousand times a second: the document's fields are read again only after
    // kDocumentScanMs, so that a change written straight into them shows within a frame of a
    // 60 Hz screen. Edits through the views ask for their redraw themselves.
    if (!documentScan.isValid() || documentScan.elapsed() >= kDocumentScanMs) {
        documentSeen = model ? ModelArrays::documentKey(*model, wireframe) : 0;
        documentScan.start();
    }
    // The revision, the counts and the coordinate are read afresh in frameKey, so a change in them
    // shows on this tick; changes found only by the document scan may wait up to kDocumentScanMs.
    if (frameKey(documentSeen) != drawnKey)
        update();
}

quint64 COpenGL::frameKey(quint64 documentKey) const
{
    // Whatever a frame draws has to be added here. A drawn value left out would change without a
    // redraw until something else in the digest moved.
    FrameDigest d;
    d.add(documentKey);
    // The address is included so that switching between two documents of equal content still gives
    // a new key.
    d.add(quint64(reinterpret_cast<quintptr>(model)));
    if (model) {
        // Cheap enough for every tick.
        d.add(model->revision);
        d.add(model->surfaceCount());
        d.add(model->vertexCount());
        d.add(model->coordinate.x);
        d.add(model->coordinate.y);
        d.add(model->coordinate.z);
    }
    d.add(active);
    d.add(wireframe);
    d.add(ortho);
    d.add(coordinateShow);
    d.add(int(view));
    d.add(control);
    for (const CVec3 &v : {camera.eye, camera.centre, camera.up}) {
        d.add(v.x);
        d.add(v.y);
        d.add(v.z);
    }
    d.add(width());
    d.add(height());
    d.add(float(devicePixelRatioF()));
    d.add(rubberBand);
    // The mouse position counts only while the rectangle is drawn, so plain hovering does not
    // force redraws.
    if (rubberBand) {
        d.add(pressX);
        d.add(pressY);
        d.add(moveX);
        d.add(moveY);
    }
    // Picks count only in build control. Their number goes in before the picks themselves, so
    // lists of different length feed the digest differently.
    if (control == 2) {
        d.add(pending.count());
        for (int i = 0; i < pending.count(); ++i)
            d.add(pending.pending[i]);
    }
    return d.h;
}

void COpenGL::setModel(CMyModel *document)
{
    // The view keeps a plain pointer and never deletes the document, which must therefore outlive
    // the view or be replaced here first: the timer reads it.
    model = document;
    update();
}

CameraMatrices COpenGL::cameraMatrices() const
{
    return camera.matrices(width(), height(), ortho);
}

GLuint COpenGL::textureFor(int number) const
{
    return (number >= 0 && number < 256) ? textures[number] : 0;
}

void COpenGL::documentChanged()
{
    if (model)
        model->touch();
    update();
}

void COpenGL::setWireFrame(bool on)
{
    if (!active)
        return;
    wireframe = on;
    update();
}

void COpenGL::setOrtho(bool glortho)
{
    if (!active)
        return;
    ortho = glortho;
    update();
}

void COpenGL::setCoordinateShow(bool show)
{
    if (!active)
        return;
    coordinateShow = show;
    update();
}

void COpenGL::setView(GLView glview)
{
    setView(glview, true);
}

void COpenGL::setView(GLView glview, bool reset)
{
    // The int overloads cast unchecked numbers to GLView, so anything outside ViewUser to ViewTop
    // falls back to ViewUser here. This overload also works on an inactive view.
    view = (glview >= ViewUser && glview <= ViewTop) ? glview : ViewUser;
    if (reset)
        camera.reset(view);
    update();
}

void COpenGL::setView(int glview)
{
    setView(glview, true);
}

void COpenGL::setView(int glview, bool reset)
{
    if (!active)
        return;
    // The cast selects the GLView overload, which does the work. The signal below then reports
    // view as corrected there, not the number passed in.
    setView(GLView(glview), reset);
    emit currentView(int(view));
    emit currentWireFrame(wireframe);
    emit currentOrtho(ortho);
}

void COpenGL::setViewControl()
{
    control = 0;
}

void COpenGL::setEditControl(int glcontrol)
{
    control = 1;
    editMode = glcontrol;
}

void COpenGL::setStructControl(int glcontrol)
{
    control = 2;
    structKind = glcontrol;
    // Choosing a build tool drops the picks collected so far, so that those made for one tool do
    // not count towards the next.
    pending.clear(kFanPicks);
}

void COpenGL::setSelectionMode(int mode)
{
    // Any value other than SelectSurfaces means vertices.
    const GLSelection next = mode == SelectSurfaces ? SelectSurfaces : SelectVertices;
    // Choosing the current mode again keeps the selection. A real change clears both vertices and
    // surfaces, and puts the coordinate back at the origin, since what it was placed for is no
    // longer selected.
    if (next != selection && model) {
        for (const auto &v : model->vertices)
            v->selected = false;
        for (const auto &s : model->surfaces)
            s->selected = false;
        model->coordinate.setPosition(CVec3());
        update();
    }
    selection = next;
}

void COpenGL::activate()
{
    active = true;
    update();
}

void COpenGL::inactivate()
{
    active = false;
    update();
}

void COpenGL::focusInEvent(QFocusEvent *event)
{
    QOpenGLWidget::focusInEvent(event);
    // Only this view's flag is set here; the other views keep theirs until inactivate is called on
    // them. The signals that follow carry this view's switches to whoever displays them.
    active = true;
    emit activated();
    emit currentView(int(view));
    emit currentWireFrame(wireframe);
    emit currentOrtho(ortho);
    emit currentCoordinateShow(coordinateShow);
    update();
}

void COpenGL::generateMapModel()
{
    // Only the active view projects the selected surfaces into the mapping frame.
    if (!model || !mapperModel || !active || mapperModel == model)
        return;
    // The projection uses this view's present camera and size, so the same surfaces give another
    // frame after the camera moves.
    buildMapFrame(*model, *mapperModel, cameraMatrices(), width(), height());
    documentChanged();
}

void COpenGL::copyAllSelection()
{
    if (!model)
        return;
    // The selection mode belongs to the view, not the document: the same command can act on
    // vertices from one view and on surfaces from another.
    model->copyAllSelection(selection);
    documentChanged();
}

void COpenGL::removeAllSelection()
{
    if (!model)
        return;
    model->removeAllSelection(selection);
    // The build tools' picks may name vertices that are gone.
    pending.clear();
    documentChanged();
}

bool COpenGL::saveModel(QString filename)
{
    // Without a document the result is false and nothing is written.
    const bool ok = model && model->saveModel(filename);
    documentChanged();
    return ok;
}

bool COpenGL::exportModel(QString)
{
    return true;
}

bool COpenGL::loadModel(QString filename)
{
    return loadModel(filename, true);
}

bool COpenGL::loadModel(QString filename, bool reset)
{
    if (!model)
        return false;
    const bool ok = model->loadModel(filename, reset);
    // The picks are dropped whether or not the load succeeded, as they may name vertices of the
    // earlier content.
    pending.clear();
    documentChanged();
    return ok;
}

void COpenGL::newGroup(QString name)
{
    // The pattern of the editing slots below: the call is skipped without a document, and
    // documentChanged, which checks for itself, still repaints the view.
    if (model)
        model->newGroup(name);
    documentChanged();
}

void COpenGL::selectGroup(int index)
{
    if (model)
        model->selectGroup(index, selection);
    documentChanged();
}

void COpenGL::removeGroup(int index)
{
    if (model)
        model->removeGroup(index);
    documentChanged();
}

QString COpenGL::getGroupName(int index)
{
    return model ? model->getGroupName(index) : QString();
}

void COpenGL::setPolygon(int num)
{
    polygonSides = num;
}

void COpenGL::setObjectX(int x)
{
    objectX = x;
}

void COpenGL::setObjectY(int y)
{
    objectY = y;
}

void COpenGL::setObjectZ(int z)
{
    objectZ = z;
}

void COpenGL::emptyScene()
{
    if (model)
        model->emptyScene();
    pending.clear();
    documentChanged();
}

void COpenGL::bindMaterial(int i)
{
    if (model)
        model->bindMaterial(i);
    documentChanged();
}

void COpenGL::newMaterial(QString name)
{
    if (model)
        model->newMaterial(name);
    documentChanged();
}

void COpenGL::removeMaterial(int index)
{
    if (model)
        model->removeMaterial(index);
    documentChanged();
}

void COpenGL::setMaterial(int index, CMyRgba amb, CMyRgba dif, CMyRgba spe, CMyRgba emi, float shi)
{
    if (model)
        model->setMaterial(index, amb, dif, spe, emi, shi);
    documentChanged();
}

const CMyMaterial *COpenGL::getMaterial(int index)
{
    return model ? model->getMaterial(index) : nullptr;
}

void COpenGL::paintSurface(CMyRgba color)
{
    if (model)
        model->paintSurface(color, selection);
    documentChanged();
}

void COpenGL::newMotion(QString name)
{
    if (model)
        model->newMotion(name);
    documentChanged();
}

const CMyMotion *COpenGL::getMotion(int index)
{
    return model ? model->getMotion(index) : nullptr;
}

void COpenGL::setMotionLength(int index, int length)
{
    if (model)
        model->setMotionLength(index, length);
}

void COpenGL::removeMotion(int index)
{
    if (model)
        model->removeMotion(index);
    documentChanged();
}

void COpenGL::newFrame(int motionindex, int position)
{
    if (model)
        model->newFrame(motionindex, position);
    documentChanged();
}

int COpenGL::seekFrame(int motionindex, int position)
{
    return seekFrame(motionindex, position, true);
}

int COpenGL::seekFrame(int motionindex, int position, bool build)
{
    // Without a document the result is 0, which a caller cannot tell from a returned frame 0.
    const int frame = model ? model->seekFrame(motionindex, position, build, selection) : 0;
    documentChanged();
    return frame;
}

void COpenGL::removeFrame(int motionindex)
{
    if (model)
        model->removeFrame(motionindex);
    documentChanged();
}

void COpenGL::turnSurface()
{
    if (model)
        model->turnSurface();
    documentChanged();
}

void COpenGL::hideSurface()
{
    if (model)
        model->hideSurface();
    documentChanged();
}

void COpenGL::moveAllSelection(CMyVector vector1)
{
    if (model)
        model->moveAllSelection(vector1, selection);
    documentChanged();
}

void COpenGL::rotateAllSelection(GLEditAxis ax, float angle)
{
    if (model)
        model->rotateAllSelection(ax, angle, selection);
    documentChanged();
}

void COpenGL::zoomAllSelection(CMyVector vector1)
{
    if (model)
        model->zoomAllSelection(vector1, selection);
    documentChanged();
}

CMyVector COpenGL::getCoordinate()
{
    return model ? model->getCoordinate() : CMyVector();
}

void COpenGL::printList(GLSelection mode)
{
    if (!model)
        return;
    // The listing comes out of this view's terminal signal.
    const QMetaObject::Connection relay = connect(model, &CMyModel::termOut, this, &COpenGL::termOut);
    // What is listed follows the argument, not this view's selection mode.
    model->printList(mode);
    // The document is shared by several views, so the relay lasts for this one call; left
    // connected, listings asked for in another view would come out here too, and repeated calls
    // would print them several times.
    disconnect(relay);
}
