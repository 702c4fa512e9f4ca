#pragma once

class QApplication;

// The test program's application object, made on first use: test discovery lists the
// tests without a display, so it must not exist at start-up.
QApplication &guiApplication();
