# One entry point for people and CI. `make run` and `make test` set up whatever is missing first.
.PHONY: setup build run test bench clean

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

clean:
	rm -rf build
