/*
 * Turns mouse events into camera moves, selection and edits of the model, or into calls to the
 * build methods, depending on control. A press records its position and, in edit mode, grabs an
 * axis handle or begins a selection rectangle. Moves act on the distance since the stored position
 * and then store the new one, so a drag is a chain of small steps. While a rectangle is open the
 * stored position stays as its fixed corner.
 */
#include "app/modrel/COpenGL.h"

#include "model/edit/EditActions.h"
#include "model/edit/EditHandles.h"
#include "model/edit/Projector.h"
#include "model/edit/ViewPicking.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

QString handleName(GLEditAxis handle)
{
    // The handle's value picks the name, so this list must keep the order of GLEditAxis.
    static const char *const names[] = {"", "x", "y", "z", "xy", "yz", "zx"};
    return QStringLiteral("选中了") + QString::fromLatin1(names[int(handle)]) + QStringLiteral("轴");
}

} // namespace

GLEditAxis COpenGL::pickHandleAt(int x, int y)
{
    // Hidden axes cannot be grabbed.
    if (!coordinateShow || !model)
        return AxisNone;
    return pickHandle(cameraMatrices(), camera.eye, model->coordinate.position(), x, y);
}

void COpenGL::grabHandleAt(int x, int y)
{
    pickedAxis = pickHandleAt(x, y);
    // Keeps the gap between the axis centre and the point grabbed, for editDrag to pass to
    // followConstraint: a centre at x = 2 grabbed at 2.25 gives -0.25. It stays zero when no point
    // is found.
    grabOffset = CVec3();
    CVec3 point;
    if (pickedAxis != AxisNone
        && constraintPoint(cameraMatrices(), pickedAxis, model->coordinate.position(), x, y, &point))
        grabOffset = model->coordinate.position().minus(point);
}

void COpenGL::reportHandleUnder(int x, int y)
{
    const GLEditAxis handle = pickHandleAt(x, y);
    if (handle != AxisNone) {
        emit statusOut(handleName(handle));
        return;
    }
    const CVec3 c = model ? model->coordinate.position() : CVec3();
    emit statusOut(QStringLiteral("坐标轴位置：") + QString::asprintf("X:%f,Y:%f,Z:%f", c.x, c.y, c.z));
}

void COpenGL::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    pressX = moveX = p.x();
    pressY = moveY = p.y();
    if (!model)
        return;
    switch (event->button()) {
    case Qt::LeftButton:
        if (control == 0) {
            setCursor(Qt::SizeAllCursor);
        } else if (control == 1) {
            grabHandleAt(pressX, pressY);
            if (pickedAxis == AxisNone) {
                setCursor(Qt::CrossCursor);
                rubberBand = true;
            } else if (editMode == 3) {
                mirrorSelection(*model, pickedAxis, selection);
                documentChanged();
            } else if (editMode == 4) {
                alignSelection(*model, pickedAxis, selection);
                documentChanged();
            } else {
                setCursor(Qt::SizeAllCursor);
            }
        } else {
            buildPress(pressX, pressY);
        }
        break;
    case Qt::RightButton:
        // The right button needs the handle too, as a scale drag with it works from pickedAxis.
        if (control == 1)
            grabHandleAt(pressX, pressY);
        setCursor(Qt::SizeAllCursor);
        break;
    case Qt::MiddleButton: setCursor(control == 0 ? Qt::SizeVerCursor : Qt::SizeAllCursor); break;
    default: break;
    }
    update();
}

void COpenGL::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    moveX = p.x();
    moveY = p.y();
    const int x = moveX, y = moveY;
    const Qt::MouseButtons buttons = event->buttons();
    if (control == 1 && model)
        reportHandleUnder(x, y);
    // Tells whether the move was used up. The press position then advances, so the next event
    // measures only the new distance.
    bool stepped = false;
    if (buttons & Qt::LeftButton) {
        if (control == 0) {
            camera.pan(x - pressX, y - pressY);
            stepped = true;
        } else if (control == 1) {
            if (!rubberBand && pickedAxis != AxisNone) {
                editDrag(x, y);
                stepped = true;
            }
        } else {
            buildDrag(x, y);
            stepped = true;
        }
    } else if (buttons & Qt::RightButton) {
        if (control == 1 && editMode == 2 && pickedAxis != AxisNone)
            rightScaleDrag(x, y);
        else
            camera.orbit(x - pressX, y - pressY);
        stepped = true;
    } else if (buttons & Qt::MiddleButton) {
        if (control == 2)
            camera.pan(x - pressX, y - pressY);
        else
            camera.dolly(y - pressY);
        stepped = true;
    }
    if (stepped) {
        pressX = x;
        pressY = y;
    }
    update();
}

