/*
 * Drives the model editor's real main window through its widgets, slots and synthetic mouse and
 * focus events, then checks the resulting documents, views and files. The fixture gives each test
 * a fresh window in a temporary working directory, feeds the window's questions from `answers` and
 * collects its messages in `told`. A test therefore fills `answers` before the call that asks, in
 * the order of the questions, and relative paths land in the temporary directory. Screenshots go
 * below the directory named by OV_BUILD_DIR, so that they outlast the test.
 */
#include "app/modrel/FrmMain.h"
#include "support/GuiApp.h"
#include "support/ProgramRun.h"
#include "support/RequireDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// The form's warnings caught while a test runs (other warnings go their usual way).
QStringList formWarnings;
// The handler that was active before the filter went in; while it is null, other messages are
// dropped.
QtMessageHandler usualHandler = nullptr;
// Qt takes a plain function pointer here, which cannot carry state, so the caught texts and the
// previous handler are kept in globals.
void catchFormWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("Form1::")))
        formWarnings << text;
    else if (usualHandler)
        usualHandler(type, context, text);
}

// Without the variable this is the current directory, which inside a test is the fixture's
// temporary one.
QString buildDir()
{
    const QByteArray dir = qgetenv("OV_BUILD_DIR");
    return dir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(dir);
}

