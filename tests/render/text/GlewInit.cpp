/*
 * Loads GLEW's entry points, turning a failure into false for TextFrame's constructor.
 */
#include <GL/glew.h>

#include "TextFrame.h"

bool initialiseGlew()
{
    return glewInit() == GLEW_OK;
}
