// Sound effects and music on real SDL audio drivers: the WAV reader, the
// slots and channels on the dummy driver, and levels, pitch and music read
// back from the disk driver's output file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/timer.h"
#include "sound/sound_commands.h"
#include "sound/sound_state.h"
#include "sound/wav_reader.h"
#include "support/child_process.h"
#include "system/memory_block.h"
#include "system/package.h"

namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------- WAV bytes

void Put16(std::vector<uint8_t>& b, int v) {
  // Little-endian: Put16(b, 1000) appends 0xE8 then 0x03, and -1000 keeps its two's-complement low
  // bytes, 0x18 then 0xFC.
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  // The four bytes go least significant first, the order RIFF sizes and rates use.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes a RIFF chunk: the four-byte id, the body's size, the body, then a pad byte when the size
// is odd. The size field keeps the unpadded length, so a 5-byte body takes 6 bytes and the reader
// has to skip the pad to find the next chunk.
void Chunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body, bool pad = true) {
  b.insert(b.end(), id, id + 4);
  Put32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (pad && body.size() % 2 == 1) b.push_back(0);
}
// Builds a fmt chunk body. A blockAlign below zero means the consistent value channels*bits/8,
// e.g. 2 for mono 16-bit, and the byte rate is rate*align, 44100 for 22050 Hz mono 16-bit; passing
// another align builds a header that disagrees with itself. With extensible set, the tag field
// becomes 0xFFFE and the real tag moves into the extension.
std::vector<uint8_t> Format(int tag, int channels, int rate, int bits, int blockAlign = -1, bool extensible = false) {
  std::vector<uint8_t> f;
  Put16(f, extensible ? 0xFFFE : tag);
  Put16(f, channels);
  Put32(f, static_cast<uint32_t>(rate));
  const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
  Put32(f, static_cast<uint32_t>(rate * align));
  Put16(f, align);
  Put16(f, bits);
  if (extensible) {
    // The extension holds 22 more bytes: valid bits, a channel mask field set to 3, and the
    // 16-byte sub-format GUID.
    Put16(f, 22);
    Put16(f, bits);
    Put32(f, 3);
    Put16(f, tag);  // the sub-format GUID begins with the tag
    const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    f.insert(f.end(), rest, rest + 14);
  }
  return f;
}
// The RIFF size counts the "WAVE" form type as well as every chunk, hence chunks.size() + 4.
std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  Put32(b, static_cast<uint32_t>(chunks.size() + 4));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}
// A mono 16-bit tone.
std::vector<uint8_t> ToneWav(double frequency, double seconds, int rate = 22050, int bits = 16, double amplitude = 0.5) {
  std::vector<uint8_t> data;
  // Frames are seconds*rate truncated: 0.4 s at 22050 Hz gives 8820. 8-bit samples are unsigned
  // around 128, and 16-bit ones are signed and scaled by 32767, so an amplitude of 0.5 peaks near
  // 16384.
  const int frames = static_cast<int>(seconds * rate);
  for (int i = 0; i < frames; ++i) {
    const double s = amplitude * std::sin(2 * M_PI * frequency * i / rate);
    if (bits == 8) {
      data.push_back(static_cast<uint8_t>(std::lround(128 + 127 * s)));
    } else {
      Put16(data, static_cast<int>(std::lround(32767 * s)));
    }
  }
  std::vector<uint8_t> chunks;
  Chunk(chunks, "fmt ", Format(1, 1, rate, bits));
  Chunk(chunks, "data", data);
  return Riff(chunks);
}

