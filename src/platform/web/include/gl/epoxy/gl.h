#pragma once

// In the browser the renderer speaks WebGL 2, which is GLES 3.0: its header declares every call
// the renderer makes, linked straight to the browser's GL.
#include <GLES3/gl3.h>

// Desktop GL's name of the default framebuffer's back buffer, only ever asked of a desktop
// context; defined so that the one renderer compiles for both.
#ifndef GL_BACK_LEFT
#define GL_BACK_LEFT 0x0402
#endif
