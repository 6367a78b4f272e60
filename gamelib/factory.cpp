/*
 * Makes windows and pictures of one display back-end. The choice made by the latest CreateKWindow
 * is kept in a file-wide flag, which CreateKGraphic reads.
 */
#include "gamelib/factory.h"

#include "gamelib/graphic_dx.h"
#include "gamelib/graphic_gl.h"
#include "gamelib/system_tools.h"
#include "gamelib/window_dx.h"
#include "gamelib/window_gl.h"

#include <new>

namespace {

bool use_opengl = false;

} // namespace

KWindow* KFactory::CreateKWindow(bool useOpenGL, bool depthBuffer)
{
    use_opengl = useOpenGL;
    KSystemTools::Init();
    // The nothrow form of new gives null when allocation fails instead of throwing.
    if (useOpenGL)
        return new (std::nothrow) KWindowGL(depthBuffer);
    return new (std::nothrow) KWindowDX(depthBuffer);
}

KGraphic* KFactory::CreateKGraphic()
{
    if (use_opengl)
        return new (std::nothrow) KGraphicGL();
    return new (std::nothrow) KGraphicDX();
}
