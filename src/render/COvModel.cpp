/*
 * Loads a model from disk, or builds a small tetrahedron when that fails, and draws it with
 * fixed-function OpenGL. The decoded document is drawn directly, posed anew for each draw, until
 * buildDisplayLists records its poses into lists and frees it; placeAndDraw chooses between the
 * two paths by listBase. Placement is split into a begin and a finish half so that a mounted part
 * can add its own transform between them. Construction, list building, drawing and destruction
 * make OpenGL calls, so the context that owns the textures and lists must be current.
 */
#include "render/COvModel.h"

#include <GL/glew.h>

#include "common/LogSink.h"
#include "model/CMyModel.h"
#include "render/TextureLoader.h"

#include <GL/glu.h>

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Lives as long as the program, so markerPoints can return a reference to it when there is nothing
// to give.
const std::vector<ModelMarkerPoint> kNoMarkers;
constexpr GLbitfield kModelAttributes = GL_LIGHTING_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT;

// The four alphas are summed, so one below 1 is enough: with diffuse alpha 0.5 and the rest at 1
// the sum is 3.5 and the material counts as translucent.
bool translucent(const CMyMaterial &m)
{
    return m.ambient.alpha + m.diffuse.alpha + m.specular.alpha + m.emission.alpha < 4.0f;
}

void applyMaterial(const CMyMaterial &m)
{
    const GLfloat ambient[] = {m.ambient.red, m.ambient.green, m.ambient.blue, m.ambient.alpha};
    const GLfloat diffuse[] = {m.diffuse.red, m.diffuse.green, m.diffuse.blue, m.diffuse.alpha};
    const GLfloat specular[] = {m.specular.red, m.specular.green, m.specular.blue, m.specular.alpha};
    const GLfloat emission[] = {m.emission.red, m.emission.green, m.emission.blue, m.emission.alpha};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
}

// All four alphas are 1, which puts surfaces without a valid material into the opaque pass.
CMyMaterial defaultMaterial()
{
    CMyMaterial m;
    m.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    m.diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    m.specular = {0, 0, 0, 1};
    m.emission = {0, 0, 0, 1};
    m.shininess = 1.0f;
    return m;
}

// The model list names models below the mod; a mod found outside the working directory is
// a full path already.
QString inWorkingDirectory(const QString &path)
{
    return QDir::isAbsolutePath(path) ? path : QStringLiteral("./") + path;
}

} // namespace

COvModel::COvModel(LogSink &log_) : log(log_)
{
    makeSubstituteGeometry();
    explosionEffect = -1;
    sizeHint = 10.0f;
    durability = 99999.0f;
    log.logMessage(QStringLiteral("<font color=white>创建了一个替代模型</font>"));
}

// A failed load still leaves a drawable object: the three error paths log the reason, switch to
// the tetrahedron and return before any texture is taken over or loaded.
COvModel::COvModel(LogSink &log_, const QString &path, const COvModel *textureSource) : name(path), log(log_)
{
    const QString file = inWorkingDirectory(path) + QStringLiteral(".mdr");
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly)) {
        log.logMessage(QStringLiteral("<font color=red>模型") + path + QStringLiteral("载入失败，无法打开文件</font>"));
        makeSubstituteGeometry();
        return;
    }
    probe.close();

    // One windowed read decodes the file, computes the normals once and finds the marker
    // points while it takes the base poses; the file is never held whole in memory.
    document = std::make_unique<CMyModel>();
    const ModelReadResult result = readGameModelFile(file, *document, markers);
    // Tested before the general result so that a file of another version gets its own message
    // instead of being reported as damaged.
    if (result.magic != kModelMagicCurrent) {
        log.logMessage(QStringLiteral("<font color=red>模型") + path
                       + QStringLiteral("载入失败，错误的文件版本</font>"));
        makeSubstituteGeometry();
        return;
    }
    if (!result.ok) {
        // A damaged file of the right version: refuse it as well, the tetrahedron stands in.
        log.logMessage(QStringLiteral("<font color=red>模型") + path + QStringLiteral("载入失败，文件已损坏</font>"));
        makeSubstituteGeometry();
        return;
    }
    for (const auto &m : document->motions)
        frameCounts.push_back(int(m->frames.size()));

    // Only the texture names are copied and ownsTexture stays false, so the model that owns these
    // pictures must outlive this one. A picture of this model's own then replaces the shared name
    // in its slot; where none loads, the shared one remains.
    if (textureSource)
        textures = textureSource->textures;
    for (int n = 0; n < kTextureSlots; ++n) {
        unsigned texture = 0;
        if (loadTexture(inWorkingDirectory(path) + QStringLiteral("-texture/") + QString::number(n)
                            + QStringLiteral(".png"),
                        &texture)) {
            textures[n] = texture;
            ownsTexture[n] = true;
        }
    }
    log.logMessage(QStringLiteral("<font color=white>模型") + path + QStringLiteral("载入成功</font>"));
}

