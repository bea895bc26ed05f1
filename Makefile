# make demo       - set up, build the reader and start it on the demo home
#                   (made on the first run, kept afterwards)
# make demo-reset - the same on a demo home made afresh
# make test       - set up, check the layers, build and run every test (normal
#                   and ASan+UBSan builds)
# make check      - the checks on the sources alone: layers, formatting, corpora
# make install PREFIX=/usr/local - the reader, kstrl-lzh and their manual pages
# make deb    - the Debian package of those, build/kestrel_<version>_<arch>.deb
# make bench  - the benchmarks (BENCH_ARGS="--benchmark_repetitions=5" to repeat them)
# make fuzz   - the fuzz targets for a short while
# make corpus - writes the fuzz targets' seed corpora (fuzz/corpus) anew
# make fuzz-long - every fuzz target until 10 million runs (FUZZ_LONG_RUNS), for
#                   at most FUZZ_LONG_SECONDS each, FUZZ_PARALLEL at a time; a
#                   target that falls short fails

BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
DEB_BUILD ?= build-deb
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 20
FUZZ_LONG_SECONDS ?= 7200
FUZZ_LONG_RUNS ?= 10000000
FUZZ_PARALLEL ?= 2
CMAKE_GEN := -G Ninja

.PHONY: deps check configure build asan test demo demo-reset demo-programs install deb bench fuzz \
	bench-build fuzz-build fuzz-long corpus clean format

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKESTREL_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

check:
	bash scripts/check-layers.sh
	bash scripts/check-format.sh
	bash scripts/check-corpora.sh

# The tests need no terminal: with standard input on /dev/null a test that
# read it would get end-of-file instead of waiting for ever.
test: check build asan deb
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) </dev/null
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) </dev/null
	bash scripts/check-deb.sh $(BUILD)

# Only the reader and the two tools that make its home, not the tests.
demo-programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target kstrl kdemo kpacket

demo: demo-programs
	bash scripts/make-demo.sh $(BUILD)
	cd $(BUILD)/demo && ../kstrl

demo-reset: demo-programs
	bash scripts/make-demo.sh --reset $(BUILD)
	cd $(BUILD)/demo && ../kstrl

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The package is built on its own, with the compiler flags Debian builds its
# packages with (hardening included), only the two programs and no tests;
# the package lands in $(BUILD).
DEB_CXXFLAGS = $(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS 2>/dev/null) \
	$(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS 2>/dev/null)
DEB_LDFLAGS = $(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS 2>/dev/null)
deb: deps
	cmake -S . -B $(DEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=None -DKESTREL_TESTS=OFF \
		-DKESTREL_DEB=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
		-DCMAKE_CXX_FLAGS="$(DEB_CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(DEB_LDFLAGS)"
	cmake --build $(DEB_BUILD) -j $(JOBS) --target kstrl kstrl-lzh
	rm -f $(DEB_BUILD)/kestrel_*.deb $(BUILD)/kestrel_*.deb
	cd $(DEB_BUILD) && cpack -G DEB
	mkdir -p $(BUILD)
	cp $(DEB_BUILD)/kestrel_*.deb $(BUILD)/

bench-build: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKESTREL_BENCH=ON -DKESTREL_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)

bench: bench-build
	$(BENCH_BUILD)/kestrel_bench $(BENCH_ARGS)

fuzz-build: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKESTREL_FUZZ=ON -DKESTREL_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	bash scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

corpus: build
	$(BUILD)/kcorpus fuzz/corpus

fuzz-long: fuzz-build
	RUNS=$(FUZZ_LONG_RUNS) bash scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_LONG_SECONDS) $(FUZZ_PARALLEL)

format:
	clang-format -i $$(find src tests tools fuzz bench cmake -type f -name '*.cpp' -o -type f -name '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(DEB_BUILD)
