# The two commands of the README, and what they need.
#   make run    builds Pastiva and runs it on the current X display
#   make test   builds everything with the sanitizers and runs every test

BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build build-test deps format check-format clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPASTIVA_TESTS=OFF -DPASTIVA_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target pastiva

run: build
	$(BUILD_DIR)/src/app/pastiva

build-test: deps
	cmake -S . -B $(TEST_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPASTIVA_WERROR=ON -DPASTIVA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)

test: build-test check-format
	cd $(TEST_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

format: deps
	git ls-files -z -co --exclude-standard '*.h' '*.cpp' | xargs -0 clang-format -i

check-format: deps
	git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR)
