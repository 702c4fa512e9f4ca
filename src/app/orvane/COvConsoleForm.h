#pragma once

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

// The console's form, kept in the shape a designer form takes: setupUi builds the widgets,
// retranslateUi applies the texts.
class COvConsoleForm {
public:
    QGridLayout *gridLayout = nullptr;
    QTextEdit *textEdit = nullptr;
    QComboBox *comboBox = nullptr;
    QPushButton *pushButton = nullptr;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
