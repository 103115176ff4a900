// PNG and JPEG decode speed for a 1024 x 1024 image, in megapixels per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

#include "gfx2d/pixel_image.h"
#include "support/image_fixtures.h"

namespace {

// Built once, on the first call, and shared by every benchmark here, so each decoder is timed on
// the same pixels.
const vnt::test::TestImage& Picture() {
  static const vnt::test::TestImage image = [] {
    vnt::test::TestImage im = vnt::test::SolidImage(1024, 1024, 0, 0, 0);
    uint32_t noise = 1;
    for (int y = 0; y < 1024; ++y) {
      for (int x = 0; x < 1024; ++x) {
        // A linear congruential step; noise >> 29 keeps its top three bits, so red gets 0 to 7
        // added to its gradient.
        noise = noise * 1103515245u + 12345u;
        // Smooth gradients with a little noise, like a photo or painted art.
        im.Set(x, y, static_cast<uint8_t>(x / 4 + (noise >> 29)), static_cast<uint8_t>(y / 4),
               static_cast<uint8_t>((x + y) / 8));
      }
    }
    return im;
  }();
  return image;
}

void DecodePng(benchmark::State& state) {
  // Encoded once, before the loop, so only the decode is timed.
  const std::vector<uint8_t> png = vnt::test::PngBytes(Picture(), 3);
  int channels = 0;
  for (auto _ : state) {
    // A fresh image per iteration, so allocating its pixels counts, as it does for a loader.
    vnt::PixelImage image;
    vnt::DecodePng(png.data(), png.size(), "bench.png", image, channels);
    benchmark::DoNotOptimize(image.rgba.data());
  }
  // 1.048576 is the megapixels in 1024 x 1024, and kIsRate divides by the elapsed seconds: 100
  // iterations in 2 s show 52.4 MP/s.
  state.counters["MP/s"] = benchmark::Counter(1.048576 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodePng)->Unit(benchmark::kMillisecond);

void DecodeJpeg(benchmark::State& state) {
  // The same call as in BareJpegDecode, so the library floors decode identical bytes.
  const std::vector<uint8_t> jpeg = vnt::test::JpegBytes(Picture(), 90);
  for (auto _ : state) {
    vnt::PixelImage image;
    vnt::DecodeJpeg(jpeg.data(), jpeg.size(), image);
    benchmark::DoNotOptimize(image.rgba.data());
  }
  state.counters["MP/s"] = benchmark::Counter(1.048576 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeJpeg)->Unit(benchmark::kMillisecond);

// The floor: the bare library decoding the same file into a new buffer, as
// a loader must for every image, 16 rows per call; once in its own RGB and
// once in the RGBA the runtime needs.
void BareJpegDecode(benchmark::State& state, J_COLOR_SPACE space, int bytesPerPixel) {
  const std::vector<uint8_t> jpeg = vnt::test::JpegBytes(Picture(), 90);
  for (auto _ : state) {
    // Allocated inside the loop to match a loader; bytesPerPixel must equal the output components
    // of the chosen colour space, since each row is rowBytes long.
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t{1024} * 1024 * bytesPerPixel]);
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // With the standard error manager a decoding error ends the process, because nothing here
    // catches it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Set after jpeg_read_header, which fills in the default, and before jpeg_start_decompress
    // fixes the output format.
    info.out_color_space = space;
    jpeg_start_decompress(&info);
    const size_t rowBytes = static_cast<size_t>(info.output_width) * info.output_components;
    JSAMPROW rows[16];
    while (info.output_scanline < info.output_height) {
      const unsigned first = info.output_scanline;
      // At most 16 rows a call, so 1024 rows take 64 calls; the loop goes by output_scanline, so a
      // call that returns fewer rows is repeated from where it stopped.
      const unsigned count = std::min(16u, info.output_height - first);
      for (unsigned i = 0; i < count; ++i) rows[i] = pixels.get() + rowBytes * (first + i);
      jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.get());
  }
  state.counters["MP/s"] = benchmark::Counter(1.048576 * state.iterations(), benchmark::Counter::kIsRate);
}

void DecodeJpegBareLibrary(benchmark::State& state) { BareJpegDecode(state, JCS_RGB, 3); }
BENCHMARK(DecodeJpegBareLibrary)->Unit(benchmark::kMillisecond);

void DecodeJpegBareLibraryRgba(benchmark::State& state) { BareJpegDecode(state, JCS_EXT_RGBA, 4); }
BENCHMARK(DecodeJpegBareLibraryRgba)->Unit(benchmark::kMillisecond);

}  // namespace
