/*
 * Draws one view of a model with fixed-function OpenGL, from context setup through textures,
 * camera, surfaces and overlays. paintGL compares a key of the coming frame with the last drawn
 * one and returns early when they match; otherwise it resets the GL state, places the light, loads
 * the camera and calls drawModel. That fills the shared arrays and has drawRunsFacing send them as
 * triangles or lines. Axes, grid, pending line, labels and rubber band follow on top. The helpers
 * change matrices, colour and enables as they go, so each relies on the others putting back what
 * they touched, mostly through setProjection.
 */
#include "app/modrel/COpenGL.h"

#include "common/ModPaths.h"
#include "model/edit/Projector.h"

#include <GL/glu.h>

#include <QCoreApplication>
#include <QImage>

#include <cstddef>

namespace {

void loadMatrix(GLenum mode, const double m[16])
{
    glMatrixMode(mode);
    glLoadMatrixd(m);
}

// A null material falls back to default-constructed colours, with the shininess forced to 0
// instead of the default object's own value. Both faces get the same values, so a surface looks
// alike from either side when lit.
void applyMaterial(const CMyMaterial *m)
{
    static const CMyMaterial defaults;
    const CMyMaterial &use = m ? *m : defaults;
    const float shininess = m ? use.shininess : 0.0f;
    const GLfloat amb[4] = {use.ambient.red, use.ambient.green, use.ambient.blue, use.ambient.alpha};
    const GLfloat dif[4] = {use.diffuse.red, use.diffuse.green, use.diffuse.blue, use.diffuse.alpha};
    const GLfloat spe[4] = {use.specular.red, use.specular.green, use.specular.blue, use.specular.alpha};
    const GLfloat emi[4] = {use.emission.red, use.emission.green, use.emission.blue, use.emission.alpha};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, amb);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, dif);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, spe);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emi);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void vertex(const CVec3 &p)
{
    glVertex3f(p.x, p.y, p.z);
}

} // namespace

void COpenGL::initializeGL()
{
    // The GL entry points must be resolved before any of the calls below, and loadTextures needs
    // them and the current context too.
    initializeOpenGLFunctions();
    glReady = true;
    loadTextures();
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glPolygonMode(GL_BACK, GL_LINE);
    // A new context holds no earlier picture, so the next paintGL must not take its early return.
    frameKept = false;
}

void COpenGL::loadTextures()
{
    // The working directory's "data" first, as the editor always looked, then the one beside
    // the program or installed with it.
    const QString data = findDataDirectory(QStringLiteral("data"), QCoreApplication::applicationDirPath());
    // Slot n takes n.jpg, or n.png when the first fails to load, so a JPEG wins if both exist.
    for (int n = 0; n < 256; ++n) {
        QImage picture;
        if (!picture.load(data + QStringLiteral("/%1.jpg").arg(n))
            && !picture.load(data + QStringLiteral("/%1.png").arg(n)))
            continue; // the slot stays empty: such surfaces draw untextured
        // OpenGL reads the first row as the bottom of a texture while QImage keeps the top row
        // first, hence the vertical flip. Four bytes a pixel also keep the rows on the 4-byte
        // alignment set below.
        const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888).mirrored();
        glGenTextures(1, &textures[n]);
        glBindTexture(GL_TEXTURE_2D, textures[n]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The minifying filter below reads mipmaps, and a texture without the full set would count
        // as incomplete and not be applied. The internal format is GL_RGB, so the picture's alpha
        // is dropped here.
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, rgba.width(), rgba.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                          rgba.constBits());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void COpenGL::resizeGL(int w, int h)
{
    // The viewport is in device pixels: a 400 by 300 view at a ratio of 1.5 gets 600 by 450. The
    // kept frame no longer fits the new size and must be redrawn.
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, GLsizei(w * ratio), GLsizei(h * ratio));
    frameKept = false;
}

// Puts the camera back into both matrices and leaves GL_MODELVIEW current. Whatever loads its own
// matrices, as drawLabel and drawRubberBand do, has to call this before anything in model space is
// drawn again.
void COpenGL::setProjection()
{
    const CameraMatrices m = cameraMatrices();
    loadMatrix(GL_PROJECTION, m.projection);
    loadMatrix(GL_MODELVIEW, m.modelView);
}

