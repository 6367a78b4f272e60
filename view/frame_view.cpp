// The start of a frame: the view's centre and the world-view shift of the
// frame (kept apart from the drawing code, which names screen points by the
// primitives' own type).
#include "view/screen_composition.h"

#include "shell/startup.h"
#include "world/geometry.h"
#include "world/screen_projection.h"

void begin_frame_view()
{
    view_center.x = (screen_rect.left + screen_rect.right) / 2;
    view_center.y = (screen_rect.top + screen_rect.bottom) / 2;
    if (game_window != nullptr)
        game_window->SetWorldView(static_cast<float>(screen_shake_x), static_cast<float>(screen_shake_y), 0.0f,
                                  1.0f, true);
}
