#pragma once

#include "app/orvane/COvConsoleForm.h"

#include <QWidget>
#include <functional>

// The log window beside the game window. Every subsystem's progress and failures appear
// here as one rich-text paragraph each. Closing it only hides it.
class COvConsole : public QWidget {
public:
    explicit COvConsole(QWidget *parent = nullptr);

    void append(const QString &text);
    // The input row hands what was entered, unchanged, to this operation (the engine's log).
    void setCommandHandler(std::function<void(const QString &)> handler);

    COvConsoleForm ui;

protected:
    void changeEvent(QEvent *event) override;

private:
    void submit();
    std::function<void(const QString &)> commandHandler;
};
