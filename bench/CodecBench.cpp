/*
 * Times three codec calls on the same 207-byte frame: the checksum taken straight from hex text,
 * the table checksum over bytes already decoded, and the decoding itself. Each benchmark builds
 * its input before the timed loop and reports its rate in frame bytes, so the three figures can be
 * compared directly.
 */
#include "link/Codec.h"
#include "link/Unit_CRC.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The longest frame the tool checksums: a 100-register write of the floor table, address,
// function 10, register, quantity, byte count and 200 data bytes, 207 bytes in all.
std::string LongestRequestText() {
    std::string text = "01"
                       "10"
                       "0020"
                       "0064"
                       "C8";
    // The loop count has to agree with the header above: 0064 is 100 registers and C8 is 200 data
    // bytes. The values run from -20 to 2950, and only the first is negative.
    for (int reg = 0; reg < 100; ++reg)
        text += veltrano::HexWord(reg * 30 - 20, 4);
    return text;
}

void BM_Crc16Text(benchmark::State& state) {
    const std::string text = LongestRequestText();
    for (auto _ : state)
        benchmark::DoNotOptimize(veltrano::Crc16Text(text));
    // Two hex digits make one byte, hence the halving.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size() / 2));
}
BENCHMARK(BM_Crc16Text);

void BM_TableCrc16(benchmark::State& state) {
    // Decoded outside the loop so that only the checksum is timed.
    const veltrano::TMybuf bytes = veltrano::HexToBytes(LongestRequestText());
    for (auto _ : state)
        benchmark::DoNotOptimize(veltrano::TableCrc16(0xFFFF, bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_TableCrc16);

void BM_HexToBytes(benchmark::State& state) {
    const std::string text = LongestRequestText();
    for (auto _ : state)
        benchmark::DoNotOptimize(veltrano::HexToBytes(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size() / 2));
}
BENCHMARK(BM_HexToBytes);

} // namespace
