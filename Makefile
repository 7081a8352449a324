# The two everyday commands: `make run` and `make test`. `make bench` runs the benchmarks.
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

.PHONY: all deps configure build run test bench clean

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
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD)
