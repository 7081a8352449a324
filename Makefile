# The two everyday commands: `make run` and `make test`. `make bench` runs the benchmarks,
# `make package` builds the Debian package (build/pitchlore_*.deb),
# `make fuzz` runs every fuzz target for FUZZ_SECONDS (default 180) each.
BUILD ?= build
GENERATOR ?= Ninja
CXX_COMPILER ?= $(shell command -v clang++ 2>/dev/null || echo c++)
LAUNCHER := $(shell command -v ccache 2>/dev/null)

CMAKE_FLAGS = -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(CXX_COMPILER)
ifneq ($(LAUNCHER),)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER_LAUNCHER=$(LAUNCHER)
# Paths relative to the checkout, so a fresh clone reuses the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
# Lets ccache serve files compiled with a precompiled header.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
endif

FUZZ_SECONDS ?= 180

.PHONY: all deps configure build run test bench package fuzz clean

all: build

deps:
	./scripts/install-deps.sh

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	@if [ -x $(BUILD)/src/app/pitchlore ]; then \
	  $(BUILD)/src/app/pitchlore; \
	else \
	  $(BUILD)/src/cli/pitchlore-cli info; \
	fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] && { "$$b" || exit 1; }; done; true

package: build
	cd $(BUILD) && cpack -G DEB

# Each libFuzzer target over its seed corpus for FUZZ_SECONDS; new inputs are
# kept in the build tree (tests/fuzz/<name>_corpus), crashes in the current folder.
fuzz: build
	@found=0; for f in $(BUILD)/tests/fuzz/fuzz_*; do \
	  [ -f "$$f" ] && [ -x "$$f" ] || continue; found=1; n=$$(basename "$$f"); \
	  echo "== $$n for $(FUZZ_SECONDS) s"; mkdir -p "$(BUILD)/tests/fuzz/$${n}_corpus"; \
	  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$$f" -max_total_time=$(FUZZ_SECONDS) \
	    -max_len=65536 -timeout=10 -print_final_stats=1 \
	    "$(BUILD)/tests/fuzz/$${n}_corpus" "tests/fuzz/corpus/$$n" || exit 1; \
	done; [ $$found = 1 ] || { echo "no fuzz targets built (libFuzzer needs clang)"; exit 1; }

clean:
	rm -rf $(BUILD)
