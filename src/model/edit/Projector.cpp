/*
 * Builds projection times model-view in column-major order, element [column * 4 + row], and copies
 * the viewport that toWidget scales by.
 */
#include "model/edit/Projector.h"

Projector::Projector(const CameraMatrices &m)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += m.projection[k * 4 + j] * m.modelView[i * 4 + k];
            a[i * 4 + j] = s;
        }
    vx = m.viewport[0];
    vy = m.viewport[1];
    vw = m.viewport[2];
    vh = m.viewport[3];
}
