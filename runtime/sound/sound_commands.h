// Sound effects in 4096 slots of up to four channels, and background music.
// Volumes run 0..1; pan -1 (left) .. 1 (right).
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// Loads a WAV file (disk, "mem://" block or package entry) into a slot
// (above 4095: 4095) with 1..4 channels; a file that does not load leaves the
// slot empty.
void LoadSound(const DynString& name, Int slot, Int channels);
// Starts the sound from its beginning on a channel: the handle slot * 256 +
// channel, or -1.
Int PlaySound(Int slot, Num pan, Num volume);
// 1 while the channel of a handle PlaySound gave is playing, else 0.
Int IsSoundPlaying(Int handle);
// Stops a channel (a channel number beyond the slot's stops all of them).
void StopSound(Int handle);
// Stops every channel of every sound.
void StopAllSounds();

// Plays a music file (WAV, Ogg, Opus, FLAC, MP3, tracker modules, MIDI with
// a sound font), once or looping.
void PlayMusic(const DynString& name, Int loop);
// Stops the music and closes its file. Returns 0.
Int StopMusic();
// The music's volume, 0 to 1.
void SetMusicVolume(Num volume);
