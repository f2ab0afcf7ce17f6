# make run   - install what is missing, build, open the window
# make test  - install what is missing, build with sanitizers, run every test
# make check - rebuild and run the unit tests only (no end-to-end, no fuzzing)
# make bench - build optimised and run the benchmarks
# make windows - cross-build build/windows/kestavar.exe and its MSI
# make web   - build the web page into build/web; make serve serves it
# make package - build the Debian package build/release/kestavar_*.deb
# make dist  - every file of the release into dist/, with SHA256SUMS
# make reproduce - make dist twice from two clones and compare (about ten minutes on 2 cores)
.PHONY: run test check bench fuzz fuzz-regions fuzz-short fuzz-coverage soak setup clean windows web
.PHONY: serve package dist reproduce

FUZZ_SECONDS ?= 600

JOBS ?= $(shell nproc)
# ctest's slots, four a core: a test that keeps a core busy takes four, one
# that mostly waits for a browser, Wine or an X server fewer (tests/e2e/CMakeLists.txt).
TEST_SLOTS ?= $(shell echo $$((4 * $(JOBS))))

# The tool that turns the pictures and fonts into sources, built once for this
# machine and used by every build that embeds them (the tests', the .exe's, the page's).
EMBEDGEN = $(CURDIR)/build/host/kestavar_embedgen

setup:
	@./scripts/setup.sh

build/release/build.ninja: | setup
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTAVAR_TESTS=OFF >/dev/null

run: setup build/release/build.ninja
	@cmake --build build/release -j $(JOBS)
	@if [ -x build/release/app/kestavar ]; then ./build/release/app/kestavar; \
	 else echo "The window is not built yet: only the drawing layer exists so far."; fi

# The Debian package of the optimised build: build/release/kestavar_*.deb. The
# folders CPack makes for it take their permissions from the umask: 022 gives
# the usual ones, whoever builds it.
package: setup build/release/build.ninja
	@cmake --build build/release -j $(JOBS)
	@cd build/release && umask 022 && cpack -G DEB >/dev/null && \
	  ls -1 "$$PWD/kestavar_$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)_amd64.deb"

# The release: the source archive, the .deb, the MSI, the Windows zip and the
# page's zip, and their SHA256SUMS, in dist/ (packaging/dist.py). Every file
# is dated by the last commit, so that the same commit gives the same bytes.
dist: export SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null)
dist: package windows web
	@packaging/dist.py . dist
	@cd dist && sha256sum --quiet -c SHA256SUMS && echo "dist: SHA256SUMS checked"

# make dist from two fresh clones of the last commit in different folders,
# under another time zone, locale and umask, without the compiler cache; the
# two dist/ folders must be the same, file for file.
reproduce:
	@scripts/reproduce.sh

# The test build: AddressSanitizer and UndefinedBehaviorSanitizer at -O1, the
# level ASan is made for, with line tables only (-g1): the sanitizers' reports
# still name file and line, and it compiles in about half the time of -O2 -g.
# Each library's files are compiled a few to a unit (CMakeLists.txt). The tool
# that embeds the pictures is the one built for the page and the .exe.
build/test/build.ninja: | setup build/host/kestavar_embedgen
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
	  -DKESTAVAR_WERROR=ON -DKESTAVAR_SANITIZE=ON -DKESTAVAR_TESTS=ON -DCMAKE_UNITY_BUILD=ON \
	  -DKESTAVAR_EMBEDGEN=$(EMBEDGEN) \
	  -DKESTAVAR_WINDOWS_EXE=$(CURDIR)/build/windows/kestavar.exe \
	  -DKESTAVAR_WEB_PAGE=$(CURDIR)/build/web >/dev/null