// Each case goes through ReadWav. Refused files must return false, and accepted ones must yield
// the listed leading samples as signed 16-bit values.
TEST(WavReader, FormatsAndRefusals) {
  std::vector<uint8_t> samples16;
  for (int v : {0, 1000, -1000, 32767}) Put16(samples16, v);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loads;
    std::vector<int16_t> expected;  // first samples
  };
  std::vector<Case> cases;
  {
    std::vector<uint8_t> c;
    Chunk(c, "LIST", {'I', 'N', 'F', 'O', 'x'});  // odd: a pad byte follows
    Chunk(c, "fmt ", Format(1, 1, 22050, 16));
    Chunk(c, "data", samples16);
    cases.push_back({"LIST before fmt, odd size", Riff(c), true, {0, 1000, -1000, 32767}});
  }
  {
    std::vector<uint8_t> c;
    Chunk(c, "fmt ", Format(1, 2, 22050, 16, -1, true));
    Chunk(c, "data", samples16);
    cases.push_back({"extensible PCM", Riff(c), true, {0, 1000, -1000, 32767}});
  }
  {
    std::vector<uint8_t> c, data = {0, 128, 255};
    Chunk(c, "fmt ", Format(1, 1, 8000, 8));
    Chunk(c, "data", data);
    // 8-bit samples are expected as (byte - 128) * 256: 0 gives -32768, 128 gives 0 and 255 gives
    // 32512.
    cases.push_back({"8-bit", Riff(c), true, {-32768, 0, 32512}});
  }
  {
    std::vector<uint8_t> c, data = {0x00, 0x00, 0x40, 0xFF, 0xFF, 0x7F};  // 0x400000 and 0x7FFFFF
    Chunk(c, "fmt ", Format(1, 1, 22050, 24));
    Chunk(c, "data", data);
    // Only the top two bytes of each 24-bit sample are kept, so 0x400000 becomes 0x4000.
    cases.push_back({"24-bit", Riff(c), true, {0x4000, 0x7FFF}});
  }
  {
    std::vector<uint8_t> c, data;
    for (float f : {0.5f, -1.0f, 2.0f}) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      Put32(data, bits);
    }
    Chunk(c, "fmt ", Format(3, 1, 22050, 32));
    Chunk(c, "data", data);
    // Floats are expected scaled by 32767 and clamped: 0.5 gives 16384 after rounding 16383.5,
    // -1.0 gives -32767, and 2.0 is held at 32767.
    cases.push_back({"float", Riff(c), true, {16384, -32767, 32767}});
  }
  {
    std::vector<uint8_t> c, data;
    for (int v : {1, 2, 3, 4, 5, 6}) Put16(data, v);
    Chunk(c, "fmt ", Format(1, 3, 22050, 16));
    Chunk(c, "data", data);
    // The frames are (1,2,3) and (4,5,6); only the first two channels of each frame are expected,
    // giving 1, 2, 4, 5.
    cases.push_back({"three channels: the first two", Riff(c), true, {1, 2, 4, 5}});
  }
  {
    std::vector<uint8_t> c;
    Chunk(c, "fmt ", Format(1, 1, 22050, 16));
    cases.push_back({"no data", Riff(c), false, {}});
  }
  {
    std::vector<uint8_t> c;
    Chunk(c, "fmt ", std::vector<uint8_t>(10, 0));
    Chunk(c, "data", samples16);
    cases.push_back({"short fmt", Riff(c), false, {}});
  }
  {
    std::vector<uint8_t> c;
    Chunk(c, "fmt ", Format(1, 1, 22050, 16));
    Chunk(c, "data", samples16);
    c.resize(c.size() - 3);  // the data chunk claims more than there is
    cases.push_back({"data past the end", Riff(c), false, {}});
  }
  {
    std::vector<uint8_t> c;
    Chunk(c, "fmt ", Format(1, 1, 22050, 16, 4));
    Chunk(c, "data", samples16);
    // A block align of 4 disagrees with the 2 bytes a mono 16-bit frame takes.
    cases.push_back({"wrong block align", Riff(c), false, {}});
  }
  {
    std::vector<uint8_t> c;
    // Tag 2 is neither integer PCM nor float, so the loader must refuse it even though the header
    // is plausible.
    Chunk(c, "fmt ", Format(2, 1, 22050, 4, 256));
    Chunk(c, "data", samples16);
    cases.push_back({"ADPCM", Riff(c), false, {}});
  }
  {
    std::vector<uint8_t> c;
    Chunk(c, "fmt ", Format(1, 1, 22050, 16));
    Chunk(c, "data", {});
    cases.push_back({"empty data", Riff(c), false, {}});
  }
  cases.push_back({"not RIFF", {'n', 'o', 'p', 'e'}, false, {}});

  for (const Case& c : cases) {
    vnt::PcmSound sound;
    EXPECT_EQ(vnt::ReadWav(c.bytes.data(), c.bytes.size(), sound), c.loads) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // The assertion ends this case when fewer samples came back than expected, before any index
      // runs past them.
      ASSERT_LT(i, sound.samples.size()) << c.name;
      EXPECT_EQ(sound.samples[i], c.expected[i]) << c.name << " sample " << i;
    }
  }
}

