// A movie file decoded with FFmpeg: the best video stream as RGBA frames with
// their times, the best audio stream as 16-bit stereo at the device rate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vnt {

class MovieDecoder {
 public:
  MovieDecoder();
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // False when the file does not open or holds no decodable video stream of
  // a size above zero.
  bool Open(const std::string& path);
  int Width() const;
  int Height() const;
  bool HasAudio() const;

  using AudioSink = std::function<void(const int16_t* stereo, size_t frames)>;
  // Decodes up to the next video frame: its RGBA pixels (rows from the top)
  // and its time in seconds. Sound decoded on the way goes to `audio`. False
  // at the end of the file or on a decode error.
  bool NextFrame(std::vector<uint8_t>& rgba, double& seconds, const AudioSink& audio);
  // Back to the start for another pass.
  bool Rewind();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vnt