# Every test: the unit tests, a replay of the fuzzer's seeds, and the end-to-end
# tests under Xvfb (the real window), Wine (the .exe) and Chromium (the page).
# The three builds the tests need (this machine's, the .exe and the page) start
# together, the .exe's and the page's at a low priority (nice 10: about a tenth
# of a core's share against a normal one): they take the cores mostly when this
# machine's build, and then the tests that need nothing else, leave one idle (a
# link, a test waiting for its window). Those tests (all but the labels exe and
# page) run as soon as this machine's build is done; the tests of the .exe and
# the page when their builds are. Each ctest runs TEST_SLOTS slots; a failure
# in the first is reported again at the end.
test: setup build/test/build.ninja build/windows/build.ninja build/host/kestavar_embedgen \
      node_modules/.package-lock.json
	@rm -f build/test/first-tests-failed
	@$(MAKE) --no-print-directory -j3 test-first test-build-web test-build-windows
	@cd build/test && ctest --output-on-failure -j $(TEST_SLOTS) -L '^(exe|page)$$' -FS wine_prefix
	@if [ -e build/test/first-tests-failed ]; then \
	  echo "make test: tests of this machine's build failed (see above)"; exit 1; fi

.PHONY: test-build-native test-first test-build-web test-build-windows
test-build-native: setup build/test/build.ninja build/host/kestavar_embedgen
	@cmake --build build/test -j $(JOBS)

test-first: test-build-native
	@cd build/test && { ctest --output-on-failure -j $(TEST_SLOTS) -LE '^(exe|page)$$' || \
	  touch first-tests-failed; }

test-build-web:
	@nice -n 10 $(MAKE) --no-print-directory web

test-build-windows:
	@nice -n 10 $(MAKE) --no-print-directory windows

# The fast lane while editing: rebuilds what changed and runs the unit tests.
check: setup build/test/build.ninja build/host/kestavar_embedgen
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(TEST_SLOTS) -L unit

bench: setup
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTAVAR_TESTS=OFF \
	  -DKESTAVAR_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	@bench/instructions.py build/bench/bench/bench_app
	@$(MAKE) --no-print-directory windows
	@bench/startup_wine.py build/windows/kestavar.exe build/bench/app/kestavar build/bench/wine
	@$(MAKE) --no-print-directory web node_modules/.package-lock.json
	@node bench/web_timing.mjs build/web
	@node bench/lighthouse.mjs build/web

# The Windows program: one static .exe, cross-built with mingw-w64. The tool
# that embeds the pictures is built for this machine (build/host).
build/windows/build.ninja: | setup build/host/kestavar_embedgen
	@cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DKESTAVAR_WERROR=ON -DKESTAVAR_TESTS=OFF -DKESTAVAR_DESKTOP=OFF \
	  -DKESTAVAR_EMBEDGEN=$(EMBEDGEN) >/dev/null

windows: setup build/windows/build.ninja build/host/kestavar_embedgen
	@cmake --build build/windows --target kestavar kestavar_msi kestavar_uia_client kestavar_uia_probe -j $(JOBS)
	@echo "windows: build/windows/kestavar.exe, $$(stat -c %s build/windows/kestavar.exe) bytes," \
	  "and its MSI, $$(ls build/windows/kestavar-*-x64.msi)"


# The web page: Debian's Emscripten (no ports), its JS optimiser finding acorn
# in Debian's node modules; the picture-embedding tool is built for this machine.
# Emscripten's commands run on Debian's Python: a python3 found first on the
# PATH may be a version manager's wrapper, which costs more than the compiler's
# own start for every file.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
build/host/kestavar_embedgen: cmake/embed.cpp | setup
	@mkdir -p build/host && c++ -std=c++20 -O2 -isystem /usr/include/stb -o $@ cmake/embed.cpp

web: setup build/host/kestavar_embedgen
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DKESTAVAR_TESTS=OFF -DKESTAVAR_DESKTOP=OFF -DSTB_INCLUDE_DIR=/usr/include/stb \
	  -DKESTAVAR_EMBEDGEN=$(EMBEDGEN) \
	  -DKESTAVAR_PAGE_DIR=$(CURDIR)/build/web >/dev/null 2>&1
	@$(EMSCRIPTEN_ENV) cmake --build build/web-cmake --target kestavar_web_app -j $(JOBS)
	@echo "web: build/web/index.html, kestavar.js, kestavar.wasm, its manifest, icons and service worker"

serve: web
	@./scripts/serve-web.py build/web 8080

