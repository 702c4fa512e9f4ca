#pragma once

#include "app/modrel/COpenGL.h"
#include "model/edit/MapperDrag.h"

// The texture mapper's view: the mapping frame (its own document, in the plane z = 0.1) as a
// wire drawing over the chosen texture, edited with the views' tools and its own drag rules
// for a flat frame (model/edit/MapperDrag.h). Its roles are swapped:
// `model` is the mapper document and `mapperModel` the model it maps onto.
class CMapper : public COpenGL {
    Q_OBJECT

public:
    explicit CMapper(QWidget *parent = nullptr);

    int textureNumber = 0;

    void setTextureNumber(int n) { textureNumber = n; }
    // Writes the frame's texture coordinates and textureNumber into the model's surfaces.
    void applyMapping();
    // The frame drawn in white over "./data/frame.jpg" at 1000 x 1000, saved as JPEG in one
    // step; false when it could not be written.
    bool saveFrame(QString filename);

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void reportHandleUnder(int x, int y) override;

private:
    void drawOverlay();
    void drawTextureSquare();
    // Roll about the view axis by a horizontal step of dx pixels.
    void roll(int dx);
    // A drag step from the last processed mouse position to (x, y).
    MapperDragStep dragStep(int x, int y) const;
};
