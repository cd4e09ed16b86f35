# Targets a newcomer can guess: make, make test, make demo, make install.
PREFIX ?= /usr/local
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The install prefix is built into the installed program (where it finds the installed help
# texts), so make install builds in a directory of its own and the development tree never
# sees the prefix.
INSTALL_BUILD ?= build-install

.PHONY: all deps configure test sanitize fuzz bench demo demo-reset install deb clean format \
	lint check-format check-includes

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/check-deps

# Every build directory is configured by scripts/configure: afresh when it is new or its
# flags changed, so that a flag left out goes back to its default.
configure: deps
	@sh scripts/configure $(BUILD) $(CMAKE_FLAGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@sh scripts/configure build-sanitize -DTRVPG_SANITIZE=ON -DTRVPG_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) -L unit

# libFuzzer targets (clang), each run briefly; fails when any of them fails.
fuzz:
	@TRVPG_FUZZ=1 sh scripts/check-deps
	@CXX=clang++ sh scripts/configure build-fuzz -DTRVPG_FUZZ=ON -DTRVPG_TESTS=OFF \
	    -DTRVPG_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)
	sh scripts/run-fuzzers build-fuzz 20

bench: all
	sh scripts/run-benchmarks $(BUILD)

# Only the program: the demo needs nothing else.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target trvpg
	sh scripts/demo $(BUILD)

# The demo afresh: its directory emptied, so that the next make demo starts on the sample
# radio and sample files again.
demo-reset:
	@mkdir -p $(BUILD)
	sh scripts/demo --reset $(BUILD)

# Only what is installed, built for PREFIX in $(INSTALL_BUILD).
install: deps
	@sh scripts/configure $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_INSTALL_PREFIX="$(abspath $(PREFIX))" -DTRVPG_TESTS=OFF -DTRVPG_BENCH=OFF
	cmake --build $(INSTALL_BUILD) -j $(JOBS) --target trvpg trvpg-tool
	cmake --install $(INSTALL_BUILD)

# The Debian package, from a release build of its own, into build-deb/.
deb:
	@TRVPG_DEB=1 sh scripts/check-deps
	@sh scripts/configure build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	    -DTRVPG_TESTS=OFF -DTRVPG_BENCH=OFF
	cmake --build build-deb -j $(JOBS) --target trvpg trvpg-tool
	sh scripts/make-deb build-deb build-deb/package

format:
	clang-format -i $$(git ls-files '*.cpp' '*.hpp')

# The checks CI makes besides the tests: formatting, and the include rules of src/.
lint: check-format check-includes

check-format:
	@TRVPG_LINT=1 sh scripts/check-deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.hpp')

check-includes:
	sh scripts/check-includes

clean:
	rm -rf $(BUILD) build-release build-sanitize build-fuzz build-deb $(INSTALL_BUILD)
