# make run   - install what is missing, build, open the window
# make test  - install what is missing, build with sanitizers, run every test
# make bench - build optimised and run the benchmarks
.PHONY: run test bench fuzz fuzz-short soak setup clean package

FUZZ_SECONDS ?= 600

JOBS ?= $(shell nproc)

setup:
	@./scripts/setup.sh

build/release/build.ninja: | setup
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTAVAR_TESTS=OFF >/dev/null

run: setup build/release/build.ninja
	@cmake --build build/release -j $(JOBS)
	@if [ -x build/release/app/kestavar ]; then ./build/release/app/kestavar; \
	 else echo "The window is not built yet: only the drawing layer exists so far."; fi

# The Debian package of the optimised build: build/release/kestavar_*.deb.
package: setup build/release/build.ninja
	@cmake --build build/release -j $(JOBS)
	@cd build/release && cpack -G DEB >/dev/null && ls -1 "$$PWD"/kestavar_*.deb

test: setup
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKESTAVAR_WERROR=ON -DKESTAVAR_SANITIZE=ON -DKESTAVAR_TESTS=ON >/dev/null
	@cmake --build build/test -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-short
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTAVAR_TESTS=OFF \
	  -DKESTAVAR_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# The input fuzzer (clang, libFuzzer, ASan, UBSan): make fuzz runs it for
# FUZZ_SECONDS; make test runs it briefly.
build/fuzz/build.ninja: | setup
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKESTAVAR_SANITIZE=ON -DKESTAVAR_FUZZ=ON -DKESTAVAR_TESTS=OFF -DKESTAVAR_DESKTOP=OFF \
	  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null

fuzz: setup build/fuzz/build.ninja
	@cmake --build build/fuzz --target fuzz_window -j $(JOBS)
	@mkdir -p build/fuzz/corpus
	@./build/fuzz/fuzz/fuzz_window -max_total_time=$(FUZZ_SECONDS) -max_len=256 -timeout=20 -rss_limit_mb=4096 \
	  -artifact_prefix=build/fuzz/ -print_final_stats=1 build/fuzz/corpus fuzz/seeds

fuzz-short: setup build/fuzz/build.ninja
	@cmake --build build/fuzz --target fuzz_window -j $(JOBS)
	@rm -rf build/fuzz/short-corpus && mkdir -p build/fuzz/short-corpus
	@./build/fuzz/fuzz/fuzz_window -max_total_time=30 -max_len=256 -print_final_stats=1 -timeout=20 -rss_limit_mb=4096 \
	  -artifact_prefix=build/fuzz/ build/fuzz/short-corpus fuzz/seeds >build/fuzz/short.log 2>&1 \
	  && echo "fuzz: $$(ls fuzz/seeds | wc -l) seeds, $$(grep -o 'stat::number_of_executed_units: [0-9]*' build/fuzz/short.log | grep -o '[0-9]*$$' || grep -o '#[0-9]*' build/fuzz/short.log | tail -1) runs, no failure" \
	  || { tail -40 build/fuzz/short.log; echo "The fuzzer found a failing input (build/fuzz/crash-*)."; exit 1; }

# The soak run: a million phase updates and ten thousand presses.
soak: setup
	@cmake -S . -B build/soak -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTAVAR_TESTS=OFF \
	  -DKESTAVAR_SOAK=ON >/dev/null
	@cmake --build build/soak --target kestavar_soak -j $(JOBS)
	@./build/soak/soak/kestavar-soak

clean:
	rm -rf build
