# make run        install what is missing, build, start the program with the demo resource folder
# make test       install what is missing, build, run every test (OpenGL tests under xvfb-run)
# make test-asan  the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
# make build      build only
# make bench      build and run the benchmarks
# make fuzz       build the file readers' and the quote writer's fuzz targets (clang), run each FUZZ_SECONDS
# make monkey     the random user on the editors for SECONDS (600) from seed SEED (1), sanitizers on;
#                 make monkey REPLAY=file plays a journal it wrote again

JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)
SECONDS ?= 600
SEED ?= 1
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: deps configure build run test test-asan bench fuzz monkey clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display: starting under xvfb-run"; \
	  cd $(BUILD) && xvfb-run -a -s "-screen 0 1600x1000x24" ./quilmo3d; \
	else cd $(BUILD) && ./quilmo3d; fi

test: build
	bash scripts/run-tests.sh $(BUILD) $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUILMO_SANITIZE=ON -DQUILMO_BENCH=OFF

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  bash scripts/run-tests.sh $(ASAN_BUILD) $(JOBS)

bench: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ./bench/quilmo_bench
	cd $(BUILD) && QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" ./bench/quilmo_bench_gl

# The fuzz build is clang's own; the gcc builds above never see its options.
$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILMO_FUZZ=ON -DQUILMO_BENCH=OFF -DQUILMO_WERROR=OFF

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) --target quilmo_fuzz -j $(JOBS)
	bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# Each seed names its journal on standard error as it starts; a failing seed prints its actions.
# REPLAY=that-file plays them again (test Singe.Rejoue) instead of the random run.
MONKEY_RUN = $(if $(REPLAY),QUILMO_MONKEY_REPLAY=$(abspath $(REPLAY)) ./tests/test_monkey --gtest_filter=Singe.Rejoue,\
  QUILMO_MONKEY_SECONDS=$(SECONDS) QUILMO_MONKEY_SEED=$(SEED) ./tests/test_monkey --gtest_filter=Singe.Longue)

monkey: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) --target test_monkey -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  $(MONKEY_RUN)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
