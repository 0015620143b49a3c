# Top-level commands.  CMake does the real work; these targets are the
# stable interface that README, CI and the tooling rely on.

BUILD      ?= build
ASAN_BUILD ?= build/asan
DEMO       ?= demo
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps configure test run bench clean

all: deps configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/setup-deps

configure: $(BUILD)/CMakeCache.txt

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKWELL_SANITIZE=ON

# Every test twice: once as built for users, once under AddressSanitizer
# and UBSan.  The runner's summary of both runs comes last.
test: all $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@scripts/run-tests $(BUILD) $(ASAN_BUILD)

run: all
	@test -d $(DEMO) || $(BUILD)/bin/kwell --init $(DEMO)
	cd $(DEMO) && $(abspath $(BUILD))/bin/kwell

bench: all
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD)
