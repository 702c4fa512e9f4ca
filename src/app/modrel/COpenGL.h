#pragma once

#include "app/modrel/ModelArrays.h"
#include "app/modrel/TextSprites.h"
#include "model/CMyModel.h"
#include "model/edit/BuildPending.h"
#include "model/edit/ViewCamera.h"

#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QString>
#include <QTimer>

// One 3-D view of the model editor: draws the document from its own camera and turns the
// mouse into document operations. Four of them share one document; only the active one (the
// last to get keyboard focus) takes the display switches.
class COpenGL : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT

public:
    explicit COpenGL(QWidget *parent = nullptr);
    ~COpenGL() override;

    // The document this view shows and edits (the main window sets it once).
    void setModel(CMyModel *document);
    void setMapperModel(CMyModel *document) { mapperModel = document; }

    bool active = true;
    bool wireframe = false;
    bool ortho = false;
    bool coordinateShow = true;
    GLView view = ViewUser;
    int editMode = 0;   // 0 move, 1 rotate, 2 scale, 3 mirror, 4 align, 5 axis adjust
    int control = 0;    // 0 view, 1 edit, 2 build
    int structKind = 0; // 0 vertex, 1 triangle, 2 quad, 3 fan, 4 polygon, 5 sphere, 6 cylinder, 7 ring
    GLSelection selection = SelectVertices;
    GLEditAxis pickedAxis = AxisNone;
    CMyModel *model = nullptr;
    CMyModel *mapperModel = nullptr;
    int pressX = 0, pressY = 0;
    int moveX = 0, moveY = 0;
    ViewCamera camera; // eye, centre, up, elevation, azimuth
    bool rubberBand = false;
    CVec3 grabOffset;
    BuildPending pending;
    int polygonSides = 3;
    int objectX = 3, objectY = 3, objectZ = 1;
    GLuint textures[256] = {};

    // The camera's matrices for this widget's size, as drawing and picking use them.
    CameraMatrices cameraMatrices() const;
    // The texture a surface of that number draws with; none past the 256 slots.
    GLuint textureFor(int number) const;

public slots:
    void setWireFrame(bool wireframe);
    void setOrtho(bool glortho);
    void setView(GLView glview);
    void setView(GLView glview, bool reset);
    void setView(int glview);
    void setView(int glview, bool reset);
    void setViewControl();
    void setEditControl(int glcontrol);
    void setStructControl(int glcontrol);
    void setSelectionMode(int selection);
    void setCoordinateShow(bool show);
    void activate();
    void inactivate();
    void generateMapModel();
    void copyAllSelection();
    void removeAllSelection();
    bool saveModel(QString filename);
    bool exportModel(QString filename);
    bool loadModel(QString filename);
    bool loadModel(QString filename, bool reset);
    void newGroup(QString name);
    void selectGroup(int index);
    void removeGroup(int index);
    QString getGroupName(int index);
    void setPolygon(int num);
    void setObjectX(int x);
    void setObjectY(int y);
    void setObjectZ(int z);
    void emptyScene();
    void bindMaterial(int i);
    void newMaterial(QString name);
    void removeMaterial(int index);
    void setMaterial(int index, CMyRgba amb, CMyRgba dif, CMyRgba spe, CMyRgba emi, float shi);
    const CMyMaterial *getMaterial(int index);
    void paintSurface(CMyRgba color);
    void newMotion(QString name);
    const CMyMotion *getMotion(int index);
    void setMotionLength(int index, int length);
    void removeMotion(int index);
    void newFrame(int motionindex, int position);
    int seekFrame(int motionindex, int position);
    int seekFrame(int motionindex, int position, bool build);
    void removeFrame(int motionindex);
    void turnSurface();
    void hideSurface();
    void moveAllSelection(CMyVector vector1);
    void rotateAllSelection(GLEditAxis ax, float angle);
    void zoomAllSelection(CMyVector vector1);
    CMyVector getCoordinate();
    void printList(GLSelection selection);

signals:
    void termOut(const QString info);
    void statusOut(const QString info);
    void activated();
    void currentView(int);
    void currentWireFrame(bool);
    void currentOrtho(bool);
    void currentCoordinateShow(bool);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    // Drawing, in the order of a frame (COpenGLDraw.cpp).
    void loadTextures();
    void setProjection();
    void drawModel(CMyModel &document, bool cullBackFaces, bool showVertices);
    void drawEditAxes(const CVec3 &c, bool planeHandles);
    void drawGrid();
    // The grey half-unit grid of the z = 0 plane, without its axes.
    void drawGridLines();
    void drawPending();
    void drawLabel(const QString &text, double x, double y, const QColor &colour);
    void drawRubberBand();

    // Editing with the mouse (COpenGLEdit.cpp and COpenGLBuild.cpp).
    GLEditAxis pickHandleAt(int x, int y);
    void grabHandleAt(int x, int y);
    void editDrag(int x, int y);
    void rightScaleDrag(int x, int y);
    // What hovering in edit control tells the tip line (the mapper says less).
    virtual void reportHandleUnder(int x, int y);
    void completeRubberBand(int x, int y, bool toggle);
    void buildPress(int x, int y);
    void buildDrag(int x, int y);
    void buildRelease();
    // After an edit: the document's derived data and every view's next frame.
    void documentChanged();

    // The timer's redraw: only when the frame would differ from the one kept on screen.
    void tick();
    // A digest of everything this view's frame shows: camera, size, switches, tools, and the
    // document's drawn state (documentKey, from ModelArrays::documentKey).
    quint64 frameKey(quint64 documentKey) const;
    // True for this class and subclasses that draw with its paintGL; a subclass with its own
    // meta-object may draw things frameKey knows nothing of, and redraws on every tick.
    bool drawsOwnFrame() const { return metaObject() == &COpenGL::staticMetaObject; }
    // Corners drawn for the model's lines and triangles (COpenGLDraw.cpp).
    void drawRunsFacing(CMyModel &document, bool cullBackFaces, int &currentMaterial);

    QTimer timer;
    ModelArrays arrays;
    TextSprites sprites;
    bool glReady = false;
    // The framebuffer holds the frame of drawnKey (the widget keeps its content between
    // paints, so an unchanged frame is not drawn again).
    bool frameKept = false;
    quint64 drawnKey = 0;
    static constexpr qint64 kDocumentScanMs = 15;
    QElapsedTimer documentScan;
    quint64 documentSeen = 0;
    // While paintGL draws: the document key it read, so that the sort need not read it again.
    const quint64 *paintingDocumentKey = nullptr;
    // Where the primitive being built is centred.
    CVec3 primitiveCentre;
};
