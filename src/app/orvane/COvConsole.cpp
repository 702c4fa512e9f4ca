/*
 * Builds a log window with an input row and passes entered commands to a handler. setupUi creates
 * the widgets and puts the coloured greeting in as the first log entry; the constructor then ties
 * the button and the Return key to submit, which clears the row and calls the handler if one is
 * set. append adds paragraphs below the greeting. On a language change only the captions are
 * applied again, through retranslateUi, and the log stays.
 */
#include "app/orvane/COvConsole.h"

#include <QEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPalette>

namespace {

// Puts each character in a span of its own and stops at the shorter of word and colours, so a word
// longer than its list would lose its tail. The lists below have one colour per character, spaces
// included. Characters go in unescaped: a '<' or '&' would be read as markup.
QString colouredWord(const QString &word, const std::initializer_list<const char *> &colours)
{
    QString html;
    int i = 0;
    for (const char *c : colours) {
        if (i >= word.size())
            break;
        html += QStringLiteral("<span style=\" color:%1;\">%2</span>").arg(QLatin1String(c), word.at(i));
        ++i;
    }
    return html;
}

QString greetingHtml()
{
    const QString welcome = colouredWord(QStringLiteral("Welcome"),
                                         {"#ffffff", "#d3d3d3", "#a1a1a1", "#6a6a6a", "#969696", "#d3d3d3", "#ffffff"});
    const QString orvane =
        colouredWord(QStringLiteral("Orvane"), {"#ff0000", "#ff5500", "#ffaa00", "#ffff00", "#ffaa00", "#ff5500"});
    const QString systems = colouredWord(QStringLiteral("Systems"),
                                         {"#5500ff", "#5555ff", "#55aaff", "#55ffff", "#55aaff", "#5555ff", "#5500ff"});
    const QString credit = colouredWord(QStringLiteral("Orvane Systems team"),
                                        {"#00ff00", "#00e020", "#10c040", "#20a060", "#308080", "#4060a0", "#5040c0",
                                         "#6020e0", "#7000ff", "#8000ff", "#8800f0", "#9000e0", "#9800d0", "#a000c0",
                                         "#a800b0", "#b000a0", "#b80090", "#c00080", "#c80070"});
    const QString p = QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
                                     "margin-right:0px; -qt-block-indent:0; text-indent:0px;\">");
    return QStringLiteral("<html><body style=\" font-family:'Fixedsys'; font-size:9pt; font-weight:400;\">") + p
           + welcome + QStringLiteral(" to ") + orvane + QStringLiteral(" ") + systems + QStringLiteral("!</p>") + p
           + QStringLiteral("Made by the ") + credit + QStringLiteral(".</p></body></html>");
}

QPalette consolePalette()
{
    QPalette palette;
    // In ObjectBoundingMode the coordinates run from 0 to 1 over the painted object, so (0,0) to
    // (0,1) is top to bottom at any widget size.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(0, 0, 0));
    gradient.setColorAt(1, QColor(62, 62, 62));
    const QBrush gradientBrush(gradient);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = group == QPalette::Disabled ? QColor(115, 117, 115) : QColor(255, 255, 255);
        palette.setBrush(group, QPalette::WindowText, text);
        palette.setBrush(group, QPalette::Text, text);
        // Without a Base brush the palette gives the text area no fill of its own.
        palette.setBrush(group, QPalette::Base, QBrush(Qt::NoBrush));
        palette.setBrush(group, QPalette::Button, gradientBrush);
        palette.setBrush(group, QPalette::Window, gradientBrush);
    }
    return palette;
}

} // namespace

void COvConsoleForm::setupUi(QWidget *form)
{
    // A name the caller gave the form is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("COvConsole"));
    form->resize(400, 300);
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(3);
    gridLayout->setContentsMargins(3, 3, 3, 3);

    textEdit = new QTextEdit(form);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setReadOnly(true);
    QFont font;
    font.setFamilies({QStringLiteral("Fixedsys"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    textEdit->setFont(font);
    textEdit->setStyleSheet(QStringLiteral("border-image: url(:/bg.png);"));
    textEdit->setPalette(consolePalette());
    gridLayout->addWidget(textEdit, 0, 0, 1, 2);

    comboBox = new QComboBox(form);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    // Editable so that the input row can take a command.
    comboBox->setEditable(true);
    // Under the default policy, Return would add each entered command to the drop-down list.
    comboBox->setInsertPolicy(QComboBox::NoInsert);
    gridLayout->addWidget(comboBox, 1, 0, 1, 1);

    pushButton = new QPushButton(form);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setMaximumSize(50, QWIDGETSIZE_MAX);
    pushButton->setStyleSheet(QString());
    gridLayout->addWidget(pushButton, 1, 1, 1, 1);

    // The greeting is content, not a caption: applying the texts again on a language
    // change must not wipe the log that has grown below it.
    textEdit->setHtml(greetingHtml());
    retranslateUi(form);
}

void COvConsoleForm::retranslateUi(QWidget *form)
{
    form->setWindowTitle(QStringLiteral("Form"));
    pushButton->setText(QStringLiteral("执行"));
}

COvConsole::COvConsole(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    setWindowTitle(QStringLiteral("控制台"));
    connect(ui.pushButton, &QPushButton::clicked, this, [this] { submit(); });
    // lineEdit() is there only because setupUi made the combo box editable; otherwise it returns
    // null and there is nothing to connect.
    connect(ui.comboBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { submit(); });
}

void COvConsole::append(const QString &text)
{
    ui.textEdit->append(text);
}

void COvConsole::setCommandHandler(std::function<void(const QString &)> handler)
{
    // Replaces the handler set before; an empty function switches commands off.
    commandHandler = std::move(handler);
}

void COvConsole::submit()
{
    // The text is copied and the row cleared before the handler runs, so whatever the handler does
    // meets an empty row. Empty input is handed on too, and without a handler the entry is
    // dropped.
    const QString text = ui.comboBox->currentText();
    ui.comboBox->setEditText(QString());
    if (commandHandler)
        commandHandler(text);
}

void COvConsole::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui.retranslateUi(this);
    QWidget::changeEvent(event);
}
