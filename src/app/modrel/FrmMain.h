#pragma once

#include "app/modrel/CMapper.h"
#include "app/modrel/COpenGL.h"
#include "model/CMyModel.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QToolBox;

// The model editor's main window: the model tab with its four views and tool pages, the
// mapping tab with the texture mapper, menus, quick saves and the console. Document commands
// go to cOpenGL1; view commands go to all four views, where only the active one takes them.
class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmMain(QWidget *parent = nullptr);
    ~FrmMain() override;

    // The questions the window asks; tests answer them without a dialog. An empty result
    // is a cancel.
    std::function<QString(const QString &caption, const QString &label)> askText;
    std::function<QString(const QString &caption, const QString &filter)> askOpenName;
    std::function<QString(const QString &caption, const QString &filter)> askSaveName;
    // Shows a message (a message box; tests record it).
    std::function<void(const QString &caption, const QString &text)> tell;

    CMyModel document;
    CMyModel mapperDocument;
    std::array<COpenGL *, 4> views{};
    COpenGL *cOpenGL1 = nullptr, *cOpenGL2 = nullptr, *cOpenGL3 = nullptr, *cOpenGL4 = nullptr;
    CMapper *cMapper = nullptr;

    QTabWidget *tabWidget6 = nullptr;
    QComboBox *comboBox1 = nullptr, *comboBox3 = nullptr, *comboBox4 = nullptr, *comboBox5 = nullptr;
    QComboBox *comboBox6 = nullptr, *comboBox7 = nullptr, *comboBox8 = nullptr;
    QPushButton *pushButton17 = nullptr, *pushButton18 = nullptr, *pushButton19 = nullptr;
    QCheckBox *checkBox1 = nullptr, *checkBox2 = nullptr, *checkBox3 = nullptr, *checkBox4 = nullptr,
              *checkBox5 = nullptr;
    QRadioButton *radioButton1 = nullptr, *radioButton2 = nullptr, *radioButton3 = nullptr;
    QRadioButton *radioButton4 = nullptr, *radioButton5 = nullptr;
    QToolBox *toolBox1 = nullptr;
    QSpinBox *spinBox1 = nullptr, *spinBox2 = nullptr, *spinBox3 = nullptr, *spinBox4 = nullptr, *spinBox5 = nullptr;
    QLineEdit *adjustX = nullptr, *adjustY = nullptr, *adjustZ = nullptr, *lineEdit2 = nullptr;
    QComboBox *groupList = nullptr, *materialList = nullptr, *motionList = nullptr;
    QPushButton *generateMap = nullptr;
    // Material rows: ambient, diffuse, specular, emission; each R, G, B, A.
    std::array<std::array<QSpinBox *, 4>, 4> colourSpins{};
    QSpinBox *shininess = nullptr;
    QSlider *slider1 = nullptr;
    QTextEdit *term = nullptr;

    static QString quickSavePath(int slot);
    // The model file the last Import… wrote; Export… takes its pictures.
    QString exchangeModelPath;

public slots:
    void termPrint(const QString text);
    void setTip(const QString text);
    void getCurrentView(int view);
    void radioButton2_clicked();
    void radioButton3_clicked();
    void radioButton5_clicked();
    void pushButton17_clicked();
    void viewPanelConsole_activated();
    void viewPanelMotion_activated();
    void editMaterial_clicked();
    void lineEdit2_returnPressed();
    void fileNewAction_activated();
    void fileOpenAction_activated();
    void fileImportAction__activated();
    void fileSaveAction_activated();
    void fileExportAction_activated();
    void fileImportModelAction_activated(); // FrmMainExchange.cpp
    void fileExportModelAction_activated(); // FrmMainExchange.cpp
    void quickSave(int slot);
    void quickLoad(int slot);
    void removeQuickSave();
    void groupNew_clicked();
    void smoothSurface_clicked();
    void groupList_activated(int index);
    void groupDelete_clicked();
    void materialNew_clicked();
    void materialDelete_clicked();
    void materialList_activated(int index);
    void pickColour(int row);
    void bindMaterial_clicked();
    void paintSurface_clicked();
    void adjust(int kind);
    void generateMap_clicked();
    void comboBox8_activated(int index);
    void pushButton18_clicked();
    void motionNew_clicked();
    void motionDelete_clicked();
    void motionList_activated(int index);
    void motionLength_clicked();
    void slider1_valueChanged(int value);
    void newFrame_clicked();
    void removeFrame_clicked();

private:
    QWidget *buildModelTab();
    QWidget *buildMappingTab();
    QWidget *buildToolkitPage();
    QWidget *buildMaterialPage();
    QWidget *buildMotionPage();
    QWidget *buildConsolePage();
    void buildMenus();
    void connectViews();
    void addStartingModel();
    bool load(const QString &name, bool reset);
    void refillLists();
    void structTool(int kind);
    template <typename F>
    void all(F call)
    {
        for (COpenGL *v : views)
            call(v);
    }
};
