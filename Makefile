# Vantrel: `make run` builds and runs the demo, `make test` builds and runs
# every test (plain build, then the AddressSanitizer/UndefinedBehaviorSanitizer
# build). Both first install whatever Debian packages are missing.

BUILD_DIR    ?= build
SANITIZE_DIR ?= build-sanitize
JOBS         ?= $(shell nproc)

.PHONY: all deps build build-sanitize run test test-plain test-sanitize bench clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

run: build
	@./scripts/run-demo.sh $(BUILD_DIR)/program/vantrel_demo

test-plain: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-sanitize: build-sanitize
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

test: test-plain test-sanitize

# Benchmarks run headless unless a display is given.
bench: build
	./$(BUILD_DIR)/bench/vantrel_bench
	SDL_VIDEODRIVER=$${SDL_VIDEODRIVER:-offscreen} VANTREL_NO_DIALOGS=1 TMPDIR=$$(mktemp -d) \
	  ./$(BUILD_DIR)/bench/frame_pacing_bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
