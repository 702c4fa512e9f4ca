// The editor's File menu commands for models of other tools, triggered as a user does.
#include "app/modrel/FrmMain.h"
#include "support/GuiApp.h"
#include "support/RequireDisplay.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the real window in a temporary directory, with file names taken from `answers` in the order
// they are asked for and messages collected in `told` instead of shown.
class MainWindowExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before a widget is constructed, so this precedes the
        // window.
        guiApp();
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        window = std::make_unique<FrmMain>();
        // Open and save questions share one queue, so a test lists its answers in the order the
        // command asks. An empty queue answers with an empty string, which is what Qt's file
        // dialogs return when cancelled.
        window->askOpenName = window->askSaveName = [this](const QString &, const QString &filter) {
            filters << filter;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        window->tell = [this](const QString &caption, const QString &text) { told << caption + '|' + text; };
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window goes while its working directory is still current; the directory itself is
        // removed later, with the fixture's members.
        window.reset();
        QDir::setCurrent(previous);
    }
    void trigger(const char *name)
    {
        // The assertion below leaves only this helper, so a test goes on after a missing action,
        // with the failure recorded.
        QAction *a = window->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }

    QTemporaryDir dir;
    QString previous;
    std::unique_ptr<FrmMain> window;
    QStringList answers, filters, told;
};

TEST_F(MainWindowExchange, ImportOpensTheModelAndExportWritesItWithItsPictures)
{
    REQUIRE_DISPLAY();
    // The two commands follow the file menu's export, in the order the menu had before.
    const QList<QAction *> file = window->menuBar()->actions().first()->menu()->actions();
    QStringList names;
    for (QAction *a : file)
        names << a->objectName();
    // indexOf gives −1 for a missing name, which neither sum can be, so these lines also prove
    // that both commands exist.
    EXPECT_EQ(names.indexOf("fileImportModelAction"), names.indexOf("fileExportAction") + 1);
    EXPECT_EQ(names.indexOf("fileExportModelAction"), names.indexOf("fileExportAction") + 2);

    // The import asks twice: first for the model to read, then for the name to save it under. The
    // counts below belong to this sample model, which has to be installed at this path.
    answers = {QStringLiteral("/usr/share/assimp/models/OBJ/spider.obj"), dir.filePath("spider.mdr")};
    trigger("fileImportModelAction");
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    EXPECT_TRUE(filters.value(0).contains("*.obj") && filters.value(0).contains("*.gltf")) << "Assimp's formats";
    EXPECT_GT(window->document.surfaceCount(), 1000);
    // The five of the .mtl and the one Assimp gives surfaces without.
    EXPECT_EQ(window->materialList->count(), 6);
    EXPECT_GT(window->groupList->count(), 0);
    // The pictures land beside the new model, in a directory named after it: spider.mdr gives
    // spider-texture.
    EXPECT_EQ(QDir(dir.filePath("spider-texture")).entryList({"*.png"}).size(), 5);

    filters.clear();
    QDir().mkpath(dir.filePath("out"));
    answers = {dir.filePath("out/spider.glb")};
    // Remembered because an export must leave the open document as it was.
    const int surfaces = window->document.surfaceCount();
    trigger("fileExportModelAction");
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    EXPECT_TRUE(filters.value(0).contains("*.glb")) << filters.value(0).toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("out/spider.glb")));
    EXPECT_EQ(window->document.surfaceCount(), surfaces);
}

TEST_F(MainWindowExchange, AFailedImportSaysWhyAndKeepsTheModel)
{
    REQUIRE_DISPLAY();
    const int before = window->document.surfaceCount();
    QFile junk(dir.filePath("junk.obj"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("nothing to see\n");
    junk.close();
    // The second name is supplied although the import fails, so that a file written too early
    // would be found below.
    answers = {dir.filePath("junk.obj"), dir.filePath("junk.mdr")};
    trigger("fileImportModelAction");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("junk.obj")) << told[0].toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("junk.mdr")));
    EXPECT_EQ(window->document.surfaceCount(), before);
    // An export to a format none of the tools reads is refused the same way.
    answers = {dir.filePath("model.xyz")};
    trigger("fileExportModelAction");
    // `told` still holds the import's message, so two entries mean one message for each failure.
    ASSERT_EQ(told.size(), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("model.xyz")));
}

} // namespace
