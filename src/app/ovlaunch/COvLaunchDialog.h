#pragma once

#include <QDialog>
#include <QString>

class DisplaySettings;
class GameProcess;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The launcher's one window: pick a resolution, launch the game in it, get the desktop
// back when the game ends. Controls carry their numeric ids as object names ("1000" ...).
class COvLaunchDialog : public QDialog {
    Q_OBJECT
public:
    // `gameProgram` is the game to start: the `orvane` beside the launcher (main passes it).
    COvLaunchDialog(DisplaySettings &display, GameProcess &game, const QString &gameProgram, QWidget *parent = nullptr);

    int editWidth = 0;
    int editHeight = 0;
    int chosenWidth = 0;
    int chosenHeight = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    bool changeDisplay = false;

    // True while the game runs; the dialog then refuses input and stays open.
    bool launching() const { return running; }

public slots:
    void chooseSize(int width, int height);
    void chooseCustom();
    void launch();
    void quit();

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void initialState();
    bool readEdits();

    DisplaySettings &display;
    GameProcess &game;
    QString gameProgram;
    QRadioButton *presetButtons[4] = {};
    QRadioButton *customButton = nullptr;
    QLineEdit *widthEdit = nullptr;
    QLineEdit *heightEdit = nullptr;
    QPushButton *launchButton = nullptr;
    bool shownOnce = false;
    bool running = false;
};
