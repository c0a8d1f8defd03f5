# Quillmere: build, run, test and benchmark.
BUILD_DIR ?= build
# The tests under AddressSanitizer and UndefinedBehaviorSanitizer, built
# with clang in a folder of their own.
SANITIZE_DIR ?= build-sanitize
SANITIZE_CXX ?= clang++-14
SANITIZE_CC ?= clang-14
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build run test test-sanitize bench snapshots install clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/quillmere

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Only what the tests run is built (no benchmarks, no tools of their own).
# A report fails the test that made it; the reports of programs the tests
# started are kept in $(SANITIZE_DIR)/sanitizer-reports, and any left there
# fail the run too.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(SANITIZE_CXX) -DCMAKE_C_COMPILER=$(SANITIZE_CC) \
		-DQUILLMERE_SANITIZE=ON -DQUILLMERE_BENCH=OFF > /dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target test_programs
	@rm -rf $(SANITIZE_DIR)/sanitizer-reports
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@reports=$$(find $(SANITIZE_DIR)/sanitizer-reports -type f 2>/dev/null); \
	for r in $$reports; do echo "== $$r"; cat "$$r"; done; \
	[ -z "$$reports" ] || { echo "sanitizer reports above" >&2; exit 1; }

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

snapshots: build
	./$(BUILD_DIR)/tools/snapshots $(BUILD_DIR)/snapshots/app

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
