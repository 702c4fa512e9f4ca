// The console window and the engine's log driven through real widgets.
#include "app/orvane/COvConsole.h"
#include "app/orvane/COvGraphic.h"
#include "app/orvane/GameEngine.h"
#include "support/GuiApp.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Enters a text into the console's input row and presses the "执行" button.
void enter(COvConsole &console, const QString &text)
{
    // Goes through the line edit and the button rather than calling a handler, so the console's
    // own wiring is tested too.
    console.ui.comboBox->lineEdit()->setText(text);
    QTest::mouseClick(console.ui.pushButton, Qt::LeftButton);
}

// Runs the event loop until it is asked to quit or the time runs out; true when asked.
bool quitRequestedWithin(int ms)
{
    bool timedOut = false;
    QTimer::singleShot(ms, [&] {
        timedOut = true;
        QCoreApplication::exit(99);
    });
    QCoreApplication::exec();
    return !timedOut;
}

// Runs an engine and a console inside a temporary directory, so that relative paths stay away from
// the real one. The members are destroyed in reverse order, which removes the directory last.
struct EngineFixture {
    QTemporaryDir dir;
    // Taken while the members are initialised, before the constructor body changes the directory.
    QString oldCwd = QDir::currentPath();
    COvConsole console;
    std::unique_ptr<GameEngine> engine;

    EngineFixture()
    {
        // The mod's directory is made before the engine that is told to use it.
        QDir(dir.path()).mkdir("ov");
        QDir::setCurrent(dir.path());
        engine = std::make_unique<GameEngine>(&guiApp(), &console, QStringLiteral("ov"));
        // Passes text from the console on to the engine's log, which writes back to the same
        // console. The lambda holds this, so the fixture must stay where it was built.
        console.setCommandHandler([this](const QString &t) { engine->logMessage(t); });
    }
    ~EngineFixture()
    {
        // The engine was given a pointer to the console, so it goes first, while the console is
        // still alive.
        engine.reset();
        // Leaves the temporary directory before it is deleted, so the next test starts in one that
        // exists.
        QDir::setCurrent(oldCwd);
    }
    QString shown() const { return console.ui.textEdit->toPlainText(); }
};

} // namespace

TEST(Console, FormTitleAndGreeting)
{
    // GTEST_SKIP returns from the test, so no widget below is built without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    guiApp();
    COvConsole console;
    EXPECT_EQ(console.windowTitle(), QStringLiteral("控制台"));
    EXPECT_EQ(console.objectName(), QStringLiteral("COvConsole"));
    EXPECT_EQ(console.size(), QSize(400, 300));
    EXPECT_EQ(console.ui.pushButton->text(), QStringLiteral("执行"));
    EXPECT_EQ(console.ui.pushButton->maximumWidth(), 50);
    EXPECT_TRUE(console.ui.textEdit->isReadOnly());
    EXPECT_TRUE(console.ui.textEdit->toPlainText().startsWith("Welcome to Orvane Systems!"));
    EXPECT_EQ(console.ui.textEdit->palette().color(QPalette::Active, QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(console.ui.textEdit->palette().color(QPalette::Disabled, QPalette::Text), QColor(115, 117, 115));

    console.append("<font color=red>失败</font>");
    console.append("");
    const QTextDocument *doc = console.ui.textEdit->document();
    // The empty text appended last has a paragraph of its own, so the red one is the last but one.
    const QTextBlock red = doc->findBlockByNumber(doc->blockCount() - 2);
    EXPECT_EQ(red.text(), QStringLiteral("失败"));
    // Looks at the format of the first fragment: the tag must have become a colour, not shown
    // text.
    EXPECT_EQ(red.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(doc->lastBlock().text(), QString()); // an empty text is an empty paragraph

    // A language change applies the form's texts again, and the log stays.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&console, &change);
    // The form's own title replaces the one the console started with.
    EXPECT_EQ(console.windowTitle(), QStringLiteral("Form"));
    EXPECT_TRUE(console.ui.textEdit->toPlainText().contains(QStringLiteral("失败")));
}

TEST(Console, SlashTextsOtherThanExitAreIgnoredAndNotShown)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    guiApp();
    EngineFixture f;
    // Near misses of the exit command: wrong case, a trailing space, another word and a bare
    // slash. Only the exact text may count.
    for (const char *text : {"/EXIT", "/exit ", "/help", "/"})
        enter(f.console, QString::fromUtf8(text));
    // An ordinary text shows that the path to the log works, so the missing slash texts were
    // really held back.
    enter(f.console, "hello");
    EXPECT_FALSE(quitRequestedWithin(300));
    EXPECT_FALSE(f.shown().contains("/EXIT"));
    EXPECT_FALSE(f.shown().contains("/help"));
    EXPECT_TRUE(f.shown().endsWith("hello"));
    // The input row is emptied after an entry.
    EXPECT_TRUE(f.console.ui.comboBox->currentText().isEmpty());
}

TEST(Console, ExitEnteredInTheInputRowEndsTheProgram)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    guiApp();
    EngineFixture f;
    // Entered from a timer, so that the request to quit comes while the event loop below is
    // running.
    QTimer::singleShot(50, [&] { enter(f.console, "/exit"); });
    EXPECT_TRUE(quitRequestedWithin(5000));
    EXPECT_FALSE(f.shown().contains("/exit"));
}

TEST(Engine, StartUpLinesReachTheConsoleInOrder)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    guiApp();
    EngineFixture f;
    // Read without running the event loop, so the lines must have arrived while the engine was
    // being built.
    const QString text = f.shown();
    const QStringList expected = {"初始化Orvane引擎", "使用mod:ov",     "初始化键盘管理器",
                                  "初始化鼠标管理器", "初始化图像引擎", "初始化UI界面",
                                  "初始化属性仓库",   "初始化管理器",   "初始化游戏状态"};
    qsizetype at = 0;
    for (const QString &line : expected) {
        // The search starts after the previous hit, so a line that comes too early is not found.
        // Other lines may stand in between.
        const qsizetype found = text.indexOf(line, at);
        ASSERT_GE(found, 0) << line.toStdString() << "\n" << text.toStdString();
        at = found + line.size();
    }
    EXPECT_EQ(f.engine->graphic->windowTitle(), QStringLiteral("Orvane Systems"));
}

TEST(Engine, ClosingTheGameWindowEndsTheProgram)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    guiApp();
    EngineFixture f;
    // Closed from a timer for the same reason as the exit command: the loop must already be
    // running.
    QTimer::singleShot(50, [&] { f.engine->graphic->close(); });
    EXPECT_TRUE(quitRequestedWithin(5000));
    // Closing the console only hides it.
    f.console.show();
    f.console.close();
    EXPECT_FALSE(quitRequestedWithin(200));
}
