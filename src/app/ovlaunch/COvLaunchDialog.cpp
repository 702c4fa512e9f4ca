/*
 * Lets the player pick a screen size, switches the display to it, runs the game and switches back
 * afterwards. The radio buttons store the choice and mark the display for a change; launching
 * without clicking one leaves the mode alone. The screen size read at the first showing is both
 * the starting choice and the mode restored after the game. While the game runs, a flag blocks a
 * second launch and keeps the dialog from closing.
 */
#include "app/ovlaunch/COvLaunchDialog.h"

#include "app/ovlaunch/DialogUnits.h"
#include "app/ovlaunch/DisplaySettings.h"
#include "app/ovlaunch/GameProcess.h"
#include "app/ovlaunch/LauncherArt.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

// A place in dialog units, which DialogUnits turns into pixels for the dialog's font.
struct DialogRect {
    int x, y, width, height;
};

// One fixed resolution: `id` becomes the button's object name, and width and height are screen
// pixels, unlike `place`, which is in dialog units.
struct PresetSize {
    const char *id;
    const char *caption;
    int width, height;
    DialogRect place;
};

// The four fixed choices, in the order of their ids.
const PresetSize presetSizes[4] = {
    {"1000", "800*600", 800, 600, {10, 145, 60, 15}},
    {"1001", "1024*768", 1024, 768, {80, 145, 60, 15}},
    {"1002", "1280*800", 1280, 800, {10, 165, 60, 15}},
    {"1003", "1280*1024", 1280, 1024, {80, 165, 60, 15}},
};