void COpenGL::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    unsetCursor();
    if (rubberBand) {
        rubberBand = false;
        completeRubberBand(p.x(), p.y(), event->modifiers() & Qt::ShiftModifier);
    }
    // Only primitives stay open between press and release; the other kinds do all their work in
    // buildPress.
    if (event->button() == Qt::LeftButton && control == 2 && structKind >= PrimitivePolygon
        && structKind <= PrimitiveRing)
        buildRelease();
    update();
}

void COpenGL::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    camera.wheel(delta > 0);
    update();
}

void COpenGL::completeRubberBand(int x, int y, bool toggle)
{
    if (!model)
        return;
    completeSelection(*model, selection, cameraMatrices(), camera.eye, pressX, pressY, x, y, toggle);
    documentChanged();
}

void COpenGL::editDrag(int x, int y)
{
    const CameraMatrices m = cameraMatrices();
    const CVec3 c = model->coordinate.position();
    CVec3 current, previous;
    switch (editMode) {
    case 0: // move
    case 5: // axis adjust: only the edit-axis point follows
        if (constraintPoint(m, pickedAxis, c, x, y, &current)) {
            const CVec3 next = followConstraint(pickedAxis, c, current, grabOffset);
            model->coordinate.setPosition(next);
            if (editMode == 0) {
                // The selection moves by what the axes really moved after the constraint, so the
                // two stay together even if the cursor strays.
                const CVec3 step = next.minus(c);
                model->moveAllSelection(CMyVector(step.x, step.y, step.z), selection);
            }
            documentChanged();
        }
        break;
    case 1: { // rotate
        float angle = 0.0f;
        if (isAxisHandle(pickedAxis)) {
            // Each 300 pixels right or up adds 1 to the angle: 30 right and 15 up in one step give
            // 0.15.
            angle = float(x - pressX) / 300.0f + float(pressY - y) / 300.0f;
        } else if (handlePlanePoint(m, pickedAxis, c, pressX, pressY, &previous)
                   && handlePlanePoint(m, pickedAxis, c, x, y, &current)) {
            // Plane handles turn by the change in the cursor's direction round the centre, from
            // the last position to this one.
            angle = planeAngle(pickedAxis, c, current) - planeAngle(pickedAxis, c, previous);
        }
        // A step with no turn, or one whose angle is not a usable number, leaves the model
        // unchanged.
        if (angle != 0.0f && std::isfinite(angle)) {
            model->rotateAllSelection(pickedAxis, angle, selection);
            documentChanged();
        }
        break;
    }
    case 2: // scale
        // Both ends of the step need a point on the handle; if either fails, this step is skipped.
        if (constraintPoint(m, pickedAxis, c, pressX, pressY, &previous)
            && constraintPoint(m, pickedAxis, c, x, y, &current)) {
            const CVec3 f = dragScaleFactors(pickedAxis, c, previous, current);
            model->zoomAllSelection(CMyVector(f.x, f.y, f.z), selection);
            documentChanged();
        }
        break;
    default: // mirror and align acted on the press
        break;
    }
}

// Scales with the right button. An axis handle scales all three directions by the cursor's
// distance from the centre on screen: going from 50 to 60 pixels passes 60 and 50 to safeRatio. A
// plane handle takes its factors from points on that plane instead. If the centre or a point
// cannot be worked out, nothing changes.
void COpenGL::rightScaleDrag(int x, int y)
{
    const CameraMatrices m = cameraMatrices();
    const CVec3 c = model->coordinate.position();
    CVec3 f(1.0f, 1.0f, 1.0f);
    if (isAxisHandle(pickedAxis)) {
        double cx = 0.0, cy = 0.0;
        if (!Projector(m).toWidget(c, &cx, &cy))
            return;
        const float r = safeRatio(std::hypot(x - cx, y - cy), std::hypot(pressX - cx, pressY - cy));
        f = CVec3(r, r, r);
    } else {
        CVec3 previous, current;
        if (!handlePlanePoint(m, pickedAxis, c, pressX, pressY, &previous)
            || !handlePlanePoint(m, pickedAxis, c, x, y, &current))
            return;
        f = planeScaleFactors(pickedAxis, c, previous, current);
    }
    model->zoomAllSelection(CMyVector(f.x, f.y, f.z), selection);
    documentChanged();
}