void COpenGL::paintGL()
{
    // The framebuffer still holds this very frame: showing it again is all there is to do.
    const quint64 document = model ? ModelArrays::documentKey(*model, wireframe) : 0;
    const quint64 key = frameKey(document);
    if (frameKept && key == drawnKey)
        return;
    // This points at a local variable so that drawModel need not compute the key again. It must be
    // back to null before paintGL returns, or it would dangle.
    paintingDocumentKey = &document;
    // Text pictures and other painters may have left their own state behind.
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (GLuint attribute = 0; attribute < 3; ++attribute)
        glDisableVertexAttribArray(attribute);
    // Scissor test and depth mask also govern glClear: with a scissor left on, only part of the
    // view would be cleared, and with depth writes off the old depths would stay and hide new
    // surfaces.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The light sits in eye space, as it was placed with no camera transformation.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat position[4] = {2.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    if (wireframe) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
    } else {
        glPolygonMode(GL_FRONT, GL_FILL);
        // Back faces show as outlines.
        glPolygonMode(GL_BACK, GL_LINE);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    setProjection();
    // Control 0 culls back faces and hides the vertex points; other values show both, so that
    // hidden parts can be reached while editing.
    if (model)
        drawModel(*model, control == 0, control != 0);

    // Overlay: edit axes through everything.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // GL_ALWAYS lets the axes show through surfaces in front of them. The grid and the pending
    // line that follow go back to GL_LEQUAL and are hidden where the model covers them.
    glDepthFunc(GL_ALWAYS);
    if (coordinateShow && model)
        drawEditAxes(model->coordinate.position(), control == 1);
    glDepthFunc(GL_LEQUAL);
    if (control != 0)
        drawGrid();
    if (control == 2)
        drawPending();
    glDisable(GL_DEPTH_TEST);
    drawLabel(viewLabel(view, ortho), 2, 16, active ? QColor(255, 255, 255) : QColor(128, 128, 128));
    if (rubberBand)
        drawRubberBand();
    glEnable(GL_DEPTH_TEST);
    paintingDocumentKey = nullptr;
    // Recorded only after the whole frame is drawn, with the key computed at the start, so the
    // next call can compare against what is really on screen.
    drawnKey = key;
    frameKept = true;
    documentSeen = document;
    documentScan.start();
}

void COpenGL::drawModel(CMyModel &document, bool cullBackFaces, bool showVertices)
{
    if (cullBackFaces) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        // No back face is left to outline; filling both lets the driver keep its fast path.
        if (!wireframe)
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // The buffers and runs must be brought up to date before they are bound. The key from paintGL
    // is passed on only when this is the view's own model, since it describes no other document.
    arrays.update(document, *this);
    if (paintingDocumentKey && &document == model)
        arrays.sortSurfaces(document, wireframe, *paintingDocumentKey);
    else
        arrays.sortSurfaces(document, wireframe);

    // The pointer calls below take the buffer bound at that moment, and their last arguments are
    // byte offsets into a Corner, not addresses.
    glBindBuffer(GL_ARRAY_BUFFER, arrays.cornerBuffer);
    const GLsizei stride = sizeof(ModelArrays::Corner);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void *>(offsetof(ModelArrays::Corner, position)));
    glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void *>(offsetof(ModelArrays::Corner, normal)));
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void *>(offsetof(ModelArrays::Corner, uv)));
    glColorPointer(3, GL_FLOAT, stride, reinterpret_cast<const void *>(offsetof(ModelArrays::Corner, colour)));

    // Marks that no material has been applied yet, so the first run with another number loads its
    // own.
    int currentMaterial = -2;
    drawRunsFacing(document, cullBackFaces, currentMaterial);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);

    if (showVertices && arrays.vertexCount > 0) {
        // Wireframe frames arrive with lighting and texturing already off, so the former state is
        // saved and restored, not simply switched on.
        const GLboolean lit = glIsEnabled(GL_LIGHTING);
        const GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glPointSize(4.0f);
        glBindBuffer(GL_ARRAY_BUFFER, arrays.vertexBuffer);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glColor3f(1.0f, 1.0f, 1.0f);
        glDrawArrays(GL_POINTS, 0, arrays.vertexCount);
        // Selected points are drawn a second time in red over the white ones. The depth test is
        // GL_LEQUAL, so equal depths pass and the red wins. The indices come from client memory,
        // which works because drawRunsFacing left no element buffer bound.
        if (!arrays.selectedVertices.empty()) {
            glColor3f(1.0f, 0.0f, 0.0f);
            glDrawElements(GL_POINTS, GLsizei(arrays.selectedVertices.size()), GL_UNSIGNED_INT,
                           arrays.selectedVertices.data());
        }
        glPointSize(1.0f);
        if (lit)
            glEnable(GL_LIGHTING);
        if (textured)
            glEnable(GL_TEXTURE_2D);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_CULL_FACE);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Draws the normal group first, then the selected one in red, then the translucent one, picking
