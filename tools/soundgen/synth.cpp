/*
 * Builds each numbered sound from a few primitives mixed into a double-precision canvas: gliding
 * sine tones with overtones, low-pass-filtered noise, and end fades. family_of maps a number to a
 * family, and synthesize_sound dispatches to that family's generator. Each generator derives
 * pitches, timings and noise seeds from the number itself, so the same number always gives the
 * same samples. Every generator ends with canvas::finish, which normalises the mix to a fixed peak
 * and converts it to 16-bit samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double two_pi = 6.283185307179586;

bool in(int n, int low, int high)
{
    return n >= low && n <= high;
}

// A small deterministic noise source, seeded per sound.
struct noise {
    uint32_t state;
    // The seed is scrambled by a multiply and add, so neighbouring sound numbers start from
    // unrelated states.
    explicit noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    double next()
    {
        // A 32-bit linear congruential step in which unsigned wraparound does the modulo. The top
        // 24 bits are then scaled to [-1, 1): 0 maps to -1.0 and 16777215 to just under 1.0.
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
    // Maps next() from [-1, 1) linearly onto [low, high), so it advances the same state that
    // next() does.
    double uniform(double low, double high) { return low + (next() + 1.0) * 0.5 * (high - low); }
};

// One-pole low-pass filter; `cutoff` in Hz.
struct low_pass {
    double a;
    double y = 0.0;
    // Coefficient of a one-pole smoother. At 1000 Hz and 22050 Hz, a = 1 - exp(-0.285) ≈ 0.25, so
    // each sample moves y a quarter of the way toward the input.
    explicit low_pass(double cutoff) : a(1.0 - std::exp(-two_pi * cutoff / k_sound_rate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

// A buffer of seconds of silence to mix into.
struct canvas {
    std::vector<double> s;
    explicit canvas(double seconds) : s(static_cast<size_t>(seconds * k_sound_rate), 0.0) {}
    // Converts seconds to a sample index, clamping negatives to 0 and anything past the end to
    // size(), so callers can pass ranges that overrun the canvas. At 22050 Hz, t = 0.5 gives
    // 11025.
    size_t at(double t) const { return std::min(s.size(), static_cast<size_t>(std::max(0.0, t) * k_sound_rate)); }

    // A tone gliding from f0 to f1 with a short attack and exponential decay;
    // `partials` adds overtones (bell-like when inharmonic).
    void tone(double start, double length, double f0, double f1, double gain, double decay,
              const std::vector<std::pair<double, double>>& partials = {{1.0, 1.0}}, double vibrato = 0.0)
    {
        size_t from = at(start);
        size_t to = at(start + length);
        // One running phase per partial keeps frequency glides continuous; partials beyond the
        // eighth are ignored.
        double phase[8] = {};
        for (size_t i = from; i < to; ++i) {
            double t = static_cast<double>(i - from) / k_sound_rate;
            double k = t / length;
            // Exponential glide: at k = 0.5 from 1000 to 250 Hz the pitch is 1000 * 0.25^0.5 = 500
            // Hz. Vibrato is a 5.5 Hz wobble whose depth is a fraction of the pitch. f0 must be
            // nonzero.
            double f = f0 * std::pow(f1 / f0, k) * (1.0 + vibrato * std::sin(two_pi * 5.5 * t));
            // A 4 ms linear attack, exponential decay at `decay` per second, and a 10 ms linear
            // release before the end of `length`, so neither end starts or stops abruptly.
            double env = std::min(1.0, t / 0.004) * std::exp(-decay * t) * std::min(1.0, (length - t) / 0.01);
            double v = 0.0;
            for (size_t p = 0; p < partials.size() && p < 8; ++p) {
                phase[p] += two_pi * f * partials[p].first / k_sound_rate;
                v += partials[p].second * std::sin(phase[p]);
            }
            s[i] += gain * env * v;
        }
    }

    // Filtered noise with an attack, a decay and an optional slow swell.
    void hiss(double start, double length, double cutoff, double gain, double decay, noise& rng,
              double swell = 0.0, double bright = 0.0)
    {
        size_t from = at(start);
        size_t to = at(start + length);
        low_pass lp(cutoff);
        // A second filter at a quarter of the cutoff supplies the low band that `bright` removes.
        low_pass body(cutoff * 0.25);
        for (size_t i = from; i < to; ++i) {
            double t = static_cast<double>(i - from) / k_sound_rate;
            double x = rng.next();
            double y = lp(x);
            // Smaller positive values of bright subtract more of the low band: at 0.8 a fifth of
            // it is removed, at 0.5 half. A value of 0 skips the step entirely.
            double v = bright > 0.0 ? y - (1.0 - bright) * body(y) : y;
            // Same shape as tone's envelope, but with a 3 ms attack and a 20 ms release.
            double env = std::min(1.0, t / 0.003) * std::exp(-decay * t) * std::min(1.0, (length - t) / 0.02);
            if (swell > 0.0)
                env *= 0.6 + 0.4 * std::sin(two_pi * swell * t - 1.5);
            s[i] += gain * env * v;
        }
    }

    // Fades the ends so a background bed starts and stops softly.
    void fade(double in_s, double out_s)
    {
        size_t n = s.size();
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / k_sound_rate;
            double rest = static_cast<double>(n - i) / k_sound_rate;
            // Each sample is scaled by the smallest of 1, a ramp up over in_s seconds from the
            // start, and a ramp down over out_s seconds to the end. Both must be positive.
            s[i] *= std::min({1.0, t / in_s, rest / out_s});
        }
    }

    std::vector<int16_t> finish(double peak = 0.7) const
    {
        // The tiny floor keeps a silent canvas from dividing by zero; such a canvas converts to
        // all zeros.
        double top = 1e-9;
        for (double v : s)
            top = std::max(top, std::abs(v));
        std::vector<int16_t> out(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i] / top * peak, -1.0, 1.0) * 32000.0));
        return out;
    }
};

// Overtone lists as (frequency ratio, amplitude) pairs: bell uses non-integer ratios and warm uses
// whole-number harmonics.
const std::vector<std::pair<double, double>> bell = {{1.0, 1.0}, {2.76, 0.4}, {5.4, 0.2}, {8.9, 0.08}};
const std::vector<std::pair<double, double>> warm = {{1.0, 1.0}, {2.0, 0.3}, {3.0, 0.12}};

// Notes of a pentatonic scale from A3, so chimes and tunes always agree.
double note(int step)
{
    static const int scale[5] = {0, 2, 4, 7, 9};
    // Floor division, so negative steps land in lower octaves. Step -1 gives octave (-5)/5 = -1
    // and degree 4, so 220 * 2^(-1 + 9/12) ≈ 185 Hz; step 7 gives octave 1 and degree 2, about 554
    // Hz.
    int octave = step >= 0 ? step / 5 : (step - 4) / 5;
    int degree = step - octave * 5;
    return 220.0 * std::pow(2.0, octave + scale[degree] / 12.0);
}

std::vector<int16_t> click(int n)
{
    noise rng(static_cast<uint32_t>(n));
    canvas c(0.08);
    // Pitch and hiss cutoff cycle with n modulo 7 and modulo 5, so nearby click numbers sound
    // distinct.
    double pitch = 900.0 + 230.0 * (n % 7);
    c.hiss(0.0, 0.05, 3000.0 + 400.0 * (n % 5), 0.5, 90.0, rng);
    c.tone(0.0, 0.06, pitch, pitch * 0.8, 0.6, 60.0);
    return c.finish(0.6);
}

std::vector<int16_t> chime(int n)
{
    canvas c(0.7);
    // base ranges over 5..13; for n = 3, 21 % 9 = 3 gives base 8.
    int base = 5 + (n * 7) % 9;
    if (n == 1) {  // a step down: lowering
        c.tone(0.0, 0.5, note(base + 2), note(base + 2), 0.5, 7.0, bell);
        c.tone(0.09, 0.55, note(base), note(base), 0.5, 7.0, bell);
    } else if (n == 0 || n == 207 || n == 105) {  // a step up: raising, picking, enhancing
        c.tone(0.0, 0.5, note(base), note(base), 0.5, 7.0, bell);
        c.tone(0.09, 0.55, note(base + 2), note(base + 2), 0.5, 7.0, bell);
        if (n == 105)
            c.tone(0.18, 0.5, note(base + 4), note(base + 4), 0.4, 6.0, bell);
    } else {
        // Other chimes are a single bell note whose decay quickens as n % 4 grows. Odd n add a
        // quieter note three scale steps up.
        c.tone(0.0, 0.6, note(base), note(base), 0.6, 6.0 + n % 4, bell);
        if (n % 2)
            c.tone(0.0, 0.6, note(base + 3), note(base + 3), 0.3, 8.0, bell);
    }
    return c.finish();
}

std::vector<int16_t> coins(int n)
{
    noise rng(static_cast<uint32_t>(n) + 77u);
    canvas c(0.6);
    const std::vector<std::pair<double, double>> metal = {{1.0, 1.0}, {2.32, 0.6}, {4.25, 0.35}, {6.63, 0.2}};
    for (int i = 0; i < 5; ++i) {
        // Five strikes about 60 ms apart with up to 30 ms of random jitter, each a metallic tone
        // plus a 20 ms noise tick. Tone and hiss draw from the same rng, so the order of the calls
        // fixes the output.
        double start = 0.02 + i * 0.06 + rng.uniform(0.0, 0.03);
        double f = rng.uniform(2200.0, 3400.0);
        c.tone(start, 0.3, f, f, 0.4, 18.0, metal);
        c.hiss(start, 0.02, 6000.0, 0.3, 150.0, rng);
    }
    return c.finish();
}

std::vector<int16_t> music(int n)
{
    // Only 2 and 22 reach here through family_of: 22 is the 8 s title piece, and any other number
    // gets the 6 s ending piece.
    double seconds = n == 22 ? 8.0 : 6.0;
    canvas c(seconds);
    // A slow arpeggio over a held drone; the ending piece rises, the title
    // piece turns.
    static const int title[16] = {0, 2, 4, 7, 5, 4, 2, 4, -1, 2, 4, 6, 5, 4, 2, 0};
    static const int ending[12] = {0, 4, 7, 9, 7, 9, 10, 12, 11, 12, 14, 15};
    const int* steps = n == 22 ? title : ending;
    int count = n == 22 ? 16 : 12;
    // The last second is left for notes to ring out, e.g. the ending piece gets (6 - 1) / 12 ≈
    // 0.42 s per note. Each note lasts 2.5 beats, so consecutive notes overlap.
    double beat = (seconds - 1.0) / count;
    // Two low drones at scale steps -5 and -2, 110 Hz and about 165 Hz, decay slowly under the
    // whole piece.
    c.tone(0.0, seconds, note(-5), note(-5), 0.25, 0.25, warm);
    c.tone(0.0, seconds, note(-2), note(-2), 0.15, 0.25, warm);
    for (int i = 0; i < count; ++i)
        c.tone(i * beat, beat * 2.5, note(steps[i] + 5), note(steps[i] + 5), 0.5, 2.2, warm, 0.003);
    c.fade(0.05, 0.8);
    return c.finish(0.6);
}

std::vector<int16_t> ambience(int n)
{
    noise rng(static_cast<uint32_t>(n) * 31u);
    // Length varies with n % 4 from 3.0 to 4.8 s; n = 141 gives 3.6 s.
    double seconds = 3.0 + (n % 4) * 0.6;
    canvas c(seconds);
    // The ranges mirror those that family_of sends to ambience. A number in none of them, such as
    // 285 or 286, falls through to frogs.
    if (in(n, 140, 143) || in(n, 258, 261)) {  // wind, and the colder wind with whistles
        c.hiss(0.0, seconds, 400.0 + 60.0 * (n % 4), 0.8, 0.0, rng, 0.25 + 0.05 * (n % 3));
        // Only the colder range 258..261 adds a faint whistle gliding between random pitches.
        if (n >= 258)
            c.tone(0.4, seconds - 0.6, rng.uniform(600.0, 900.0), rng.uniform(500.0, 1000.0), 0.08, 0.2, {{1.0, 1.0}}, 0.01);
    } else if (in(n, 130, 135)) {  // running water
        c.hiss(0.0, seconds, 2500.0, 0.6, 0.0, rng, 0.0, 0.6);
        // Random steps of 50 to 200 ms place short rising blips over a brightened noise bed until
        // just before the end.
        for (double t = 0.05; t < seconds - 0.1; t += rng.uniform(0.05, 0.2))
            c.tone(t, 0.05, rng.uniform(500.0, 1200.0), rng.uniform(900.0, 1800.0), 0.15, 40.0);
    } else if (in(n, 230, 236)) {  // insects
        double pitch = 4200.0 + 180.0 * (n - 230);
        for (double t = 0.1; t < seconds - 0.2; t += 0.45 + 0.05 * (n % 3))
            for (int k = 0; k < 3; ++k)
                c.tone(t + k * 0.045, 0.03, pitch, pitch, 0.3, 30.0);
        c.hiss(0.0, seconds, 900.0, 0.1, 0.0, rng);
    } else if (in(n, 240, 242)) {  // distant birds
        for (double t = 0.2; t < seconds - 0.4; t += rng.uniform(0.4, 0.9))
            c.tone(t, 0.18, rng.uniform(2000.0, 2600.0), rng.uniform(2800.0, 3600.0), 0.3, 8.0, {{1.0, 1.0}}, 0.02);
        c.hiss(0.0, seconds, 700.0, 0.15, 0.0, rng, 0.3);
    } else if (in(n, 245, 250)) {  // leaves
        c.hiss(0.0, seconds, 3500.0, 0.5, 0.0, rng, 0.6 + 0.1 * (n % 3), 0.5);
    } else if (in(n, 253, 255)) {  // rain
        c.hiss(0.0, seconds, 6000.0, 0.5, 0.0, rng, 0.0, 0.8);
        for (double t = 0.02; t < seconds - 0.05; t += rng.uniform(0.02, 0.08))
            c.hiss(t, 0.012, 5000.0, 0.25, 200.0, rng);
    } else if (in(n, 264, 269)) {  // dripping cave
        // Each drip is a rising blip followed 120 ms later by a quieter copy of it.
        for (double t = 0.1; t < seconds - 0.6; t += rng.uniform(0.5, 1.1)) {
            double f = rng.uniform(900.0, 1700.0);
            c.tone(t, 0.4, f, f * 1.4, 0.4, 12.0);
            c.tone(t + 0.12, 0.4, f, f * 1.4, 0.12, 12.0);
        }
        c.hiss(0.0, seconds, 250.0, 0.15, 0.0, rng, 0.2);
    } else if (in(n, 272, 276)) {  // night: a low hum and a far chord
        c.tone(0.0, seconds, note(-10 + n % 3), note(-10 + n % 3), 0.25, 0.1, warm);
        c.tone(0.5, seconds - 0.5, note(-5 + n % 5), note(-5 + n % 5), 0.12, 0.4, warm);
        c.hiss(0.0, seconds, 500.0, 0.2, 0.0, rng, 0.2);
    } else {  // frogs
        for (double t = 0.1; t < seconds - 0.3; t += rng.uniform(0.3, 0.6))
            c.tone(t, 0.12, 180.0 + 20.0 * (n % 3), 120.0, 0.5, 10.0, {{1.0, 1.0}, {3.0, 0.5}, {5.0, 0.3}});
    }
    c.fade(0.4, 0.6);
    return c.finish(0.5);
}

std::vector<int16_t> rare(int n)
{
    canvas c(2.0);
    noise rng(static_cast<uint32_t>(n) * 13u);
    // Even numbers howl with a rising warm tone; odd numbers give three falling bird notes.
    if (n % 2 == 0) {  // a howl
        double f = 300.0 + 40.0 * (n % 5);
        c.tone(0.0, 1.8, f, f * 1.5, 0.5, 0.8, warm, 0.01);
    } else {  // a bird's call
        for (int i = 0; i < 3; ++i)
            c.tone(0.1 + i * 0.25, 0.2, 2500.0 + 150.0 * (n % 4), 1800.0, 0.5, 6.0);
    }
    c.hiss(0.0, 2.0, 600.0, 0.05, 0.0, rng);
    c.fade(0.02, 0.3);
    return c.finish(0.55);
}

std::vector<int16_t> hit(int n)
{
    noise rng(static_cast<uint32_t>(n) * 7u);
    canvas c(0.35);
    // Hiss cutoff, decay and thump pitch vary with n modulo 11, 7 and 9, so neighbouring hit
    // sounds differ.
    c.hiss(0.0, 0.3, 1500.0 + 150.0 * (n % 11), 0.8, 18.0 + n % 7, rng);
    c.tone(0.0, 0.25, 140.0 + 8.0 * (n % 9), 60.0, 0.8, 14.0);
    return c.finish();
}

std::vector<int16_t> death(int n)
{
    canvas c(0.8);
    noise rng(static_cast<uint32_t>(n) * 5u);
    double f = 260.0 + 12.0 * (n % 13);
    // A warm tone slides down to 45% of its starting pitch with slight vibrato, over a short burst
    // of noise.
    c.tone(0.0, 0.75, f, f * 0.45, 0.6, 3.0, warm, 0.02);
    c.hiss(0.0, 0.4, 800.0, 0.25, 8.0, rng);
    return c.finish();
}

std::vector<int16_t> spell(int n)
{
    canvas c(0.6);
    noise rng(static_cast<uint32_t>(n) * 3u);
    double f = 400.0 + 37.0 * (n % 17);
    // Sweep direction alternates in groups of three numbers: 0..2 rise, 3..5 fall, and so on. Each
    // sweep spans f to 2.5 f.
    bool up = (n / 3) % 2 == 0;
    c.tone(0.0, 0.55, up ? f : f * 2.5, up ? f * 2.5 : f, 0.5, 4.0, bell, 0.01);
    c.hiss(0.0, 0.5, 5000.0, 0.15, 5.0, rng, 0.0, 0.7);
    return c.finish();
}

} // namespace

// Checks run in order and the first match wins. Click and music numbers below 20 are caught before
// the general n < 20 chime rule, which also takes negative n. Anything unmatched falls to hit,
// death or spell by n % 3; n = 100 gives 1, so death.
sound_family family_of(int n)
{
    if (n == 9 || n == 10 || n == 11 || n == 15 || n == 16)
        return sound_family::click;
    if (n == 5)
        return sound_family::coins;
    if (n == 2 || n == 22)
        return sound_family::music;
    if (n < 20 || n == 105 || n == 207 || n == 209 || n == 212 || n == 223)
        return sound_family::chime;
    if (in(n, 130, 135) || in(n, 140, 143) || in(n, 230, 236) || in(n, 240, 242) || in(n, 245, 250)
        || in(n, 253, 255) || in(n, 258, 261) || in(n, 264, 269) || in(n, 272, 276) || in(n, 285, 286))
        return sound_family::ambience;
    if (in(n, 290, 296))
        return sound_family::rare;
    switch (n % 3) {
    case 0: return sound_family::hit;
    case 1: return sound_family::death;
    default: return sound_family::spell;
    }
}

std::vector<int16_t> synthesize_sound(int n)
{
    switch (family_of(n)) {
    case sound_family::click: return click(n);
    case sound_family::chime: return chime(n);
    case sound_family::coins: return coins(n);
    case sound_family::music: return music(n);
    case sound_family::ambience: return ambience(n);
    case sound_family::rare: return rare(n);
    case sound_family::hit: return hit(n);
    case sound_family::death: return death(n);
    case sound_family::spell: return spell(n);
    }
    // Reached only if family_of returns a value outside the listed enumerators.
    return {};
}