# playwright-core, for the page's test and timing script (Debian's Chromium is the browser).
node_modules/.package-lock.json: package.json package-lock.json | setup
	@npm ci --no-audit --no-fund --loglevel=error >/dev/null

# The fuzzers (clang, libFuzzer, ASan, UBSan). make fuzz runs the window's for
# FUZZ_SECONDS, make fuzz-regions the comparison of regions with pixman; make
# test runs the window's briefly (the regions' seeded run is a ctest). Inputs
# may grow to FUZZ_MAX_LEN bytes from the start (-len_control=0); leaks are the
# harness's own check (regions) and the unit tests' business, so libFuzzer's
# leak scans, which run every new input twice, are off. One fuzzer writes each
# corpus, so it need not read its folder again every second for inputs another
# process might have added (-reload=0).
FUZZ_MAX_LEN ?= 1024
FUZZ_OPTIONS = -max_len=$(FUZZ_MAX_LEN) -len_control=0 -detect_leaks=0 -timeout=60 \
  -rss_limit_mb=4096 -print_final_stats=1 -reload=0

build/fuzz/build.ninja: | setup
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKESTAVAR_SANITIZE=ON -DKESTAVAR_FUZZ=ON -DKESTAVAR_TESTS=OFF -DKESTAVAR_DESKTOP=OFF \
	  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null

fuzz: setup build/fuzz/build.ninja
	@cmake --build build/fuzz --target fuzz_window -j $(JOBS)
	@mkdir -p build/fuzz/corpus
	@./build/fuzz/fuzz/fuzz_window -max_total_time=$(FUZZ_SECONDS) $(FUZZ_OPTIONS) \
	  -artifact_prefix=build/fuzz/ build/fuzz/corpus fuzz/seeds

fuzz-regions: setup build/fuzz/build.ninja
	@cmake --build build/fuzz --target fuzz_regions -j $(JOBS)
	@mkdir -p build/fuzz/regions-corpus
	@./build/fuzz/fuzz/fuzz_regions -max_total_time=$(FUZZ_SECONDS) $(FUZZ_OPTIONS) \
	  -artifact_prefix=build/fuzz/regions- build/fuzz/regions-corpus

fuzz-short: setup build/fuzz/build.ninja
	@cmake --build build/fuzz --target fuzz_window -j $(JOBS)
	@rm -rf build/fuzz/short-corpus && mkdir -p build/fuzz/short-corpus
	@./build/fuzz/fuzz/fuzz_window -max_total_time=30 $(FUZZ_OPTIONS) \
	  -artifact_prefix=build/fuzz/ build/fuzz/short-corpus fuzz/seeds >build/fuzz/short.log 2>&1 \
	  && echo "fuzz: $$(ls fuzz/seeds | wc -l) seeds, $$(grep -o 'stat::number_of_executed_units: [0-9]*' build/fuzz/short.log | grep -o '[0-9]*$$' || grep -o '#[0-9]*' build/fuzz/short.log | tail -1) runs, no failure" \
	  || { tail -40 build/fuzz/short.log; echo "The fuzzer found a failing input (build/fuzz/crash-*)."; exit 1; }

# Line coverage of what the fuzzers' corpora reach (after make fuzz and
# make fuzz-regions), by folder, with clang's source-based coverage.
fuzz-coverage: setup
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz-coverage -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DKESTAVAR_FUZZ=ON -DKESTAVAR_TESTS=OFF -DKESTAVAR_DESKTOP=OFF \
	  "-DCMAKE_CXX_FLAGS=-fprofile-instr-generate -fcoverage-mapping -fsanitize=fuzzer-no-link" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate" >/dev/null
	@cmake --build build/fuzz-coverage --target fuzz_window fuzz_regions -j $(JOBS)
	@./scripts/fuzz_coverage.sh build/fuzz-coverage build/fuzz/corpus build/fuzz/regions-corpus fuzz/seeds

# The soak run: a million phase updates and ten thousand presses.
soak: setup
	@cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTAVAR_TESTS=OFF \
	  -DKESTAVAR_SOAK=ON >/dev/null
	@cmake --build build/soak --target kestavar_soak -j $(JOBS)
	@./build/soak/soak/kestavar-soak

clean:
	rm -rf build
