# The two commands of the README, and what they need.
#   make run    builds Pastiva and runs it on the current X display (under GNOME
#               with its Shell extension, installed for the user)
#   make test   builds everything with the sanitizers and runs every test
# and the installed forms:
#   make install [PREFIX=/usr/local] [DESTDIR=]   make uninstall
#   make deb    builds pastiva_<version>_<arch>.deb here

BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
RELEASE_BUILD_DIR ?= build-release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

# Debian's hardening flags, without -g: the installed program is stripped.
debian_flags = $(filter-out -g,$(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1)))

.PHONY: run test build build-test build-release install uninstall deb deps format check-format translations clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPASTIVA_TESTS=OFF -DPASTIVA_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target pastiva pastiva_gnome_shell_gnome-shell-extension

# Under GNOME the Shell extension of this build is installed for the user first.
run: build
	scripts/install-gnome-shell-extension.sh $(BUILD_DIR)
	$(BUILD_DIR)/src/app/pastiva

build-test: deps
	cmake -S . -B $(TEST_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPASTIVA_WERROR=ON -DPASTIVA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)

test: build-test check-format
	cd $(TEST_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

build-release: deps
	cmake -S . -B $(RELEASE_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPASTIVA_TESTS=OFF -DPASTIVA_BENCHMARKS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr "-DCMAKE_CXX_FLAGS=$(call debian_flags,CPPFLAGS) $(call debian_flags,CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$(call debian_flags,LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD_DIR) -j $(JOBS)

# Installs the last release build (made first when there is none), so that
# `sudo make install` after `make build-release` writes nothing into the build.
install:
	@test -f $(RELEASE_BUILD_DIR)/build.ninja || $(MAKE) build-release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD_DIR) --prefix $(PREFIX)

# Removes what the last `make install` wrote.
uninstall:
	@test -f $(RELEASE_BUILD_DIR)/install_manifest.txt || { echo "Nothing installed from $(RELEASE_BUILD_DIR)"; exit 1; }
	xargs -r -d '\n' rm -f -- < $(RELEASE_BUILD_DIR)/install_manifest.txt

deb: build-release
	rm -f $(RELEASE_BUILD_DIR)/pastiva_*.deb
	cd $(RELEASE_BUILD_DIR) && cpack -G DEB
	cp $(RELEASE_BUILD_DIR)/pastiva_*.deb .

format: deps
	git ls-files -z -co --exclude-standard '*.h' '*.cpp' | xargs -0 clang-format -i

check-format: deps
	git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror

# Rewrites translations/*.ts from the display texts of the sources; `make test`
# fails while they are stale.
translations: deps
	scripts/translations.sh update

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) $(RELEASE_BUILD_DIR)
