/*
 * Turns interleaved 16-bit PCM into a complete Ogg Vorbis byte stream in memory using libvorbis
 * and libogg. Setup builds a VBR encoder, a comment block, the analysis state and an Ogg stream.
 * The three header packets are flushed onto their own pages first. Audio is then fed in chunks,
 * each finished block passes through the bitrate manager into packets, and every page that comes
 * out is appended to the result. All encoder state is local and is cleared before returning.
 */
#include "ogg_encode.h"


#include <vorbis/vorbisenc.h>

namespace {

void append_page(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> encode_ogg_vorbis(const std::vector<int16_t>& pcm, int channels, int rate, float quality)
{
    std::vector<uint8_t> out;
    // Only mono or stereo at a positive rate is accepted; anything else, like a failed encoder
    // setup below, yields an empty vector.
    if (channels < 1 || channels > 2 || rate <= 0)
        return out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "kelmor soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number keeps the files byte-for-byte repeatable.
    ogg_stream_init(&os, 0x4b6c6d72);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing rather than paging out forces the headers onto pages now, so the first audio packet
    // starts on a new page.
    while (ogg_stream_flush(&os, &page) != 0)
        append_page(out, page);

    // A trailing partial frame, when pcm.size() is not a multiple of channels, is dropped by the
    // integer division.
    const size_t frames = pcm.size() / static_cast<size_t>(channels);
    const size_t chunk = 4096;
    size_t done = 0;
    bool end = false;
    while (!end) {
        size_t n = frames - done < chunk ? frames - done : chunk;
        if (n == 0) {
            // Writing zero frames marks the end of input; the encoder then emits its remaining
            // blocks and finally a page flagged end-of-stream, which ends the loop. An empty pcm
            // reaches this on the first pass.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // Deinterleaves into one float buffer per channel, scaling -32768..32767 to -1.0..just
            // under 1.0.
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    in[c][i] = pcm[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append_page(out, page);
                    if (ogg_page_eos(&page))
                        end = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
