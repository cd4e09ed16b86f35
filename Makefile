# Targets a newcomer can guess: make, make test, make demo, make install.
PREFIX ?= /usr/local
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure test unit e2e sanitize fuzz bench demo install clean format

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/check-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@test -f build-sanitize/CMakeCache.txt || cmake -S . -B build-sanitize -DTRVPG_SANITIZE=ON -DTRVPG_BENCH=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) -L unit

# libFuzzer targets (clang), each run briefly.
fuzz:
	@TRVPG_FUZZ=1 sh scripts/check-deps
	@test -f build-fuzz/CMakeCache.txt || CXX=clang++ cmake -S . -B build-fuzz -DTRVPG_FUZZ=ON -DTRVPG_TESTS=OFF -DTRVPG_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	sh scripts/run-fuzzers build-fuzz 20

bench: all
	sh scripts/run-benchmarks $(BUILD)

demo: all
	sh scripts/demo $(BUILD)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
