/*
 * Drives the launcher's dialog with simulated clicks and keys while one fake platform plays both
 * the screen and the game. The fixture sets the screen size, builds and shows the dialog, and
 * reaches its controls by their numeric object names. The tests then compare the dialog's state,
 * and above all the fake's event list, whose exact order shows when the mode was switched, the
 * game run and the mode put back. The fake outlives each dialog a test opens, so its events pile
 * up until a test clears them.
 */
#include "FakeLauncherPlatform.h"
#include "app/ovlaunch/COvLaunchDialog.h"
#include "app/ovlaunch/DialogUnits.h"
#include "support/GuiApp.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a launch logs when the screen is left alone: no "mode" line before the start or after the
// end.
const QStringList plainRun = {QStringLiteral("start ./orvane"), QStringLiteral("end ./orvane")};

class LaunchDialogTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is constructed.
    void SetUp() override { guiApp(); }

    // Can be called repeatedly in one test: the new dialog is built before the old one is
    // destroyed. A failed assertion in here returns from this helper only, not from the calling
    // test.
    void open(QSize screen)
    {
        // Must come before the construction, as the dialog takes its original size and first
        // choice from the screen.
        platform.screen = screen;
        dialog = std::make_unique<COvLaunchDialog>(platform, platform, QStringLiteral("./orvane"));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    template <typename T>
    T *control(const char *id)
    {
        // Searches the dialog's whole widget tree by object name and type. A missing id is
        // recorded as a failure, yet null still goes back to the caller.
        T *widget = dialog->findChild<T *>(QString::fromLatin1(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    // Clicks near the left edge, where the radio indicators sit.
    void click(const char *id)
    {
        // The common base class lets one helper serve radio and push buttons. The click is
        // delivered synchronously, so after click("1007") the whole launch is over and its events
        // can be compared at once.
        QAbstractButton *button = control<QAbstractButton>(id);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    void type(const char *id, const QString &text)
    {
        // Goes through key events, one character at a time, so the edit's input check sees each of
        // them; setText would bypass it. An empty text just leaves the edit empty.
        QLineEdit *edit = control<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QString checkedRadio()
    {
        for (QRadioButton *radio : dialog->findChildren<QRadioButton *>()) {
            if (radio->isChecked())
                return radio->objectName();
        }
        return QString();
    }

    // Declared before the dialog, so it is destroyed after the dialog that works on it.
    FakeLauncherPlatform platform;
    std::unique_ptr<COvLaunchDialog> dialog;
};

// Answers the next modal message box with OK and hands back its text.
class MessageBoxAnswer {
public:
    // Create it before the click that raises the box: a modal box holds that click up in its own
    // event loop, where only something like this timer can still answer it.
    MessageBoxAnswer()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            // With no modal widget, or one of another kind, the cast gives null and the next tick
            // looks again.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        poll.start(20);
    }
    QString text;

private:
    QTimer poll;
};

} // namespace

TEST_F(LaunchDialogTest, InitialStateMatchesTheScreen)
{
    struct Case {
        QSize screen;
        const char *checked;
    };
    // The first four sizes have a preset of their own; 1600x900 and 1280x720 have none and fall to
    // the custom button, 1004.
    const Case cases[] = {
        {{800, 600}, "1000"},   {{1024, 768}, "1001"}, {{1280, 800}, "1002"},
        {{1280, 1024}, "1003"}, {{1600, 900}, "1004"}, {{1280, 720}, "1004"},
    };
    for (const Case &c : cases) {
        open(c.screen);
        SCOPED_TRACE(c.checked);
        EXPECT_EQ(checkedRadio(), QString::fromLatin1(c.checked));
        EXPECT_EQ(control<QLineEdit>("1005")->text(), QString::number(c.screen.width()));
        EXPECT_EQ(control<QLineEdit>("1006")->text(), QString::number(c.screen.height()));
        EXPECT_EQ(dialog->originalWidth, c.screen.width());
        EXPECT_EQ(dialog->chosenHeight, c.screen.height());
        EXPECT_FALSE(dialog->changeDisplay);
        EXPECT_EQ(dialog->focusWidget(), control<QWidget>("1007"));
    }
    // Six dialogs were opened and five replaced, all without a single mode change.
    EXPECT_TRUE(platform.events.isEmpty());
}

TEST_F(LaunchDialogTest, LaunchUntouchedStartsGameWithoutDisplayChange)
{
    open({1024, 768});
    // Return in an edit presses the default button.
    control<QLineEdit>("1006")->setFocus();
    QTest::keyClick(control<QLineEdit>("1006"), Qt::Key_Return);
    EXPECT_EQ(platform.events, plainRun);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LaunchDialogTest, PresetSwitchesStartsWaitsAndSwitchesBack)
{
    struct Case {
        const char *id;
        const char *mode;
    };
    // 1001 is absent, being the size the screen already has here.
    const Case cases[] = {{"1000", "mode 800x600"}, {"1002", "mode 1280x800"}, {"1003", "mode 1280x1024"}};
    for (const Case &c : cases) {
        open({1024, 768});
        click(c.id);
        EXPECT_EQ(checkedRadio(), QString::fromLatin1(c.id));
        platform.events.clear();
        click("1007");
        EXPECT_EQ(platform.events, (QStringList{QString::fromLatin1(c.mode), QStringLiteral("start ./orvane"),
                                                QStringLiteral("end ./orvane"), QStringLiteral("mode 1024x768")}));
        EXPECT_EQ(platform.screen, QSize(1024, 768));
    }
    // The launcher stays open for another round, with the same choice.
    platform.events.clear();
    click("1007");
    EXPECT_EQ(platform.events.first(), QStringLiteral("mode 1280x1024"));
}

TEST_F(LaunchDialogTest, CustomSizeComesFromTheEditsWhichTakeDigitsOnly)
{
    open({1024, 768});
    // Of "16a0-0" the a and the dash are dropped, leaving 1600; of "9 0.0" the space and the dot,
    // leaving 900.
    type("1005", QStringLiteral("16a0-0"));
    type("1006", QStringLiteral("9 0.0"));
    EXPECT_EQ(control<QLineEdit>("1005")->text(), QStringLiteral("1600"));
    EXPECT_EQ(control<QLineEdit>("1006")->text(), QStringLiteral("900"));
    // Typing alone chooses nothing; the custom button reads the edits.
    EXPECT_FALSE(dialog->changeDisplay);
    click("1004");
    EXPECT_EQ(dialog->editWidth, 1600);
    EXPECT_EQ(dialog->editHeight, 900);
    click("1007");
    EXPECT_EQ(platform.events, (QStringList{QStringLiteral("mode 1600x900"), QStringLiteral("start ./orvane"),
                                            QStringLiteral("end ./orvane"), QStringLiteral("mode 1024x768")}));
}

TEST_F(LaunchDialogTest, NonNumberInAnEditKeepsThePreviousValues)
{
    open({1024, 768});
    type("1005", QStringLiteral("1600"));
    type("1006", QStringLiteral("900"));
    click("1004");
    // An empty edit, or more digits than an integer holds, is not a number.
    for (const QString &bad : {QString(), QStringLiteral("99999999999")}) {
        SCOPED_TRACE(bad.toStdString());
        type("1006", bad);
        // Moves the choice to 800x600 first, so the 1600x900 expected below has to be brought back
        // by the custom button from the last good values.
        click("1000");
        // A fresh one each time, so a non-empty text proves that this round raised a box.
        MessageBoxAnswer answer;
        click("1004");
        EXPECT_FALSE(answer.text.isEmpty());
        EXPECT_EQ(dialog->editWidth, 1600);
        EXPECT_EQ(dialog->editHeight, 900);
        EXPECT_EQ(dialog->chosenWidth, 1600);
        EXPECT_EQ(dialog->chosenHeight, 900);
        EXPECT_EQ(dialog->focusWidget(), control<QWidget>("1006"));
    }
    platform.events.clear();
    click("1007");
    EXPECT_EQ(platform.events.first(), QStringLiteral("mode 1600x900"));
}

TEST_F(LaunchDialogTest, QuitNeverChangesTheDisplay)
{
    open({1024, 768});
    click("1000");
    click("1009");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(platform.events.isEmpty());
    EXPECT_EQ(platform.screen, QSize(1024, 768));
}

TEST_F(LaunchDialogTest, FailedStartOrRefusedModeStillRunsTheRest)
{
    open({1024, 768});
    click("1000");
    platform.gameStarts = false;
    click("1007");
    EXPECT_EQ(platform.events, (QStringList{QStringLiteral("mode 800x600"), QStringLiteral("start failed ./orvane"),
                                            QStringLiteral("mode 1024x768")}));
    EXPECT_TRUE(dialog->isEnabled());

    platform.gameStarts = true;
    // 800x600 is now refused, while the original size stays on offer for the switch back.
    platform.offeredModes = {QSize(1024, 768)};
    platform.events.clear();
    click("1007");
    EXPECT_EQ(platform.events, (QStringList{QStringLiteral("mode 800x600 refused"), QStringLiteral("start ./orvane"),
                                            QStringLiteral("end ./orvane"), QStringLiteral("mode 1024x768")}));
}

TEST_F(LaunchDialogTest, WhileTheGameRunsTheDialogRefusesInputAndClosing)
{
    open({1024, 768});
    // These start opposite to the values expected, so the test also fails if the callback never
    // runs.
    bool enabledDuringGame = true;
    bool visibleAfterClose = false;
    int launchesInside = 0;
    // Runs inside the outer click on 1007, while the launch is still waiting for the game.
    platform.whileRunning = [&] {
        enabledDuringGame = dialog->isEnabled();
        QTest::mouseClick(control<QPushButton>("1007"), Qt::LeftButton);
        dialog->close();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        visibleAfterClose = dialog->isVisible();
        // The outer start is already logged here and counts as 1; an accepted inner click would
        // make it 2.
        launchesInside = int(platform.events.count(QStringLiteral("start ./orvane")));
    };
    click("1007");
    EXPECT_FALSE(enabledDuringGame);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(launchesInside, 1);
    EXPECT_EQ(platform.events, plainRun);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_FALSE(dialog->launching());
    EXPECT_EQ(dialog->focusWidget(), control<QWidget>("1007"));
}

TEST_F(LaunchDialogTest, LayoutFollowsTheDialogUnitsOfItsFont)
{
    open({1024, 768});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Orvane Systems 分辨率设置"));
    EXPECT_FALSE(dialog->windowIcon().isNull());
    EXPECT_EQ(dialog->font().pointSize(), 9);
    // Expected places are computed from the dialog's own font, so no pixel numbers are fixed here.
    const DialogUnits units(dialog->font());
    EXPECT_EQ(dialog->size(), units.toPixels(150, 231));

    struct Case {
        const char *id;
        const char *caption;
        QRect place;
    };
    const Case cases[] = {
        {"1000", "800*600", {10, 145, 60, 15}},     {"1001", "1024*768", {80, 145, 60, 15}},
        {"1002", "1280*800", {10, 165, 60, 15}},    {"1003", "1280*1024", {80, 165, 60, 15}},
        {"1004", "自定义", {105, 185, 35, 15}},     {"1007", "方代号解除锁定，出击！", {5, 210, 90, 15}},
        {"1009", "可恶，撤！", {105, 210, 40, 15}}, {"1010", nullptr, {105, 105, 40, 20}},
        {"1005", nullptr, {20, 185, 30, 15}},       {"1006", nullptr, {65, 185, 30, 15}},
    };
    for (const Case &c : cases) {
        QWidget *widget = control<QWidget>(c.id);
        // Geometry is relative to the parent. Button 1000 at (10, 145) lies within the group box
        // at (5, 135) but is measured from the dialog's corner, so the radios must not become
        // children of the box.
        EXPECT_EQ(widget->geometry(), units.toPixels(c.place.x(), c.place.y(), c.place.width(), c.place.height()))
            << c.id;
        if (c.caption) {
            EXPECT_EQ(qobject_cast<QAbstractButton *>(widget)->text(), QString::fromUtf8(c.caption));
        }
    }
    for (const char *id : {"1005", "1006"}) {
        EXPECT_EQ(control<QLineEdit>(id)->alignment(), Qt::AlignCenter);
        EXPECT_NE(control<QLineEdit>(id)->validator(), nullptr);
    }
    EXPECT_FALSE(control<QPushButton>("1010")->isEnabled());
    EXPECT_EQ(control<QPushButton>("1010")->text().count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(control<QPushButton>("1007")->isDefault());

    auto *group = dialog->findChild<QGroupBox *>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("选择分辨率"));
    EXPECT_EQ(group->geometry(), units.toPixels(5, 135, 140, 70));
    QStringList labels;
    QLabel *picture = nullptr;
    // The labels are told apart by content: the one with a pixmap is the picture, and the rest
    // must be exactly "W:" and "H:", in child order.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->pixmap().isNull())
            picture = label;
        else
            labels << label->text();
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("W:"), QStringLiteral("H:")}));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), units.toPixels(0, 0, 150, 130));
    EXPECT_EQ(picture->pixmap().size(), picture->size());

    // Kept for a person to look at.
    dialog->grab().save(QDir(qEnvironmentVariable("OV_BUILD_DIR", QStringLiteral(".")))
                            .filePath(QStringLiteral("tests/launcher/ovlaunch-dialog.png")));
}
