/*
 * Decodes a movie file with FFmpeg's send/receive API: RGBA pictures from the chosen video stream,
 * and 16-bit stereo at platform::kAudioRate from the chosen audio stream. Open must succeed before
 * NextFrame or Rewind; when an audio step fails, it gives up only the audio. NextFrame reads
 * packets in file order and feeds video packets to the decoder until a picture comes out. Audio
 * packets are decoded, resampled and handed to the caller's sink at once, so sound arrives
 * interleaved with the pictures.
 */
#include "sound/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/platform.h"

namespace vnt {

// The FFmpeg free functions used in the destructor accept null, so a State left by a failed or
// partial Open is released as well.
struct MovieDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoStream = -1;
  int audioStream = -1;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  bool inputEnded = false;

  ~State() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
  }
};

namespace {

// Null when no decoder exists for the stream's codec or it cannot be opened with the stream's
// parameters; a half-made context is freed here.
AVCodecContext* OpenDecoder(AVFormatContext* format, int stream) {
  const AVCodec* codec = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) return nullptr;
  if (avcodec_parameters_to_context(context, format->streams[stream]->codecpar) < 0 ||
      avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}

}  // namespace

MovieDecoder::MovieDecoder() : state_(std::make_unique<State>()) {}
MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::Open(const std::string& path) {
  State& s = *state_;
  if (avformat_open_input(&s.format, path.c_str(), nullptr, nullptr) < 0) return false;
  if (avformat_find_stream_info(s.format, nullptr) < 0) return false;
  s.videoStream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s.videoStream < 0) return false;
  s.video = OpenDecoder(s.format, s.videoStream);
  if (s.video == nullptr || s.video->width <= 0 || s.video->height <= 0) return false;
  s.audioStream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, s.videoStream, nullptr, 0);
  if (s.audioStream >= 0) {
    s.audio = OpenDecoder(s.format, s.audioStream);
    if (s.audio != nullptr) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      if (swr_alloc_set_opts2(&s.resampler, &stereo, AV_SAMPLE_FMT_S16, platform::kAudioRate, &s.audio->ch_layout,
                              s.audio->sample_fmt, s.audio->sample_rate, 0, nullptr) < 0 ||
          swr_init(s.resampler) < 0) {
        swr_free(&s.resampler);
        avcodec_free_context(&s.audio);
      }
    }
    // A movie whose audio cannot be decoded still plays, without sound.
    if (s.audio == nullptr) s.audioStream = -1;
  }
  s.packet = av_packet_alloc();
  s.frame = av_frame_alloc();
  return s.packet != nullptr && s.frame != nullptr;
}

int MovieDecoder::Width() const { return state_->video != nullptr ? state_->video->width : 0; }
int MovieDecoder::Height() const { return state_->video != nullptr ? state_->video->height : 0; }
bool MovieDecoder::HasAudio() const { return state_->audio != nullptr; }

bool MovieDecoder::NextFrame(std::vector<uint8_t>& rgba, double& seconds, const AudioSink& audio) {
  State& s = *state_;
  for (;;) {
    // A frame the video decoder already holds comes first.
    const int got = avcodec_receive_frame(s.video, s.frame);
    if (got == 0) {
      const int w = s.frame->width, h = s.frame->height;
      if (w <= 0 || h <= 0) return false;
      // Reuses the scaler while frame size and format stay the same, and makes a new one if they
      // change mid-file.
      s.scaler = sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(s.frame->format), w, h,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (s.scaler == nullptr) return false;
      rgba.resize(static_cast<size_t>(w) * h * 4);
      uint8_t* planes[1] = {rgba.data()};
      const int strides[1] = {w * 4};
      sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, h, planes, strides);
      const AVRational base = s.format->streams[s.videoStream]->time_base;
      const int64_t pts = s.frame->best_effort_timestamp;
      // Timestamps are in stream time-base units: pts 3003 with base 1/30000 gives 0.1001 s. A
      // frame without one reads as 0.
      seconds = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * av_q2d(base);
      av_frame_unref(s.frame);
      return true;
    }
    if (got == AVERROR_EOF) return false;
    if (got != AVERROR(EAGAIN)) return false;  // a decode error ends the pass
    if (s.inputEnded) return false;
    const int read = av_read_frame(s.format, s.packet);
    if (read < 0) {
      // From here on, the video decoder only gives up the frames it still holds, and then
      // AVERROR_EOF ends the pass.
      s.inputEnded = true;
      avcodec_send_packet(s.video, nullptr);  // drain the frames still inside
      continue;
    }
    if (s.packet->stream_index == s.videoStream) {
      const int sent = avcodec_send_packet(s.video, s.packet);
      av_packet_unref(s.packet);
      if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    } else if (s.packet->stream_index == s.audioStream && s.audio != nullptr) {
      if (avcodec_send_packet(s.audio, s.packet) >= 0) {
        // Every audio frame ready from this packet is resampled and passed on before the next
        // packet is read.
        while (avcodec_receive_frame(s.audio, s.frame) == 0) {
          const int capacity = swr_get_out_samples(s.resampler, s.frame->nb_samples);
          // swr_get_out_samples gives an upper bound in frames, including samples the resampler
          // still buffers; it is doubled for two channels, plus 64 samples of slack.
          std::vector<int16_t> out(static_cast<size_t>(capacity > 0 ? capacity : 0) * 2 + 64);
          uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(out.data())};
          const int frames = swr_convert(s.resampler, outPlanes, static_cast<int>(out.size() / 2),
                                         const_cast<const uint8_t**>(s.frame->extended_data), s.frame->nb_samples);
          if (frames > 0) audio(out.data(), static_cast<size_t>(frames));
          av_frame_unref(s.frame);
        }
      }
      av_packet_unref(s.packet);
    } else {
      av_packet_unref(s.packet);
    }
  }
}

bool MovieDecoder::Rewind() {
  State& s = *state_;
  // AVSEEK_FLAG_BACKWARD picks the keyframe at or before timestamp 0 of the video stream.
  if (av_seek_frame(s.format, s.videoStream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Flushing throws away frames of the previous pass and takes the video decoder out of draining
  // mode.
  avcodec_flush_buffers(s.video);
  if (s.audio != nullptr) avcodec_flush_buffers(s.audio);
  s.inputEnded = false;
  return true;
}

}  // namespace vnt