// for each the cheapest way that shows the right faces. Plain filled drawing with culling sends
// whole runs; wireframe or unculled drawing replaces outlines by lines when the view draws its own
// frame. The caller must have bound the corner buffer and enabled its arrays.
void COpenGL::drawRunsFacing(CMyModel &document, bool cullBackFaces, int &currentMaterial)
{
    // llvmpipe outlines triangles at several times the cost of lines: outlines become lines,
    // each edge once, for the surfaces the camera shows them of; only the nearly edge-on
    // surfaces, whose facing OpenGL alone can tell, still go as outlined triangles. (Sending
    // only the facing surfaces to be filled gains nothing: indexed drawing costs what the
    // culled corners would.)
    using Group = ModelArrays::Group;
    const bool lines = drawsOwnFrame() && (wireframe || !cullBackFaces);
    // Facing depends on the camera, so surfaces are classified again here, before selectDoubtful
    // and collectLines use the result.
    if (lines)
        arrays.classify(camera.eye, camera.centre.minus(camera.eye).normalized(), ortho);
    // With an element buffer bound, the index addresses passed below would be taken as offsets
    // into it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    auto prepare = [&](int material, int texture) {
        if (material != currentMaterial) {
            applyMaterial(document.getMaterial(material));
            currentMaterial = material;
        }
        glBindTexture(GL_TEXTURE_2D, textureFor(texture));
    };
    auto drawFaces = [&](const Group &group) {
        for (const ModelArrays::IndexRun &run : group.faces) {
            prepare(run.material, run.texture);
            glDrawElements(GL_TRIANGLES, run.count, GL_UNSIGNED_INT, arrays.faceIndices.data() + run.offset);
        }
    };
    auto drawLines = [&](const Group &group) {
        for (size_t r = 0; r < group.lines.size(); ++r)
            if (!group.lines[r].empty()) {
                prepare(group.runs[r].material, group.runs[r].texture);
                glDrawElements(GL_LINES, GLsizei(group.lines[r].size()), GL_UNSIGNED_INT, group.lines[r].data());
            }
    };
    auto drawAll = [&](const Group &group) {
        for (const ModelArrays::Run &run : group.runs) {
            prepare(run.material, run.texture);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
        }
    };
    auto drawGroup = [&](Group &group, bool blended) {
        if (cullBackFaces && lines && !blended) {
            // Wires of the surfaces facing the eye.
            arrays.selectDoubtful(group);
            drawFaces(group);
            arrays.collectLines(group, FacingEdges::Toward, false);
            drawLines(group);
        } else if (lines && wireframe && !blended) {
            // Without culling a wire shows whichever way its surface faces, so no doubtful
            // triangles are needed and the lines alone do.
            arrays.collectLines(group, FacingEdges::Toward, true);
            drawLines(group);
        } else if (lines && !blended) {
            // Filled fronts, then the outlines of the backs.
            // Filling both while the backs are culled keeps llvmpipe on its fast path.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            drawAll(group);
            glPolygonMode(GL_BACK, GL_LINE);
            // Culling the fronts leaves only the back faces of the doubtful triangles, which the
            // line mode just set turns into outlines. Those OpenGL finds facing the eye were
            // filled in the pass before.
            glCullFace(GL_FRONT);
            arrays.selectDoubtful(group);
            drawFaces(group);
            glDisable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            arrays.collectLines(group, FacingEdges::Away, false);
            drawLines(group);
        } else {
            drawAll(group);
        }
    };
    drawGroup(arrays.normal, false);

    if (!arrays.selected.runs.empty()) {
        const GLboolean lit = glIsEnabled(GL_LIGHTING);
        glDisable(GL_LIGHTING);
        // With the colour array on, its values would override the red. The current colour is
        // undefined after drawing from a colour array, so red is set only once the array is off.
        glDisableClientState(GL_COLOR_ARRAY);
        glColor3f(1.0f, 0.0f, 0.0f);
        drawGroup(arrays.selected, false);
        glEnableClientState(GL_COLOR_ARRAY);
        if (lit)
            glEnable(GL_LIGHTING);
    }
    if (!arrays.translucent.runs.empty()) {
        // Blending depends on the order of every fragment: these keep the plain drawing.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent surfaces are still hidden by solid ones, but write no depth, so one of them
        // cannot block another drawn later behind it.
        glDepthMask(GL_FALSE);
        drawGroup(arrays.translucent, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Draws three unit lines from c in red, green and blue. The plane handles join the half-way points
// in the mix of their two axis colours, such as yellow between x and y.
void COpenGL::drawEditAxes(const CVec3 &c, bool planeHandles)
{
    static const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static const char *const names[3] = {"x", "y", "z"};
    const CVec3 tips[3] = {c.plus({1, 0, 0}), c.plus({0, 1, 0}), c.plus({0, 0, 1})};
    glBegin(GL_LINES);
    for (int i = 0; i < 3; ++i) {
        glColor3fv(colours[i]);
        vertex(c);
        vertex(tips[i]);
    }
    if (planeHandles) {
        const CVec3 hx = c.plus({0.5f, 0, 0}), hy = c.plus({0, 0.5f, 0}), hz = c.plus({0, 0, 0.5f});
        glColor3f(1, 1, 0);
        vertex(hx);
        vertex(hy);
        glColor3f(0, 1, 1);
        vertex(hy);
        vertex(hz);
        glColor3f(1, 0, 1);
        vertex(hx);
        vertex(hz);
    }
    glEnd();
    const Projector projector(cameraMatrices());
    for (int i = 0; i < 3; ++i) {
        double x = 0.0, y = 0.0;
        // The letter is placed by projecting the axis tip to widget coordinates; a tip that cannot
        // be projected goes without one.
        if (projector.toWidget(tips[i], &x, &y))
            drawLabel(QString::fromLatin1(names[i]), x, y,
                      QColor::fromRgbF(colours[i][0], colours[i][1], colours[i][2]));
    }
    setProjection();
    glColor3f(1, 1, 1);
}

void COpenGL::drawGrid()
{
    drawGridLines();
    // Pattern 255 has its low 8 of 16 bits set: eight pixels drawn, eight left out.
    glLineStipple(1, 255);
    glEnable(GL_LINE_STIPPLE);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex3f(-5, 0, 0);
    glVertex3f(5, 0, 0);
    glColor3f(0, 1, 0);
    glVertex3f(0, -5, 0);
    glVertex3f(0, 5, 0);
    glColor3f(0, 0, 1);
    glVertex3f(0, 0, -5);
    glVertex3f(0, 0, 5);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glColor3f(1, 1, 1);
}

void COpenGL::drawGridLines()
{
    glColor3f(0.25f, 0.25f, 0.25f);
    glBegin(GL_LINES);
    // Steps of 0.5 from -5 to 5 in the plane z = 0. The middle is skipped because drawGrid puts
    // its coloured axes there.
    for (int i = -10; i <= 10; ++i) {
        if (i == 0)
            continue;
        const float at = float(i) * 0.5f;
        glVertex3f(at, -5.0f, 0.0f);
        glVertex3f(at, 5.0f, 0.0f);
        glVertex3f(-5.0f, at, 0.0f);
        glVertex3f(5.0f, at, 0.0f);
    }
    glEnd();
}

// One vertex makes no line, so fewer than two draw nothing. Numbers outside the model are passed
// over, and the strip then joins their neighbours.
void COpenGL::drawPending()
{
    if (!model || pending.count() < 2)
        return;
    glLineStipple(1, 255);
    glEnable(GL_LINE_STIPPLE);
    glColor3f(1, 1, 0);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < pending.count(); ++i) {
        const int n = pending.pending[i];
        if (n >= 0 && n < model->vertexCount())
            vertex(model->vertices[n]->position());
    }
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glColor3f(1, 1, 1);
}

// x and y are widget coordinates with y pointing down, y being the baseline. At height 300, y 16
// and descent 4 the picture starts 280 above the bottom. Texturing must be off, or the pixels
// would be textured as well. Leaves the camera matrices loaded.
void COpenGL::drawLabel(const QString &text, double x, double y, const QColor &colour)
{
    const TextSprites::Sprite &s = sprites.sprite(text, colour);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width(), 0.0, height(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Text may start left of or below the window's edge: place the raster position inside
    // and move it there.
    glRasterPos2i(0, 0);
    // A raster position outside the view would be invalid and the text lost. An empty bitmap moves
    // it without that test.
    glBitmap(0, 0, 0, 0, GLfloat(x), GLfloat(height() - y - s.descent), nullptr);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(s.pixels.width(), s.pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, s.pixels.constBits());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    setProjection();
}

void COpenGL::drawRubberBand()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped so that y grows downward like the mouse positions. The added 0.5
    // puts the lines on pixel centres.
    glOrtho(0.0, width(), height(), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLineStipple(1, 255);
    glEnable(GL_LINE_STIPPLE);
    glColor3f(1, 1, 0);
    glBegin(GL_LINE_LOOP);
    glVertex2f(float(pressX) + 0.5f, float(pressY) + 0.5f);
    glVertex2f(float(moveX) + 0.5f, float(pressY) + 0.5f);
    glVertex2f(float(moveX) + 0.5f, float(moveY) + 0.5f);
    glVertex2f(float(pressX) + 0.5f, float(moveY) + 0.5f);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glColor3f(1, 1, 1);
    setProjection();
}
