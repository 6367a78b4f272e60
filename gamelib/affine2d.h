// 2D affine transforms in screen pixels (x to the right, y down), for the
// view and the turned and zoomed blits. A transform maps (x, y) to
// (a x + c y + tx, b x + d y + ty); `Then` applies one transform after another.
#pragma once

#include <cmath>

struct KAffine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static KAffine2D Translation(float x, float y)
    {
        KAffine2D m;
        m.tx = x;
        m.ty = y;
        return m;
    }

    // Turns by `degrees` counterclockwise as seen on the screen.
    static KAffine2D Rotation(float degrees)
    {
        float radians = degrees * 0.017453292f;
        float s = std::sin(radians), co = std::cos(radians);
        KAffine2D m;
        m.a = co;
        m.b = -s;
        m.c = s;
        m.d = co;
        return m;
    }

    static KAffine2D Scaling(float zoom)
    {
        KAffine2D m;
        m.a = zoom;
        m.d = zoom;
        return m;
    }

    // This transform, then `next`.
    KAffine2D Then(const KAffine2D& next) const
    {
        KAffine2D m;
        m.a = next.a * a + next.c * b;
        m.b = next.b * a + next.d * b;
        m.c = next.a * c + next.c * d;
        m.d = next.b * c + next.d * d;
        m.tx = next.a * tx + next.c * ty + next.tx;
        m.ty = next.b * tx + next.d * ty + next.ty;
        return m;
    }

    float MapX(float x, float y) const { return a * x + c * y + tx; }
    float MapY(float x, float y) const { return b * x + d * y + ty; }
};

// Turn by `degrees` and scale by `zoom` about the point (cx, cy), which then
// moves to (toX, toY).
inline KAffine2D turn_and_zoom_about(float cx, float cy, float degrees, float zoom, float toX, float toY)
{
    return KAffine2D::Translation(-cx, -cy)
        .Then(KAffine2D::Rotation(degrees))
        .Then(KAffine2D::Scaling(zoom))
        .Then(KAffine2D::Translation(toX, toY));
}