COvModel::~COvModel()
{
    // Slots shared from another model belong to that model; only our own pictures go.
    for (int n = 0; n < kTextureSlots; ++n)
        if (ownsTexture[n] && textures[n])
            glDeleteTextures(1, &textures[n]);
    // The count must equal the one buildDisplayLists reserved: two lists per frame, and two for a
    // model without frames, where 2 * totalFrames would be 0.
    if (listBase)
        glDeleteLists(listBase, GLsizei(std::max(2u, 2 * totalFrames)));
}

// The corner order of the four faces makes their normals point outwards: 0, 2, 1 in the z = 0
// plane faces down, away from vertex 3. Material -1 selects the fallback in drawSurfaces. Clearing
// markers and frame counts drops what a failed read may have left behind and makes runningFrame
// answer 0 for whatever motion is asked.
void COvModel::makeSubstituteGeometry()
{
    document = std::make_unique<CMyModel>();
    document->addVertex(0, 0, 0);
    document->addVertex(1, 0, 0);
    document->addVertex(0, 1, 0);
    document->addVertex(0, 0, 1);
    const int faces[4][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}};
    for (const auto &f : faces)
        document->addSurface(f[0], f[1], f[2]);
    for (const auto &s : document->surfaces) {
        s->material = -1;
        s->colour = {1, 1, 1, 1};
        s->visible = true;
        s->computeFaceNormal();
    }
    markers.clear();
    frameCounts.clear();
    textures.fill(0);
}

int COvModel::frameCount(int motion) const
{
    if (motion < 0 || motion >= int(frameCounts.size()))
        return 0;
    return frameCounts[motion];
}

// The reference points into this model's own table, so it is good only while the model lives and
// markers is unchanged.
const std::vector<ModelMarkerPoint> &COvModel::markerPoints(int motion, int frame) const
{
    if (motion < 0 || motion >= int(markers.size()) || frame < 0 || frame >= int(markers[motion].size()))
        return kNoMarkers;
    return markers[motion][frame];
}

// Motions lie one after the other in the numbering. With frame counts 3 and 2, motion 1 frame 1
// gives 3 + 1 = 4, whose lists are listBase + 8 and listBase + 9.
int COvModel::runningFrame(int motion, int frame) const
{
    if (frameCounts.empty() || totalFrames == 0)
        return 0; // no motions: the one pose, lists 0 and 1
    if (motion < 0 || motion >= int(frameCounts.size()) || frame < 0 || frame >= frameCounts[motion])
        return -1;
    int f = 0;
    for (int m = 0; m < motion; ++m)
        f += frameCounts[m];
    return f + frame;
}

// Changes the shared document in place, so it must run before drawSurfaces reads vertices and
// normals. When it returns early the document keeps the pose it had.
void COvModel::prepareFrame(int motion, int frame)
{
    if (!document || document->motions.empty())
        return;
    if (motion < 0 || motion >= int(document->motions.size()))
        return;
    // Putting the document into the frame recomputes every face normal and the smoothing.
    document->applyFrame(motion, frame);
}

