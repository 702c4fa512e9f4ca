#pragma once

#include <QString>

// A log line is a small piece of HTML ("<font color=red>...</font>"). For standard error
// the tags are dropped, the common entities decoded and line breaks folded into blanks,
// so that one message is always one line of plain text.
QString plainLogText(const QString &html);

// The colour of a log line's first `<font color=...>` tag, lower case; empty without one.
QString logColour(const QString &html);

// A log line as the programs write it to standard error: plain text, and, when the environment
// sets OV_LOG_COLOURS=1 (the soak run counts the colours), its colour in brackets in front.
QString stderrLogText(const QString &html);
