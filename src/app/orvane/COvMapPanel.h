#pragma once

#include "world/mapedit/MapEditPanel.h"

#include <QWidget>

class COvGraphic;
class GameWorld;
class QCheckBox;
class QComboBox;
class QCommandLinkButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTextEdit;
class QToolBox;

// The map editor's side window: the minimap with the two camera sliders and the tool box
// whose open page is the mouse tool. Its controls reach their handlers by object name
// (on_<object>_<signal>); the editing itself happens in the world's editing operations.
// Split by job: layout and pages (COvMapPanelLayout.cpp), refresh and lists
// (COvMapPanelRefresh.cpp), the handlers (COvMapPanelHandlers.cpp) and the files
// (COvMapPanelFiles.cpp).
class COvMapPanel : public QWidget, public MapEditPanel {
    Q_OBJECT
public:
    COvMapPanel(GameWorld &world, COvGraphic &graphic);
    ~COvMapPanel() override;

    // MapEditPanel
    bool panelVisible() const override { return isVisible(); }
    void refreshPanel() override;
    void fillModelLists() override;
    void refreshInformation() override;
    void fillUnitLists() override;
    void selectWayPoint(int n) override;
    int chosenModel() const override;
    int chosenUnitType() const override;
    void showBesideGame() override;

    void fillWayPointList();
    int currentTool() const;

    GameWorld &world;
    COvGraphic &graphic;

    QCheckBox *checkBox = nullptr;
    QFrame *frame = nullptr;
    QLabel *label_2 = nullptr;
    QSlider *verticalSlider = nullptr;
    QSlider *horizontalSlider_5 = nullptr;
    QToolBox *toolBox = nullptr;
    // Page 0
    QCommandLinkButton *commandLinkButton = nullptr;
    QCommandLinkButton *commandLinkButton_2 = nullptr;
    QCommandLinkButton *commandLinkButton_3 = nullptr;
    QCheckBox *checkBox_2 = nullptr;
    QLineEdit *lineEdit_4 = nullptr;
    QLineEdit *lineEdit_7 = nullptr;
    QCheckBox *checkBox_3 = nullptr;
    // Page 1
    QComboBox *comboBox = nullptr;
    QCommandLinkButton *commandLinkButton_6 = nullptr;
    QCommandLinkButton *commandLinkButton_8 = nullptr;
    QCommandLinkButton *commandLinkButton_5 = nullptr;
    QSlider *horizontalSlider_2 = nullptr;
    QLineEdit *lineEdit_2 = nullptr;
    QSlider *horizontalSlider_3 = nullptr;
    QLineEdit *lineEdit_3 = nullptr;
    QSlider *horizontalSlider = nullptr;
    QLineEdit *lineEdit = nullptr;
    QLabel *label_14 = nullptr;
    // Page 2
    QCommandLinkButton *commandLinkButton_7 = nullptr;
    QCommandLinkButton *commandLinkButton_9 = nullptr;
    QLabel *label_17 = nullptr;
    // Page 3
    QCommandLinkButton *commandLinkButton_10 = nullptr;
    QComboBox *comboBox_2 = nullptr;
    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_2 = nullptr;
    QTextEdit *textEdit = nullptr;
    QPushButton *pushButton_3 = nullptr;
    QPushButton *pushButton_4 = nullptr;
    QCommandLinkButton *commandLinkButton_11 = nullptr;
    QCommandLinkButton *commandLinkButton_12 = nullptr;
    QSlider *horizontalSlider_4 = nullptr;
    // Page 4
    QComboBox *comboBox_3 = nullptr;
    QPushButton *pushButton_5 = nullptr;
    QPushButton *pushButton_6 = nullptr;
    QTextEdit *textEdit_2 = nullptr;
    // Page 5
    QComboBox *comboBox_4 = nullptr;
    QComboBox *comboBox_5 = nullptr;
    QLineEdit *lineEdit_5 = nullptr;
    QLineEdit *lineEdit_6 = nullptr;
    QCommandLinkButton *commandLinkButton_13 = nullptr;
    QCommandLinkButton *commandLinkButton_14 = nullptr;
    QTextEdit *textEdit_3 = nullptr;
    QPushButton *pushButton_7 = nullptr;
    // Page 6
    QPlainTextEdit *plainTextEdit = nullptr;

public slots:
    void on_checkBox_clicked(bool checked);
    void on_horizontalSlider_5_valueChanged(int value);
    void on_horizontalSlider_5_sliderReleased();
    void on_verticalSlider_valueChanged(int value);
    void on_verticalSlider_sliderReleased();
    void on_toolBox_currentChanged(int index);
    void on_commandLinkButton_clicked();
    void on_commandLinkButton_2_clicked();
    void on_commandLinkButton_3_clicked();
    void on_checkBox_2_clicked(bool checked);
    void on_commandLinkButton_6_clicked();
    void on_commandLinkButton_8_clicked();
    void on_commandLinkButton_5_clicked();
    void on_horizontalSlider_2_valueChanged(int value);
    void on_horizontalSlider_3_valueChanged(int value);
    void on_horizontalSlider_valueChanged(int value);
    void on_commandLinkButton_7_clicked();
    void on_commandLinkButton_9_clicked();
    void on_commandLinkButton_10_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_commandLinkButton_11_clicked();
    void on_commandLinkButton_12_clicked();
    void on_comboBox_3_currentIndexChanged(int index);
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();
    void on_commandLinkButton_13_clicked();
    void on_commandLinkButton_14_clicked();
    void on_pushButton_7_clicked();

private:
    void buildForm();
    QWidget *buildGlobalPage();
    QWidget *buildModelPage();
    QWidget *buildWayPointPage();
    QWidget *buildScenePage();
    QWidget *buildSkirmishPage();
    QWidget *buildScriptPage();
    QWidget *buildInfoPage();
    // A file from a file dialog (start directory: the mod's map folder), checked to end in
    // `extension`; empty when cancelled or unusable.
    QString chooseFile(const QString &caption, const QString &filter, const QString &extension, bool save);
    QString mapDirectory(bool save) const;
    bool mapReady() const;
    // A slider of the model page turned: its line edit, the selection's turn, its last value.
    void rotationSliderMoved(int axis, int value, QLineEdit *edit);
    // Starts the editing battle and shows the map's minimap and texts.
    void startEditing(int kind, const QString &path);
};
