// The demo world's sounds, synthesised: every sound number 0..299 gets a
// short tone, chime, noise or ambience of its own, made from sine waves,
// filtered noise and envelopes. Results are deterministic.
#pragma once

#include <cstdint>
#include <vector>

constexpr int k_sound_rate = 22050;
constexpr int k_sound_count = 300;

// What kind of sound a number is in the demo world.
enum class sound_family {
    click,     // interface clicks and typing
    chime,     // interface chimes, picks, training
    coins,     // coin jingles
    music,     // the title and ending pieces
    ambience,  // background beds of the zones
    rare,      // occasional calls heard over the ambience
    hit,       // blows and impacts
    death,     // falling cries
    spell,     // sweeps and shimmers
};

sound_family family_of(int n);

// Mono 16-bit PCM of sound n at k_sound_rate.
std::vector<int16_t> synthesize_sound(int n);