void COvModel::drawSurfaces(bool opaquePass)
{
    const CMyMaterial fallback = defaultMaterial();
    const bool shaderNumbers = shaderSwitch && extraTextureCount > 0;
    // -2 matches neither a texture name nor the -1 that stands for the fallback material, so the
    // first surface drawn sets both.
    int boundTexture = -2;
    int boundMaterial = -2;
    bool begun = false;
    for (const auto &s : document->surfaces) {
        if (!s->visible)
            continue;
        const bool validMaterial = s->material >= 0 && s->material < int(document->materials.size());
        const CMyMaterial &material = validMaterial ? *document->materials[s->material] : fallback;
        // Each surface belongs to exactly one pass; this skips translucent ones in the opaque pass
        // and opaque ones in the other.
        if (translucent(material) == opaquePass)
            continue;
        const int textureNumber = s->textureNumber;
        // Numbers outside the 256 slots (the editor offers up to 999) bind no texture.
        const unsigned texture = textureNumber >= 0 && textureNumber < kTextureSlots ? textures[textureNumber] : 0;
        const int materialKey = validMaterial ? s->material : -1;
        // Neighbouring surfaces with equal state share one glBegin block: textures 7, 7, 3 with
        // one material make two blocks. The open block has to end first because glBindTexture is
        // not allowed between glBegin and glEnd.
        if (int(texture) != boundTexture || materialKey != boundMaterial || shaderNumbers) {
            if (begun) {
                glEnd();
                begun = false;
            }
            if (int(texture) != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, texture);
                boundTexture = int(texture);
            }
            if (materialKey != boundMaterial || shaderNumbers) {
                applyMaterial(material);
                boundMaterial = materialKey;
            }
            if (shaderNumbers)
                glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, float(textureNumber));
        }
        if (!begun) {
            glBegin(GL_TRIANGLES);
            begun = true;
        }
        // A flat surface sets its normal once for all three corners; a smoothed one sets it per
        // corner below.
        if (!s->smoothed)
            glNormal3f(s->faceNormal.x, s->faceNormal.y, s->faceNormal.z);
        for (int c = 0; c < 3; ++c) {
            if (s->smoothed)
                glNormal3f(s->corner[c].normal.x, s->corner[c].normal.y, s->corner[c].normal.z);
            glTexCoord2f(s->corner[c].u, s->corner[c].v);
            glVertex3f(s->vertex[c]->x, s->vertex[c]->y, s->vertex[c]->z);
        }
    }
    if (begun)
        glEnd();
}

// Translucent surfaces go over what is drawn, without writing depth.
void COvModel::drawTranslucentSurfaces()
{
    // The three groups cover the depth mask, the blend function and the enable flags changed
    // below. Inside a display list the push and pop are recorded too, so calling the list also
    // restores them.
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The destination is weighted by the alpha already in the target; where that is 1, the
    // surface's colour is added to an undimmed background.
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    drawSurfaces(false);
    glPopAttrib();
}

void COvModel::placeAndDraw(int motion, int frame, bool opaque, bool translucentPass)
{
    // With lists, a motion or frame the model lacks draws nothing.
    if (listBase) {
        const int f = runningFrame(motion, frame);
        if (f < 0)
            return;
        if (opaque)
            glCallList(listBase + 2 * unsigned(f));
        if (translucentPass)
            glCallList(listBase + 2 * unsigned(f) + 1);
        return;
    }
    if (!document)
        return;
    prepareFrame(motion, frame);
    if (opaque)
        drawSurfaces(true);
    if (translucentPass)
        drawTranslucentSurfaces();
}

void COvModel::draw(int motion, int frame, float x, float y, float z, float rotZ, float rotX, float rotY, float scale,
                    bool opaque, bool translucentPass)
{
    beginPlacement(x, y, z, rotZ, rotX, rotY);
    finishPlacement(motion, frame, scale, opaque, translucentPass);
}

