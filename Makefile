# The two commands a player or a developer needs on a fresh Debian 12 machine:
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test
JOBS ?= $(shell nproc)

.PHONY: play test build deps bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

play: build
	@scripts/play

test: build
	@ctest --preset default -j $(JOBS)
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)

bench: build
	@for b in build/default/bench/*_bench; do $$b; done

clean:
	@rm -rf build
