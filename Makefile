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
# Kills of each save path under `make fuzz`.
CRASH_TRIALS ?= 500
CMAKE_GEN   := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CLANGXX     := $(shell command -v clang++ 2>/dev/null)
# What the users run: the programs and the installation payload.
PROGRAMS    := kwell forment formprt picker docout payload
# Where `make run` lays out and starts the demo installation.
DEMO        ?= demo

.PHONY: all deps configure test test-builds run install fuzz fuzz-run crash-run stations bench bench-peers clean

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
	@$(MAKE) --no-print-directory fuzz-run crash-run

$(FUZZ_OPT_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_OPT_BUILD) $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=$(CLANGXX) \
	    -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O2" \
	    -DKWELL_SANITIZE=ON -DKWELL_FUZZ=ON -DKWELL_WERROR=ON

fuzz-run: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Every save path killed at random moments (the unit tests' table of save
# paths), CRASH_TRIALS times each; `make test` runs a few dozen each.
crash-run: configure
	cmake --build $(BUILD) -j $(JOBS) --target unit_forment unit_formprt unit_picker
	@for t in forment formprt picker; do \
	    CRASH_TRIALS=$(CRASH_TRIALS) $(BUILD)/tests/unit_$$t --gtest_filter='*Saves.Killed*' || exit 1; \
	done

# Two stations on one installation, typed into for STATIONS_SECONDS (in
# tmux): the report and documents claims and printing at once, round after
# round (tests/stations/two_stations_soak.sh; STATIONS_SEED repeats a run).
STATIONS_SECONDS ?= 180
STATIONS_SEED    ?=
stations: all
	@sh tests/stations/two_stations_soak.sh $(BUILD) $(STATIONS_SECONDS) $(STATIONS_SEED)

bench: all
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

# FORMENT under kwell side by side with vim and nano, when they are
# installed (apt-get install vim nano valgrind), in one 80 x 25 pty:
# bytes, instructions (valgrind's callgrind), start-up time and memory.
# PEERS_RUNS runs of each work; PEERS_ARGS= drops the instruction counts.
PEERS_RUNS ?= 5
PEERS_ARGS ?= --callgrind
bench-peers: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS) bench_peers
	@$(BUILD)/peers/bench_peers --bin $(abspath $(BUILD))/bin --runs $(PEERS_RUNS) $(PEERS_ARGS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD)