// OpenGL applies the last transform first: a vertex is turned about y, then x, then z, and moved
// last. Both pushes stay open until finishPlacement, so the two calls must be paired.
void COvModel::beginPlacement(float x, float y, float z, float rotZ, float rotX, float rotY)
{
    // What a model changes: materials, the bound texture and the current normal.
    glPushAttrib(kModelAttributes);
    glPushMatrix();
    glTranslatef(x, y, z);
    glRotatef(rotZ, 0, 0, 1);
    glRotatef(rotX, 1, 0, 0);
    glRotatef(rotY, 0, 1, 0);
}

void COvModel::finishPlacement(int motion, int frame, float scale, bool opaque, bool translucentPass)
{
    // Scaling comes last in the matrix chain and touches only the model's own vertices: a mount
    // offset of 2 stays 2 units at scale 0.5.
    if (scale != 1.0f)
        glScalef(scale, scale, scale);
    placeAndDraw(motion, frame, opaque, translucentPass);
    glPopMatrix();
    glPopAttrib();
}

void COvModel::drawMounted(int motion, int frame, float x, float y, float z, float rotZ, float rotX, float rotY,
                           float mountX, float mountY, float mountZ, float mountRotZ, float mountRotX, float scale,
                           bool opaque, bool translucentPass)
{
    beginPlacement(x, y, z, rotZ, rotX, rotY);
    glTranslatef(mountX, mountY, mountZ);
    glRotatef(mountRotZ, 0, 0, 1);
    glRotatef(mountRotX, 1, 0, 0);
    finishPlacement(motion, frame, scale, opaque, translucentPass);
}

// Texture names, materials and shaderSwitch are read while the lists are compiled, so they must be
// set beforehand; later changes do not reach the recorded lists. A repeated call finds no document
// and just reports whether lists exist.
bool COvModel::buildDisplayLists()
{
    if (!document)
        return listBase != 0;
    // Brings surfaces with the same texture together so that drawSurfaces changes state less
    // often; the stable sort keeps the order within one texture.
    std::stable_sort(document->surfaces.begin(), document->surfaces.end(),
                     [](const auto &a, const auto &b) { return a->textureNumber > b->textureNumber; });
    totalFrames = 0;
    for (int count : frameCounts)
        totalFrames += unsigned(count);
    const GLsizei lists = GLsizei(totalFrames == 0 ? 2 : 2 * totalFrames);
    const GLuint base = glGenLists(lists);
    // The document is still held here and listBase is still 0, so drawing goes on directly from
    // the geometry.
    if (base == 0)
        return false;
    auto compile = [&](GLuint list, int motion, int frame) {
        prepareFrame(motion, frame);
        glNewList(list, GL_COMPILE);
        drawSurfaces(true);
        glEndList();
        glNewList(list + 1, GL_COMPILE);
        drawTranslucentSurfaces();
        glEndList();
    };
    if (totalFrames == 0) {
        compile(base, 0, 0);
    } else {
        GLuint list = base;
        for (int m = 0; m < int(frameCounts.size()); ++m)
            for (int f = 0; f < frameCounts[m]; ++f, list += 2)
                compile(list, m, f);
    }
    listBase = base;
    // From here on only lists can be drawn; frameCounts and markers stay, since runningFrame and
    // markerPoints still need them.
    document.reset();
    return true;
}

// The program must already be in use, because glUniform1iARB writes to the current one. Entry 1,
// for example, goes to unit 4 and the sampler "texture1"; a number outside the slots binds texture
// 0. extraTextureCount may not exceed kExtraTextures.
void COvModel::bindExtraTextures(unsigned program) const
{
    for (int i = 0; i < extraTextureCount; ++i) {
        const int number = extraTextures[i];
        glActiveTextureARB(GL_TEXTURE0_ARB + 3 + i);
        glBindTexture(GL_TEXTURE_2D, number >= 0 && number < kTextureSlots ? textures[number] : 0);
        if (program) {
            const QByteArray sampler = QByteArray("texture") + QByteArray::number(i);
            glUniform1iARB(glGetUniformLocationARB(GLhandleARB(program), sampler.constData()), 3 + i);
        }
    }
    // Later glBindTexture calls, such as those in drawSurfaces, act on the active unit and expect
    // it to be unit 0.
    glActiveTextureARB(GL_TEXTURE0_ARB);
}
