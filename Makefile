# Top-level commands.  CMake does the real work; these targets are the
# stable interface that README, CI and the tooling rely on.

BUILD       ?= build
ASAN_BUILD  ?= build/asan
CLANG_BUILD ?= build/clang
# Parallel jobs of every build and of the test runner (scripts/run-tests).
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
export JOBS
PREFIX      ?= /usr/local
# Seconds each fuzz target runs under `make fuzz`; FUZZ_TARGETS picks some.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
CMAKE_GEN   := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CLANGXX     := $(shell command -v clang++ 2>/dev/null)
# What the users run: the programs and the installation payload.
PROGRAMS    := kwell forment formprt picker docout payload
# Where `make run` lays out and starts the demo installation.
DEMO        ?= demo

.PHONY: all deps configure test test-builds run install fuzz fuzz-run stations bench clean

all: deps configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/setup-deps

configure: $(BUILD)/CMakeCache.txt

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKWELL_SANITIZE=ON \
	    -DKWELL_WERROR=ON

# Clang with AddressSanitizer, UBSan and libFuzzer: the second compiler's
# warnings, the unit and program tests once more, and the fuzzing.
$(CLANG_BUILD)/CMakeCache.txt:
	cmake -S . -B $(CLANG_BUILD) $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=$(CLANGXX) \
	    -DCMAKE_BUILD_TYPE=Debug -DKWELL_SANITIZE=ON -DKWELL_FUZZ=ON -DKWELL_WERROR=ON

TEST_BUILDS := $(BUILD) $(ASAN_BUILD) $(if $(CLANGXX),$(CLANG_BUILD))

# Every test in each build: as built for users, under AddressSanitizer and
# UBSan, and (when clang++ is installed) built by Clang, where the fuzz
# targets fuzz for a few seconds each.  The runner's summary of all comes last.
# The builds that `make test` checks treat warnings as errors: the option is
# set once in each build folder's cache (setting it again and again would
# regenerate the build for nothing); a plain `make` never sets it.
# (A second make reads this file again after setup-deps, which may just have
# installed clang++.)
test: deps
	@$(MAKE) --no-print-directory test-builds

test-builds: $(addsuffix /CMakeCache.txt,$(TEST_BUILDS))
	@for b in $(TEST_BUILDS); do \
	    grep -q '^KWELL_WERROR:BOOL=ON$$' $$b/CMakeCache.txt || \
	        cmake -S . -B $$b -DKWELL_WERROR=ON >/dev/null || exit 1; \
	done
	@for b in $(TEST_BUILDS); do cmake --build $$b -j $(JOBS) || exit 1; done
	@scripts/run-tests $(TEST_BUILDS)

run: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	@test -d $(DEMO) || $(BUILD)/bin/kwell --init $(DEMO)
	cd $(DEMO) && $(abspath $(BUILD))/bin/kwell

# The programs to $(PREFIX)/bin, the installation payload to
# $(PREFIX)/share/kwell, where the installed kwell finds it; DESTDIR stages.
install: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Every fuzz target (or FUZZ_TARGETS) for FUZZ_SECONDS each, $(JOBS) at a
# time, ending with a table of each target's executions, seconds and result
# (kept as <build>/fuzz/log/summary.txt, each target's output beside it).
# With clang++ they run in a build of their own: Clang with the sanitizers
# and libFuzzer as in $(CLANG_BUILD), but optimised, so that a campaign
# gets through many more inputs.  Without clang++ they run in the normal
# build, where the targets can only run their corpora once.  Afterwards
# `scripts/fuzz-merge <build> <name>` takes what a target found that reaches
# new code into its seed corpus.
FUZZ_OPT_BUILD ?= build/fuzzing
FUZZ_BUILD := $(if $(CLANGXX),$(FUZZ_OPT_BUILD),$(BUILD))
fuzz: deps
	@$(MAKE) --no-print-directory fuzz-run

$(FUZZ_OPT_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_OPT_BUILD) $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=$(CLANGXX) \
	    -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O2" \
	    -DKWELL_SANITIZE=ON -DKWELL_FUZZ=ON -DKWELL_WERROR=ON

fuzz-run: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Two stations on one installation, typed into for STATIONS_SECONDS (in
# tmux): the report and documents claims and printing at once, round after
# round (tests/stations/two_stations_soak.sh; STATIONS_SEED repeats a run).
STATIONS_SECONDS ?= 180
STATIONS_SEED    ?=
stations: all
	@sh tests/stations/two_stations_soak.sh $(BUILD) $(STATIONS_SECONDS) $(STATIONS_SEED)

bench: all
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD)
