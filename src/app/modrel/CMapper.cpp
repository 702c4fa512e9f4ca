/*
 * Draws a flat mapping frame as wires over a textured square, turns mouse drags into camera moves
 * or edits of that frame, and carries the result to the mapped model or into a JPEG. A press goes
 * through the base view first; the picked handle and press position it leaves are what later moves
 * read. A move packs them into a drag step, hands that to the mapper's drag functions and then
 * advances the press position. Painting resets the GL state it depends on, then draws wires,
 * overlay, square and selection rectangle in that order.
 */
#include "app/modrel/CMapper.h"

#include "common/AtomicFile.h"
#include "common/ModPaths.h"
#include "model/edit/MapperDrag.h"
#include "model/edit/MapperFrame.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CMapper::CMapper(QWidget *parent) : COpenGL(parent)
{}

void CMapper::applyMapping()
{
    if (!mapperModel || !model)
        return;
    applyMapFrame(*mapperModel, *model, textureNumber);
    mapperModel->touch();
    update();
}

bool CMapper::saveFrame(QString filename)
{
    // The frame is drawn on the 1000-pixel scale whatever the background; a missing
    // background, or one of another size that the lines would not fit, gives plain black.
    QImage picture(1000, 1000, QImage::Format_RGB32);
    const QImage background(findDataDirectory(QStringLiteral("data"), QCoreApplication::applicationDirPath())
                            + QStringLiteral("/frame.jpg"));
    // A file that cannot be read gives a null image of size 0 x 0, so this one comparison covers
    // both the missing and the wrongly sized background.
    if (background.size() == picture.size())
        picture = background.convertToFormat(QImage::Format_RGB32);
    else
        picture.fill(Qt::black);
    if (model) {
        // The painter lives only in this block: it has to be finished with the image before the
        // image is encoded below.
        QPainter painter(&picture);
        // Width 0 makes a cosmetic pen, which stays one pixel wide.
        painter.setPen(QPen(Qt::white, 0, Qt::SolidLine));
        for (const auto &s : model->surfaces)
            for (int k = 0; k < 3; ++k) {
                // The modulo closes the triangle: k = 0, 1, 2 gives the edges 0-1, 1-2 and 2-0.
                const CMyVector *a = s->vertex[k], *b = s->vertex[(k + 1) % 3];
                const FramePixel p = framePixel(a->x, a->y), q = framePixel(b->x, b->y);
                painter.drawLine(p.column, p.row, q.column, q.row);
            }
    }
    // The JPEG is encoded in memory first, so a failed encoding returns before the target file is
    // touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG"))
        return false;
    return writeFileAtomically(filename, bytes);
}

void CMapper::paintGL()
{
    // Fixed-function drawing needs no program bound, and a bound array buffer would turn client
    // array pointers into buffer offsets, so both are reset at the start of a frame.
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (GLuint attribute = 0; attribute < 3; ++attribute)
        glDisableVertexAttribArray(attribute);
    glDisable(GL_BLEND);
    // This must come before glClear: with the depth mask off, the clear would leave the old depth
    // values in place.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    setProjection();
    if (model)
        drawModel(*model, false, control != 0);
    // The wires are already in the depth buffer, so the square, drawn later at z = -0.1, stays
    // behind the frame when seen from the positive z side.
    drawOverlay();
    drawTextureSquare();
    if (rubberBand)
        drawRubberBand();
}

void CMapper::drawOverlay()
{
    setProjection();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    const CVec3 c = model ? model->coordinate.position() : CVec3();
    if (coordinateShow) {
        glBegin(GL_LINES);
        glColor3f(1, 0, 0);
        glVertex3f(c.x, c.y, c.z);
        glVertex3f(c.x + 1, c.y, c.z);
        glColor3f(0, 1, 0);
        glVertex3f(c.x, c.y, c.z);
        glVertex3f(c.x, c.y + 1, c.z);
        glEnd();
    }
    drawGridLines();
    // The pattern 255 has the low 8 of its 16 bits set: 8 pixels drawn, 8 left out. The
    // coordinate's own axes were drawn before this and stay solid.
    glLineStipple(1, 255);
    glEnable(GL_LINE_STIPPLE);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex3f(-5, 0, 0);
    glVertex3f(5, 0, 0);
    glColor3f(0, 1, 0);
    glVertex3f(0, -5, 0);
    glVertex3f(0, 5, 0);
    // In edit control a yellow line joins the midpoints of the two axes, each one unit long.
    if (control == 1 && coordinateShow) {
        glColor3f(1, 1, 0);
        glVertex3f(c.x + 0.5f, c.y, c.z);
        glVertex3f(c.x, c.y + 0.5f, c.z);
    }
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    if (coordinateShow) {
        // The labels sit at the axes' tips, in window pixels.
        const CameraMatrices m = cameraMatrices();
        double x = 0.0, y = 0.0;
        if (projectToWidget(m, c.plus({1, 0, 0}), &x, &y))
            drawLabel(QStringLiteral("x"), x, y, QColor(255, 0, 0));
        if (projectToWidget(m, c.plus({0, 1, 0}), &x, &y))
            drawLabel(QStringLiteral("y"), x, y, QColor(0, 255, 0));
        // Drawing goes back to the camera's projection after the labels, which are placed in
        // window pixels.
        setProjection();
    }
    glColor3f(1, 1, 1);
}

