/*
 * Builds a WAV image in memory by appending each header field in file order, then the samples, to
 * one string; the sizes are computed beforehand, so nothing is patched afterwards.
 */
#include "runtime/wav.h"

#include <bit>
#include <cstdint>
#include <stdexcept>

namespace {

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

// Shifting emits the lowest byte first whatever the host's byte order: 18 becomes 12 00 00 00 in
// hex.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xff);
}

}  // namespace

std::string float_wav_bytes(std::span<const float> samples, int rate) {
    constexpr std::uint16_t format_ieee_float = 3, channels = 1, bits = 32, block = channels * bits / 8;
    // The RIFF size counts everything after its own field and must fit in 32 bits.
    constexpr std::uint64_t room = 0xffffffffULL - (wav_header_size - 8);
    // Dividing room avoids overflow in the product, and the 32-bit casts below rely on this check.
    if (samples.size() > room / block || rate <= 0) throw std::length_error("too many samples for a WAV file");
    const auto data_size = static_cast<std::uint32_t>(samples.size() * block);
    std::string out;
    out.reserve(wav_header_size + data_size);
    out += "RIFF";
    // Two samples give 50 + 8 = 58, in a file of 66 bytes.
    put32(out, static_cast<std::uint32_t>(wav_header_size - 8) + data_size);
    out += "WAVE";
    out += "fmt ";
    put32(out, 18);
    put16(out, format_ieee_float);
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate) * block);
    put16(out, block);
    put16(out, bits);
    put16(out, 0);  // no extension
    out += "fact";
    put32(out, 4);
    put32(out, static_cast<std::uint32_t>(samples.size()));
    out += "data";
    put32(out, data_size);
    // The bit pattern is kept, so values beyond 1 are neither clipped nor scaled.
    for (const float s : samples) put32(out, std::bit_cast<std::uint32_t>(s));
    return out;
}
