#include "BuiltMod.h"
#include "support/GuiApp.h"

#include <QDomDocument>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The game never asks whether a mod's shader compiled: a broken one renders garbage
// without a word. So every program of the mod is compiled and linked here on Mesa, in the
// compatibility profile the game uses, and must use the uniforms the game sets.
class ModShaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        // Made only now: a surface needs the application object to exist.
        surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(format);
        surface->create();
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(format);
        ASSERT_TRUE(context->create());
        ASSERT_TRUE(context->makeCurrent(surface.get()));
    }

    std::unique_ptr<QOpenGLShaderProgram> build(const QString &name)
    {
        auto program = std::make_unique<QOpenGLShaderProgram>();
        const QString base = builtMod() + QStringLiteral("/shader/") + name;
        EXPECT_TRUE(program->addShaderFromSourceFile(QOpenGLShader::Vertex, base + QStringLiteral(".vert")))
            << name.toStdString() << ": " << program->log().toStdString();
        EXPECT_TRUE(program->addShaderFromSourceFile(QOpenGLShader::Fragment, base + QStringLiteral(".frag")))
            << name.toStdString() << ": " << program->log().toStdString();
        EXPECT_TRUE(program->link()) << name.toStdString() << ": " << program->log().toStdString();
        return program;
    }

    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
};

TEST_F(ModShaders, EveryListedProgramLinksAndTheModelProgramsUseTheGamesUniforms)
{
    QFile file(builtMod() + QStringLiteral("/shader.xml"));
    QDomDocument document;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    QStringList names;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.attribute(QStringLiteral("shadername"));
    ASSERT_EQ(names, (QStringList{QStringLiteral("model"), QStringLiteral("hull"), QStringLiteral("rock")}));

    bool envtexture = false, runtime = false, extra = false;
    for (const QString &name : names) {
        auto program = build(name);
        envtexture = envtexture || program->uniformLocation("envtexture") >= 0;
        runtime = runtime || program->uniformLocation("runtime") >= 0;
        extra = extra || program->uniformLocation("texture0") >= 0;
    }
    EXPECT_TRUE(envtexture);
    EXPECT_TRUE(runtime);
    EXPECT_TRUE(extra);
}

TEST_F(ModShaders, GapProgramLinksWithItsTwoUniforms)
{
    auto program = build(QStringLiteral("gap"));
    EXPECT_GE(program->uniformLocation("gap"), 0);
    EXPECT_GE(program->uniformLocation("alpha"), 0);
}

} // namespace
