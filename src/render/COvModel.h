#pragma once

#include "model/ModelFile.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class CMyModel;
class LogSink;

// A model the game draws: geometry from a model file (until its display lists are built),
// up to 256 texture pictures, its marker points and the game attributes of the model list.
class COvModel {
public:
    static constexpr int kTextureSlots = 256;
    static constexpr int kExtraTextures = 4;

    // The substitute: a small tetrahedron that stands in for whatever is missing.
    explicit COvModel(LogSink &log);
    // From "./" + path + ".mdr" and the pictures of "./" + path + "-texture/"; textures
    // start from those of textureSource when given.
    COvModel(LogSink &log, const QString &path, const COvModel *textureSource);
    ~COvModel();

    COvModel(const COvModel &) = delete;
    COvModel &operator=(const COvModel &) = delete;

    // Two lists per frame (opaque, translucent), surfaces sorted by texture; the geometry
    // is released afterwards. False when OpenGL gives no list names.
    bool buildDisplayLists();
    void draw(int motion, int frame, float x, float y, float z, float rotZ, float rotX, float rotY, float scale,
              bool opaque, bool translucent);
    // As draw, with a second placement (a turret on its carrier) before the scale.
    void drawMounted(int motion, int frame, float x, float y, float z, float rotZ, float rotX, float rotY, float mountX,
                     float mountY, float mountZ, float mountRotZ, float mountRotX, float scale, bool opaque,
                     bool translucent);
    // Binds the extra textures to units 3, 4, ... and points the program's samplers at them.
    void bindExtraTextures(unsigned program) const;

    int frameCount(int motion) const;
    const std::vector<ModelMarkerPoint> &markerPoints(int motion, int frame) const;
    bool hasGeometry() const { return document != nullptr; }

    QString name;
    LogSink &log;
    std::unique_ptr<CMyModel> document; // surfaces, vertices, smoothing groups, materials, motions
    ModelMarkerTable markers;
    std::vector<int> frameCounts;
    std::array<unsigned, kTextureSlots> textures{};
    std::array<bool, kTextureSlots> ownsTexture{};
    unsigned listBase = 0;
    unsigned totalFrames = 0;
    float sizeHint = 10.0f;
    unsigned shaderProgram = 0;
    // The renderer's programs are switched on: surfaces of a model with extra textures then
    // hand their texture number to the program, which needs one draw call per surface.
    bool shaderSwitch = false;
    int extraTextureCount = 0;
    std::array<int, kExtraTextures> extraTextures{-1, -1, -1, -1};
    float durability = 100000.0f;
    int explosionEffect = -1;

private:
    void makeSubstituteGeometry();
    void placeAndDraw(int motion, int frame, bool opaque, bool translucent);
    void beginPlacement(float x, float y, float z, float rotZ, float rotX, float rotY);
    void finishPlacement(int motion, int frame, float scale, bool opaque, bool translucent);
    // The running frame number, or -1 for a motion or frame the model does not have.
    int runningFrame(int motion, int frame) const;
    void drawSurfaces(bool opaquePass);
    void drawTranslucentSurfaces();
    void prepareFrame(int motion, int frame);
};
