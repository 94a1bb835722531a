# One entry point for people and CI. `make run` and `make test` set up whatever is missing first.
.PHONY: setup build run test bench release format clean

# The builds run make again below this one; naming every directory it enters is only noise.
MAKEFLAGS += --no-print-directory

setup:
	@scripts/setup.sh

build: setup
	@scripts/build.sh

run: build
	@scripts/run-app.sh

test: build
	@scripts/test-all.sh

bench: build
	@scripts/bench.sh

# The release archive and the Debian package in dist/ (scripts/release.sh builds first).
release: setup
	@scripts/release.sh

# Lays out the sources by the formatter configurations (clang-format, Prettier).
format: setup
	@scripts/format.sh

clean:
	rm -rf build
