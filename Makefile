# make run   - install what is missing, build, open the window
# make test  - install what is missing, build with sanitizers, run every test
# make bench - build optimised and run the benchmarks
.PHONY: run test bench fuzz soak setup clean

JOBS ?= $(shell nproc)

setup:
	@./scripts/setup.sh

build/release/build.ninja: | setup
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTAVAR_TESTS=OFF >/dev/null

run: setup build/release/build.ninja
	@cmake --build build/release -j $(JOBS)
	@if [ -x build/release/app/kestavar ]; then ./build/release/app/kestavar; \
	 else echo "The window is not built yet: only the drawing layer exists so far."; fi

test: setup
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKESTAVAR_WERROR=ON -DKESTAVAR_SANITIZE=ON -DKESTAVAR_TESTS=ON >/dev/null
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTAVAR_TESTS=OFF \
	  -DKESTAVAR_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

clean:
	rm -rf build
