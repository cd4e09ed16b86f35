# Targets a newcomer can guess: make, make test, make demo, make install.
PREFIX ?= /usr/local
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The configure step compares the flags through the environment, whatever quotes they hold.
export CMAKE_FLAGS
# The install prefix is built into the program (where it finds the installed help texts).
export TRVPG_PREFIX := $(abspath $(PREFIX))

.PHONY: all deps configure test sanitize fuzz bench demo install deb clean format lint \
	check-format check-includes

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/check-deps

# cmake runs on a fresh cache when the build directory is new or was configured with other
# CMAKE_FLAGS or another PREFIX (kept in $(BUILD)/cmake-flags), so that a flag left out goes
# back to its default.
configure: deps
	@key="$$CMAKE_FLAGS prefix=$$TRVPG_PREFIX"; \
	if [ ! -f $(BUILD)/CMakeCache.txt ] || \
	    [ "$$(cat $(BUILD)/cmake-flags 2>/dev/null)" != "$$key" ]; then \
	    rm -f $(BUILD)/CMakeCache.txt && \
	    cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX="$$TRVPG_PREFIX" $(CMAKE_FLAGS) && \
	    printf '%s\n' "$$key" > $(BUILD)/cmake-flags; \
	fi

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@test -f build-sanitize/CMakeCache.txt || cmake -S . -B build-sanitize -DTRVPG_SANITIZE=ON -DTRVPG_BENCH=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) -L unit

# libFuzzer targets (clang), each run briefly; fails when any of them fails.
fuzz:
	@TRVPG_FUZZ=1 sh scripts/check-deps
	@test -f build-fuzz/CMakeCache.txt || CXX=clang++ cmake -S . -B build-fuzz -DTRVPG_FUZZ=ON -DTRVPG_TESTS=OFF -DTRVPG_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	sh scripts/run-fuzzers build-fuzz 20

bench: all
	sh scripts/run-benchmarks $(BUILD)

# Only the program: the demo needs nothing else.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target trvpg
	sh scripts/demo $(BUILD)

install: all
	cmake --install $(BUILD) --prefix "$$TRVPG_PREFIX"

# The Debian package, from a release build of its own, into build-deb/.
deb:
	@TRVPG_DEB=1 sh scripts/check-deps
	@test -f build-deb/CMakeCache.txt || cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTRVPG_TESTS=OFF -DTRVPG_BENCH=OFF
	cmake --build build-deb -j $(JOBS) --target trvpg trvpg-tool
	sh scripts/make-deb build-deb build-deb/package

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

# The checks CI makes besides the tests: formatting, and the include directions of src/.
lint: check-format check-includes

check-format:
	@TRVPG_LINT=1 sh scripts/check-deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.hpp')

check-includes:
	sh scripts/check-includes

clean:
	rm -rf $(BUILD) build-release build-sanitize build-fuzz build-deb
