# Two commands do all the set-up on a fresh Debian 12 machine:
#   make play   installs what is missing, builds, and plays the demo document
#   make test   installs what is missing, builds under the sanitizers, runs the suite

PACKAGES := cmake ninja-build g++ pkg-config \
            libsdl2-dev libasound2-dev libpng-dev libdeflate-dev nlohmann-json3-dev \
            libcairo2-dev libfreetype-dev libfontconfig-dev fonts-liberation \
            fonts-wine \
            libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev \
            libfluidsynth-dev timgm6mb-soundfont python3-mido \
            clang libclang-rt-14-dev \
            libsndfile1-dev libsamplerate0-dev sox libsox-fmt-all \
            xvfb xauth xdotool imagemagick libx11-dev procps \
            man-db libxml2-utils \
            python3-pil \
            unrtf \
            libjpeg62-turbo-dev libjpeg-turbo-progs

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO := build/release/demo.scr

.PHONY: all deps build play test fuzz bench clean install uninstall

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
	cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build --preset release -j $(JOBS)

play: build
	build/release/bin/zel pack demo/demo.json $(DEMO)
	build/release/bin/zelplayer $(DEMO)

test: deps
	cmake --preset asan-ubsan
	cmake --build --preset asan-ubsan -j $(JOBS)
	@tests/run-suite.sh build/asan-ubsan --preset asan-ubsan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# The build's output goes to a log, shown only when it fails.
bench: deps
	@mkdir -p build && { cmake --preset release && cmake --build --preset release -j $(JOBS); } \
	  >build/release.log 2>&1 || { cat build/release.log; exit 1; }
	@bench/run-all.sh build/release/bench

# make install [PREFIX=/usr/local] [DESTDIR=] [XSCREENSAVER_CONFIG_DIR=...];
# BUILD_DIR=... NO_BUILD=1 installs an existing build as it is.
PREFIX ?= /usr/local
BINDIR ?= $(PREFIX)/bin
DATADIR ?= $(PREFIX)/share
MANDIR ?= $(DATADIR)/man
# XScreenSaver reads its settings files from this folder only, whatever PREFIX is.
XSCREENSAVER_CONFIG_DIR ?= /usr/share/xscreensaver/config
BUILD_DIR ?= build/release
INSTALLED := $(BINDIR)/zelplayer $(BINDIR)/zel $(BINDIR)/zel-xscreensaver \
             $(MANDIR)/man1/zelplayer.1 $(MANDIR)/man1/zel.1 $(MANDIR)/man6/zel-xscreensaver.6 \
             $(XSCREENSAVER_CONFIG_DIR)/zel-xscreensaver.xml \
             $(DATADIR)/applications/zelplayer.desktop \
             $(DATADIR)/zelplayer/examples/demo.scr

install: $(if $(NO_BUILD),,build)
	install -D -m 755 $(BUILD_DIR)/bin/zelplayer $(DESTDIR)$(BINDIR)/zelplayer
	install -D -m 755 $(BUILD_DIR)/bin/zel $(DESTDIR)$(BINDIR)/zel
	install -D -m 755 $(BUILD_DIR)/bin/zel-xscreensaver $(DESTDIR)$(BINDIR)/zel-xscreensaver
	install -D -m 644 share/man/zelplayer.1 $(DESTDIR)$(MANDIR)/man1/zelplayer.1
	install -D -m 644 share/man/zel.1 $(DESTDIR)$(MANDIR)/man1/zel.1
	install -D -m 644 share/man/zel-xscreensaver.6 $(DESTDIR)$(MANDIR)/man6/zel-xscreensaver.6
	install -D -m 644 share/zel-xscreensaver.xml $(DESTDIR)$(XSCREENSAVER_CONFIG_DIR)/zel-xscreensaver.xml
	install -D -m 644 share/zelplayer.desktop $(DESTDIR)$(DATADIR)/applications/zelplayer.desktop
	install -D -m 644 $(BUILD_DIR)/examples/demo.scr $(DESTDIR)$(DATADIR)/zelplayer/examples/demo.scr

uninstall:
	rm -f $(addprefix $(DESTDIR),$(INSTALLED))
	-rmdir $(DESTDIR)$(DATADIR)/zelplayer/examples $(DESTDIR)$(DATADIR)/zelplayer 2>/dev/null

clean:
	rm -rf build
