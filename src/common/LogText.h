#pragma once

#include <QString>

// A log line is a small piece of HTML ("<font color=red>...</font>"). For standard error
// the tags are dropped, the common entities decoded and line breaks folded into blanks,
// so that one message is always one line of plain text.
QString plainLogText(const QString &html);
