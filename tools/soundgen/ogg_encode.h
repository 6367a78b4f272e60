// Encodes 16-bit PCM as an Ogg Vorbis stream with libvorbisenc.
#pragma once

#include <cstdint>
#include <vector>

// The whole Ogg Vorbis file for interleaved `pcm` of `channels` channels at
// `rate` Hz, at variable bit rate of `quality` (-0.1..1). Empty on failure.
std::vector<uint8_t> encode_ogg_vorbis(const std::vector<int16_t>& pcm, int channels, int rate,
                                       float quality = 0.3f);
