# The two entry points: `make play` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory
# Our builds (the developers' and CI's) treat warnings as errors; a plain
# cmake configure does not (CMakeLists.txt). CMAKE_FLAGS=-DQUILLMERE_WERROR=OFF
# shows them without stopping.
WERROR := -DQUILLMERE_WERROR=ON

.PHONY: setup build check test play sanitize fuzz release-build web web-test web-bench clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test: the ctest suites of the normal build, the Release build of the
# programs, the same suites built with the sanitizers, the fuzzers' bounded
# runs and the page in a browser, one after the other.
test:
	@$(MAKE) check
	@$(MAKE) release-build
	@$(MAKE) sanitize
	@$(MAKE) fuzz
	@$(MAKE) web-test

# The ctest suites of the normal build alone (the quick loop while working),
# after the checks that no source folder includes another in a circle, that
# every C++ source is laid out as .clang-format says and that the page's
# JavaScript and CSS pass prettier, eslint and stylelint.
check: build
	@python3 scripts/check-includes.py
	@bash scripts/check-format.sh
	@bash scripts/lint-web.sh
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Runs the tests once more built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: setup
	@cmake -S . -B $(BUILD_DIR)-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON \
	  -DQUILLMERE_BENCH=OFF $(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR)-sanitize -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(BUILD_DIR)-sanitize --output-on-failure -j $(JOBS)

# Builds the libFuzzer targets with clang under ASan+UBSan and runs each from
# its seed corpus for FUZZ_SECONDS.
FUZZ_SECONDS ?= 15
fuzz: setup
	@cmake -S . -B $(BUILD_DIR)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
	  -DQUILLMERE_SANITIZE=ON -DQUILLMERE_FUZZ=ON -DQUILLMERE_BENCH=OFF $(WERROR) >/dev/null
	@cmake --build $(BUILD_DIR)-fuzz --target fuzz_targets -j $(JOBS)
	@bash fuzz/run.sh $(BUILD_DIR)-fuzz $(FUZZ_SECONDS)

# The Release type (-O3), as a packager builds it, with our warnings as
# errors: the two programs and the drawn resources built, then a smoke run
# of the game (--version, and headless to its top screen on a fresh data
# directory).
release-build: setup
	@cmake -S . -B $(BUILD_DIR)-release -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BENCH=OFF \
	  $(WERROR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR)-release --target quillmere quillmere-content-check quillmere_resources -j $(JOBS)
	@$(BUILD_DIR)-release/quillmere --version
	@data=$$(mktemp -d) && if $(BUILD_DIR)-release/quillmere --headless --autoplay 0 --data-dir $$data \
	  2>$$data/log; then rm -rf $$data; else cat $$data/log; rm -rf $$data; exit 1; fi

# The game for the web in build-web/ (scripts/web/build.sh; README: serving it).
web: setup
	@JOBS=$(JOBS) BUILD_DIR=$(BUILD_DIR) BUILD_TYPE=$(BUILD_TYPE) CMAKE_FLAGS="$(WERROR) $(CMAKE_FLAGS)" bash scripts/web/build.sh

# The page in Debian's headless chromium (tests/web/), with the desktop
# build's configuration server.
web-test: build web
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	@cd tests/web && QUILLMERE_BUILD_DIR=$(abspath $(BUILD_DIR)) node --test --test-concurrency=1 tests/

# Transfer size, start time on mobile networks, Lighthouse and frame times of
# the page served by nginx (docs/testing.md). BENCH_ONLY=mobile (or
# transfer, start, lighthouse, frames) runs one part.
BENCH_ONLY ?=
web-bench: build web
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	@cd tests/web/lighthouse && npm ci --no-audit --no-fund --loglevel=error
	@cd tests/web && QUILLMERE_BUILD_DIR=$(abspath $(BUILD_DIR)) node bench.js $(if $(BENCH_ONLY),--only=$(BENCH_ONLY))

play: build
	@bash scripts/play.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-sanitize $(BUILD_DIR)-fuzz $(BUILD_DIR)-release build-web build-web-cmake
