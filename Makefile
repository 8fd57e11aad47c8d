# The two commands a player or a developer needs on a fresh Debian 12 machine:
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test
JOBS ?= $(shell nproc)

# A compiler cache, where one is installed, makes a build in a fresh clone reuse what was compiled before.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
LAUNCHER := -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE)
endif

.PHONY: play test shuffled build deps bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default $(LAUNCHER) >/dev/null
	@cmake --build --preset default -j $(JOBS)

play: build
	@scripts/play

# Every test binary also runs once in one process, its tests in a shuffled order, so a test that
# leans on what another left behind fails here (ctest runs each test in a process of its own). A failure
# prints the seed to replay the order: <binary> --gtest_shuffle --gtest_random_seed=<seed>.
test: build
	@ctest --preset default -j $(JOBS)
	@$(MAKE) --no-print-directory shuffled
	@cmake --preset sanitize $(LAUNCHER) >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)

shuffled:
	@for t in build/default/*_tests build/default/*/*_tests; do \
	  [ -x "$$t" ] || continue; \
	  seed=$$(( $$(od -An -N2 -tu2 /dev/urandom) + 1 )); \
	  if out=$$(OXYDOME_SOURCE_DIR=$(CURDIR) $$t --gtest_shuffle --gtest_random_seed=$$seed --gtest_brief=1 2>&1); then \
	    echo "$$t: every test passed in one process, shuffled with seed $$seed"; \
	  else \
	    echo "$$out" | grep -v '^\[\(info\|warning\|error\)\]'; \
	    echo "$$t failed in one shuffled process; replay: $$t --gtest_shuffle --gtest_random_seed=$$seed"; \
	    exit 1; \
	  fi; \
	done

bench: build
	@for b in build/default/bench/*_bench; do $$b; done

clean:
	@rm -rf build
