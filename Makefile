# Two commands do all the set-up on a fresh Debian 12 machine:
#   make play   installs what is missing, builds, and plays the demo document
#   make test   installs what is missing, builds under the sanitizers, runs the suite

PACKAGES := cmake ninja-build g++ pkg-config \
            libsdl2-dev libpng-dev nlohmann-json3-dev \
            libcairo2-dev libfreetype-dev libfontconfig-dev fonts-liberation \
            libgtest-dev libgmock-dev libbenchmark-dev \
            libfluidsynth-dev timgm6mb-soundfont python3-mido \
            clang libclang-rt-14-dev \
            libsndfile1-dev libsamplerate0-dev sox libsox-fmt-all \
            xvfb xauth xdotool

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO := build/release/demo.scr

.PHONY: all deps build play test fuzz bench clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run as root:"; \
	    echo "  apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	build/release/bin/zel pack demo/demo.json $(DEMO)
	build/release/bin/zelplayer $(DEMO)

test: deps
	cmake --preset asan-ubsan
	cmake --build --preset asan-ubsan -j $(JOBS)
	ctest --preset asan-ubsan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

bench: build
	@for b in build/release/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf build