// ---------------------------------------------------------------- the device

class SoundDevice : public ::testing::Test {
 protected:
  // The SDL driver, and for the disk driver its output file, are put in the environment before
  // InitSoundDevice opens the device. The shared sound state, the slots and two packages are
  // allocated on the first call only; later calls reuse them and just reopen the device.
  static void OpenWith(const char* driver, const std::string& file = "") {
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (!file.empty()) setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    vnt::InitTimer();
    if (vnt::soundState == nullptr) {
      vnt::soundState = new vnt::SoundState();
      vnt::soundSlots = new vnt::SoundSlot[vnt::kSoundSlotCount]();
      vnt::packages[0] = new vnt::Package();
      vnt::packages[1] = new vnt::Package();
    }
    vnt::InitSoundDevice(nullptr);
  }
  static void Close() { vnt::ReleaseSoundState(); }
  void SetUp() override { dir_ = vnt::test::MakeTempDirectory("sound-"); }
  // Every test ends with the sound state released and its temporary directory removed, so the next
  // OpenWith starts from a closed device.
  void TearDown() override {
    Close();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  // Puts the bytes in the test's own directory and returns the path, ready for LoadSound or
  // PlayMusic.
  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    vnt::test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }
  std::string dir_;
};

using SoundSlots = SoundDevice;

TEST_F(SoundSlots, ChannelsHandlesAndSettings) {
  // LoadSound(path, slot, channels) is expected to clamp the channel count to 1..4 and the slot to
  // 4095 at most. A handle is slot*256 + channel, so channel 0 of slot 4 is 1024.
  OpenWith("dummy");
  ASSERT_TRUE(vnt::soundState->deviceOpen);
  const std::string tone = File("tone.wav", ToneWav(1000, 2.0));
  LoadSound(tone.c_str(), 3, 9);
  EXPECT_EQ(vnt::soundSlots[3].channels, 4);
  LoadSound(tone.c_str(), 4, 0);
  EXPECT_EQ(vnt::soundSlots[4].channels, 1);
  LoadSound(tone.c_str(), 5000, 1);
  EXPECT_EQ(vnt::soundSlots[4095].channels, 1) << "slot 5000 is 4095";

  EXPECT_EQ(PlaySound(4, 0, 1), 4 * 256);
  EXPECT_EQ(PlaySound(4, 0, 1), -1) << "a playing single channel is not restarted";
  EXPECT_EQ(IsSoundPlaying(4 * 256), 1);

  // Slot 3's four channels give handles 768 to 771; a fifth play while all are busy reuses channel
  // 0.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(PlaySound(3, 0, 1), 3 * 256 + c);
  EXPECT_EQ(PlaySound(3, 0, 1), 3 * 256) << "the fifth restarts channel 0";

  struct Setting {
    Num pan, volume;
    Int expectedPan, expectedVolume;
  };
  // Expected conversions: a volume v becomes (v - 1) * 10000 capped at 0, so 0.9 gives -1000 and 2
  // gives 0; a pan p becomes p * 10000, so 0.2 gives 2000 and -3 is held at -10000; NaN gives the
  // centre pan and the silent volume -10000.
  for (const Setting s : {Setting{0, 0.5, 0, -5000}, Setting{0, 2, 0, 0}, Setting{-3, 1, -10000, 0},
                          Setting{0.2, 0.9, 2000, -1000}, Setting{std::nan(""), std::nan(""), 0, -10000}}) {
    // Each setting starts with every channel free, so the new play's settings are the ones read
    // back.
    StopAllSounds();
    const Int handle = PlaySound(3, s.pan, s.volume);
    // The handle splits back into slot and channel through / 256 and % 256.
    const vnt::VoiceSettings got = vnt::VoiceSettingsOf(handle / 256, handle % 256);
    EXPECT_EQ(got.pan, s.expectedPan) << s.pan;
    EXPECT_EQ(got.volume, s.expectedVolume) << s.volume;
  }

  EXPECT_EQ(PlaySound(7, 0, 1), -1) << "an empty slot";
  EXPECT_EQ(PlaySound(-2, 0, 1), -1) << "a negative slot";
  EXPECT_EQ(IsSoundPlaying(-1), 0);
  // 5000 * 256 names slot 5000, past the last slot, so it must report nothing playing.
  EXPECT_EQ(IsSoundPlaying(5000 * 256), 0);

  StopAllSounds();
  for (int c = 0; c < 3; ++c) PlaySound(3, 0, 1);
  StopSound(3 * 256 + 7);  // a channel past the slot's: all of them
  for (int c = 0; c < 4; ++c) EXPECT_EQ(IsSoundPlaying(3 * 256 + c), 0) << c;

  const std::string bad = File("bad.wav", {'R', 'I', 'F', 'F'});
  LoadSound(bad.c_str(), 3, 2);
  EXPECT_EQ(vnt::soundSlots[3].channels, 0) << "a failed load empties the slot";

  // A memory block holds a WAV as well as a file.
  const std::vector<uint8_t> wav = ToneWav(500, 0.1);
  // The block's Name() stands where a path would, so LoadSound reads the WAV from memory.
  vnt::MemoryBlock block(wav.size());
  std::memcpy(block.data(), wav.data(), wav.size());
  LoadSound(block.Name(), 8, 1);
  EXPECT_EQ(vnt::soundSlots[8].channels, 1);
}

