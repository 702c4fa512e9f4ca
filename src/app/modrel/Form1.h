/*
 * Holds the widgets and actions of the editor window as pointers and declares the slots that react
 * to them. The pointers start null and have to be filled by the build functions before connectForm
 * can wire them. After that a user action runs from a widget's signal to a virtual slot, and from
 * there to the override in the derived window. That window can pass a command on to the OpenGL
 * views through all(), which walks the shared views array.
 */
#pragma once

#include "app/modrel/CMapper.h"
#include "app/modrel/COpenGL.h"

#include <QMainWindow>

#include <array>

// Forward declarations are enough because the form only holds pointers to these classes. A source
// file that calls their methods must include the matching Qt header itself.
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolBox;

// The editor window's form: the widget tree with its object names, captions, mnemonics and
// accelerators, the menus and the tool bar, and the connections made when the form is built.
// Every slot is virtual; the window (FrmMain) overrides the ones it handles, and a slot left
// alone only warns that it is missing.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // While this constructor runs, the object is still a plain Form1, so a signal that fires
    // during the build reaches the base slots and not the overrides of the derived window.
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The braces set all four entries to null, so they must be assigned before all() is used with
    // a call that dereferences its view.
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

    QToolBar *toolBar = nullptr;
    QAction *fileNewAction = nullptr, *fileOpenAction = nullptr, *fileImportAction_ = nullptr,
            *fileSaveAction = nullptr, *fileExportAction = nullptr, *fileExitAction = nullptr;
    QAction *fileImportModelAction = nullptr, *fileExportModelAction = nullptr;
    QAction *editCutAction = nullptr, *editCopyAction = nullptr;
    // Indexes run from 0 to 3 while the matching slots count from 1 to 4.
    std::array<QAction *, 4> editSaveActions{}, editLoadActions{};
    QAction *viewUserAction = nullptr, *viewFrontAction = nullptr, *viewSideAction = nullptr, *viewTopAction = nullptr;

public slots:
    // An override must match name and parameter types, or it becomes a separate function that the
    // connection never reaches. The const on a by-value parameter is not part of the signature and
    // may be dropped.
    virtual void termPrint(const QString text);
    virtual void setTip(const QString text);
    // Despite the name nothing is returned: the view number comes in as the argument.
    virtual void getCurrentView(int view);
    virtual void reActive(COpenGL *view);
    virtual void fIAction_activated();
    virtual void radioButton1_clicked();
    virtual void radioButton2_clicked();
    virtual void radioButton3_clicked();
    virtual void radioButton5_clicked();
    virtual void structVertex_clicked();
    virtual void structTriangle_clicked();
    virtual void structQuad_clicked();
    virtual void structFan_clicked();
    virtual void structPolygon__clicked();
    virtual void structSphere_clicked();
    virtual void structCylinder_clicked();
    virtual void structRing_clicked();
    virtual void pushButton17_clicked();
    virtual void viewUserAction_activated();
    virtual void viewFrontAction_activated();
    virtual void viewSideAction_activated();
    virtual void viewTopAction_activated();
    virtual void viewPanelConsole_activated();
    virtual void viewPanelMotion_activated();
    virtual void editMaterial_clicked();
    virtual void lineEdit2_returnPressed();
    virtual void fileNewAction_activated();
    virtual void fileOpenAction_activated();
    // The action's own name ends in an underscore, so adding _activated gives two in a row.
    virtual void fileImportAction__activated();
    virtual void fileSaveAction_activated();
    virtual void fileExportAction_activated();
    virtual void fileImportModelAction_activated();
    virtual void fileExportModelAction_activated();
    virtual void editSaveAction1_activated();
    virtual void editSaveAction2_activated();
    virtual void editSaveAction3_activated();
    virtual void editSaveAction4_activated();
    virtual void editLoadAction1_activated();
    virtual void editLoadAction2_activated();
    virtual void editLoadAction3_activated();
    virtual void editLoadAction4_activated();
    virtual void removeQuickSave();
    virtual void groupNew_clicked();
    virtual void smoothSurface_clicked();
    virtual void groupList_activated(int index);
    virtual void groupDelete_clicked();
    virtual void materialNew_clicked();
    virtual void materialDelete_clicked();
    virtual void materialList_activated(int index);
    // The four pick slots follow the row order of colourSpins, so specular is row 2 and its green
    // value sits in colourSpins[2][1].
    virtual void ambientPick_clicked();
    virtual void diffusePick_clicked();
    virtual void specularPick_clicked();
    virtual void emissionPick_clicked();
    virtual void bindMaterial_clicked();
    virtual void paintSurface_clicked();
    virtual void turnSurface_clicked();
    virtual void hideSurface_clicked();
    virtual void adjustMove_clicked();
    virtual void adjustRotate_clicked();
    virtual void adjustZoom_clicked();
    virtual void generateMap_clicked();
    virtual void comboBox8_activated(int index);
    virtual void pushButton18_clicked();
    virtual void motionNew_clicked();
    virtual void motionDelete_clicked();
    virtual void motionList_activated(int index);
    virtual void motionLength_clicked();
    virtual void setFrameCount_clicked();
    // Qt emits valueChanged for setValue calls in code as well as for user edits, but not when the
    // value stays the same.
    virtual void spinBox5_valueChanged(int value);
    virtual void slider1_valueChanged(int value);
    virtual void newFrame_clicked();
    virtual void removeFrame_clicked();
    virtual void flatSurface_clicked();

protected:
    // Display commands go to all four views; only the active one takes most of them.
    template <typename F>
    void all(F call)
    {
        // Runs in index order on one copy of the callable, so state kept inside it carries over
        // from view to view. Entries are passed on without a null check, and return values are
        // dropped.
        for (COpenGL *v : views)
            call(v);
    }

private:
    QWidget *buildModelTab();
    QWidget *buildMappingTab();
    QWidget *buildToolkitPage();
    QWidget *buildMaterialPage();
    QWidget *buildMotionPage();
    QWidget *buildConsolePage();
    void buildMenus();
    void buildToolBar();
    // Needs the widgets and actions to exist already, since Qt's connect refuses a null sender
    // with a warning and makes no connection.
    void connectForm();
};