// The real main window in a working directory of its own, with every question answered from
// a queue instead of a dialog.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        // Comes before the window is made, so that relative paths used from its constructor on
        // already fall into the temporary directory.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        window = std::make_unique<FrmMain>();
        // Takes the next answer, or an empty string once the queue has run out, which stands for a
        // question left blank.
        window->askText = [this](const QString &, const QString &) {
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        // Text and file questions draw on the same queue, so their answers have to be listed in
        // one common order.
        window->askOpenName = window->askSaveName = window->askText;
        window->tell = [this](const QString &caption, const QString &text) {
            told << caption + QLatin1Char('|') + text;
        };
        // A set window size keeps the drags comparable between runs, since tests derive their
        // positions from the sizes of the views.
        window->resize(1200, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window is destroyed while its working directory is still current; the fixture's
        // members, the directory among them, go afterwards.
        window.reset();
        QDir::setCurrent(previous);
    }
    // Builds an event by Qt's convention: `button` is the one that changed, so a move has none,
    // and `buttons` is the state after the event, so a release has none held. A left drag's move
    // thus carries no button but the left one in `held`; passing NoButton makes it a mere hover.
    void mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint p)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
        // sendEvent returns after the widget has handled the event, so a test can check the effect
        // on its next line.
        QApplication::sendEvent(w, &e);
    }
    // Passes through the midpoint, so that the widget sees two moves, as in a real drag, and not a
    // single jump to the end.
    void drag(QWidget *w, QPoint from, QPoint to)
    {
        mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, from);
        mouse(w, QEvent::MouseMove, Qt::LeftButton, (from + to) / 2);
        mouse(w, QEvent::MouseMove, Qt::LeftButton, to);
        mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, to);
    }
    // Keyboard focus as a click gives it (no window manager hands it out under Xvfb).
    static void focusIn(QWidget *w)
    {
        QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(w, &e);
    }
    QStringList groups() const
    {
        QStringList names;
        for (int i = 0; i < window->groupList->count(); ++i)
            names << window->groupList->itemText(i);
        return names;
    }
    // Paints the window into an image and writes it as a PNG, creating the output directory when
    // needed. Tests that save further pictures there do so after a call to this.
    void saveScreenshot(QWidget *w, const QString &name)
    {
        const QString out = buildDir() + QStringLiteral("/test-output/modrel");
        QDir().mkpath(out);
        // The window as it draws itself, with each visible GL view's own picture laid over its
        // place as the screen shows it (opaque: the views clear to a transparent black). A
        // grab of the screen would also take in the windows of other tests on the display.
        QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPainter painter(&shot);
        for (QOpenGLWidget *view : w->findChildren<QOpenGLWidget *>())
            if (view->isVisible())
                painter.drawImage(view->mapTo(w, QPoint(0, 0)),
                                  view->grabFramebuffer().convertToFormat(QImage::Format_RGB32));
        // Ends the painting before the image is saved, so that all the views are in it.
        painter.end();
        EXPECT_TRUE(shot.save(out + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    QTemporaryDir dir;
    QString previous;
    std::unique_ptr<FrmMain> window;
    QStringList answers;
    QStringList told;
};

TEST_F(MainWindow, StartsWithTheStartingModelAndTheUserViewActive)
{
    REQUIRE_DISPLAY();
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Modrel - ")));
    // The starting model's four vertices are also what the quick-save test counts from.
    EXPECT_EQ(window->document.vertexCount(), 4);
    EXPECT_EQ(window->document.surfaceCount(), 4);
    EXPECT_TRUE(window->cOpenGL4->active);
    EXPECT_EQ(window->cOpenGL4->view, ViewUser);
    for (COpenGL *v : {window->cOpenGL1, window->cOpenGL2, window->cOpenGL3}) {
        EXPECT_FALSE(v->active);
        EXPECT_TRUE(v->ortho && v->wireframe);
    }
    EXPECT_EQ(window->cOpenGL1->view, ViewTop);
    // The mapper edits a document of its own and keeps the main one beside it, which lets it hand
    // its result back later.
    EXPECT_EQ(window->cMapper->model, &window->mapperDocument);
    EXPECT_EQ(window->cMapper->mapperModel, &window->document);
    EXPECT_TRUE(window->radioButton1->isChecked());
    EXPECT_EQ(window->tabWidget6->tabText(2), QStringLiteral("在此显示程序的提示信息"));
    EXPECT_EQ(window->comboBox8->count(), 1000);
    // An entry's index is its texture number. Up to 199 the label is that number; from 200 on
    // effect textures count from zero again, so 203 reads Eft:3.
    EXPECT_EQ(window->comboBox8->itemText(199), QStringLiteral("199"));
    EXPECT_EQ(window->comboBox8->itemText(203), QStringLiteral("Eft:3"));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it itself.
    emit window->comboBox8->activated(203);
    EXPECT_EQ(window->cMapper->textureNumber, 203);
    // Wireframe follows the focus: only the active view takes the switch.
    window->checkBox1->setChecked(true);
    EXPECT_TRUE(window->cOpenGL4->wireframe);
    // Moving the focus has to make view 2 active, retire view 4 and bring the view list to the new
    // view's entry.
    focusIn(window->cOpenGL2);
    EXPECT_TRUE(window->cOpenGL2->active);
    EXPECT_FALSE(window->cOpenGL4->active);
    EXPECT_EQ(window->comboBox1->currentIndex(), int(ViewFront));
    saveScreenshot(window.get(), QStringLiteral("main-window"));
}

TEST_F(MainWindow, GroupAndSmoothingNames)
{
    REQUIRE_DISPLAY();
    // One answer for each of the four calls below. A blank one gives the default name, G and the
    // group's index; smoothing groups get a $ in front. The fourth group has index 3 and so
    // becomes $G3, although G2 was never used.
    answers = {QString(), QString(), QStringLiteral("wing"), QString()};
    window->groupNew_clicked();
    window->groupNew_clicked();
    window->smoothSurface_clicked();
    EXPECT_EQ(groups(), (QStringList{"G0", "G1", "$wing"}));
    window->smoothSurface_clicked();
    EXPECT_EQ(groups().last(), QStringLiteral("$G3"));
    ASSERT_EQ(window->document.groupCount(), 4);
    EXPECT_EQ(window->document.getGroupName(3), QStringLiteral("$G3"));
    window->groupList->setCurrentIndex(0);
    // Deleting the first group moves the others down by one but leaves their names alone, so G1 is
    // now group 0.
    window->groupDelete_clicked();
    EXPECT_EQ(groups(), (QStringList{"G1", "$wing", "$G3"}));
    EXPECT_EQ(window->document.getGroupName(0), QStringLiteral("G1"));
}

TEST_F(MainWindow, ConsoleCommandsAreCaseSensitive)
{
    REQUIRE_DISPLAY();
    window->lineEdit2->setText(QStringLiteral("help"));
    window->lineEdit2_returnPressed();
    EXPECT_TRUE(window->lineEdit2->text().isEmpty());
    EXPECT_EQ(window->term->toPlainText(), QStringLiteral("clr清空;pv打印顶点;ps打印表面;help显示帮助"));
    // Upper case is no command: the terminal must keep exactly the help text that it showed
    // before.
    window->lineEdit2->setText(QStringLiteral("PV"));
    window->lineEdit2_returnPressed();
    EXPECT_EQ(window->term->toPlainText(), QStringLiteral("clr清空;pv打印顶点;ps打印表面;help显示帮助"));
    window->lineEdit2->setText(QStringLiteral("pv"));
    window->lineEdit2_returnPressed();
    EXPECT_NE(window->term->toPlainText(), QStringLiteral("clr清空;pv打印顶点;ps打印表面;help显示帮助"));
    // The text is non-empty at this point, so an empty terminal afterwards is the work of clr.
    window->lineEdit2->setText(QStringLiteral("clr"));
    window->lineEdit2_returnPressed();
    EXPECT_TRUE(window->term->toPlainText().isEmpty());
}

TEST_F(MainWindow, NewDeletesTheQuickSavesAndImportKeepsThem)
{
    REQUIRE_DISPLAY();
    // The temporary directory starts out empty, so the place for the quick saves is made first.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("quicksave")));
    for (int i = 1; i <= 4; ++i)
        window->quickSave(i);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(QFile::exists(FrmMain::quickSavePath(i))) << i;
    // The quick save holds the starting model's 4 vertices, so importing it into the same model
    // gives 4 + 4 = 8.
    answers = {FrmMain::quickSavePath(2)};
    window->fileImportAction__activated();
    EXPECT_EQ(window->document.vertexCount(), 8) << "import adds to the model";
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(QFile::exists(FrmMain::quickSavePath(i))) << i;
    // Loading replaces the model where importing adds to it: the count falls from 8 back to 4.
    window->quickLoad(1);
    EXPECT_EQ(window->document.vertexCount(), 4);
    window->fileNewAction_activated();
    EXPECT_EQ(window->document.vertexCount(), 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(QFile::exists(FrmMain::quickSavePath(i))) << i;
    // A save that cannot be written says so.
    answers = {QStringLiteral("no/such/dir/a.mdr")};
    window->fileSaveAction_activated();
    // Exactly one message also shows that the saves, the import and the load before it reported
    // nothing.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("保存模型|保存失败")));
}

TEST_F(MainWindow, MapperReportsHoverAndAlignsOnPress)
{
    REQUIRE_DISPLAY();
    // Opens the mapper's page and gives it time to be laid out before events with positions are
    // sent to it.
    window->tabWidget6->setCurrentIndex(1);
    QTest::qWait(50);
    CMapper *m = window->cMapper;
    const QPoint corner(5, 5);
    // A marker text: if it is still there after the move, nothing was reported. Tips appear as the
    // caption of the third tab.
    window->setTip(QStringLiteral("-"));
    mouse(m, QEvent::MouseMove, Qt::NoButton, corner);
    EXPECT_EQ(window->tabWidget6->tabText(2), QStringLiteral("-")) << "view control reports nothing";
    // Switches the mapper from moving the view to editing; the same hover now produces a tip.
    window->radioButton5->click();
    EXPECT_EQ(m->control, 1);
    mouse(m, QEvent::MouseMove, Qt::NoButton, corner);
    EXPECT_EQ(window->tabWidget6->tabText(2), QStringLiteral("o(∩_∩)o...什么都没干"));

    // Align: two frame vertices lined up on x by the press on the x handle.
    window->mapperDocument.addVertex(0.5f, 0.2f, 0.1f);
    // The two vertices differ in x, 0.5 against −0.5, so equal values after the press can only
    // come from the alignment.
    window->mapperDocument.addVertex(-0.5f, -0.4f, 0.1f);
    for (const auto &v : window->mapperDocument.vertices)
        v->selected = true;
    window->mapperDocument.centreCoordinate(SelectVertices);
    window->comboBox7->setCurrentIndex(4);
    m->setEditControl(4);
    double x = 0.0, y = 0.0;
    // Projects a point 0.8 along x from the coordinate's origin through the mapper's own camera,
    // so that the press meets the x handle whatever the widget's size.
    ASSERT_TRUE(
        projectToWidget(m->cameraMatrices(), window->mapperDocument.coordinate.position().plus({0.8f, 0, 0}), &x, &y));
    const QPoint onX{int(x), int(y)};
    mouse(m, QEvent::MouseButtonPress, Qt::LeftButton, onX);
    EXPECT_EQ(m->pickedAxis, AxisX);
    // Taken after the press, since the test asks only that both vertices share an x and that the
    // drag leaves it there.
    const float alignedX = window->mapperDocument.vertices[0]->x;
    EXPECT_FLOAT_EQ(alignedX, window->mapperDocument.vertices[1]->x);
    mouse(m, QEvent::MouseMove, Qt::LeftButton, onX + QPoint(40, 10));
    mouse(m, QEvent::MouseButtonRelease, Qt::LeftButton, onX + QPoint(40, 10));
    EXPECT_FLOAT_EQ(window->mapperDocument.vertices[0]->x, alignedX) << "dragging in align mode does nothing";
}

TEST_F(MainWindow, FramePictureSpansTheTextureSquare)
{
    REQUIRE_DISPLAY();
    // A right triangle over the square from −2 to 2, which the 1000-pixel picture spans at 250
    // pixels a unit with y turned over. Corner (−2, 2) falls on pixel (0, 0) and the origin on
    // (500, 500), so the long side is the diagonal and the side at x = −2 is the left edge.
    CMyModel &frame = window->mapperDocument;
    frame.addVertex(-2, 2, 0.1f);
    frame.addVertex(2, -2, 0.1f);
    frame.addVertex(-2, -2, 0.1f);
    frame.addSurface(0, 1, 2);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("data")));
    // The three cases are no background picture, one of another size and one of exactly the
    // output's size.
    for (const QSize background : {QSize(), QSize(64, 64), QSize(1000, 1000)}) {
        // Removes the picture of the previous round, so that each case sees only its own
        // background.
        QFile::remove(QStringLiteral("data/frame.jpg"));
        if (background.isValid()) {
            QImage grey(background, QImage::Format_RGB32);
            grey.fill(QColor(90, 90, 90));
            ASSERT_TRUE(grey.save(QStringLiteral("data/frame.jpg")));
        }
        ASSERT_TRUE(window->cMapper->saveFrame(QStringLiteral("out.jpg")));
        const QImage out(QStringLiteral("out.jpg"));
        ASSERT_EQ(out.size(), QSize(1000, 1000));
        // Only a background of 1000 × 1000 shows through, as grey 90; a smaller or absent one
        // leaves black. The probe at (800, 100) lies above the diagonal, clear of the lines, and
        // the tolerance of 8 absorbs JPEG losses.
        const int plain = background == QSize(1000, 1000) ? 90 : 0;
        EXPECT_NEAR(qGray(out.pixel(800, 100)), plain, 8) << background.width();
        // The lines have to be brighter than 150, well above the grey of 90, so the background
        // cannot pass for a line.
        EXPECT_GT(qGray(out.pixel(0, 0)), 150) << "the diagonal starts at the top-left corner";
        EXPECT_GT(qGray(out.pixel(500, 500)), 150) << "and runs through the middle";
        EXPECT_GT(qGray(out.pixel(0, 700)), 150) << "the left edge";
    }
    // A name that cannot be written fails and leaves nothing behind.
    EXPECT_FALSE(window->cMapper->saveFrame(QStringLiteral("no/such/dir/out.jpg")));
}

// A modeller's session: a hull from a primitive, a texture mapped onto it, a marker surface,
// a motion of two frames, saved and read back by ovtool.
TEST_F(MainWindow, BuildMapAnimateSaveAndDump)
{
    REQUIRE_DISPLAY();
    // Empties the starting model, so that the counts below are those of the cylinder alone.
    window->fileNewAction_activated();
    COpenGL *top = window->cOpenGL1;
    // Focus makes the Top view the active one before the shape tool is chosen.
    focusIn(top);
    ASSERT_TRUE(top->active);
    // A cylinder of 6 longitudes and 3 latitudes dragged out in the Top view.
    window->spinBox2->setValue(6);
    window->spinBox3->setValue(3);
    window->spinBox4->setValue(10);
    window->findChild<QPushButton *>(QStringLiteral("structCylinder"))->click();
    EXPECT_EQ(top->control, 2);
    const QPoint centre(top->width() / 2, top->height() / 2);
    drag(top, centre, centre + QPoint(top->width() / 5, 0));
    // The counts fit a closed triangle mesh, which has 2 × 14 − 4 = 24 faces: for example two
    // rings of six vertices with a centre point at each end.
    ASSERT_EQ(window->document.vertexCount(), 14);
    ASSERT_EQ(window->document.surfaceCount(), 24);

    // Every surface selected with a rectangle, then mapped from the Top view.
    window->radioButton2->click();
    window->comboBox5->setCurrentIndex(1);
    // setCurrentIndex changes the list without emitting activated, so the user's choice is
    // signalled by hand.
    emit window->comboBox5->activated(1);
    // The rectangle stops two pixels inside the view's borders, so that press and release both
    // fall within the widget.
    drag(top, QPoint(2, 2), QPoint(top->width() - 2, top->height() - 2));
    int selected = 0;
    for (const auto &s : window->document.surfaces)
        selected += s->selected;
    ASSERT_EQ(selected, 24);
    // This slot works as a switch: from the model page it takes the selected surfaces into the
    // mapper's document and opens the mapper; called again there, it carries the result back and
    // returns to the model page.
    window->generateMap_clicked();
    EXPECT_EQ(window->tabWidget6->currentIndex(), 1);
    EXPECT_EQ(window->mapperDocument.surfaceCount(), 24);
    // The texture is chosen while the mapper is open and reaches the model's surfaces only with
    // the second call of the switch.
    emit window->comboBox8->activated(3);
    QTest::qWait(100);
    saveScreenshot(window.get(), QStringLiteral("mapper"));
    {
        EXPECT_TRUE(window->cMapper->saveFrame(QStringLiteral("frame-out.jpg")));
        const QImage frame(QStringLiteral("frame-out.jpg"));
        EXPECT_EQ(frame.size(), QSize(1000, 1000));
        // Its directory exists because saveScreenshot has just made it.
        frame.save(buildDir() + QStringLiteral("/test-output/modrel/mapper-frame.png"));
    }
    window->generateMap_clicked();
    EXPECT_EQ(window->tabWidget6->currentIndex(), 0);
    for (const auto &s : window->document.surfaces) {
        EXPECT_EQ(s->textureNumber, 3);
        // The mapped corners must lie within the texture square.
        for (const CMyCorner &c : s->corner) {
            EXPECT_GE(c.u, 0.0f);
            EXPECT_LE(c.u, 1.0f);
        }
    }

    // The marker: one surface, given an effect texture and hidden.
    for (const auto &s : window->document.surfaces)
        s->selected = false;
    // The old selection is cleared first, because mapping and hiding are to affect this one
    // surface and leave the hull with texture 3.
    window->document.surfaces.back()->selected = true;
    window->generateMap_clicked();
    emit window->comboBox8->activated(201);
    window->generateMap_clicked();
    window->findChild<QPushButton *>(QStringLiteral("hideSurface"))->click();
    EXPECT_EQ(window->document.surfaces.back()->textureNumber, 201);
    EXPECT_FALSE(window->document.surfaces.back()->visible);

    // A motion of two frames: the marker moved up by one between them.
    answers = {QStringLiteral("fly")};
    window->motionNew_clicked();
    window->spinBox5->setValue(2);
    window->motionLength_clicked();
    // The first call stores the present pose and moves the slider on to frame 1; the marker is
    // then raised by one in z, and the second call stores that as the other frame.
    window->newFrame_clicked();
    EXPECT_EQ(window->slider1->value(), 1);
    window->adjustZ->setText(QStringLiteral("1"));
    window->findChild<QPushButton *>(QStringLiteral("adjustMove"))->click();
    window->newFrame_clicked();
    ASSERT_EQ(window->document.getMotion(0)->frames.size(), 2u);

    // A full path, so that ovtool finds the file whatever directory it runs in.
    answers = {dir.filePath(QStringLiteral("ship.mdr"))};
    window->fileSaveAction_activated();
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
    // Reading the file back with a separate program checks what was written and not what the
    // window still holds in memory.
    const ProgramRun dump = runOvtool({QStringLiteral("model"), QStringLiteral("dump"), dir.filePath("ship.mdr")});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const QJsonObject model = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(model.value("vertices").toArray().size(), 14);
    EXPECT_EQ(model.value("motions").toArray().size(), 1);
    const ProgramRun markers =
        runOvtool({QStringLiteral("model"), QStringLiteral("markers"), dir.filePath("ship.mdr")});
    ASSERT_EQ(markers.status, 0) << markers.err.toStdString();
    const QJsonArray frames = QJsonDocument::fromJson(markers.out).array();
    // One entry for each frame of the motion, each with the single hidden marker as its point.
    ASSERT_EQ(frames.size(), 2) << markers.out.toStdString();
    ASSERT_EQ(frames[0].toObject().value("points").toArray().size(), 1);
    ASSERT_EQ(frames[1].toObject().value("points").toArray().size(), 1);
    // The marker's number is its effect texture counted from 200: 201 gives 1.
    EXPECT_EQ(frames[1].toObject().value("points").toArray()[0].toObject().value("number").toInt(), 1);
}

TEST_F(MainWindow, SlotsTheWindowLeavesAloneOnlyWarn)
{
    REQUIRE_DISPLAY();
    // The list is a global, so it is emptied before the messages of this test are collected.
    formWarnings.clear();
    // From here to the restoring call nothing may leave the test early, or the filter would stay
    // installed for the tests after it.
    usualHandler = qInstallMessageHandler(catchFormWarnings);
    window->radioButton1_clicked();
    window->spinBox5_valueChanged(4);
    // The widgets of those names are not connected to them and act as before.
    window->radioButton2->click();
    EXPECT_EQ(window->cOpenGL4->control, 1);
    window->radioButton1->click();
    window->spinBox5->setValue(7);
    // A bare form reaches its own slots, which only warn.
    {
        // A Form1 without the main window's class around it, so its button runs the base slot. The
        // block destroys it before the usual handler returns.
        Form1 bare;
        bare.findChild<QPushButton *>(QStringLiteral("groupNew"))->click();
    }
    // The handler is put back before the checks, so that their outcome cannot leave it behind.
    qInstallMessageHandler(usualHandler);
    EXPECT_EQ(window->cOpenGL4->control, 0);
    // The whole list is compared in order, so it also proves that the clicks and the setValue(7)
    // above added no warning.
    EXPECT_EQ(formWarnings, QStringList({QStringLiteral("Form1::radioButton1_clicked(): Not implemented yet"),
                                         QStringLiteral("Form1::spinBox5_valueChanged(int): Not implemented yet"),
                                         QStringLiteral("Form1::groupNew_clicked(): Not implemented yet")}));
    EXPECT_TRUE(groups().isEmpty()) << "the window's own handler never ran for the bare form";
}

TEST_F(MainWindow, EveryToolBarActionHasAPictureOfItsOwn)
{
    REQUIRE_DISPLAY();
    const QList<QToolBar *> bars = window->findChildren<QToolBar *>();
    ASSERT_FALSE(bars.isEmpty());
    // Holds the raw pixels of each icon seen so far, over all the tool bars, to find duplicates.
    std::set<QByteArray> pictures;
    int actions = 0;
    for (QToolBar *bar : bars)
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            ++actions;
            const QString name = a->objectName();
            ASSERT_FALSE(a->icon().isNull()) << name.toStdString();
            // One size and one pixel format for all, so that equal pictures give equal bytes.
            const QImage picture = a->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
            // Counts the pixels that are more than half opaque. At 32 × 32 there are 1024 of them,
            // so the limit of 60 asks for about 6 %.
            int inked = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    inked += qAlpha(picture.pixel(x, y)) > 128;
            EXPECT_GT(inked, 60) << name.toStdString() << " is nearly blank";
            const QByteArray bytes(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
            // A set refuses an entry it already has, and `second` is then false: another action
            // has the same picture.
            EXPECT_TRUE(pictures.insert(bytes).second) << name.toStdString() << " looks like another action";
        }
    EXPECT_GE(actions, 5);
    QTest::qWait(100);
    saveScreenshot(window.get(), QStringLiteral("window-icons"));
    // The bar itself, three times as large, to look at the pictures.
    const QImage bar = bars.front()->grab().toImage();
    // Written after the screenshot above, which has created the output directory.
    bar.scaled(bar.size() * 3).save(buildDir() + QStringLiteral("/test-output/modrel/toolbar-icons.png"));
}

} // namespace