// Stereo 16-bit frames of the disk driver's output.
std::vector<int16_t> ReadOutput(const std::string& path) {
  // The disk driver writes raw interleaved samples; every two bytes make one sample in host order,
  // and an odd trailing byte is dropped.
  const std::string bytes = vnt::test::ReadFile(path);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// RMS of one channel over the frames where the output is not silent,
// leaving out the first and last 20 ms of that stretch.
double ChannelRms(const std::vector<int16_t>& stereo, int channel, size_t& first, size_t& last) {
  // The sounding stretch runs from the first to the last frame where either channel is non-zero.
  // With no such frame, first stays at frames and last at 0, and the function returns 0.
  const size_t frames = stereo.size() / 2;
  first = frames;
  last = 0;
  for (size_t f = 0; f < frames; ++f) {
    if (stereo[2 * f] != 0 || stereo[2 * f + 1] != 0) {
      first = std::min(first, f);
      last = f;
    }
  }
  if (first >= last) return 0;
  // 441 frames is 20 ms at the 22050 Hz output rate these tests assume. Trimming both ends keeps
  // the stretch's edges out of the level.
  const size_t margin = 441;
  double sum = 0;
  size_t n = 0;
  // Only one channel's squares are summed, so a silent channel beside a loud one reads 0.
  for (size_t f = first + margin; f + margin < last; ++f, ++n) sum += std::pow(stereo[2 * f + channel], 2.0);
  return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// Level in decibels relative to the reference: half the reference gives -6.02.
double Decibels(double rms, double reference) { return 20 * std::log10(rms / reference); }

// Zero crossings upward per second over the sounding stretch.
double Frequency(const std::vector<int16_t>& stereo, int channel) {
  size_t first = 0, last = 0;
  ChannelRms(stereo, channel, first, last);
  int crossings = 0;
  // Counts frames where the sample goes from negative to zero or above. A 1 kHz tone over 0.4 s
  // spans about 8820 frames with about 400 such crossings, and 400 * 22050 / 8820 is 1000.
  for (size_t f = first + 1; f < last; ++f) crossings += stereo[2 * (f - 1) + channel] < 0 && stereo[2 * f + channel] >= 0;
  return crossings * 22050.0 / static_cast<double>(last - first);
}

using SoundLevels = SoundDevice;

TEST_F(SoundLevels, VolumePanAndPitchOnTheDiskDriver) {
  const double amplitude = 0.5;
  // The RMS of a sine with a peak of 32767 * 0.5, about 11585; a full-volume tone at the centre
  // pan reads 0 dB against it.
  const double reference = 32767 * amplitude / std::sqrt(2.0);
  struct Case {
    const char* name;
    Num pan, volume;
    double left, right;  // dB; NAN: silent
  };
  // These levels match the settings checked earlier read as hundredths of a decibel: pan 0.2
  // (2000) drops the left by 20 dB and leaves the right, volume 0.9 (-1000) is -10 dB on both
  // sides, and pan -1 silences the right.
  const Case cases[] = {
      {"pan -1", -1, 1, 0, NAN},
      {"pan 0.2", 0.2, 1, -20, 0},
      {"volume 0.9", 0, 0.9, -10, -10},
      {"volume 0.5", 0, 0.5, -50, -50},
  };
  const std::string tone = File("tone.wav", ToneWav(1000, 0.4, 22050, 16, amplitude));
  int run = 0;
  for (const Case& c : cases) {
    const std::string out = dir_ + "/out" + std::to_string(run++) + ".raw";
    // Each case reopens the device with an output file of its own, so every file holds a single
    // play.
    OpenWith("disk", out);
    ASSERT_TRUE(vnt::soundState->deviceOpen) << c.name;
    LoadSound(tone.c_str(), 1, 1);
    PlaySound(1, c.pan, c.volume);
    std::this_thread::sleep_for(600ms);
    Close();
    const std::vector<int16_t> stereo = ReadOutput(out);
    size_t first = 0, last = 0;
    // Both calls recompute first and last over the same frames, so the two channels are measured
    // over the same stretch.
    const double left = ChannelRms(stereo, 0, first, last), right = ChannelRms(stereo, 1, first, last);
    if (std::isnan(c.left)) {
      EXPECT_EQ(left, 0) << c.name;
    } else {
      EXPECT_NEAR(Decibels(left, reference), c.left, 0.2) << c.name;
    }
    if (std::isnan(c.right)) {
      EXPECT_EQ(right, 0) << c.name;
    } else {
      EXPECT_NEAR(Decibels(right, reference), c.right, 0.2) << c.name;
    }
  }

  // Sources at 11025 Hz and in 8 bits play at their pitch.
  for (const auto& [rate, bits] : {std::pair{11025, 16}, std::pair{22050, 8}}) {
    const std::string out = dir_ + "/pitch" + std::to_string(rate) + "-" + std::to_string(bits) + ".raw";
    OpenWith("disk", out);
    // The same file name is rewritten on each pass; LoadSound has read it before the next pass
    // overwrites it.
    LoadSound(File("p.wav", ToneWav(1000, 0.4, rate, bits)).c_str(), 2, 1);
    PlaySound(2, 0, 1);
    std::this_thread::sleep_for(600ms);
    Close();
    EXPECT_NEAR(Frequency(ReadOutput(out), 0), 1000, 15) << rate << " Hz, " << bits << " bits";
  }

  // StopSound silences within a buffer: a 2 s sound stopped after 300 ms.
  const std::string out = dir_ + "/stop.raw";
  OpenWith("disk", out);
  LoadSound(File("long.wav", ToneWav(1000, 2.0)).c_str(), 3, 1);
  const Int handle = PlaySound(3, 0, 1);
  std::this_thread::sleep_for(300ms);
  StopSound(handle);
  EXPECT_EQ(IsSoundPlaying(handle), 0);
  std::this_thread::sleep_for(300ms);
  Close();
  size_t first = 0, last = 0;
  ChannelRms(ReadOutput(out), 0, first, last);
  // The sounding stretch must end within 0.4 s, the 0.3 s before the stop plus at most 0.1 s, well
  // short of the 2 s tone.
  EXPECT_LT((last - first) / 22050.0, 0.3 + 0.1) << "no more than one buffer after the stop";
}

// A file of a 1 kHz tone made by ffmpeg.
std::string FfmpegTone(const std::string& dir, const std::string& name, double seconds) {
  const std::string path = dir + "/" + name;
  const std::string command = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=1000:sample_rate=22050:duration=" +
                              std::to_string(seconds) + " '" + path + "'";
  // An empty path comes back when the ffmpeg command fails or is absent, and callers assert
  // against it.
  return std::system(command.c_str()) == 0 ? path : "";
}

using Music = SoundDevice;

TEST_F(Music, FormatsLoopsVolumeAndStops) {
  // Every container must decode to the same 1 kHz tone; PlayMusic's second argument is 0 here and
  // 1 in the loop test below.
  for (const char* name : {"tone.wav", "tone.ogg", "tone.flac", "tone.mp3"}) {
    const std::string file = FfmpegTone(dir_, name, 1.0);
    ASSERT_FALSE(file.empty()) << "ffmpeg could not make " << name;
    const std::string out = dir_ + "/" + name + ".raw";
    OpenWith("disk", out);
    PlayMusic(file.c_str(), 0);
    EXPECT_TRUE(vnt::soundState->musicOpen) << name;
    std::this_thread::sleep_for(500ms);
    Close();
    EXPECT_NEAR(Frequency(ReadOutput(out), 0), 1000, 20) << name;
  }

  // A 0.2 s file looped restarts every 500 ms: bursts of sound half a second apart.
  const std::string shortTone = FfmpegTone(dir_, "short.wav", 0.2);
  std::string out = dir_ + "/loop.raw";
  OpenWith("disk", out);
  PlayMusic(shortTone.c_str(), 1);
  const auto start = std::chrono::steady_clock::now();
  // RestartMusicIfDue is called every 5 ms for 1.7 s, which leaves room for at least three bursts
  // at 0.5 s apart.
  while (std::chrono::steady_clock::now() - start < 1700ms) {
    vnt::RestartMusicIfDue();
    std::this_thread::sleep_for(5ms);
  }
  Close();
  {
    const std::vector<int16_t> stereo = ReadOutput(out);
    std::vector<size_t> starts;
    bool sounding = false;
    size_t quiet = 0;
    for (size_t f = 0; f < stereo.size() / 2; ++f) {
      // A burst starts on a sample above 1000 in magnitude that follows more than 2205 frames (100
      // ms) of quiet, so dips within a tone do not count as new starts; the first loud frame
      // always starts one.
      const bool loud = std::abs(stereo[2 * f]) > 1000;
      if (loud) {
        if (!sounding && (starts.empty() || quiet > 2205)) starts.push_back(f);
        sounding = true;
        quiet = 0;
      } else if (++quiet > 2205) {
        sounding = false;
      }
    }
    ASSERT_GE(starts.size(), 3u) << "restarted at least twice";
    for (size_t i = 1; i < starts.size(); ++i) {
      // Consecutive bursts must start 0.5 s apart, about 11025 frames, within 60 ms.
      EXPECT_NEAR((starts[i] - starts[i - 1]) / 22050.0, 0.5, 0.06) << "burst " << i;
    }
  }

  // SetMusicVolume(0.5) halves the level; a missing file stops the music; StopMusic silences.
  const std::string longTone = FfmpegTone(dir_, "long.wav", 3.0);
  double levels[2];
  for (int i = 0; i < 2; ++i) {
    out = dir_ + "/level" + std::to_string(i) + ".raw";
    OpenWith("disk", out);
    PlayMusic(longTone.c_str(), 0);
    // The second run halves the music volume just after it starts, so its RMS should sit 20 *
    // log10(0.5) = -6.02 dB below the first run's.
    if (i == 1) SetMusicVolume(0.5);
    std::this_thread::sleep_for(400ms);
    Close();
    size_t first = 0, last = 0;
    levels[i] = ChannelRms(ReadOutput(out), 0, first, last);
  }
  EXPECT_NEAR(Decibels(levels[1], levels[0]), -6.02, 0.2);

  // Both runs play the 3 s tone for 200 ms and then end it, once by asking for a file that does
  // not exist and once through StopMusic; either way the sounding stretch must stay under 0.3 s.
  for (bool missing : {true, false}) {
    out = dir_ + (missing ? "/missing.raw" : "/stop.raw");
    OpenWith("disk", out);
    PlayMusic(longTone.c_str(), 0);
    std::this_thread::sleep_for(200ms);
    if (missing) {
      PlayMusic((dir_ + "/no-such-file.ogg").c_str(), 1);
    } else {
      EXPECT_EQ(StopMusic(), 0);
    }
    EXPECT_FALSE(vnt::soundState->musicOpen);
    std::this_thread::sleep_for(400ms);
    Close();
    size_t first = 0, last = 0;
    ChannelRms(ReadOutput(out), 0, first, last);
    EXPECT_LT((last - first) / 22050.0, 0.2 + 0.1) << (missing ? "a missing file stops the music" : "StopMusic");
  }
}

TEST_F(SoundDevice, WithoutADeviceNothingPlays) {
  // A driver name SDL does not know leaves the device closed; loading still runs, but sounds and
  // music must not play.
  OpenWith("no-such-driver");
  EXPECT_FALSE(vnt::soundState->deviceOpen);
  LoadSound(File("tone.wav", ToneWav(1000, 0.5)).c_str(), 1, 1);
  EXPECT_EQ(PlaySound(1, 0, 1), -1);
  EXPECT_EQ(IsSoundPlaying(256), 0);
  PlayMusic(File("tone2.wav", ToneWav(1000, 0.5)).c_str(), 1);
  EXPECT_FALSE(vnt::soundState->musicOpen);
}

}  // namespace