void CMapper::drawTextureSquare()
{
    setProjection();
    glDisable(GL_LIGHTING);
    const GLuint texture = textureFor(textureNumber);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (texture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor3f(1, 1, 1);
    } else {
        // No picture for that number: a dark square, so the white frame stays readable.
        glDisable(GL_TEXTURE_2D);
        glColor3f(0.15f, 0.15f, 0.15f);
    }
    // The texture spans -2 to 2 on both axes, so a coordinate maps as (x + 2) / 4: x = -2 gives 0,
    // x = 0 gives 0.5 and x = 2 gives 1.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-2, -2, -0.1f);
    glTexCoord2f(1, 0);
    glVertex3f(2, -2, -0.1f);
    glTexCoord2f(1, 1);
    glVertex3f(2, 2, -0.1f);
    glTexCoord2f(0, 1);
    glVertex3f(-2, 2, -0.1f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
}

void CMapper::mousePressEvent(QMouseEvent *event)
{
    // The views' press (handle grab, mirror and align on the press, rectangle selection),
    // with the mapper's cursors for the buttons that only turn the camera and the grab offset
    // taken on the mapper's own constraints, so that the first drag step does not jump.
    COpenGL::mousePressEvent(event);
    if (event->button() == Qt::RightButton && control == 0)
        setCursor(Qt::SizeHorCursor);
    else if (event->button() == Qt::MiddleButton)
        setCursor(Qt::SizeAllCursor);
    // This has to follow the base call, since it reads pickedAxis, pressX and pressY for the press
    // just handled.
    if (model && control == 1 && pickedAxis != AxisNone)
        grabOffset = mapperGrabOffset(cameraMatrices(), camera.centre.minus(camera.eye), pickedAxis,
                                      model->coordinate.position(), pressX, pressY);
}

void CMapper::mouseReleaseEvent(QMouseEvent *event)
{
    COpenGL::mouseReleaseEvent(event);
}

void CMapper::roll(int dx)
{
    // The azimuth is in radians, 200 pixels to one: 314 pixels add 1.57, about a quarter turn. Eye
    // and centre stay put, and only the up vector turns, within the z = 0 plane: azimuth 0 gives
    // (-1, 0, 0), a quarter turn gives (0, -1, 0).
    camera.azimuth += float(dx) / 200.0f;
    camera.up = CVec3(-std::cos(camera.azimuth), -std::sin(camera.azimuth), 0.0f);
}

MapperDragStep CMapper::dragStep(int x, int y) const
{
    // The step starts at pressX, pressY, so it must be built before mouseMoveEvent moves them on
    // to the current position.
    MapperDragStep step;
    step.matrices = cameraMatrices();
    step.look = camera.centre.minus(camera.eye);
    step.selection = selection;
    step.editMode = editMode;
    step.handle = pickedAxis;
    step.grabOffset = grabOffset;
    step.previousX = pressX;
    step.previousY = pressY;
    step.x = x;
    step.y = y;
    return step;
}

void CMapper::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    moveX = p.x();
    moveY = p.y();
    const int x = moveX, y = moveY;
    const Qt::MouseButtons buttons = event->buttons();
    // pressX, pressY follow every step that used them.
    bool stepped = false;
    // With several buttons held the middle one wins, then the right, then the left.
    if (buttons & Qt::MiddleButton) {
        roll(x - pressX);
        // 100 pixels change the distance by 1, and the floor keeps the eye off the centre: at
        // distance 0.5, 60 pixels upwards would give -0.1 and is held at 0.1.
        camera.setDistance(std::max(camera.distance() + float(y - pressY) / 100.0f, 0.1f));
        stepped = true;
    } else if (buttons & Qt::RightButton) {
        if (control == 0) {
            roll(x - pressX);
        } else if (!(model && mapperRightDragScales(editMode, pickedAxis))) {
            // The frame is flat: a right drag that scales nothing pans.
            camera.pan(x - pressX, y - pressY);
        } else if (mapperRightDrag(*model, dragStep(x, y))) {
            documentChanged();
        }
        // The step counts as used even if the drag function returned false, so the next one starts
        // from here and does not make up for it in one jump.
        stepped = true;
    } else if (buttons & Qt::LeftButton) {
        if (control == 0) {
            camera.pan(x - pressX, y - pressY);
            stepped = true;
        } else if (control == 1 && model && !rubberBand && pickedAxis != AxisNone) {
            if (mapperLeftDrag(*model, dragStep(x, y)))
                documentChanged();
            stepped = true;
        }
    }
    // A left drag that pulls the selection rectangle is not a step: pressX, pressY must keep its
    // starting corner while moveX, moveY follow the mouse.
    if (stepped) {
        pressX = x;
        pressY = y;
    }
    if (control == 1 && model)
        reportHandleUnder(x, y);
    update();
}

void CMapper::reportHandleUnder(int x, int y)
{
    // The handle under the mouse, or that nothing was done; never the axis position.
    if (pickHandleAt(x, y) == AxisNone)
        emit statusOut(QStringLiteral("o(∩_∩)o...什么都没干"));
    else
        COpenGL::reportHandleUnder(x, y);
}