QFont dialogFont()
{
    // The style hint steers the substitute towards a sans serif face where Tahoma is not
    // installed.
    QFont font(QStringLiteral("Tahoma"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

COvLaunchDialog::COvLaunchDialog(DisplaySettings &display_, GameProcess &game_, const QString &gameProgram_,
                                 QWidget *parent)
    : QDialog(parent), display(display_), game(game_), gameProgram(gameProgram_)
{
    setWindowTitle(QStringLiteral("Orvane Systems 分辨率设置"));
    setWindowIcon(paintLauncherIcon());
    // The font must be set before the controls are built, because buildControls() derives its
    // units from it.
    setFont(dialogFont());
    buildControls();
}

// The controls are made in the order of the layout table; Tab follows that order.
void COvLaunchDialog::buildControls()
{
    const DialogUnits units(font());
    auto place = [&](QWidget *widget, DialogRect r) {
        widget->setGeometry(units.toPixels(r.x, r.y, r.width, r.height));
    };
    setFixedSize(units.toPixels(150, 231));

    auto *picture = new QLabel(this);
    place(picture, {0, 0, 150, 130});
    // The picture is painted to the label's size, so the label has to be placed first.
    picture->setPixmap(paintLauncherPicture(picture->size()));

    auto *credit = new QPushButton(QStringLiteral("Orvane\n制作组"), this);
    credit->setObjectName(QStringLiteral("1010"));
    credit->setEnabled(false);
    credit->setAutoDefault(false);
    // This lies within the picture's area and shows on top because it is created later.
    place(credit, {105, 105, 40, 20});

    // Created before the radio buttons so that it lies beneath them.
    auto *group = new QGroupBox(QStringLiteral("选择分辨率"), this);
    place(group, {5, 135, 140, 70});

    for (int i = 0; i < 4; ++i) {
        const PresetSize &preset = presetSizes[i];
        auto *button = new QRadioButton(QString::fromLatin1(preset.caption), this);
        button->setObjectName(QString::fromLatin1(preset.id));
        place(button, preset.place);
        // `preset` refers to an element of the static table, so the captured reference stays valid
        // after the loop. The signal is clicked, not toggled: checking a button from
        // initialState() must not count as the player's choice.
        connect(button, &QRadioButton::clicked, this, [this, &preset] { chooseSize(preset.width, preset.height); });
        presetButtons[i] = button;
    }

    // Both edits share this validator. It lets an empty text and overlong numbers through, so
    // readEdits() still has to check the conversion.
    auto *digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto makeEdit = [&](const char *id, const char *label, DialogRect labelPlace, DialogRect editPlace) {
        auto *caption = new QLabel(QString::fromLatin1(label), this);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(caption, labelPlace);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(id));
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(digitsOnly);
        place(edit, editPlace);
        return edit;
    };
    widthEdit = makeEdit("1005", "W:", {10, 185, 10, 15}, {20, 185, 30, 15});
    heightEdit = makeEdit("1006", "H:", {55, 185, 10, 15}, {65, 185, 30, 15});

    // Having the same parent as the four presets makes this button exclusive with them.
    customButton = new QRadioButton(QStringLiteral("自定义"), this);
    customButton->setObjectName(QStringLiteral("1004"));
    place(customButton, {105, 185, 35, 15});
    connect(customButton, &QRadioButton::clicked, this, &COvLaunchDialog::chooseCustom);

    launchButton = new QPushButton(QStringLiteral("方代号解除锁定，出击！"), this);
    launchButton->setObjectName(QStringLiteral("1007"));
    launchButton->setDefault(true);
    place(launchButton, {5, 210, 90, 15});
    connect(launchButton, &QPushButton::clicked, this, &COvLaunchDialog::launch);

    auto *quitButton = new QPushButton(QStringLiteral("可恶，撤！"), this);
    quitButton->setObjectName(QStringLiteral("1009"));
    place(quitButton, {105, 210, 40, 15});
    connect(quitButton, &QPushButton::clicked, this, &COvLaunchDialog::quit);
}

void COvLaunchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later showings keep the player's choice and the original mode instead of reading the screen
    // again.
    if (!shownOnce) {
        shownOnce = true;
        initialState();
    }
}

void COvLaunchDialog::initialState()
{
    const QSize screen = display.primaryScreenSize();
    // Three sizes start out equal: the original is kept for restoring, the chosen one is applied
    // at launch, and the edit size holds the last numbers accepted from the edits.
    originalWidth = chosenWidth = editWidth = screen.width();
    originalHeight = chosenHeight = editHeight = screen.height();
    widthEdit->setText(QString::number(editWidth));
    heightEdit->setText(QString::number(editHeight));
    changeDisplay = false;

    // A 1024 by 768 screen checks the second preset; 1366 by 768 matches none and leaves the
    // custom button checked.
    QRadioButton *matching = customButton;
    for (int i = 0; i < 4; ++i) {
        if (presetSizes[i].width == screen.width() && presetSizes[i].height == screen.height())
            matching = presetButtons[i];
    }
    matching->setChecked(true);
    launchButton->setFocus();
}

void COvLaunchDialog::chooseSize(int width, int height)
{
    chosenWidth = width;
    chosenHeight = height;
    changeDisplay = true;
}

bool COvLaunchDialog::readEdits()
{
    bool widthOk = false;
    bool heightOk = false;
    // The conversion fails on an empty text and on numbers above 2147483647.
    const int width = widthEdit->text().trimmed().toInt(&widthOk, 10);
    const int height = heightEdit->text().trimmed().toInt(&heightOk, 10);
    if (!widthOk || !heightOk) {
        // When both are wrong, the width is the one selected for correction.
        QLineEdit *wrong = widthOk ? heightEdit : widthEdit;
        QMessageBox::warning(this, windowTitle(), QStringLiteral("请输入一个整数。"));
        wrong->setFocus();
        wrong->selectAll();
        return false;
    }
    // Stored only after both have parsed, so one bad edit leaves the earlier pair whole.
    editWidth = width;
    editHeight = height;
    return true;
}

void COvLaunchDialog::chooseCustom()
{
    // A refused edit keeps the last accepted numbers, and those become the custom size.
    readEdits();
    // With 1600 typed beside an empty height on a 1920 by 1080 screen, the first click warns and
    // then chooses 1920 by 1080.
    chooseSize(editWidth, editHeight);
}

void COvLaunchDialog::launch()
{
    // Guards against entering again while startAndWait() has not yet returned.
    if (running)
        return;
    running = true;
    // Disabled, the dialog drops clicks and keys made while the game runs instead of
    // replaying them afterwards, yet it keeps painting.
    QPointer<QWidget> focus = focusWidget();
    // Disabling takes the focus away, so the focused widget is noted beforehand; the QPointer
    // turns null if that widget is destroyed meanwhile.
    setEnabled(false);

    if (changeDisplay)
        display.applyMode(chosenWidth, chosenHeight);
    game.startAndWait(gameProgram);
    // The flag still has its earlier value, since the disabled buttons cannot be clicked during
    // the game; the mode is restored exactly when it was changed.
    if (changeDisplay)
        display.applyMode(originalWidth, originalHeight);

    setEnabled(true);
    if (focus)
        focus->setFocus();
    running = false;
}

void COvLaunchDialog::quit()
{
    // close() ends in done() by way of reject(), so this button obeys the same running check as
    // the close box.
    close();
}

// Accepting, rejecting and closing a visible dialog all pass through here, which makes it the one
// place to refuse. Returning without the base call leaves the dialog open.
void COvLaunchDialog::done(int result)
{
    // The window's close box and Escape still reach here while the game runs.
    if (running)
        return;
    QDialog::done(result);
}
