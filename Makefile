# Vantrel: `make run` builds and runs the demo, `make test` builds and runs
# every test (plain build, then the AddressSanitizer/UndefinedBehaviorSanitizer
# build). Both first install whatever Debian packages are missing.

BUILD_DIR    ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS         ?= $(shell nproc)

.PHONY: all deps build build-sanitize run test test-plain test-sanitize fuzz bench clean examples update-references docs package

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

# `make run EXAMPLE=name` runs one of the examples instead of the demo.
run: build
	@./scripts/run-demo.sh $(if $(EXAMPLE),$(BUILD_DIR)/examples/$(EXAMPLE),$(BUILD_DIR)/program/vantrel_demo)

examples: build

# A .deb of the runtime (libraries, headers, tools, CMake and pkg-config
# files, vantrel-new) in build/, made with CPack.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The command reference, docs/commands.md, made anew from the public headers.
docs:
	python3 tools/command_reference.py .

# Rewrites the reference pictures of the picture tests from fresh runs (on purpose only).
update-references: build
	VANTREL_UPDATE_REFERENCES=1 ctest --test-dir $(BUILD_DIR) -L picture --output-on-failure

test-plain: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-sanitize: build-sanitize
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# The package reader, the BMP reader, the INI parser, the object file reader,
# the HTTP response reader, the WAV reader, the session host's packet
# handling and the recorded-run reader under libFuzzer for a bounded time
# each, starting from a package that vntpack writes, a small BMP, a small INI
# text, three object files, a small response, a small WAV, a few session
# packets and a recording of two frames.
fuzz: build
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DVANTREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_DIR)
	rm -rf $(FUZZ_DIR)/corpus && mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/seed
	printf 'seed entry for the fuzzer' > $(FUZZ_DIR)/seed/x
	printf 'another one' > $(FUZZ_DIR)/seed/y.txt
	./$(BUILD_DIR)/program/vntpack $(FUZZ_DIR)/corpus/package $(FUZZ_DIR)/seed/x $(FUZZ_DIR)/seed/y.txt
	./$(FUZZ_DIR)/tests/fuzz/package_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  $(FUZZ_DIR)/corpus
	rm -rf $(FUZZ_DIR)/bmp-corpus && mkdir -p $(FUZZ_DIR)/bmp-corpus
	printf 'BM\106\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\002\0\0\0\002\0\0\0\001\0\030\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\377\0\0\0\377\0\0\0\0\0\377\377\377\377\0\0' \
	  > $(FUZZ_DIR)/bmp-corpus/two-by-two.bmp
	./$(FUZZ_DIR)/tests/fuzz/bmp_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  $(FUZZ_DIR)/bmp-corpus
	rm -rf $(FUZZ_DIR)/ini-corpus && mkdir -p $(FUZZ_DIR)/ini-corpus
	printf '; settings\n[Video]\nwidth = 640\r\n[]\nk=v\n[a]]\nx' > $(FUZZ_DIR)/ini-corpus/seed.ini
	./$(FUZZ_DIR)/tests/fuzz/ini_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -print_final_stats=1 \
	  $(FUZZ_DIR)/ini-corpus
	rm -rf $(FUZZ_DIR)/ddd-corpus && mkdir -p $(FUZZ_DIR)/ddd-corpus
	cp tests/fuzz/ddd-seeds/* $(FUZZ_DIR)/ddd-corpus/
	./$(FUZZ_DIR)/tests/fuzz/ddd_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  $(FUZZ_DIR)/ddd-corpus
	rm -rf $(FUZZ_DIR)/http-corpus && mkdir -p $(FUZZ_DIR)/http-corpus
	printf '\050\007HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello' > $(FUZZ_DIR)/http-corpus/response
	./$(FUZZ_DIR)/tests/fuzz/http_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  $(FUZZ_DIR)/http-corpus
	rm -rf $(FUZZ_DIR)/wav-corpus && mkdir -p $(FUZZ_DIR)/wav-corpus
	printf 'RIFF\054\0\0\0WAVEfmt \020\0\0\0\001\0\001\0\042\126\0\0\104\254\0\0\002\0\020\0data\010\0\0\0\0\0\350\003\030\374\377\177' \
	  > $(FUZZ_DIR)/wav-corpus/tone.wav
	./$(FUZZ_DIR)/tests/fuzz/wav_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  $(FUZZ_DIR)/wav-corpus
	rm -rf $(FUZZ_DIR)/session-corpus && mkdir -p $(FUZZ_DIR)/session-corpus
	printf '\003\150\000\000\000\000\001\000\003\003\000\145\000\101\000hey\145\000\000\000\000\145\000' \
	  > $(FUZZ_DIR)/session-corpus/packets
	./$(FUZZ_DIR)/tests/fuzz/session_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  $(FUZZ_DIR)/session-corpus
	rm -rf $(FUZZ_DIR)/recording-corpus && mkdir -p $(FUZZ_DIR)/recording-corpus
	printf 'VNTREC\001\000\200\002\000\000\340\001\000\000\007\000\000\000\002\000\000\000\017\000\000\000\001\010\000\000\000\000\000\000\000\360\077\003\001\000\036\000\000\000\000' \
	  > $(FUZZ_DIR)/recording-corpus/two-frames
	./$(FUZZ_DIR)/tests/fuzz/recording_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  $(FUZZ_DIR)/recording-corpus

test: test-plain test-sanitize fuzz

# Micro-benchmarks, then whole programs: frame pacing headless and on a
# private Xvfb server; the 2D drawing benchmarks and the demo's frame rate on
# Xvfb (a real X server, as the end-to-end tests use), the demo headless too.
XVFB_BENCH = env -u SDL_VIDEODRIVER VANTREL_NO_DIALOGS=1 TMPDIR=$$(mktemp -d) ./scripts/with-xvfb.sh
HEADLESS_BENCH = SDL_VIDEODRIVER=offscreen VANTREL_NO_DIALOGS=1 TMPDIR=$$(mktemp -d)

bench: build
	./$(BUILD_DIR)/bench/vantrel_bench
	./$(BUILD_DIR)/bench/path_bench
	./$(BUILD_DIR)/bench/transform_bench
	./$(BUILD_DIR)/bench/object_load_bench
	./$(BUILD_DIR)/bench/ray_hit_bench
	./$(BUILD_DIR)/bench/http_bench
	TMPDIR=$$(mktemp -d) ./$(BUILD_DIR)/bench/https_bench
	SDL_AUDIODRIVER=dummy ./$(BUILD_DIR)/bench/sound_bench
	./$(BUILD_DIR)/bench/session_bench
	@echo "Frame pacing, headless:"
	$(HEADLESS_BENCH) ./$(BUILD_DIR)/bench/frame_pacing_bench
	@echo "Frame pacing, under Xvfb:"
	$(XVFB_BENCH) ./$(BUILD_DIR)/bench/frame_pacing_bench
	@echo "2D drawing under Xvfb:"
	$(XVFB_BENCH) ./$(BUILD_DIR)/bench/draw_throughput_bench
	$(XVFB_BENCH) ./$(BUILD_DIR)/bench/draw_batch_bench
	@echo "SaveScreen under Xvfb:"
	$(XVFB_BENCH) ./$(BUILD_DIR)/bench/save_screen_bench
	@echo "3D objects, headless:"
	$(HEADLESS_BENCH) ./$(BUILD_DIR)/bench/object_draw_bench
	$(HEADLESS_BENCH) ./$(BUILD_DIR)/bench/shadow_bench
	@echo "The demo, headless:"
	$(HEADLESS_BENCH) ./$(BUILD_DIR)/bench/demo_fps_bench
	$(HEADLESS_BENCH) VANTREL_BENCH_UNCAPPED=1 ./$(BUILD_DIR)/bench/demo_fps_bench
	@echo "The demo, under Xvfb:"
	$(XVFB_BENCH) ./$(BUILD_DIR)/bench/demo_fps_bench
	$(XVFB_BENCH) env VANTREL_BENCH_UNCAPPED=1 ./$(BUILD_DIR)/bench/demo_fps_bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
