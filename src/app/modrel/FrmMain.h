#pragma once

#include "app/modrel/Form1.h"
#include "model/CMyModel.h"

#include <functional>

// The model editor's main window: the form's handlers for the model tab with its four views
// and tool pages, the mapping tab with the texture mapper, menus, quick saves and the console.
// Document commands go to cOpenGL1; view commands go to all four views, where only the active
// one takes them.
class FrmMain : public Form1 {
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

    // The model file the last Import… wrote; Export… takes its pictures.
    QString exchangeModelPath;

    static QString quickSavePath(int slot);
    void quickSave(int slot);
    void quickLoad(int slot);

public slots:
    void termPrint(const QString text) override;
    void setTip(const QString text) override;
    void getCurrentView(int view) override;
    void reActive(COpenGL *view) override;
    void fIAction_activated() override;
    void radioButton2_clicked() override;
    void radioButton3_clicked() override;
    void radioButton5_clicked() override;
    void structVertex_clicked() override;
    void structTriangle_clicked() override;
    void structQuad_clicked() override;
    void structFan_clicked() override;
    void structPolygon__clicked() override;
    void structSphere_clicked() override;
    void structCylinder_clicked() override;
    void structRing_clicked() override;
    void pushButton17_clicked() override;
    void viewUserAction_activated() override;
    void viewFrontAction_activated() override;
    void viewSideAction_activated() override;
    void viewTopAction_activated() override;
    void viewPanelConsole_activated() override;
    void viewPanelMotion_activated() override;
    void editMaterial_clicked() override;
    void lineEdit2_returnPressed() override;
    void fileNewAction_activated() override;
    void fileOpenAction_activated() override;
    void fileImportAction__activated() override;
    void fileSaveAction_activated() override;
    void fileExportAction_activated() override;
    void fileImportModelAction_activated() override; // FrmMainExchange.cpp
    void fileExportModelAction_activated() override; // FrmMainExchange.cpp
    void editSaveAction1_activated() override;
    void editSaveAction2_activated() override;
    void editSaveAction3_activated() override;
    void editSaveAction4_activated() override;
    void editLoadAction1_activated() override;
    void editLoadAction2_activated() override;
    void editLoadAction3_activated() override;
    void editLoadAction4_activated() override;
    void removeQuickSave() override;
    void groupNew_clicked() override;
    void smoothSurface_clicked() override;
    void groupList_activated(int index) override;
    void groupDelete_clicked() override;
    void materialNew_clicked() override;
    void materialDelete_clicked() override;
    void materialList_activated(int index) override;
    void ambientPick_clicked() override;
    void diffusePick_clicked() override;
    void specularPick_clicked() override;
    void emissionPick_clicked() override;
    void bindMaterial_clicked() override;
    void paintSurface_clicked() override;
    void turnSurface_clicked() override;
    void hideSurface_clicked() override;
    void adjustMove_clicked() override;
    void adjustRotate_clicked() override;
    void adjustZoom_clicked() override;
    void generateMap_clicked() override;
    void comboBox8_activated(int index) override;
    void pushButton18_clicked() override;
    void motionNew_clicked() override;
    void motionDelete_clicked() override;
    void motionList_activated(int index) override;
    void motionLength_clicked() override;
    void slider1_valueChanged(int value) override;
    void newFrame_clicked() override;
    void removeFrame_clicked() override;

private:
    void addStartingModel();
    bool load(const QString &name, bool reset);
    void refillLists();
    void structTool(int kind);
    void pickColour(int row);
    void adjust(int kind);
    void setViews(int view);
};
